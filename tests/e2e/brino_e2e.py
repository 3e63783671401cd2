#!/usr/bin/env python3
"""End-to-end scenarios of the real launcher window under Xvfb.

Each scenario writes a data directory (8-bit BMP frames written here, packed
with brino-pak, an INI file, a program that records how it was started),
starts brino on a fresh Xvfb display with SDL's dummy audio driver, waits
for its windows as the display maps them (xev), watches the window through
screenshots and drives it with xdotool.

    brino_e2e.py --bin BUILD/bin --recorder PATH SCENARIO
    brino_e2e.py --wine WINE --bin BUILD/bin --recorder PATH.exe SCENARIO
    brino_e2e.py --wine WINE --linux-bin BUILD/bin --bin BUILD-WIN32/bin \
                 --recorder PATH.exe linux_wine
    brino_e2e.py [--wine WINE] --bin DIR [--recorder PATH.exe] --data DEMO shipped_demo

The shipped_demo scenario runs a launcher as it ships (the installed
package's, or brino.exe unpacked from the Windows zip) on its demo data.

With --wine the programs are the Windows executables (NAME.exe), run by the
given wine command with no audio driver; the recorder is a Windows program
too and also reports the desktop metrics that place the window. Wine starts
slowly under emulation, so its timeouts are longer, and each scenario ends
its Wine session before its display goes. With --linux-bin the launcher and
brino-pak are the Linux programs, and Wine runs only what the launcher hands
a Windows program to.

The hand-off scenarios put a recorder first on PATH under the opener's name
(xdg-open), so that what the desktop would open documents and links with is
observed without a desktop.
"""
import argparse
import faulthandler
import fcntl
import json
import os
import queue
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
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


def skip(msg):
    """Ends a scenario that could not check everything: status 77, which
    ctest counts as a skip (and CI as a failure: tests/support/check_skips.py)."""
    print("skipped: " + msg)
    sys.exit(77)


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


def wave(data_bytes=2206, rate=22050):
    """A mono 16-bit PCM wave file of `data_bytes` bytes of silence."""
    data = bytes(data_bytes)
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * 2, 2, 16)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + \
        b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


class Run:
    def __init__(self, args, workdir):
        self.args = args
        self.dir = workdir
        self.record = os.path.join(workdir, "record.txt")
        self.xvfb = None
        self.display = None
        self.maps = None  # window ids as the display maps them (see watch_maps)
        self.xev = None
        self.proc = None
        self.wine = args.wine
        self.wine_session = False
        self.extra_env = {}
        # Wine under emulation needs seconds to start and to close a window.
        self.slow = 4 if self.wine else 1
        # What the frame's placement rule reads; with no window manager the
        # SDL window has no decorations.
        self.metrics = {"cxdlgframe": 0, "cydlgframe": 0, "cycaption": 0,
                        "work": (0, 0, 1024, 768)}

    def program(self, name, *args):
        """The command line that runs one of the built programs."""
        if self.args.linux_bin:
            return [os.path.join(self.args.linux_bin, name)] + list(args)
        if self.wine:
            self.start_wine_session()
            return [self.wine, os.path.join(self.args.bin, name + ".exe")] + list(args)
        return [os.path.join(self.args.bin, name)] + list(args)

    def wineserver(self, *args):
        try:
            subprocess.run([os.path.join(os.path.dirname(self.wine), "wineserver")] + list(args),
                           env=self.env(), stderr=subprocess.DEVNULL, check=False, timeout=60)
        except subprocess.TimeoutExpired:
            pass  # what is left is killed by end_wine_session

    def start_wine_session(self):
        """One Wine session for the whole scenario, on its display: only the
        first program pays for Wine's start. It starts with the recorder's
        report of the desktop metrics. Wine's boot of a session now and then
        hangs under emulation; it is then ended and started again. A session
        left by a run that was killed goes first; this one outlives its last
        program by a minute at most, should this run be killed too."""
        if self.wine_session:
            return
        self.lock_wine_prefix()
        for attempt in range(3):
            self.wine_session = True
            self.wineserver("-k")
            self.wineserver("-w")
            self.wineserver("-p60")
            try:
                out = self.run_captured([self.wine, self.args.recorder, "--metrics"], timeout=60)
            except subprocess.TimeoutExpired:
                print("note: Wine's session start hung; starting it again")
                self.end_wine_session()
                continue
            if out.returncode != 0:
                fail("recorder --metrics failed: %s" % out.stderr.strip())
            for line in out.stdout.split():
                k, v = line.split("=", 1)
                self.metrics[k] = tuple(int(n) for n in v.split(",")) if k == "work" else int(v)
            return
        fail("Wine's session did not start in three tries")

    def lock_wine_prefix(self):
        """Runs sharing a Wine prefix, from any test runner, take turns: each
        starts by ending whatever session the prefix has. The lock goes with
        this process, however it ends, and is taken once."""
        if getattr(self, "prefix_lock", None):
            return
        prefix = os.environ.get("WINEPREFIX", os.path.expanduser("~/.wine"))
        os.makedirs(prefix, exist_ok=True)
        self.prefix_lock = open(os.path.join(prefix, ".brino-e2e.lock"), "w")
        end = time.time() + 150
        while True:
            try:
                fcntl.flock(self.prefix_lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
                return
            except BlockingIOError:
                if time.time() > end:
                    fail("another test run kept the Wine prefix %s busy" % prefix)
                time.sleep(0.5)

    def pack(self, *args):
        """brino-pak pack ARGS in the data directory; it must succeed."""
        try:
            r = self.run_captured(self.program("brino-pak", "pack", *args), cwd=self.dir,
                                  timeout=120)
        except subprocess.TimeoutExpired:
            fail("brino-pak pack did not finish in 120 s")
        if r.returncode != 0:
            fail("brino-pak pack: status %d\n%s" % (r.returncode, r.stderr))

    def run_captured(self, cmd, timeout, cwd=None):
        """Runs `cmd` and returns its result with its output. The output goes
        through files, never pipes: Wine's helpers that the first program of
        a session starts inherit them and would hold a pipe open."""
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            r = subprocess.run(cmd, cwd=cwd, env=self.env(), stdout=out, stderr=err,
                               timeout=timeout)
            out.seek(0)
            err.seek(0)
            r.stdout = out.read().decode(errors="replace")
            r.stderr = err.read().decode(errors="replace")
        return r

    def end_wine_session(self):
        """Ends the session, and any of Wine's helpers it left hanging: they
        carry this run's record path in their environment."""
        self.wineserver("-k")
        self.wineserver("-w")
        self.wine_session = False
        mark = ("BRINO_E2E_RECORD=" + self.record).encode()
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open("/proc/%s/environ" % pid, "rb") as f:
                    if mark in f.read().split(b"\0"):
                        os.kill(int(pid), signal.SIGKILL)
            except OSError:
                pass

    def same_dir(self, reported, expected):
        a = os.path.realpath(self.host_path(reported))
        b = os.path.realpath(expected)
        # Windows keeps the spelling the directory was entered by.
        return a.lower() == b.lower() if self.wine else a == b

    def host_path(self, path):
        """A path the recorder reported, as a path of this system."""
        if not self.wine:
            return path
        m = re.match(r"^[Zz]:(\\.*)$", path)
        if not m:
            fail("recorder reported %r, not a path on Wine's Z: drive (the root)" % path)
        return m.group(1).replace("\\", "/")

    # --- data ---------------------------------------------------------------
    def make_data(self, intro=4, buttons=2, pak_entries=None, method="lz", program="PROG\\RUN ME.EXE",
                  programs=None, program_file="run me.exe", encoding="utf-8"):
        """The test data; `programs` gives each button its own line, written
        in `encoding` (the INI's single-byte code page), and the recorder
        is copied to prog/`program_file`."""
        frames = INTRO[:intro] + [c for k in range(buttons) for c in BUTTON_FRAMES[k]]
        files = []
        for i, color in enumerate(frames):
            name = "f%02d.bmp" % i
            with open(os.path.join(self.dir, name), "wb") as f:
                f.write(bmp8(color, (10 + 12 * i, 10)))
            files.append(name)
        if pak_entries is not None:
            files = files[:pak_entries]
        os.makedirs(os.path.join(self.dir, "files"))
        # Relative paths: the same on both systems.
        self.pack(os.path.join("files", "screen.pak"), "--method", method, *files)
        # The program sits in a lower-case directory, as after a copy from a CD;
        # the blank in its name must not split its argv[0].
        os.makedirs(os.path.join(self.dir, "prog"))
        shutil.copy(self.args.recorder, os.path.join(self.dir, "prog", program_file))
        lines = ["SOUND\\TICK.WAV", "SOUND\\PRESS.WAV", str(buttons), str(intro),
                 str(INTRO_PERIOD), "3", str(BUTTON_PERIOD), "FILES\\SCREEN.PAK", "%dx%d" % (W, H)]
        for k in range(buttons):
            lines += ["%d,%d,%d,%d" % AREAS[k], "-1,-1,-1,-1", programs[k] if programs else program]
        with open(os.path.join(self.dir, "files", "brino.ini"), "wb") as f:
            f.write(("\r\n".join(lines) + "\r\n").encode(encoding))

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
        self.watch_maps()

    def watch_maps(self):
        """Follows the display's top-level windows as they are mapped, from
        before any program starts, so that no map goes unseen: xev reports
        the root window's MapNotify events, and a thread queues their window
        ids (it also keeps xev's output drained)."""
        self.maps = queue.Queue()
        self.xev = subprocess.Popen(["xev", "-display", self.display, "-root", "-event",
                                     "substructure"], stdout=subprocess.PIPE,
                                    stderr=subprocess.DEVNULL, text=True)

        def read(out, maps):
            mapping = False
            for line in out:
                if line.startswith("MapNotify event"):
                    mapping = True
                elif mapping:
                    m = re.search(r"window (0x[0-9a-f]+)", line)
                    if m:
                        maps.put(m.group(1))
                        mapping = False
            maps.put(None)  # xev ended

        threading.Thread(target=read, args=(self.xev.stdout, self.maps), daemon=True).start()

    def env(self):
        e = dict(os.environ, SDL_AUDIODRIVER="dummy", BRINO_E2E_RECORD=self.record)
        for k, v in self.extra_env.items():
            if v is None:
                e.pop(k, None)
            else:
                e[k] = v
        if self.display:
            e["DISPLAY"] = self.display
        if self.wine:
            e.update(WINEDEBUG="-all",
                     WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv,wineoss.drv=")
        return e

    def start_brino(self, *args, cwd=None):
        """brino with `args`, in the data directory unless `cwd` says
        otherwise; its standard output and error go to files (out(), err())."""
        self.out_path = os.path.join(self.dir, "brino-out.txt")
        self.err_path = os.path.join(self.dir, "brino-err.txt")
        with open(self.out_path, "wb") as out, open(self.err_path, "wb") as err:
            self.proc = subprocess.Popen(self.program("brino", *args), cwd=cwd or self.dir,
                                         env=self.env(), stdout=out, stderr=err)

    def out(self):
        with open(self.out_path, errors="replace") as f:
            return f.read()

    def err(self):
        """brino's standard error as UTF-8 (bytes that are not: U+FFFD), less
        the lines Wine's emulation adds."""
        with open(self.err_path, "rb") as f:
            text = f.read().decode("utf-8", errors="replace")
        return "".join(l for l in text.splitlines(True)
                       if not (self.wine and l.startswith("qemu: ")))

    def data_arg(self):
        """The data directory as the program is given it on its command line."""
        if self.wine:
            return "Z:" + self.dir.replace("/", "\\")
        return self.dir

    def x(self, *cmd, check=True):
        r = subprocess.run(list(cmd), env=self.env(), capture_output=True, text=True)
        if check and r.returncode != 0:
            fail("%s: %s" % (" ".join(cmd), r.stderr.strip()))
        return r.stdout

    def wait_for(self, what, found):
        """Waits until found() gives something, for as long as brino runs.
        The wait ends on events, never on a fixed time: each window the
        display maps is looked at as it appears (and the display again every
        half second, for a map made before xev watched), and brino's exit
        ends the wait with a failure. A start-up slowed down by a loaded machine is
        waited for; one that hangs is ended by the test runner's timeout,
        and meanwhile a note every 10 s says what brino is doing, so that the
        log tells a slow start from a stuck one."""
        started = time.time()
        next_note = started + 10
        watching = self.maps is not None
        result = found()
        while not result:
            # Until a window is mapped, or for half a second to see whether
            # brino is still there.
            mapped = False
            if watching:
                try:
                    mapped = self.maps.get(timeout=0.5)
                except queue.Empty:
                    pass
                if mapped is None:
                    watching = False
                    print("note: xev ended; looking for windows every 0.5 s", flush=True)
            else:
                time.sleep(0.5)
            # Also on every quiet half second: xev may have started watching
            # only after the window was mapped, on a loaded machine.
            result = found()
            if not result and self.proc.poll() is not None:
                result = found()  # mapped just before the exit
                if not result:
                    fail("brino exited with status %s before %s appeared"
                         % (self.proc.returncode, what))
            if not result and time.time() >= next_note:
                print("note: still waiting for %s after %.0f s; %s"
                      % (what, time.time() - started, self.progress()), flush=True)
                next_note += 10
        return result

    def progress(self):
        """Brino's scheduling state, CPU time and kernel wait point, and the
        display's top-level windows."""
        try:
            with open("/proc/%d/stat" % self.proc.pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            with open("/proc/%d/wchan" % self.proc.pid) as f:
                wchan = f.read().strip() or "-"
            hz = os.sysconf("SC_CLK_TCK")
            state = "brino state %s, %.2f s of CPU, waiting in %s" % (
                fields[0], (int(fields[11]) + int(fields[12])) / hz, wchan)
        except (OSError, IndexError, ValueError) as e:
            state = "brino's state unreadable (%s)" % e
        tops = self.x("xwininfo", "-root", "-children", check=False)
        lines = [l.strip() for l in tops.splitlines() if l.strip().startswith("0x")]
        return "%s; top-level windows: %s" % (state, "; ".join(lines) or "none")

    def find_window(self):
        """Brino's visible window."""
        def search():
            out = self.x("xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid),
                         check=False).split()
            return out[0] if out else None
        return self.wait_for("its window", search)

    def find_named(self, name):
        """A top-level window called `name`. The message box's name is set in
        a form xdotool's name search does not read, so xwininfo lists it."""
        def search():
            out = self.x("xwininfo", "-root", "-children", check=False)
            for line in out.splitlines():
                parts = line.split()
                if len(parts) > 1 and parts[1].rstrip(":") == '"%s"' % name:
                    return parts[0]
            return None
        return self.wait_for("a window named %r" % name, search)

    def geometry(self, win):
        out = self.x("xdotool", "getwindowgeometry", "--shell", win)
        g = dict(l.split("=") for l in out.split())
        return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])

    def grab(self, sx, sy, w, h):
        """The screen's pixels in the rectangle, as rows of (r, g, b)."""
        r = subprocess.run(["import", "-display", self.display, "-window", "root", "-crop",
                            "%dx%d+%d+%d" % (w, h, sx, sy), "-depth", "8", "rgb:-"],
                           env=self.env(), capture_output=True)
        data = r.stdout
        if len(data) < w * h * 3:
            fail("screenshot of %dx%d gave %d bytes" % (w, h, len(data)))
        return [[tuple(data[(y * w + x) * 3:(y * w + x) * 3 + 3]) for x in range(w)]
                for y in range(h)]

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
            return self.proc.wait(timeout=timeout * self.slow)
        except subprocess.TimeoutExpired:
            return None

    def close(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        # What the last launcher said on stderr, for the log of a failure.
        if getattr(self, "err_path", None) and os.path.exists(self.err_path):
            err = self.err()
            if err:
                print("brino's stderr:\n" + err, end="")
        if self.wine_session:
            # The next scenario's Wine session must not meet this display.
            self.end_wine_session()
        if self.xev:
            self.xev.kill()
            self.xev.wait()
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()


def close_to(a, b):
    return all(abs(x - y) <= 8 for x, y in zip(a, b))


def watch(run, sx, sy, stop, timeout):
    """Samples the pixel at (sx, sy) until `stop(seen)`; returns the colours
    seen, consecutive repeats folded."""
    seen = []
    end = time.time() + timeout * run.slow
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


def check_placement(run, win, scale=1):
    x, y, w, h = run.geometry(win)
    if (w, h) != (W * scale, H * scale):
        fail("window surface %dx%d, expected %dx%d" % (w, h, W * scale, H * scale))
    # The frame's rule centres the decorated window in the work area (its
    # right and bottom edges only); the surface sits inside the decorations.
    # With no window manager the X window is the surface alone.
    m = run.metrics
    cx = W * scale + 2 * m["cxdlgframe"]
    cy = H * scale + 2 * m["cydlgframe"] + m["cycaption"]
    want = ((m["work"][2] - cx) // 2 + m["cxdlgframe"],
            (m["work"][3] - cy) // 2 + m["cydlgframe"] + m["cycaption"])
    if (x, y) != want:
        fail("window surface at %d,%d, expected %d,%d" % (x, y, want[0], want[1]))
    return x, y


def start_screen(run, *args):
    """The display, the test data and the launcher with `args`; returns its
    window and the surface's placement (checked) as (win, x, y)."""
    return start_screen_with(run, list(args))


def start_screen_with(run, args, **data):
    """start_screen with make_data's keywords `data`."""
    run.start_display()
    run.make_data(**data)
    run.start_brino(*args)
    win = run.find_window()
    x, y = check_placement(run, win)
    return win, x, y


def picture_probe(x, y):
    """A surface point inside the picture, off the markers."""
    return x + EDGE + 200, y + EDGE + 100


def expect_frames(run, probe, frames, what, timeout=15):
    """Watches `probe` until the last of `frames`; they must have been seen in order."""
    seen = watch(run, *probe, stop=lambda s: close_to(s[-1], frames[-1]), timeout=timeout)
    if not match_sequence(seen, frames):
        fail("%s seen %s, expected %s in order" % (what, seen, frames))


def click_area(run, x, y, k):
    """Clicks the middle of button k's area, in view coordinates."""
    l, t, r, b = AREAS[k]
    run.x("xdotool", "mousemove", "--sync", str(x + EDGE + (l + r) // 2),
          str(y + EDGE + (t + b) // 2), "click", "1")


def expect_closed(run, timeout, what):
    """The launcher must end with status 0 within `timeout`; `what` says why it should have."""
    status = run.wait_exit(timeout)
    if status is None:
        fail(what)
    if status != 0:
        fail("launcher exit status %d" % status)


def expect_nothing_started(run, what):
    time.sleep(1.5)  # long enough for a wrongly started program to record itself
    if os.path.exists(run.record):
        fail(what)


def scenario_click(run):
    _, x, y = start_screen(run)
    probe = picture_probe(x, y)
    expect_frames(run, probe, INTRO, "introduction frames")
    run.screenshot(os.path.join(run.args.shots, "e2e-intro-last.png"))
    click_area(run, x, y, 1)
    expect_frames(run, probe, BUTTON_FRAMES[1], "button frames", timeout=10)
    rec = wait_for_program(run)
    if rec["argv0"] != "RUN ME.EXE":
        fail("program argv[0] %r, expected 'RUN ME.EXE'" % rec["argv0"])
    if rec.get("argc", "1") != "1":
        fail("program got %s arguments, expected its name alone" % rec["argc"])


def scenario_close(run):
    win, x, y = start_screen(run)
    watch(run, x + 200, y + 100, stop=lambda s: close_to(s[-1], INTRO[1]), timeout=10)
    run.x("xdotool", "windowfocus", "--sync", win)
    run.x("xdotool", "key", "alt+F4")
    expect_closed(run, 10, "launcher did not close on Alt+F4")
    expect_nothing_started(run, "a program was started although the window was closed")


def scenario_bad_pak(run):
    """A pak with too few entries: "Error when load pak", with the file and
    why on stderr; the empty frame stays until Escape closes it; status 1."""
    # Two entries for a table of 4 + 2 x 3: entry 2 cannot be read.
    run.start_display()
    run.make_data(pak_entries=2)
    run.start_brino()
    box = run.find_named("brino")
    if run.wine:
        time.sleep(2)  # Wine maps the box before it paints it
    run.screenshot(os.path.join(run.args.shots, "e2e-error-when-load-pak.png"))
    run.x("xdotool", "windowfocus", "--sync", box)
    run.x("xdotool", "key", "Return")
    # The frame stays, without a view, until the user closes it.
    win = run.find_window()
    time.sleep(0.5)
    if run.proc.poll() is not None:
        fail("launcher ended instead of keeping its empty frame")
    run.x("xdotool", "windowfocus", "--sync", win)
    run.x("xdotool", "key", "Escape")
    status = run.wait_exit(10)
    if status is None:
        fail("Escape did not close the empty frame")
    if status != 1:
        fail("exit status %d after \"Error when load pak\", expected 1" % status)
    if os.path.exists(run.record):
        fail("a program was started")
    if not run.wine and not re.search(r"^brino: Error when load pak: FILES\\SCREEN\.PAK: \S",
                                      run.err(), re.M):
        fail("stderr does not name the pak file and why: %r" % run.err())


def scenario_box_scale(run):
    """"Error when load pak" at scale 1 and at scale 2: the box is centred over
    the launcher's window both times, and at scale 2 it is the scale-1 box
    with every pixel doubled, pixel for pixel."""
    run.start_display()
    run.make_data(pak_entries=2)
    shots = []
    for scale in (1, 2):
        run.start_brino("--scale", str(scale))
        box = run.find_named("brino")
        time.sleep(0.5)  # mapped, then painted
        bx, by, bw, bh = run.geometry(box)
        # The box comes while the window is being made, before it is shown:
        # where it will be is what the placement rule says.
        ww, wh = W * scale, H * scale
        wx, wy = (run.metrics["work"][2] - ww) // 2, (run.metrics["work"][3] - wh) // 2
        if abs((bx + bw // 2) - (wx + ww // 2)) > 1 or abs((by + bh // 2) - (wy + wh // 2)) > 1:
            fail("scale %d: box at %d,%d %dx%d is not centred over the window at %d,%d %dx%d"
                 % (scale, bx, by, bw, bh, wx, wy, ww, wh))
        run.screenshot(os.path.join(run.args.shots, "e2e-box-scale%d.png" % scale))
        shots.append((bw, bh, run.grab(bx, by, bw, bh)))
        run.x("xdotool", "windowfocus", "--sync", box)
        run.x("xdotool", "key", "Return")
        run.x("xdotool", "windowfocus", "--sync", run.find_window())
        run.x("xdotool", "key", "Escape")
        if run.wait_exit(10) != 1:
            fail("scale %d: the launcher did not end with status 1 after Escape" % scale)
    (w1, h1, one), (w2, h2, two) = shots
    if (w2, h2) != (2 * w1, 2 * h1):
        fail("box %dx%d at scale 2, expected %dx%d" % (w2, h2, 2 * w1, 2 * h1))
    for y in range(h2):
        for x in range(w2):
            if two[y][x] != one[y // 2][x // 2]:
                fail("scale-2 box pixel %d,%d is %s, the scale-1 box's %d,%d is %s"
                     % (x, y, two[y][x], x // 2, y // 2, one[y // 2][x // 2]))


def scenario_tools(run):
    """brino-check reads the data as the launcher does: clean data passes;
    brino-pak packs over the existing pak file, and the pak with too few
    entries it leaves is reported with status 1."""
    run.make_data()
    os.makedirs(os.path.join(run.dir, "SOUND"))
    for name in ("TICK.WAV", "PRESS.WAV"):
        with open(os.path.join(run.dir, "SOUND", name), "wb") as f:
            f.write(wave())
    check = run.run_captured(run.program("brino-check", "--json", "."), cwd=run.dir, timeout=60)
    if check.returncode != 0:
        fail("brino-check on good data: status %d\n%s" % (check.returncode, check.stdout))
    report = json.loads(check.stdout)
    read = (report["buttonCount"], report["introFrames"], report["pakFile"])
    if read != (2, 4, "FILES\\SCREEN.PAK"):
        fail("brino-check read %r" % (read,))
    run.pack(os.path.join("files", "screen.pak"), "f00.bmp")
    check = run.run_captured(run.program("brino-check", "."), cwd=run.dir, timeout=60)
    if check.returncode != 1 or "entry" not in check.stdout:
        fail("brino-check on a short pak: status %d\n%s" % (check.returncode, check.stdout))


def scenario_names(run):
    """brino-check gives the names screen readers get: authored ones from
    FILES\\BRINO.NAM in the language asked for, and a name derived from a
    program line in the data's code page (an accented folder name, as the
    system reads it). Under Wine, the Windows half of the language choice
    names the interface language as an ISO 639 code, and --lang replaces it."""
    run.make_data(programs=["PROG\\RUN ME.EXE", "HANDB\xdcCHER\\INDEX.HTM"],
                  encoding="cp1252")
    with open(os.path.join(run.dir, "files", "brino.nam"), "wb") as f:
        f.write("title = Sonnenaufgang\r\n1 = Run me\r\n1.de = Starte mich\r\n".encode())
    check = run.run_captured(run.program("brino-check", "--json", "--lang", "de", "."),
                             cwd=run.dir, timeout=60)
    names = json.loads(check.stdout)["names"]
    got = (names["title"], [(b["name"], b["source"]) for b in names["buttons"]])
    want = ("Sonnenaufgang", [("Starte mich", "authored"),
                               ("Handb\xfccher: index", "derived")])
    if got != want:
        fail("brino-check named %r, not %r" % (got, want))
    if run.wine:
        probe = run.run_captured(run.program("wine_language_probe"), timeout=60)
        if not re.fullmatch(r"[a-z]{2,3}", probe.stdout.strip()):
            fail("the interface language came out as %r" % probe.stdout)
        probe = run.run_captured(run.program("wine_language_probe", "pt-BR:de"), timeout=60)
        if probe.stdout.strip() != "pt:de":
            fail("--lang pt-BR:de gave %r" % probe.stdout)


def budget_data(where):
    """FILES\\BRINO.INI for 16 introduction frames and no button, and a pak
    file of a few hundred bytes whose 16 stored entries declare 256 MiB each:
    4 GiB in all, which a 32-bit sum would see as 0."""
    os.makedirs(os.path.join(where, "files"))
    lines = ["SOUND\\TICK.WAV", "SOUND\\PRESS.WAV", "0", "16", "100", "1", "100",
             "FILES\\SCREEN.PAK", "%dx%d" % (W, H)]
    with open(os.path.join(where, "files", "brino.ini"), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode())
    n = 16
    directory, entries = bytearray(struct.pack("<I", n)), bytearray()
    for k in range(n):
        directory += struct.pack("<I", 4 + 4 * n + len(entries))
        # 4 unread bytes, then packed 14, unpacked 256 MiB, stored, no extra bytes.
        entries += bytes(4) + struct.pack("<IIBBH", 14, 256 << 20, 0, 0, 0) + b"BM" + bytes(12)
    with open(os.path.join(where, "files", "screen.pak"), "wb") as f:
        f.write(directory + entries)


def clear_dir(run):
    for name in os.listdir(run.dir):
        path = os.path.join(run.dir, name)
        if os.path.isdir(path):
            shutil.rmtree(path)
        else:
            os.remove(path)


def scenario_messages(run):
    """Each message box is also one line on stderr, "brino: TEXT: DETAIL",
    and nothing reaches stdout: a malformed configuration file (a number
    field of 200 characters, leading zeros, on line 10), an archive whose
    frames declare 4 GiB (refused before anything is decoded, however the
    sum is computed) and an archive short of entries. The box is answered,
    the empty frame closed, and the launcher's two streams read."""
    run.start_display()
    cases = [("malformed configuration file",
              "brino: Error in init.txt: line 10: "),
             ("frames declaring 4 GiB",
              "brino: Error when load pak: the 16 pictures decode to 4294967296 bytes (4 GiB), "
              "more than the memory budget of "),
             ("archive short of entries", "brino: Error when load pak: FILES\\SCREEN.PAK: ")]
    for what, expected in cases:
        clear_dir(run)
        if what.startswith("malformed"):
            run.make_data()
            ini = os.path.join(run.dir, "files", "brino.ini")
            with open(ini, "rb") as f:
                text = f.read()
            area = ("%d,%d,%d,%d" % AREAS[0]).encode()
            with open(ini, "wb") as f:
                f.write(text.replace(area, b"0" * (200 - len(str(AREAS[0][0]))) + area, 1))
        elif what.startswith("frames"):
            budget_data(run.dir)
        else:
            run.make_data(pak_entries=2)
        run.start_brino()
        box = run.find_named("brino")
        if run.wine:
            time.sleep(2)  # Wine maps the box before it paints it
        run.x("xdotool", "windowfocus", "--sync", box)
        run.x("xdotool", "key", "Return")
        if run.wait_exit(2) is None:  # the frame stays, empty, until closed
            run.x("xdotool", "windowfocus", "--sync", run.find_window())
            run.x("xdotool", "key", "alt+F4")
            if run.wait_exit(10) is None:
                fail("%s: the launcher did not close" % what)
        err, out = run.err(), run.out()
        if out:
            fail("%s: stdout %r, expected nothing" % (what, out))
        if err.count("\n") != 1 or not err.startswith(expected):
            fail("%s: stderr %r, expected one line starting %r" % (what, err, expected))

    # brino-check adds the declared sizes up as the launcher does.
    clear_dir(run)
    budget_data(run.dir)
    check = run.run_captured(run.program("brino-check", "--json", "."), cwd=run.dir, timeout=60)
    report = json.loads(check.stdout or "{}")
    if check.returncode != 1 or report.get("decodedSize") != 4 << 30 or not any(
            "the 16 pictures decode to 4294967296 bytes" in p for p in report["problems"]):
        fail("brino-check on frames declaring 4 GiB: status %d\n%s" % (check.returncode,
                                                                       check.stdout))
    if run.wine:
        # The sums themselves as the Windows build computes them (32-bit
        # size_t and long): the launcher's, brino-check's and brino-make's.
        probe = run.run_captured([run.wine, os.path.join(run.args.bin, "wine_budget_probe.exe")],
                                 cwd=run.dir, timeout=120)
        print(probe.stdout, end="")
        if probe.returncode != 0:
            fail("the Windows build's sums of declared sizes: status %d\n%s%s" % (
                probe.returncode, probe.stdout, probe.stderr))
        if "skipped: " in probe.stdout:
            skip("part of the Windows build's sums was not checked")


def scenario_shipped_demo(run):
    """A shipped launcher on its demo with --dry-run: the window opens, a
    key press once the introduction is over chooses button 1, and the
    launcher names what it would start instead of starting it. On Linux it
    is started from elsewhere with the demo as DIR; the Windows one is
    started beside its data, as a user opening demo\\brino.exe would."""
    data = os.path.abspath(run.args.data)
    run.start_display()
    if run.wine:
        cmd, cwd = run.program("brino", "--dry-run"), data
    else:
        cmd, cwd = run.program("brino", "--dry-run", data), run.dir
    out_path = os.path.join(run.dir, "stdout.txt")
    with open(out_path, "wb") as out:
        run.proc = subprocess.Popen(cmd, cwd=cwd, env=run.env(), stdout=out)
    win = run.find_window()
    run.screenshot(os.path.join(run.args.shots, "shipped-demo.png"))
    # Keys are ignored until the introduction is over: press 1 until the
    # launcher acts on it and ends.
    end = time.time() + 30 * run.slow
    while run.proc.poll() is None and time.time() < end:
        run.x("xdotool", "windowfocus", "--sync", win, check=False)
        run.x("xdotool", "key", "1", check=False)
        time.sleep(0.5)
    status = run.wait_exit(10)
    if status is None:
        fail("launcher did not end after the key presses")
    out = open(out_path, errors="replace").read()
    if status != 0:
        fail("launcher exit status %d; output: %r" % (status, out))
    if not re.search(r"^would start: \S+ .*HELLO\.SH in ", out, re.M | re.I):
        fail("no 'would start: ... HELLO.SH in ...' line; output: %r" % out)
    if "Hello from" in out:
        fail("the demo's program ran in a dry run; output: %r" % out)


def frame_pixel(i, px, py):
    """Picture pixel (px, py) of frame i, as bmp8 draws it."""
    color = (INTRO + [c for k in range(2) for c in BUTTON_FRAMES[k]])[i]
    mx, my = 10 + 12 * i, 10
    return tuple(c // 2 for c in color) if mx <= px < mx + 20 and my <= py < my + 20 else color


def check_scaled_picture(run, x, y, scale, frame, edge=EDGE):
    """The view's part of the surface shows `frame` with each picture pixel
    an exact scale x scale square, pixel for pixel. In a window the view's
    client area starts inside its 2-pixel edge and its last 2 surface pixels
    are edge too; in full screen (edge 0) the whole picture shows."""
    inner = (W - 2 * edge, H - 2 * edge)
    shot = run.grab(x + edge * scale, y + edge * scale, inner[0] * scale, inner[1] * scale)
    for py in range(inner[1]):
        for px in range(inner[0]):
            block = {shot[py * scale + b][px * scale + a] for a in range(scale) for b in range(scale)}
            if len(block) != 1:
                fail("picture pixel %d,%d is not one %dx%d square: %s" % (px, py, scale, scale,
                                                                          block))
            got = block.pop()
            if not close_to(got, frame_pixel(frame, px, py)):
                fail("picture pixel %d,%d shows %s, expected %s" % (px, py, got,
                                                                     frame_pixel(frame, px, py)))


def wait_for_program(run):
    """The launcher closes and the test data's program starts in its own
    directory; returns what it recorded."""
    expect_closed(run, 10, "launcher still running after the hand-off")
    rec = read_record(run)
    if rec is None:
        fail("the program was not started")
    if not run.same_dir(rec["cwd"], os.path.join(run.dir, "prog")):
        fail("program ran in %s" % rec["cwd"])
    return rec


def scenario_scale2(run):
    """brino --scale 2 DIR from another directory: every picture pixel a 2x2
    square, and a click at the scaled position of a button starts it."""
    run.start_display()
    run.make_data()
    elsewhere = tempfile.mkdtemp(prefix="brino-e2e-cwd-")
    try:
        run.start_brino("--scale", "2", run.data_arg(), cwd=elsewhere)
        win = run.find_window()
        x, y = check_placement(run, win, scale=2)
        probe = (x + 2 * (EDGE + 200), y + 2 * (EDGE + 100))
        expect_frames(run, probe, INTRO, "introduction frames")
        run.screenshot(os.path.join(run.args.shots, "e2e-scale2-intro-last.png"))
        check_scaled_picture(run, x, y, 2, len(INTRO) - 1)
        l, t, r, b = AREAS[1]
        run.x("xdotool", "mousemove", "--sync", str(x + 2 * (EDGE + r) + 1),
              str(y + 2 * (EDGE + b) + 1), "click", "1")  # the area's last pixel, scaled
        expect_frames(run, probe, BUTTON_FRAMES[1], "button frames", timeout=10)
        wait_for_program(run)
    finally:
        shutil.rmtree(elsewhere, ignore_errors=True)


def scenario_fullscreen(run):
    """--fullscreen: the window covers the screen, the whole picture (no
    sunken edge over it) is exactly centred at the largest scale that fits
    (3 for 320x240 on 1024x768), black all around."""
    run.start_display()
    run.make_data()
    run.start_brino("--fullscreen")
    win = run.find_window()
    x, y, w, h = run.geometry(win)
    if (x, y, w, h) != (0, 0, 1024, 768):
        fail("full-screen window at %d,%d size %dx%d" % (x, y, w, h))
    left, top = (1024 - 3 * W) // 2, (768 - 3 * H) // 2
    watch(run, left + 3 * 200, top + 3 * 100,
          stop=lambda s: close_to(s[-1], INTRO[-1]), timeout=15)
    run.screenshot(os.path.join(run.args.shots, "e2e-fullscreen.png"))
    for corner in ((0, 0), (left - 1, 384), (1023, 767), (512, top - 1), (512, top + 3 * H),
                   (left + 3 * W, 384)):
        if not close_to(run.pixel(*corner), (0, 0, 0)):
            fail("outside the picture at %s: %s, expected black" % (corner,
                                                                      run.pixel(*corner)))
    check_scaled_picture(run, left, top, 3, len(INTRO) - 1, edge=0)
    run.x("xdotool", "mousemove", "--sync", "5", "5", "click", "1")  # beside the picture
    time.sleep(0.5)
    if run.proc.poll() is not None:
        fail("a click beside the picture ended the launcher")
    l, t, r, b = AREAS[0]
    run.x("xdotool", "mousemove", "--sync", str(left + 3 * l), str(top + 3 * t), "click", "1")
    wait_for_program(run)


def focus(run, win):
    run.x("xdotool", "windowfocus", "--sync", win)


def scenario_key2(run):
    """Key 2 while waiting plays button 2's animation and starts its program;
    a key during the introduction changes nothing."""
    win, x, y = start_screen(run)
    probe = picture_probe(x, y)
    watch(run, *probe, stop=lambda s: close_to(s[-1], INTRO[1]), timeout=15)
    focus(run, win)
    run.x("xdotool", "key", "1")  # during the introduction: ignored
    expect_frames(run, probe, INTRO[1:], "after a key during the introduction, frames")
    run.x("xdotool", "key", "2")
    expect_frames(run, probe, BUTTON_FRAMES[1], "button 2's frames", timeout=10)
    wait_for_program(run)


def scenario_focus_keys(run):
    """Without a mouse or digits: Tab Tab Return while waiting moves the focus
    to the second button and presses it; its animation plays and its program
    starts."""
    win, x, y = start_screen(run)
    probe = picture_probe(x, y)
    watch(run, *probe, stop=lambda s: close_to(s[-1], INTRO[-1]), timeout=15)
    focus(run, win)
    run.x("xdotool", "key", "Tab", "Tab", "Return")
    expect_frames(run, probe, BUTTON_FRAMES[1], "button 2's frames", timeout=10)
    wait_for_program(run)


def scenario_escape(run):
    """Escape while waiting closes the launcher; nothing is started."""
    win, x, y = start_screen(run)
    watch(run, *picture_probe(x, y), stop=lambda s: close_to(s[-1], INTRO[-1]), timeout=15)
    focus(run, win)
    run.x("xdotool", "key", "Escape")
    expect_closed(run, 10, "launcher did not close on Escape")
    expect_nothing_started(run, "a program was started although Escape closed the launcher")


def scenario_hostile_sound(run):
    """The introduction's sound is a wave file that once took the machine
    (3,100 bytes at 1 Hz, converted again on every frame): the introduction
    runs as usual, silent, Escape closes it, and stderr says once why the
    sound is not played."""
    run.start_display()
    run.make_data()
    os.makedirs(os.path.join(run.dir, "SOUND"))
    with open(os.path.join(run.dir, "SOUND", "TICK.WAV"), "wb") as f:
        f.write(wave(3100, rate=1))
    with open(os.path.join(run.dir, "SOUND", "PRESS.WAV"), "wb") as f:
        f.write(wave())
    run.start_brino()
    win = run.find_window()
    x, y = check_placement(run, win)
    expect_frames(run, picture_probe(x, y), INTRO, "introduction frames")
    focus(run, win)
    run.x("xdotool", "key", "Escape")
    expect_closed(run, 10, "launcher did not close on Escape")
    lines = [l for l in run.err().splitlines() if "is not played" in l]
    if len(lines) != 1 or "sound file 'SOUND\\TICK.WAV' is not played: its sample rate of 1 Hz" \
            not in lines[0]:
        fail("expected one line on stderr about the sound; got %r" % run.err())


def scenario_dry_run(run):
    """--dry-run: the screen runs as usual, then prints what it would start,
    starts nothing and closes."""
    _, x, y = start_screen(run, "--dry-run", "--mute")
    watch(run, *picture_probe(x, y), stop=lambda s: close_to(s[-1], INTRO[-1]), timeout=15)
    l, t, r, b = AREAS[0]
    run.x("xdotool", "mousemove", "--sync", str(x + EDGE + l), str(y + EDGE + t), "click", "1")
    status = run.wait_exit(15)
    if status != 0:
        fail("dry run ended with status %s" % status)
    out = run.out()
    m = re.match(r"^would start: program (.*) in (.*)\n$", out)
    if not m:
        fail("dry run printed %r" % out)
    if not run.same_dir(m.group(2), os.path.join(run.dir, "prog")):
        fail("dry run would run in %s" % m.group(2))
    if os.path.realpath(run.host_path(m.group(1))) != os.path.realpath(
            os.path.join(run.dir, "prog", "run me.exe")):
        fail("dry run would start %s" % m.group(1))
    expect_nothing_started(run, "the dry run started the program")


def scenario_dry_run_fails(run):
    """--dry-run on a button whose program does not exist: the launcher says
    "cannot start: no such file", as the real run would, and ends with 1."""
    _, x, y = start_screen_with(run, ["--dry-run", "--mute"], program="PROG\\NOTHERE.EXE")
    watch(run, *picture_probe(x, y), stop=lambda s: close_to(s[-1], INTRO[-1]), timeout=15)
    click_area(run, x, y, 0)
    status = run.wait_exit(15)
    if status != 1:
        fail("a dry run that cannot start ended with status %s, expected 1" % status)
    if run.out() != "cannot start: no such file\n":
        fail("dry run printed %r" % run.out())
    expect_nothing_started(run, "the dry run started something")


def scenario_accents(run):
    """A program line with accents in Windows-1252 finds the program named
    in UTF-8 in another case, and a missing one is named correctly in its
    message box and on stderr."""
    programs = ["PROG\\\u00dcBER UNS.EXE", "PROG\\\u00c4RGER.EXE"]
    _, x, y = start_screen_with(run, [], programs=programs, program_file="\u00fcber uns.exe",
                                encoding="cp1252")
    watch(run, *picture_probe(x, y), stop=lambda s: close_to(s[-1], INTRO[-1]), timeout=15)
    click_area(run, x, y, 0)
    wait_for_program(run)
    # Button 2's program does not exist: its box and stderr name it in UTF-8.
    os.remove(run.record)
    run.start_brino()
    win = run.find_window()
    watch(run, *picture_probe(x, y), stop=lambda s: close_to(s[-1], INTRO[-1]), timeout=15)
    focus(run, win)
    run.x("xdotool", "key", "2")
    box = run.find_named("brino")
    run.screenshot(os.path.join(run.args.shots, "e2e-accents-cannot-start.png"))
    run.x("xdotool", "windowfocus", "--sync", box)
    run.x("xdotool", "key", "Return")
    status = run.wait_exit(15)
    if status != 1:
        fail("exit status %s after \"Cannot start\", expected 1" % status)
    want = "brino: Cannot start PROG\\\u00c4RGER.EXE: no such file"
    if want not in run.err():
        fail("stderr %r lacks %r" % (run.err(), want))


def scenario_no_sound(run):
    """With SDL's usual audio drivers and no sound device (as on a server or
    in a container), stderr holds one line at most, not the sound library's
    screenful; a machine with a device plays and says nothing."""
    run.extra_env["SDL_AUDIODRIVER"] = None
    win, x, y = start_screen(run)
    watch(run, *picture_probe(x, y), stop=lambda s: close_to(s[-1], INTRO[-1]), timeout=15)
    focus(run, win)
    run.x("xdotool", "key", "Escape")
    expect_closed(run, 10, "launcher did not close on Escape")
    lines = run.err().splitlines()
    if len(lines) > 1 or any("ALSA lib" in l for l in lines):
        fail("stderr without a sound device: %r" % lines)
    if lines and not lines[0].startswith("brino: no sound: "):
        fail("stderr without a sound device: %r" % lines)


def scenario_command_line(run):
    """--help, --version, a bad option and a missing DIR, and the tools'
    mistakes: their exit status and where they write; no window is needed
    for any of them."""
    run.make_data()
    cases = [("brino", ["--help"], 0, "Usage: brino", ""),
             ("brino", ["--version"], 0, "brino 0.2.0", ""),
             ("brino", ["--no-such-option"], 2, "",
              "brino: unknown option --no-such-option\nUsage: brino"),
             ("brino", ["--fulscreen"], 2, "",
              "unknown option --fulscreen (did you mean --fullscreen?)"),
             ("brino", [os.path.join(run.dir, "missing")], 2, "", "brino: cannot enter "),
             # The tools answer mistakes as brino does.
             ("brino-check", ["--jsn"], 2, "",
              "brino-check: unknown option --jsn (did you mean --json?)\nUsage: brino-check"),
             ("brino-pak", ["lst"], 2, "",
              "brino-pak: unknown command 'lst' (did you mean 'list'?)\nUsage: brino-pak"),
             ("brino-pak", ["-h"], 0, "Usage: brino-pak COMMAND [ARGS]", "")]
    for program, args, status, out, err in cases:
        r = run.run_captured(run.program(program, *args), timeout=60)
        line = " ".join([program] + args)
        if r.returncode != status:
            fail("%s: status %d, expected %d" % (line, r.returncode, status))
        if out and out not in r.stdout:
            fail("%s: stdout %r" % (line, r.stdout))
        # Windows programs end their lines with CR LF.
        if err and err not in r.stderr.replace("\r\n", "\n"):
            fail("%s: stderr %r" % (line, r.stderr))
        if status == 2 and r.stdout:
            fail("%s wrote to stdout: %r" % (line, r.stdout))
    missing = run.run_captured(run.program("brino", os.path.join(run.dir, "missing")), timeout=60)
    if missing.stderr.count("\n") != 1:
        fail("a missing DIR should be one line: %r" % missing.stderr)


def scenario_make(run):
    """brino-make writes a starting project and builds it; building again
    swaps the data directory for the new one; a project that fails leaves it
    as it was; brino-check draws the click areas of the result."""
    def make(*args):
        return run.run_captured(run.program("brino-make", *args), cwd=run.dir, timeout=120)
    r = make("new", "proj")
    if r.returncode != 0:
        fail("brino-make new: status %d\n%s" % (r.returncode, r.stderr))
    ini = os.path.join(run.dir, "data", "FILES", "BRINO.INI")
    for attempt in range(2):
        r = make("build", "--quiet", "proj/brino.toml", "data")
        if r.returncode != 0:
            fail("brino-make build: status %d\n%s" % (r.returncode, r.stderr))
        with open(ini, "rb") as f:
            text = f.read()
        if not text.startswith(b"SOUND\\TICK.WAV\r\nSOUND\\PRESS.WAV\r\n1\r\n4\r\n") or \
                b"\r\n320x240\r\n110,180,210,215\r\n" not in text:
            fail("brino-make build wrote %r" % text)
    os.remove(os.path.join(run.dir, "proj", "art", "intro_03.png"))
    with open(os.path.join(run.dir, "proj", "art", "intro_02.png"), "wb") as f:
        f.write(b"not a picture")
    r = make("build", "proj/brino.toml", "data")
    if r.returncode != 1 or "intro_02.png" not in r.stderr:
        fail("brino-make build of a bad project: status %d\n%s" % (r.returncode, r.stderr))
    with open(ini, "rb") as f:
        if f.read() != text:
            fail("a failed build changed the data directory")
    if sorted(os.listdir(run.dir)) != ["data", "proj"]:
        fail("a build left %r behind" % sorted(os.listdir(run.dir)))
    r = run.run_captured(run.program("brino-check", "--overlay", "areas.png", "data"),
                         cwd=run.dir, timeout=60)
    with open(os.path.join(run.dir, "areas.png"), "rb") as f:
        if f.read(8) != b"\x89PNG\r\n\x1a\n":
            fail("brino-check --overlay wrote no PNG (status %d)" % r.returncode)


# --- the hand-off: documents, links, failures said -----------------------------
def read_record(run, timeout=5):
    """What the started program recorded, as a dict; None when nothing was."""
    end = time.time() + timeout * run.slow
    while time.time() < end and not os.path.exists(run.record):
        time.sleep(0.1)
    if not os.path.exists(run.record):
        return None
    time.sleep(0.2)  # the recorder writes its lines at once; let it finish
    return dict(l.split("=", 1) for l in open(run.record, errors="replace").read().split("\n")
                    if "=" in l)


def stand_in_opener(run):
    """The recorder, first on PATH as xdg-open; BRINO_OPEN unset so that the
    launcher looks along PATH."""
    bindir = os.path.join(run.dir, "opener-bin")
    os.makedirs(bindir)
    opener = os.path.join(bindir, "xdg-open")
    shutil.copy(run.args.recorder, opener)
    run.extra_env.update(PATH=bindir + os.pathsep + os.environ.get("PATH", ""), BRINO_OPEN=None)
    return opener


def click_last_button(run, intro=2):
    """Waits for the introduction's last frame, then clicks button 0."""
    win = run.find_window()
    x, y, _, _ = run.geometry(win)
    watch(run, *picture_probe(x, y), stop=lambda s: close_to(s[-1], INTRO[intro - 1]),
          timeout=15)
    click_area(run, x, y, 0)


def run_handoff(run, program):
    """The launcher on one button with `program`, clicked; it must close."""
    run.start_display()
    run.make_data(intro=2, buttons=1, program=program)
    run.start_brino()
    click_last_button(run)
    expect_closed(run, 15, "launcher still running after the hand-off")


def scenario_document(run):
    """A document (upper case in the data, lower case on disk) goes to the
    opener as its absolute host path, one argument, in its directory."""
    os.makedirs(os.path.join(run.dir, "manual"))
    doc = os.path.join(run.dir, "manual", "index.htm")
    with open(doc, "w") as f:
        f.write("<html><body>Manual</body></html>\n")
    opener = stand_in_opener(run)
    run_handoff(run, "MANUAL\\INDEX.HTM")
    rec = read_record(run)
    if rec is None:
        fail("the opener was not started")
    if rec["argv0"] != opener or rec["argc"] != "2":
        fail("opener started as %r with %s arguments" % (rec["argv0"], rec["argc"]))
    if os.path.realpath(rec["argv1"]) != os.path.realpath(doc) or not rec["argv1"].startswith("/"):
        fail("opener got %r, expected the absolute path of %s" % (rec["argv1"], doc))
    if not run.same_dir(rec["cwd"], os.path.join(run.dir, "manual")):
        fail("opener ran in %s" % rec["cwd"])


def scenario_link(run):
    """A link goes to the opener as it stands, from the launcher's directory."""
    link = "https://example.org/brino?a=1&b=two words\\x"
    stand_in_opener(run)
    run_handoff(run, link)
    rec = read_record(run)
    if rec is None:
        fail("the opener was not started")
    if rec["argc"] != "2" or rec["argv1"] != link:
        fail("opener got %s arguments, the first %r; expected %r" %
             (rec["argc"], rec.get("argv1"), link))
    if not run.same_dir(rec["cwd"], run.dir):
        fail("opener ran in %s" % rec["cwd"])


def scenario_missing(run):
    """A program that is not there: one message box, then the launcher closes
    having started nothing (the opener stands by and must stay unused)."""
    stand_in_opener(run)
    run.start_display()
    run.make_data(intro=2, buttons=1, program="PROG\\NOTHERE.EXE")
    run.start_brino()
    click_last_button(run)
    box = run.find_named("brino")
    if not box:
        fail("no message box captioned 'brino' appeared")
    run.screenshot(os.path.join(run.args.shots, "e2e-cannot-start.png"))
    if run.proc.poll() is not None:
        fail("launcher ended before the box was answered")
    run.x("xdotool", "windowfocus", "--sync", box)
    run.x("xdotool", "key", "Return")
    status = run.wait_exit(10)
    if status is None:
        fail("launcher did not close after the box")
    if status != 1:
        fail("exit status %d after \"Cannot start\", expected 1" % status)
    if read_record(run, timeout=1.5) is not None:
        fail("something was started")


def scenario_linux_wine(run):
    """The Linux launcher hands a Windows program (the recorder .exe, named
    in upper case, lower case on disk) to real Wine, found along PATH, in
    the program's directory. Wine on an emulated i386 (a 64-bit-only kernel)
    now and then dies starting a program, without a word: there the hand-off
    is tried in up to three fresh sessions, and the launcher must close
    with status 0 after every one; elsewhere once."""
    run.start_display()
    run.extra_env.update(PATH=os.path.dirname(run.wine) + os.pathsep + os.environ.get("PATH", ""),
                         BRINO_WINE=None)
    run.make_data(intro=2, buttons=1, program="TOOLS\\RECORDER.EXE")
    os.makedirs(os.path.join(run.dir, "tools"))
    shutil.copy(run.args.recorder, os.path.join(run.dir, "tools", "recorder.exe"))
    tries = 3 if emulated_i386() else 1
    for attempt in range(tries):
        run.start_wine_session()
        if os.path.exists(run.record):
            os.remove(run.record)
        run.start_brino()
        click_last_button(run)
        status = run.wait_exit(15)
        if status is None or status != 0:
            fail("launcher did not close after the hand-off (status %s): %r" % (status, run.err()))
        rec = read_record(run, timeout=30)
        if rec is not None:
            break
        if attempt + 1 < tries:
            print("note: Wine did not start the recorder; trying again in a fresh session; "
                  "brino's stderr: %r" % run.err(), flush=True)
            run.end_wine_session()
    else:
        fail("Wine did not start the recorder in %d session(s): %r" % (tries, run.err()))
    if not run.same_dir(rec["cwd"], os.path.join(run.dir, "tools")):
        fail("recorder ran in %s" % rec["cwd"])
    if not rec["argv0"].lower().endswith("recorder.exe") or rec["argc"] != "1":
        fail("recorder started as %r with %s arguments" % (rec["argv0"], rec["argc"]))


def emulated_i386():
    """Whether 32-bit programs, Wine among them, run through qemu-i386 (a
    64-bit-only kernel; scripts/setup-win32.sh registers it)."""
    try:
        with open("/proc/sys/fs/binfmt_misc/qemu-i386") as f:
            return f.readline().strip() == "enabled"
    except OSError:
        return False


def scenario_linux_wine_disc(run):
    """The Linux launcher, run on a disc image, hands a Windows program (the
    recorder) to real Wine: the program runs from a CD-ROM drive that shows
    the image's copy under the image's volume label. The drive is taken out
    of the test's Wine prefix again afterwards."""
    if not shutil.which("xorriso"):
        skip("xorriso is needed to make the disc image")
    run.start_display()
    run.start_wine_session()
    run.extra_env.update(PATH=os.path.dirname(run.wine) + os.pathsep + os.environ.get("PATH", ""),
                         BRINO_WINE=None)
    run.make_data(intro=2, buttons=1, program="TOOLS\\RECORDER.EXE")
    os.makedirs(os.path.join(run.dir, "tools"))
    shutil.copy(run.args.recorder, os.path.join(run.dir, "tools", "recorder.exe"))
    image = os.path.join(run.dir, "image", "disc.iso")
    os.makedirs(os.path.dirname(image))
    r = subprocess.run(["xorriso", "-as", "mkisofs", "-quiet", "-R", "-J", "-V", "WINE_DISC",
                        "-m", "image", "-o", image, run.dir], capture_output=True, text=True)
    if r.returncode != 0:
        fail("xorriso: %s" % r.stderr.strip())
    cache = os.path.join(run.dir, "cache")
    dosdevices = os.path.join(os.environ.get("WINEPREFIX", os.path.expanduser("~/.wine")),
                              "dosdevices")
    before = set(os.listdir(dosdevices))
    # No Wine program runs, as on a desktop where the disc is the first:
    # the launcher's change of drive types then reaches the program.
    # Wine on an emulated i386 (a 64-bit-only kernel) often crashes one of
    # its own services, at times without a word, the one that reports drives
    # among them: the program then sees an ordinary drive. Each run starts
    # from a fresh session, up to six times; the drive must be right in one
    # of them, and a launcher that never makes it a CD-ROM fails every one.
    # A session whose Wine died before the recorder ran says nothing of the
    # drive: the last record any session gave is judged.
    try:
        seen = None
        for attempt in range(6):
            run.wineserver("-k")
            run.wineserver("-w")
            if os.path.exists(run.record):
                os.remove(run.record)
            run.start_brino("--cache", cache, image, cwd=os.path.dirname(image))
            click_last_button(run)
            status = run.wait_exit(60)
            if status is None or status != 0:
                fail("launcher did not close after the hand-off (status %s): %r"
                     % (status, run.err()))
            rec = read_record(run, timeout=60)
            if rec is not None:
                seen = rec
                print("the recorder saw: cwd=%s drivetype=%s label=%s" % (
                    rec.get("cwd"), rec.get("drivetype"), rec.get("label")))
            if (rec is not None and rec.get("drivetype") == "5" and
                    rec.get("label") == "WINE_DISC") or attempt == 5:
                break
            print("note: trying again; brino's stderr: %r" % run.err(), flush=True)
            run.wait_exit(10)
        rec = seen
        if rec is None:
            fail("Wine did not start the recorder from the disc: %r" % run.err())
        if not re.match(r"^[D-Yd-y]:\\TOOLS$", rec["cwd"], re.I):
            fail("recorder ran in %s, expected TOOLS on the disc's drive" % rec["cwd"])
        if rec.get("drivetype") != "5" or rec.get("label") != "WINE_DISC":
            # What the launcher itself did is in the prefix: the drive's
            # type in the registry Wine saved, its link to the disc's copy
            # and the label file there. On an emulated i386 these are
            # checked in place of what the program saw, which six sessions
            # in a row did not read (see above).
            drive = rec["cwd"][0].lower() + ":"
            run.wineserver("-w")
            with open(os.path.join(os.path.dirname(dosdevices), "system.reg"),
                      errors="replace") as f:
                registry = f.read()
            copy = os.path.realpath(os.path.join(dosdevices, drive))
            label = os.path.join(copy, ".windows-label")
            done = ('"%s"="cdrom"' % drive) in registry and os.path.isfile(label) and \
                open(label).read().strip() == "WINE_DISC" and copy.startswith(
                    os.path.realpath(cache))
            if not done:
                fail("the disc's drive has type %s and label %r, and the prefix does not "
                     "hold the launcher's changes" % (rec.get("drivetype"), rec.get("label")))
            if not emulated_i386():
                fail("the disc's drive has type %s and label %r, expected 5 (CD-ROM) and "
                     "WINE_DISC" % (rec.get("drivetype"), rec.get("label")))
            print("note: Wine on an emulated i386 showed drive %s as type %s in every "
                  "session; the launcher's changes in the prefix were checked instead"
                  % (drive, rec.get("drivetype")), flush=True)
    finally:
        for name in set(os.listdir(dosdevices)) - before:
            os.remove(os.path.join(dosdevices, name))
            run.run_captured([run.wine, "reg", "delete", r"HKLM\Software\Wine\Drives", "/v",
                              name, "/f"], timeout=120)


def scenario_open_document(run):
    """The Windows launcher opens a .txt document through the shell: under
    Wine its own text viewer starts with the file (seen as a new process).
    Wine's prefix maps .txt to no program of its own (it leaves that to the
    host's desktop), so the scenario maps it to Wine's text viewer first, as
    a Windows system has it."""
    run.start_display()
    run.start_wine_session()
    reg = run.run_captured([run.wine, "reg", "add", r"HKCR\.txt", "/ve", "/d", "txtfile", "/f"],
                           timeout=120)
    if reg.returncode != 0:
        fail("could not map .txt to Wine's text viewer: %s" % reg.stderr.strip())
    run.make_data(intro=2, buttons=1, program="DOCS\\README.TXT")
    os.makedirs(os.path.join(run.dir, "DOCS"))
    with open(os.path.join(run.dir, "DOCS", "README.TXT"), "w") as f:
        f.write("Read me\r\n")
    before = wine_processes(run)
    run.start_brino()
    click_last_button(run)
    status = run.wait_exit(30)
    if status is None or status != 0:
        run.screenshot(os.path.join(run.args.shots, "wine-open-document-failed.png"))
        fail("launcher did not close after the hand-off (status %s); processes: %s" %
             (status, sorted(set(wine_processes(run).values()))))
    end = time.time() + 30 * run.slow
    while time.time() < end:
        new = [c for p, c in wine_processes(run).items()
               if p not in before and "readme.txt" in c.lower()]
        if new:
            break
        time.sleep(0.5)
    else:
        fail("no program was started with README.TXT; processes: %s" %
             sorted(set(wine_processes(run).values())))
    if os.path.exists(run.record):
        fail("the recorder was started instead of the document being opened")


def fake_udisksctl(run, name, mount_point):
    """A udisksctl on PATH for the launcher: it refuses as one without a
    session does when MOUNT_POINT is None, else "mounts" the image there by
    printing what udisksctl prints. Its calls are logged in DIR/udisks.log."""
    bindir = os.path.join(run.dir, name)
    os.makedirs(bindir, exist_ok=True)
    log = os.path.join(run.dir, "udisks.log")
    if mount_point is None:
        answer = ('echo "Error setting up loop device: GDBus.Error:org.freedesktop.UDisks2.'
                  'Error.NotAuthorizedCanObtain: Not authorized" >&2; exit 1')
        mount = "exit 1"
    else:
        answer = "echo 'Mapped file image as /dev/loop9.'"
        mount = "echo 'Mounted /dev/loop9 at %s'" % mount_point
    path = os.path.join(bindir, "udisksctl")
    with open(path, "w") as f:
        f.write("#!/bin/sh\necho \"$*\" >> '%s'\ncase \"$1\" in\nloop-setup) %s ;;\n"
                "mount) %s ;;\nesac\n" % (log, answer, mount))
    os.chmod(path, 0o755)
    run.extra_env.update(PATH=bindir + os.pathsep + os.environ.get("PATH", ""))
    return log


def scenario_disc_image(run):
    """brino IMAGE: the screen plays straight from a disc image of the test
    data, writing nothing; a dry run names the program inside the image; the
    chosen program starts from the copy unpacked into the cache only once
    clicked (the desktop refusing to mount, silently), a second run reuses
    that copy, and --forget deletes it. Where the desktop mounts the image,
    the program starts from the mount instead. brino.exe, which leaves images
    to Windows, says so in a message box and ends with status 2."""
    if not shutil.which("xorriso"):
        skip("xorriso is needed to make the disc image")
    run.start_display()
    run.make_data()
    image = os.path.join(run.dir, "image", "disc.iso")
    os.makedirs(os.path.dirname(image))
    r = subprocess.run(["xorriso", "-as", "mkisofs", "-quiet", "-R", "-J", "-V", "E2E_DISC",
                        "-m", "image", "-o", image, run.dir], capture_output=True, text=True)
    if r.returncode != 0:
        fail("xorriso: %s" % r.stderr.strip())
    if run.wine:
        run.start_brino("Z:" + image.replace("/", "\\"))
        box = run.find_named("brino")
        time.sleep(2)  # Wine maps the box before it paints it
        run.x("xdotool", "windowfocus", "--sync", box)
        run.x("xdotool", "key", "Return")
        status = run.wait_exit(30)
        if status != 2 or "cannot read the disc image" not in run.err():
            fail("brino.exe IMAGE: status %s, stderr %r" % (status, run.err()))
        return
    cache = os.path.join(run.dir, "cache")
    here = os.path.join(run.dir, "image")
    log = fake_udisksctl(run, "refusing-bin", None)

    # A dry run reads everything from the image and writes nothing.
    run.start_brino("--dry-run", "--mute", "--cache", cache, image, cwd=here)
    win = run.find_window()
    x, y = check_placement(run, win)
    expect_frames(run, picture_probe(x, y), INTRO, "introduction frames from the image")
    click_area(run, x, y, 0)
    status = run.wait_exit(15)
    m = re.match(r"^would start: program (.*) in (.*)\n$", run.out())
    if status != 0 or not m or m.group(2) != image + "/prog":
        fail("dry run from the image: status %s, printed %r" % (status, run.out()))
    if os.path.exists(cache) or os.path.exists(log):
        fail("the dry run from the image wrote into the cache or tried a mount")
    expect_nothing_started(run, "the dry run from the image started the program")

    def play_and_click(closed, before_click=lambda: None):
        """The image's screen to its last introduction frame, then a click
        on button 1; what the started program recorded."""
        run.start_brino("--mute", "--cache", cache, image, cwd=here)
        x, y = check_placement(run, run.find_window())
        watch(run, *picture_probe(x, y), stop=lambda s: close_to(s[-1], INTRO[-1]), timeout=15)
        before_click()
        click_area(run, x, y, 1)
        expect_closed(run, 10, closed)
        return read_record(run)

    def nothing_cached():
        if os.path.exists(cache):
            fail("the cache was written before a program was to start: %s" % os.listdir(cache))

    # The screen plays with no cache written until the click.
    rec = play_and_click("launcher still running after the hand-off", nothing_cached)
    if rec is None:
        fail("the program was not started from the image")
    copies = os.listdir(cache)
    if len(copies) != 1 or not copies[0].startswith("E2E_DISC-"):
        fail("the cache holds %s, expected one E2E_DISC folder" % copies)
    disc = os.path.join(cache, copies[0])
    if not run.same_dir(rec["cwd"], os.path.join(disc, "prog")):
        fail("program ran in %s, expected the unpacked copy's prog" % rec["cwd"])
    if "loop-setup" not in open(log).read() or "udisks" in run.err().lower() or \
            "authorized" in run.err():
        fail("the refused mount was not tried, or not silent: %r" % run.err())
    os.remove(run.record)
    made = os.stat(disc).st_ino

    # A second run reuses the copy.
    rec = play_and_click("launcher still running after the second hand-off")
    if rec is None or not run.same_dir(rec["cwd"], os.path.join(disc, "prog")):
        fail("the second run's program ran in %r" % (rec and rec["cwd"]))
    if os.listdir(cache) != copies or os.stat(disc).st_ino != made:
        fail("the second run did not reuse the copy: %s" % os.listdir(cache))
    os.remove(run.record)
    forget = run.run_captured(run.program("brino", "--cache", cache, "--forget", image), timeout=60)
    if forget.returncode != 0 or os.listdir(cache) or \
            "deleted the unpacked copy of" not in forget.stderr:
        fail("brino --forget: status %d, stderr %r, cache %s" % (
            forget.returncode, forget.stderr, os.listdir(cache)))

    # Where the desktop mounts the image, the program starts from the mount.
    mounted = os.path.join(run.dir, "mounted")
    shutil.copytree(run.dir, mounted, ignore=shutil.ignore_patterns(
        "image", "cache", "mounted", "*-bin", "*.log", "*.txt", "*.json"))
    fake_udisksctl(run, "mounting-bin", mounted)
    rec = play_and_click("launcher still running after the hand-off from the mount")
    if rec is None or not run.same_dir(rec["cwd"], os.path.join(mounted, "prog")):
        fail("the program did not start from the mount: %r" % (rec and rec["cwd"]))
    if os.listdir(cache):
        fail("the image was unpacked although it was mounted: %s" % os.listdir(cache))


def start_access_probe(run, *args):
    """The screen-reader scenarios' window (tests/e2e/AccessProbe.cpp) in
    place of the launcher; its output goes where brino's would."""
    run.out_path = os.path.join(run.dir, "brino-out.txt")
    run.err_path = os.path.join(run.dir, "brino-err.txt")
    name, recorder = "brino_access_probe", run.args.recorder
    if run.wine:
        name, recorder = "wine_access_probe", "Z:" + recorder.replace("/", "\\")
    with open(run.out_path, "wb") as out, open(run.err_path, "wb") as err:
        run.proc = subprocess.Popen(run.program(name, recorder, *args), cwd=run.dir,
                                    env=run.env(), stdout=out, stderr=err)


def probe_window(run):
    """The probe's window, its picture on screen; its client origin."""
    win = run.find_window()
    x, y, _, _ = run.geometry(win)
    end = time.time() + 20 * run.slow
    while not close_to(run.pixel(x + 30, y + 190), (0x30, 0x60, 0xC0)):
        if time.time() > end:
            fail("the probe's picture did not show")
        time.sleep(0.1)
    return win, x, y


def atspi(run, *args):
    """What the screen reader's side (atspi_probe.py, by the python that has
    pyatspi) reports, as JSON."""
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_probe.py")
    r = subprocess.run([run.args.atspi_python, script] + list(args), env=run.env(),
                       capture_output=True, text=True, timeout=90)
    if r.returncode != 0:
        fail("atspi_probe.py %s: %s%s" % (" ".join(args), r.stdout, r.stderr))
    return json.loads(r.stdout)


def scenario_screen_reader(run):
    """Runs under dbus-run-session: the accessibility bus starts on demand.
    First with a bus that does not exist (the window works as without a
    screen reader, silently), then with the real one: the tree, a press
    through its action, a message box as an alert, and the program started."""
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        fail("no D-Bus session: run this scenario under dbus-run-session")
    if not run.args.atspi_python:
        fail("--atspi-python is needed here")
    run.start_display()
    run.extra_env = {"DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(run.dir, "no-bus"),
                     "AT_SPI_BUS_ADDRESS": None}
    start_access_probe(run)
    _, x, y = probe_window(run)
    run.x("xdotool", "mousemove", "--sync", str(x + 30), str(y + 190), "click", "1")
    rec = read_record(run)
    if rec is None or rec.get("argv1") != "Setup":
        fail("without a bus, a click did not start the program: %r" % rec)
    if run.wait_exit(10) is None:
        fail("without a bus, the window did not close")
    if run.err():
        fail("without a bus, the window said something: %r" % run.err())
    os.remove(run.record)

    run.extra_env = {}
    start_access_probe(run, "box")
    _, x, y = probe_window(run)
    tree = atspi(run, "list", "brino_access_probe")
    expected = [{"frame": "Access probe", "buttons": [
        {"name": "Setup", "bounds": [x + 20, y + 180, 121, 51], "actions": ["press"],
         "focused": True},
        {"name": "Manual", "bounds": [x + 180, y + 180, 121, 51], "actions": ["press"],
         "focused": False}]}]
    if tree != expected:
        fail("the tree is %r, not %r" % (tree, expected))
    if atspi(run, "press", "brino_access_probe", "Manual") != {"pressed": True}:
        fail("the press action failed")
    alert = atspi(run, "alert", "brino_access_probe")
    if alert["text"] != ["Insert the second disc."]:
        fail("the message box reads %r" % alert)
    if read_record(run, timeout=1) is not None:
        fail("the program started while the message box was open")
    box = run.find_named(alert["alert"])
    run.x("xdotool", "windowfocus", "--sync", box)
    run.x("xdotool", "key", "Return")
    rec = read_record(run)
    if rec is None or rec.get("argv1") != "Manual":
        fail("the press did not start the program: %r" % rec)
    if run.wait_exit(10) is None:
        fail("the window did not close after the press")


def scenario_msaa(run):
    """Windows: a client reads the window's buttons through Active
    Accessibility (AccessibleObjectFromWindow) and presses one with
    accDoDefaultAction; the program starts."""
    if not run.wine:
        fail("msaa runs the Windows programs: give --wine")
    run.start_display()
    start_access_probe(run)
    _, x, y = probe_window(run)

    push_button = 43  # ROLE_SYSTEM_PUSHBUTTON
    expected = ["client=Access probe;children=2",
                "button=Setup;%d,%d,121,51;role=%d;action=Press;focused=1"
                % (x + 20, y + 180, push_button),
                "button=Manual;%d,%d,121,51;role=%d;action=Press;focused=0"
                % (x + 180, y + 180, push_button),
                "pressed=yes"]
    # One client run reads the children and presses one. Under Wine on an
    # emulated i386 a client sometimes crashes (or its debugger takes it),
    # at times before it has said all: such a run is tried again, up to
    # three times, as long as no press was made; the last run's lines are
    # judged.
    for _ in range(3):
        try:
            r = run.run_captured(run.program("wine_access_client", "Access probe", "press",
                                             "Manual"), timeout=120)
        except subprocess.TimeoutExpired:
            fail("wine_access_client did not finish")
        lines = [l.strip() for l in r.stdout.splitlines() if "=" in l]
        if r.returncode == 0 or "pressed=yes" in lines or os.path.exists(run.record):
            break
        print("note: wine_access_client ended with status %d: %s %s" % (
            r.returncode, r.stdout.strip(), r.stderr.strip()), flush=True)
        time.sleep(1)
    if lines != expected:
        fail("the accessible children and the press gave %r, not %r" % (lines, expected))
    rec = read_record(run, timeout=20)
    if rec is None or rec.get("argv1") != "Manual":
        fail("the press did not start the program: %r" % rec)
    if run.wait_exit(30) is None:
        fail("the window did not close after the press")


def wine_processes(run):
    """pid -> command line of the processes carrying this run's record path
    (everything Wine starts in this run's session)."""
    mark = ("BRINO_E2E_RECORD=" + run.record).encode()
    found = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/environ" % pid, "rb") as f:
                if mark not in f.read().split(b"\0"):
                    continue
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                found[pid] = f.read().replace(b"\0", b" ").decode(errors="replace")
        except OSError:
            pass
    return found


SCENARIOS = {"click": scenario_click, "close": scenario_close, "bad_pak": scenario_bad_pak,
             "tools": scenario_tools, "scale2": scenario_scale2, "fullscreen": scenario_fullscreen,
             "key2": scenario_key2, "focus_keys": scenario_focus_keys, "escape": scenario_escape, "dry_run": scenario_dry_run,
             "dry_run_fails": scenario_dry_run_fails, "accents": scenario_accents,
             "no_sound": scenario_no_sound, "box_scale": scenario_box_scale,
             "command_line": scenario_command_line, "messages": scenario_messages,
             "make": scenario_make, "document": scenario_document, "link": scenario_link,
             "missing": scenario_missing, "linux_wine": scenario_linux_wine,
             "open_document": scenario_open_document, "hostile_sound": scenario_hostile_sound,
             "linux_wine_disc": scenario_linux_wine_disc,
             "shipped_demo": scenario_shipped_demo, "disc_image": scenario_disc_image,
             "names": scenario_names,
             "screen_reader": scenario_screen_reader, "msaa": scenario_msaa}


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--bin", required=True)
    p.add_argument("--recorder", help="the program the test data starts (the Windows one "
                   "also reports the desktop's metrics)")
    p.add_argument("--data", help="shipped_demo: the demo data directory")
    p.add_argument("--shots", default=".")
    p.add_argument("--wine", help="run the Windows executables with this wine command")
    p.add_argument("--linux-bin", help="with --wine: the Linux launcher and brino-pak from here")
    p.add_argument("--atspi-python", help="screen_reader: a python3 that has pyatspi")
    p.add_argument("scenario", choices=sorted(SCENARIOS))
    args = p.parse_args()
    if not args.recorder and (args.wine or args.scenario != "shipped_demo"):
        p.error("--recorder is needed here")
    if args.scenario == "shipped_demo" and not args.data:
        p.error("shipped_demo needs --data")
    if args.linux_bin and not os.path.exists(os.path.join(args.linux_bin, "brino")):
        fail("no Linux launcher in %s: build it first (cmake --preset default && "
             "cmake --build --preset default)" % args.linux_bin)
    # A hang shows where it is before the test runner's timeout ends the run.
    faulthandler.dump_traceback_later(240 if args.wine else 100)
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
