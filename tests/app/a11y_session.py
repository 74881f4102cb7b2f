"""A desktop session for reading the real widget as assistive technology does.

Starts a private Xvfb with openbox, a private D-Bus session bus and
at-spi2-core's bus launcher saying accessibility is on (as a running screen
reader leaves it), and the widget on 5 March 2025 (faketime) with a data
folder of its own whose net.ini sends nothing off the machine.
"""
import os
import shutil
import subprocess
import tempfile
import time

SKIP = 77
TOOLS = ("Xvfb", "dbus-daemon", "xdotool", "faketime", "openbox")
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def wait_for(what, probe, seconds=20.0):
    """Polls `probe` until it returns something true, within a deadline."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            value = probe()
        except Exception:  # the bus may not answer yet
            value = None
        if value:
            return value
        time.sleep(0.2)
    raise AssertionError("timed out waiting for " + what)


def check(what, expected, actual):
    if expected != actual:
        raise AssertionError("%s: expected %r, got %r" % (what, expected, actual))
    print("ok    %s: %r" % (what, actual))


def missing_tools(extra=()):
    """The first tool the session (and `extra`) needs that is not installed, or None."""
    for tool in TOOLS:
        if not shutil.which(tool):
            return tool
    if not os.path.exists(BUS_LAUNCHER):
        return "at-spi2-core"
    for tool in extra:
        if not shutil.which(tool):
            return tool
    return None


def run_in_session(source, body, program, extra_tools=()):
    """The test's exit status: SKIP when a tool is missing, 1 on a failed
    check, else what `body(session, program)` returns."""
    missing = missing_tools(extra_tools)
    if missing:
        print("missing: " + missing)
        return SKIP
    try:
        with Session(source) as session:
            return body(session, program)
    except AssertionError as e:
        print("FAIL  " + str(e))
        return 1


class Session:
    """Use as `with Session(source) as s:`; everything stops on leaving."""

    def __init__(self, source):
        self.source = source
        self.work = tempfile.mkdtemp()
        self.procs = []
        self.env = None
        self.window = None

    def __enter__(self):
        try:
            self._start_desktop()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        for p in reversed(self.procs):
            p.terminate()
        for p in reversed(self.procs):
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait(timeout=10)
        self.procs = []
        shutil.rmtree(self.work, ignore_errors=True)
        return False

    def spawn(self, args, **kwargs):
        """Starts a process of the session; it is stopped with the session."""
        kwargs.setdefault("env", self.env)
        p = subprocess.Popen(args, **kwargs)
        self.procs.append(p)
        return p

    def run(self, args):
        return subprocess.run(args, env=self.env, capture_output=True, text=True)

    def _start_desktop(self):
        display = ":" + subprocess.check_output(
            [os.path.join(self.source, "scripts/free-display"), "120"], text=True).strip()
        work = self.work
        self.env = dict(os.environ, DISPLAY=display, HOME=work + "/home",
                        XDG_DATA_HOME=work + "/data", XDG_CONFIG_HOME=work + "/config",
                        XDG_CACHE_HOME=work + "/cache", XDG_RUNTIME_DIR=work + "/run",
                        GSETTINGS_BACKEND="memory",
                        ASAN_OPTIONS="detect_leaks=0:verify_asan_link_order=0")
        self.env.pop("NO_AT_BRIDGE", None)
        for d in ("home", "data/VeskoRiLi", "config", "cache", "run"):
            os.makedirs(os.path.join(work, d), exist_ok=True)
        os.chmod(work + "/run", 0o700)
        # No weather or holiday request leaves the machine.
        with open(work + "/data/VeskoRiLi/net.ini", "w") as f:
            f.write("[VeskoSoft]\nweather=http://127.0.0.1:9/\nholidaysource=\n")
        self.spawn(["Xvfb", display, "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                   stderr=subprocess.DEVNULL)
        wait_for("Xvfb", lambda: self.run(["xdotool", "getmouselocation"]).returncode == 0)
        self.spawn(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        bus = self.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE, text=True)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        # pyatspi in this process talks to the same session.
        os.environ.update({k: self.env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                                                      "XDG_RUNTIME_DIR")})
        self.spawn([BUS_LAUNCHER, "--launch-immediately", "--a11y=1", "--screen-reader=1"],
                   stderr=subprocess.DEVNULL)
        wait_for("the accessibility bus", lambda: self.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"]).returncode == 0)

    def start_widget(self, program):
        """Starts the widget and returns its window's id once it shows."""
        self.spawn(["faketime", "2025-03-05 10:00:00", program],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.window = wait_for("the widget's window", lambda: self.run(
            ["xdotool", "search", "--onlyvisible", "--classname", "^veskorili$"]
        ).stdout.split()[:1])[0]
        return self.window

    def key(self, *names):
        self.run(["xdotool", "key"] + list(names))
