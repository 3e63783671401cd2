#!/usr/bin/env python3
"""End-to-end scenarios of the real launcher window under Xvfb.

Each scenario writes a data directory (8-bit BMP frames written here, packed
with brino-pak, an INI file, a program that records how it was started),
starts brino on a fresh Xvfb display with SDL's dummy audio driver, watches
the window through screenshots and drives it with xdotool.

    brino_e2e.py --bin BUILD/bin --recorder PATH SCENARIO
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

W, H = 320, 240
EDGE = 2  # the view's sunken edge: the picture starts inside it
INTRO = [(220, 30, 30), (30, 200, 40), (40, 60, 230), (240, 220, 40)]
BUTTON_FRAMES = [[(0, 220, 220), (230, 0, 230), (250, 250, 250)],
                 [(120, 70, 20), (20, 120, 70), (70, 20, 120)]]
AREAS = [(20, 180, 140, 230), (180, 180, 300, 230)]
# Long enough that a loaded machine still takes a screenshot of every frame.
INTRO_PERIOD, BUTTON_PERIOD = 900, 1000


def fail(msg):
    print("FAIL: " + msg)
    sys.exit(1)


def bmp8(color, marker):
    """A W x H 8-bit BMP file: one colour with a darker square `marker`."""
    palette = [color, tuple(c // 2 for c in color)] + [(0, 0, 0)] * 254
    stride = (W + 3) & ~3
    rows = bytearray()
    for y in range(H - 1, -1, -1):  # bottom-up
        row = bytearray(stride)
        for x in range(W):
            row[x] = 1 if (marker[0] <= x < marker[0] + 20 and marker[1] <= y < marker[1] + 20) else 0
        rows += row
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 8, 0, 0, 0, 0, 256, 0)
    pal = b"".join(struct.pack("BBBB", b, g, r, 0) for (r, g, b) in palette)
    off = 14 + len(info) + len(pal)
    head = struct.pack("<2sIHHI", b"BM", off + len(rows), 0, 0, off)
    return head + info + pal + bytes(rows)


class Run:
    def __init__(self, args, workdir):
        self.args = args
        self.dir = workdir
        self.record = os.path.join(workdir, "record.txt")
        self.xvfb = None
        self.display = None
        self.proc = None

    # --- data ---------------------------------------------------------------
    def make_data(self, intro=4, buttons=2, pak_entries=None, method="lz"):
        frames = INTRO[:intro] + [c for k in range(buttons) for c in BUTTON_FRAMES[k]]
        files = []
        for i, color in enumerate(frames):
            path = os.path.join(self.dir, "f%02d.bmp" % i)
            with open(path, "wb") as f:
                f.write(bmp8(color, (10 + 12 * i, 10)))
            files.append(path)
        if pak_entries is not None:
            files = files[:pak_entries]
        os.makedirs(os.path.join(self.dir, "files"))
        subprocess.run([os.path.join(self.args.bin, "brino-pak"), "pack",
                        os.path.join(self.dir, "files", "screen.pak"), "--method", method] + files,
                       check=True, stdout=subprocess.DEVNULL)
        # The program sits in a lower-case directory, as after a copy from a CD.
        os.makedirs(os.path.join(self.dir, "prog"))
        shutil.copy(self.args.recorder, os.path.join(self.dir, "prog", "run.exe"))
        lines = ["SOUND\\TICK.WAV", "SOUND\\PRESS.WAV", str(buttons), str(intro),
                 str(INTRO_PERIOD), "3", str(BUTTON_PERIOD), "FILES\\SCREEN.PAK", "%dx%d" % (W, H)]
        for k in range(buttons):
            lines += ["%d,%d,%d,%d" % AREAS[k], "-1,-1,-1,-1", "PROG\\RUN.EXE"]
        with open(os.path.join(self.dir, "files", "brino.ini"), "wb") as f:
            f.write(("\r\n".join(lines) + "\r\n").encode())

    # --- display and process --------------------------------------------------
    def start_display(self):
        r, w = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1024x768x24",
                                      "-nolisten", "tcp"], pass_fds=(w,),
                                     stderr=subprocess.DEVNULL)
        os.close(w)
        num = b""
        while not num.endswith(b"\n"):
            chunk = os.read(r, 16)
            if not chunk:
                fail("Xvfb did not start")
            num += chunk
        os.close(r)
        self.display = ":" + num.decode().strip()

    def env(self):
        e = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy",
                 BRINO_E2E_RECORD=self.record)
        return e

    def start_brino(self):
        self.proc = subprocess.Popen([os.path.join(self.args.bin, "brino")], cwd=self.dir,
                                     env=self.env())

    def x(self, *cmd, check=True):
        r = subprocess.run(list(cmd), env=self.env(), capture_output=True, text=True)
        if check and r.returncode != 0:
            fail("%s: %s" % (" ".join(cmd), r.stderr.strip()))
        return r.stdout

    def find_window(self, timeout=15):
        end = time.time() + timeout
        while time.time() < end:
            if self.proc.poll() is not None:
                fail("brino exited early with status %s" % self.proc.returncode)
            out = self.x("xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid),
                         check=False).split()
            if out:
                return out[0]
            time.sleep(0.1)
        fail("no window appeared")

    def find_named(self, name, timeout):
        """A top-level window called `name`. The message box's name is set in
        a form xdotool's name search does not read, so xwininfo lists it."""
        end = time.time() + timeout
        while time.time() < end:
            out = self.x("xwininfo", "-root", "-children", check=False)
            for line in out.splitlines():
                parts = line.split()
                if len(parts) > 1 and parts[1].rstrip(":") == '"%s"' % name:
                    return parts[0]
            time.sleep(0.1)
        return None

    def geometry(self, win):
        out = self.x("xdotool", "getwindowgeometry", "--shell", win)
        g = dict(l.split("=") for l in out.split())
        return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])

    def pixel(self, sx, sy):
        r = subprocess.run(["import", "-display", self.display, "-window", "root", "-crop",
                            "1x1+%d+%d" % (sx, sy), "-depth", "8", "rgb:-"],
                           env=self.env(), capture_output=True)
        return tuple(r.stdout[:3])

    def screenshot(self, path):
        subprocess.run(["import", "-display", self.display, "-window", "root", path],
                       env=self.env(), check=False)

    def wait_exit(self, timeout):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def close(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()


def close_to(a, b):
    return all(abs(x - y) <= 8 for x, y in zip(a, b))


def watch(run, sx, sy, stop, timeout):
    """Samples the pixel at (sx, sy) until `stop(seen)`; returns the colours
    seen, consecutive repeats folded."""
    seen = []
    end = time.time() + timeout
    while time.time() < end and run.proc.poll() is None:
        c = run.pixel(sx, sy)
        if not seen or not close_to(seen[-1], c):
            seen.append(c)
        if stop(seen):
            break
    return seen


def match_sequence(seen, expected):
    """The expected colours in order, each seen, nothing else in between but
    the folded repeats."""
    got = [e for e in expected if any(close_to(s, e) for s in seen)]
    order = [next(i for i, e in enumerate(expected) if close_to(s, e))
             for s in seen if any(close_to(s, e) for e in expected)]
    return got == expected and order == sorted(order)


def check_placement(run, win):
    x, y, w, h = run.geometry(win)
    if (w, h) != (W, H):
        fail("window surface %dx%d, expected %dx%d" % (w, h, W, H))
    # No window manager: no decorations, so the frame's centring rule gives
    # the surface's own position in the 1024 x 768 work area.
    if (x, y) != ((1024 - W) // 2, (768 - H) // 2):
        fail("window at %d,%d, expected %d,%d" % (x, y, (1024 - W) // 2, (768 - H) // 2))
    return x, y


def scenario_click(run):
    run.make_data()
    run.start_display()
    run.start_brino()
    win = run.find_window()
    x, y = check_placement(run, win)
    probe = (x + EDGE + 200, y + EDGE + 100)  # inside the picture, off the markers
    seen = watch(run, *probe, stop=lambda s: close_to(s[-1], INTRO[-1]), timeout=15)
    if not match_sequence(seen, INTRO):
        fail("introduction frames seen %s, expected %s in order" % (seen, INTRO))
    run.screenshot(os.path.join(run.args.shots, "e2e-intro-last.png"))
    # Click button 1 in view coordinates.
    l, t, r, b = AREAS[1]
    run.x("xdotool", "mousemove", "--sync", str(x + EDGE + (l + r) // 2),
          str(y + EDGE + (t + b) // 2), "click", "1")
    seen = watch(run, *probe, stop=lambda s: close_to(s[-1], BUTTON_FRAMES[1][-1]), timeout=10)
    if not match_sequence(seen, BUTTON_FRAMES[1]):
        fail("button frames seen %s, expected %s" % (seen, BUTTON_FRAMES[1]))
    status = run.wait_exit(10)
    if status is None:
        fail("launcher still running after the hand-off")
    if status != 0:
        fail("launcher exit status %d" % status)
    end = time.time() + 5
    while time.time() < end and not os.path.exists(run.record):
        time.sleep(0.1)
    if not os.path.exists(run.record):
        fail("the program was not started")
    rec = dict(l.split("=", 1) for l in open(run.record).read().split("\n") if "=" in l)
    if os.path.realpath(rec["cwd"]) != os.path.realpath(os.path.join(run.dir, "prog")):
        fail("program ran in %s" % rec["cwd"])
    if rec["argv0"] != "RUN.EXE":
        fail("program argv[0] %r, expected 'RUN.EXE'" % rec["argv0"])


def scenario_close(run):
    run.make_data()
    run.start_display()
    run.start_brino()
    win = run.find_window()
    x, y = check_placement(run, win)
    watch(run, x + 200, y + 100, stop=lambda s: close_to(s[-1], INTRO[1]), timeout=10)
    run.x("xdotool", "windowfocus", "--sync", win)
    run.x("xdotool", "key", "alt+F4")
    status = run.wait_exit(10)
    if status is None:
        fail("launcher did not close on Alt+F4")
    if status != 0:
        fail("launcher exit status %d" % status)
    time.sleep(1.5)  # long enough for a wrongly started program to record itself
    if os.path.exists(run.record):
        fail("a program was started although the window was closed")


def scenario_bad_pak(run):
    # Two entries for a table of 4 + 2 x 3: entry 2 cannot be read.
    run.make_data(pak_entries=2)
    run.start_display()
    run.start_brino()
    box = run.find_named("brino", timeout=15)
    if not box:
        fail("no message box captioned 'brino' appeared")
    run.screenshot(os.path.join(run.args.shots, "e2e-error-when-load-pak.png"))
    run.x("xdotool", "windowfocus", "--sync", box)
    run.x("xdotool", "key", "Return")
    # The frame stays, without a view, until the user closes it.
    win = run.find_window()
    time.sleep(0.5)
    if run.proc.poll() is not None:
        fail("launcher ended instead of keeping its empty frame")
    run.x("xdotool", "windowfocus", "--sync", win)
    run.x("xdotool", "key", "alt+F4")
    status = run.wait_exit(10)
    if status is None:
        fail("launcher did not close")
    if os.path.exists(run.record):
        fail("a program was started")


SCENARIOS = {"click": scenario_click, "close": scenario_close, "bad_pak": scenario_bad_pak}


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--bin", required=True)
    p.add_argument("--recorder", required=True)
    p.add_argument("--shots", default=".")
    p.add_argument("scenario", choices=sorted(SCENARIOS))
    args = p.parse_args()
    os.makedirs(args.shots, exist_ok=True)
    work = tempfile.mkdtemp(prefix="brino-e2e-")
    run = Run(args, work)
    try:
        SCENARIOS[args.scenario](run)
    finally:
        run.close()
        shutil.rmtree(work, ignore_errors=True)
    print("ok: " + args.scenario)


if __name__ == "__main__":
    main()
