#!/usr/bin/python3
"""The screen reader's side of the screen-reader scenario, over AT-SPI with
pyatspi (run by the system's python3, where python3-pyatspi lives).

    atspi_probe.py list APP       the frames and push buttons of application
                                  APP as JSON: names, screen bounds, actions
    atspi_probe.py press APP NAME presses button NAME through its action
    atspi_probe.py alert APP      waits for an alert and prints it as JSON
                                  (its name and the text of its labels)

Each waits up to 20 s for what it looks for; status 1 when it never comes.
"""
import json
import sys
import time

import pyatspi


def wait(what, find, timeout=20):
    end = time.time() + timeout
    while time.time() < end:
        found = find()
        if found:
            return found
        time.sleep(0.2)
    print("not found: " + what)
    sys.exit(1)


def app(name):
    def find():
        desktop = pyatspi.Registry.getDesktop(0)
        for a in desktop:
            if a is not None and a.name == name:
                return a
        return None
    return wait("application %r" % name, find)


def children(obj):
    return [obj.getChildAtIndex(i) for i in range(obj.childCount)]


def describe(frame):
    buttons = []
    for b in children(frame):
        if b.getRole() != pyatspi.ROLE_PUSH_BUTTON:
            continue
        e = b.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        action = b.queryAction()
        buttons.append({"name": b.name, "bounds": [e.x, e.y, e.width, e.height],
                        "actions": [action.getName(i) for i in range(action.nActions)],
                        "focused": b.getState().contains(pyatspi.STATE_FOCUSED)})
    return {"frame": frame.name, "buttons": buttons}


def main():
    cmd, name = sys.argv[1], sys.argv[2]
    a = app(name)
    if cmd == "list":
        frames = wait("a frame with buttons",
                      lambda: [f for f in children(a) if f.getRole() == pyatspi.ROLE_FRAME
                               and f.childCount > 0])
        print(json.dumps([describe(f) for f in frames]))
    elif cmd == "press":
        def button():
            for f in children(a):
                for b in children(f):
                    if b.getRole() == pyatspi.ROLE_PUSH_BUTTON and b.name == sys.argv[3]:
                        return b
            return None
        b = wait("button %r" % sys.argv[3], button)
        print(json.dumps({"pressed": b.queryAction().doAction(0)}))
    elif cmd == "alert":
        alert = wait("an alert", lambda: next(
            (f for f in children(a) if f.getRole() == pyatspi.ROLE_ALERT), None))
        print(json.dumps({"alert": alert.name,
                          "text": [l.name for l in children(alert)
                                   if l.getRole() == pyatspi.ROLE_LABEL]}))
    else:
        sys.exit("unknown command " + cmd)


if __name__ == "__main__":
    main()
