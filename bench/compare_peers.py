#!/usr/bin/env python3
"""Compares the widget with calendar and clock programs on one desktop:
veskorili, gsimplecal, orage and `xclock -update 1`, interleaved over N
rounds under one private Xvfb with openbox, after a GTK program has run once
(as on any desktop: the first GTK program of a session probes GL and loads
about 44 MB the later ones skip).

    bench/compare_peers.py [--program build/release/bin/veskorili] [--rounds 5] [--idle 60]

Per round, in a rotated order, each program runs alone for:
- first frame: start to the first picture it put into its top-level window
  (seen with the X DAMAGE extension, the same way for every program);
- RSS, PSS and USS 5 s after the start (/proc/PID/smaps_rollup);
- month step (the widget and the floor window only): a click on the
  next-month button until the last picture of the grid, with a bare Cairo/Pango window
  repainting 42 cells (bench/grid_floor_window) as the floor.
The widget then gets a scripted round of use (the notes, birthdays and date
calculator pages, the settings dialog, twelve months) and its memory is read
again after a minute with all of that closed. Finally all programs run at
once and their CPU use over `--idle` seconds is read, twice: with the
widget's weather answered by a stub on 127.0.0.1 (online) and with it
pointing at a closed port on 127.0.0.1 (offline). Nothing leaves the machine.

Prints each figure's min/median/max and the median ratios of the widget to
each peer (paired per round). Installs nothing; needs Xvfb, openbox, xdotool,
wmctrl, gsimplecal, orage and xclock (x11-apps).
"""
import argparse
import ctypes
import ctypes.util
import os
import select
import signal
import statistics
import subprocess
import tempfile
import time

from measure_widget import start_weather_stub
from measuring import cpu_seconds, start_xvfb

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# --- X: new top-level windows, their pictures (DAMAGE) and synthetic input (XTEST) ---

CREATE_NOTIFY, REPARENT_NOTIFY = 16, 21
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
DAMAGE_REPORT_RAW = 0


class XWatch:
    """One connection that sees every window created on the root and every
    picture drawn into one, with the time it arrived."""

    def __init__(self, display):
        x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.damage = ctypes.CDLL(ctypes.util.find_library("Xdamage"))
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        for name in ("XPending", "XFlush", "XConnectionNumber"):
            getattr(x11, name).argtypes = [ctypes.c_void_p]
        x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x11.XSetErrorHandler.argtypes = [ctypes.c_void_p]
        self.damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p] + [ctypes.POINTER(ctypes.c_int)] * 2
        self.damage.XDamageCreate.restype = ctypes.c_ulong
        self.damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
        self.x11 = x11
        self.dpy = x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise SystemExit("cannot open " + display)
        # A window that is gone before its DAMAGE object is made gives BadWindow: ignored.
        self._handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
        x11.XSetErrorHandler(self._handler)
        base, err = ctypes.c_int(), ctypes.c_int()
        if not self.damage.XDamageQueryExtension(self.dpy, ctypes.byref(base), ctypes.byref(err)):
            raise SystemExit("the X server has no DAMAGE extension")
        self.damage_event = base.value  # XDamageNotify
        self.root = x11.XDefaultRootWindow(self.dpy)
        x11.XSelectInput(self.dpy, self.root, SUBSTRUCTURE_NOTIFY_MASK)
        x11.XSync(self.dpy, 0)
        self.fd = x11.XConnectionNumber(self.dpy)
        self.clients = set()  # top-level windows of programs
        self.frames = set()   # the window manager's frames around them
        self.pictures = []    # (time, window, y, height) of each picture drawn into a client

    def forget(self):
        self.clients.clear()
        self.frames.clear()
        self.pictures.clear()

    def pump(self, timeout):
        """Reads events for up to `timeout` seconds (0: only what is there)."""
        end = time.monotonic() + timeout
        buf = ctypes.create_string_buffer(192)
        while True:
            while self.x11.XPending(self.dpy):
                self.x11.XNextEvent(self.dpy, buf)
                self._take(buf.raw, time.monotonic())
            left = end - time.monotonic()
            if left <= 0:
                return
            select.select([self.fd], [], [], left)

    def _take(self, raw, now):
        kind = int.from_bytes(raw[0:4], "little")
        if kind == CREATE_NOTIFY:
            window = int.from_bytes(raw[40:48], "little")
            self.clients.add(window)
            self.damage.XDamageCreate(self.dpy, window, DAMAGE_REPORT_RAW)
        elif kind == REPARENT_NOTIFY:
            # The client moves into the manager's frame: the frame is not a client.
            parent = int.from_bytes(raw[48:56], "little")
            self.frames.add(parent)
            self.clients.discard(parent)
        elif kind == self.damage_event:
            drawable = int.from_bytes(raw[32:40], "little")
            # XDamageNotifyEvent: level, more, timestamp, area, geometry (XRectangles).
            y = int.from_bytes(raw[66:68], "little", signed=True)
            h = int.from_bytes(raw[70:72], "little")
            if drawable in self.clients and drawable not in self.frames:
                self.pictures.append((now, drawable, y, h))

    def click(self, x, y, button=1):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self.xtst.XTestFakeButtonEvent(self.dpy, button, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.dpy, button, 0, 0)
        self.x11.XFlush(self.dpy)


# --- /proc ---

def memory_mb(pid):
    """RSS, PSS and USS (private clean + dirty) from smaps_rollup, in MB."""
    fields = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 3 and parts[0].endswith(":"):
                fields[parts[0][:-1]] = int(parts[1])
    uss = fields.get("Private_Clean", 0) + fields.get("Private_Dirty", 0)
    return fields.get("Rss", 0) / 1024, fields.get("Pss", 0) / 1024, uss / 1024


# --- the programs ---

class Program:
    def __init__(self, name, argv, env=None):
        self.name, self.argv, self.env = name, argv, env
        self.child = None

    def start(self, display, watch):
        watch.forget()
        env = dict(os.environ, DISPLAY=display, NO_AT_BRIDGE="1", **(self.env or {}))
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)  # the desktop's bus stays out of it
        self.started = time.monotonic()
        self.child = subprocess.Popen(self.argv, env=env, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)

    def first_frame_ms(self, watch, timeout=15):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            watch.pump(0.02)
            if watch.pictures:
                return (watch.pictures[0][0] - self.started) * 1000
        return float("nan")

    def client(self, watch):
        drawn = [w for _, w, _, _ in watch.pictures]
        return max(set(drawn), key=drawn.count) if drawn else None

    def stop(self):
        if self.child and self.child.poll() is None:
            self.child.send_signal(signal.SIGTERM)
            try:
                self.child.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.child.kill()
                self.child.wait()
        self.child = None


def widget_home(net_ini_text):
    home = tempfile.mkdtemp(prefix="vr-peers-")
    os.chmod(home, 0o700)
    os.makedirs(home + "/data/VeskoRiLi")
    with open(home + "/data/VeskoRiLi/net.ini", "wb") as dst:
        dst.write(net_ini_text)
    return home, dict(XDG_DATA_HOME=home + "/data", XDG_RUNTIME_DIR=home,
                      XDG_CONFIG_HOME=home + "/config")


def window_origin(display, pid):
    """The top-left corner of the program's visible window on the screen."""
    env = dict(os.environ, DISPLAY=display)
    ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                         capture_output=True, text=True).stdout.split()
    for wid in ids:
        out = subprocess.run(["xdotool", "getwindowgeometry", wid], env=env,
                             capture_output=True, text=True).stdout
        for line in out.splitlines():
            if "Position:" in line:
                x, y = line.split()[1].split(",")
                return int(x), int(y)
    return None


def step_latencies(watch, x, y, grid_top, steps=10):
    """Clicks on a next-month button: each until the last picture that touched
    the grid (lines below `grid_top`; a clock above it does not count), 300 ms
    of quiet ending a step."""
    out = []
    for _ in range(steps):
        watch.pump(0.3)
        watch.pictures.clear()
        sent = time.monotonic()
        watch.click(x, y)
        watch.pump(0.3)
        grid = [t for t, _, py, ph in watch.pictures if py + ph > grid_top]
        if grid:
            out.append((grid[-1] - sent) * 1000)
    return out


def use_round(display, pid, origin):
    """Pages, the settings dialog and twelve months, as a user would."""
    env = dict(os.environ, DISPLAY=display)
    ox, oy = origin

    def click(x, y, wait=0.6):
        subprocess.run(["xdotool", "mousemove", str(ox + x), str(oy + y), "click", "1"], env=env)
        time.sleep(wait)

    for button in (35, 85, 135):  # notes, birthdays, date calculator
        click(button, 521)
        click(626, 109)  # the page's close button
    before = set(subprocess.run(["xdotool", "search", "--pid", str(pid)], env=env,
                                capture_output=True, text=True).stdout.split())
    click(599, 23, wait=1.5)  # settings
    after = set(subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                               env=env, capture_output=True, text=True).stdout.split())
    for wid in after - before:
        subprocess.run(["wmctrl", "-i", "-c", hex(int(wid))], env=env)
    time.sleep(0.5)
    for _ in range(12):
        click(625, 66, wait=0.15)  # next month
    for _ in range(12):
        click(473, 66, wait=0.15)  # previous month


def summary(values):
    v = [x for x in values if x == x]
    if not v:
        return "n/a"
    return f"{min(v):8.1f} {statistics.median(v):8.1f} {max(v):8.1f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=os.path.join(ROOT, "build/release/bin/veskorili"))
    parser.add_argument("--floor", default=os.path.join(ROOT, "build/release/bench/grid_floor_window"))
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--idle", type=float, default=60)
    parser.add_argument("--closed", type=float, default=60,
                        help="seconds after the round of use before memory is read")
    args = parser.parse_args()

    stub, online_ini = start_weather_stub()
    with socket_closed_port() as port:
        offline_ini = f"[VeskoSoft]\nweather=http://127.0.0.1:{port}\nholidaysource=\n".encode()
    server, display = start_xvfb()
    wm = subprocess.Popen(["openbox"], env=dict(os.environ, DISPLAY=display),
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    watch = XWatch(display)
    homes = []
    try:
        # A GTK program first, as on a desktop: it leaves the GL probe's answer behind.
        primer = Program("primer", ["gsimplecal"])
        primer.start(display, watch)
        primer.first_frame_ms(watch)
        time.sleep(1)
        primer.stop()

        home, online_env = widget_home(online_ini)
        homes.append(home)
        programs = [
            Program("veskorili", [args.program], online_env),
            Program("gsimplecal", ["gsimplecal"]),
            Program("orage", ["orage"]),
            Program("xclock", ["xclock", "-update", "1"]),
            Program("floor", [args.floor]),
        ]
        figures = {}  # (program, figure) -> [per round]

        def note(program, figure, value):
            figures.setdefault((program, figure), []).append(value)

        for r in range(args.rounds):
            order = programs[r % len(programs):] + programs[:r % len(programs)]
            for p in order:
                p.start(display, watch)
                note(p.name, "first frame ms", p.first_frame_ms(watch))
                watch.pump(max(0.0, p.started + 5 - time.monotonic()))
                rss, pss, uss = memory_mb(p.child.pid)
                note(p.name, "RSS +5 s MB", rss)
                note(p.name, "PSS +5 s MB", pss)
                note(p.name, "USS +5 s MB", uss)
                if p.name in ("veskorili", "floor"):
                    origin = window_origin(display, p.child.pid) or (0, 0)
                    # The widget's next-month button, and its grid below the top
                    # bar; the floor turns on any click and is all grid.
                    cx, cy, top = (625, 66, 85) if p.name == "veskorili" else (320, 200, 0)
                    for ms in step_latencies(watch, origin[0] + cx, origin[1] + cy, top):
                        note(p.name, "month step ms", ms)
                if p.name == "veskorili":
                    use_round(display, p.child.pid, window_origin(display, p.child.pid) or (0, 0))
                    time.sleep(args.closed)
                    rss, pss, uss = memory_mb(p.child.pid)
                    note(p.name, "RSS after use MB", rss)
                    note(p.name, "PSS after use MB", pss)
                    note(p.name, "USS after use MB", uss)
                p.stop()
            # Idle CPU: all at once over the same wall-clock time, online then offline.
            for mode, ini in (("online", online_ini), ("offline", offline_ini)):
                home, env = widget_home(ini)
                homes.append(home)
                running = [Program("veskorili", [args.program], env),
                           Program("gsimplecal", ["gsimplecal"]),
                           Program("orage", ["orage"]),
                           Program("xclock", ["xclock", "-update", "1"])]
                for p in running:
                    p.start(display, watch)
                watch.pump(10)  # start-up work is over
                before = {p.name: cpu_seconds([p.child.pid]) for p in running}
                watch.pump(args.idle)
                for p in running:
                    used = (cpu_seconds([p.child.pid]) - before[p.name]) * 1000 * 60 / args.idle
                    # A program that ended meanwhile (gsimplecal's single-instance
                    # guard ends a copy when another starts anywhere) has no figure.
                    alive = p.child.poll() is None
                    note(p.name, f"idle CPU {mode} ms/min", used if alive else float("nan"))
                for p in running:
                    p.stop()
            print(f"round {r + 1} of {args.rounds} done", flush=True)

        print(f"\n{'figure':26} {'program':11} {'min':>8} {'median':>8} {'max':>8}")
        for (name, figure), values in sorted(figures.items(), key=lambda kv: (kv[0][1], kv[0][0])):
            print(f"{figure:26} {name:11} {summary(values)}")
        print("\nratios, widget / peer (median of per-round ratios; below 1: the widget is lighter)")
        for figure in sorted({f for _, f in figures}):
            mine = figures.get(("veskorili", figure))
            if not mine:
                continue
            for peer in ("gsimplecal", "orage", "xclock", "floor"):
                theirs = figures.get((peer, figure))
                if not theirs:
                    continue
                if figure == "month step ms":
                    pairs = [statistics.median(mine) / statistics.median(theirs)]
                else:
                    pairs = [a / b for a, b in zip(mine, theirs) if b]
                if pairs:
                    print(f"{figure:26} / {peer:10} {statistics.median(pairs):6.2f}")
        for figure in ("RSS", "PSS", "USS"):
            idle = figures.get(("veskorili", f"{figure} +5 s MB"))
            used = figures.get(("veskorili", f"{figure} after use MB"))
            if idle and used:
                print(f"{figure} after use - idle (widget, median): "
                      f"{statistics.median(used) - statistics.median(idle):+.1f} MB")
        with open("/proc/loadavg") as f:
            print("load average at the end:", f.read().split()[:3])
    finally:
        for p in locals().get("programs", []):
            p.stop()
        wm.terminate()
        wm.wait()
        server.terminate()
        server.wait()
        stub.shutdown()
        for home in homes:
            subprocess.run(["rm", "-rf", home])


class socket_closed_port:
    """A port on 127.0.0.1 that nothing listens on: taken, then let go."""

    def __enter__(self):
        import socket
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        return self.sock.getsockname()[1]

    def __exit__(self, *exc):
        self.sock.close()


if __name__ == "__main__":
    main()
