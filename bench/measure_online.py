#!/usr/bin/env python3
"""Measures the online page (page6) of the real widget under a private Xvfb,
against a page served on 127.0.0.1 by this script:

- the time from the click on the tool bar's online button to the first
  picture of the page drawn by the widget (Chromium starts on that click);
- click-to-frame latency: a press in the page changes its colour, until the
  changed picture is drawn (median of --clicks presses); both times include
  starting one xdotool process (a few ms);
- memory: the widget's RSS with the page never opened, and with the page open
  the widget's RSS plus the RSS and PSS summed over Chromium's processes;
- CPU time over --idle seconds: the widget on the calendar page (page6 never
  opened), then the widget and Chromium with page6 open and unchanged.

    bench/measure_online.py [--program build/release/bin/veskorili] [--runs 3]
                            [--idle 30] [--clicks 5]

Each run uses a fresh data folder whose net.ini points `online` at the local
server. Prints each run's figures and their medians, and the load average
(the machine may be shared). Needs Xvfb, xdotool and chromium. The widget
says when it drew (VESKORILI_REPORT_FRAME): "frame" for its first frame,
"page frame" for each new picture of the page.
"""
import argparse
import http.server
import os
import select
import signal
import statistics
import subprocess
import tempfile
import threading
import time

from measuring import cpu_seconds, start_xvfb

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Where the online button sits in the widget's window (the tool bar's fifth
# button), and the page's close button (back to the calendar), in window
# coordinates.
ONLINE_BUTTON = (235, 521)
CLOSE_BUTTON = (628, 111)

PAGE = b"""<!DOCTYPE html><html><body style="margin:0;height:100vh;background:#3366cc">
<script>
var n = 0;
addEventListener('mousedown', function () {
  document.body.style.background = (++n % 2) ? '#20a060' : '#3366cc';
});
</script></body></html>"""


class PageHandler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(PAGE)))
        self.end_headers()
        self.wfile.write(PAGE)

    def log_message(self, *args):
        pass


def proc_stat(pid):
    with open(f"/proc/{pid}/stat") as f:
        return f.read().rsplit(")", 1)[1].split()


def memory_mb(pids, key):
    """Sum of one /proc/PID/smaps_rollup field ("Rss:", "Pss:") in MB."""
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/smaps_rollup") as f:
                for line in f:
                    if line.startswith(key):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total / 1024


def cmdline(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return f.read()
    except OSError:
        return b""


def chromium_pids(widget_pid):
    """Chromium runs in its own process group, led by the widget's child."""
    leaders = set()
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                fields = proc_stat(int(entry))
            except OSError:
                continue
            if int(fields[1]) == widget_pid:
                leaders.add(int(entry))
    pids = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if int(proc_stat(int(entry))[2]) in leaders:
                    pids.append(int(entry))
            except OSError:
                continue
    return pids


class Widget:
    def __init__(self, program, display, home):
        env = dict(os.environ, DISPLAY=display, XDG_DATA_HOME=home + "/data",
                   XDG_RUNTIME_DIR=home, XDG_CONFIG_HOME=home + "/config",
                   VESKORILI_REPORT_FRAME="1")
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.display = display
        self.child = subprocess.Popen([program], env=env, stderr=subprocess.PIPE,
                                      stdout=subprocess.DEVNULL)
        self.buffered = b""

    def wait_line(self, line, timeout=20):
        """Monotonic time when `line` next appears on stderr, or None."""
        deadline = time.monotonic() + timeout
        want = line.encode() + b"\n"
        while time.monotonic() < deadline:
            lines = self.buffered.split(b"\n")
            for i, text in enumerate(lines[:-1]):
                if text + b"\n" == want:
                    self.buffered = b"\n".join(lines[i + 1:])
                    return time.monotonic()
            self.buffered = lines[-1]
            ready, _, _ = select.select([self.child.stderr], [], [], 0.05)
            if ready:
                chunk = os.read(self.child.stderr.fileno(), 4096)
                if not chunk:
                    return None
                self.buffered += chunk
        return None

    def drain(self):
        while select.select([self.child.stderr], [], [], 0)[0]:
            if not os.read(self.child.stderr.fileno(), 4096):
                break
        self.buffered = b""

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=self.display),
                              capture_output=True, text=True).stdout

    def window_origin(self):
        """The top-left of the widget's main window (its largest visible one)."""
        for _ in range(50):
            best = None
            for wid in self.xdotool("search", "--onlyvisible", "--pid",
                                    str(self.child.pid)).split():
                out = self.xdotool("getwindowgeometry", "--shell", wid)
                geo = dict(line.split("=", 1) for line in out.split() if "=" in line)
                if "WIDTH" in geo and int(geo["WIDTH"]) > 300:
                    size = int(geo["WIDTH"]) * int(geo["HEIGHT"])
                    if best is None or size > best[0]:
                        best = (size, int(geo["X"]), int(geo["Y"]))
            if best:
                return best[1], best[2]
            time.sleep(0.2)
        raise SystemExit("the widget's window was not found")

    # xdotool's "click" waits about 100 ms between press and release, so
    # press and release are sent apart, each returning at once.
    def move(self, x, y):
        self.xdotool("mousemove", "--sync", str(x), str(y))

    def press(self):
        self.xdotool("mousedown", "1")

    def release(self):
        self.xdotool("mouseup", "1")

    def stop(self):
        self.child.send_signal(signal.SIGTERM)
        self.child.wait(timeout=15)


def one_run(program, display, url, idle, clicks):
    r = {}
    with tempfile.TemporaryDirectory() as home:
        os.makedirs(home + "/data/VeskoRiLi")
        with open(home + "/data/VeskoRiLi/net.ini", "w") as f:
            # The holiday updater stays off: nothing leaves the machine.
            f.write(f"[VeskoSoft]\nonline={url}\nweather=http://127.0.0.1:9/\nholidaysource=\n")
        os.chmod(home, 0o700)
        w = Widget(program, display, home)
        try:
            if w.wait_line("frame") is None:
                raise SystemExit("the widget drew no frame")
            time.sleep(3)
            pid = w.child.pid
            r["rss_closed"] = memory_mb([pid], "Rss:")
            before = cpu_seconds([pid])
            time.sleep(idle)
            r["cpu_closed"] = (cpu_seconds([pid]) - before) * 1000

            x, y = w.window_origin()
            w.move(x + ONLINE_BUTTON[0], y + ONLINE_BUTTON[1])
            w.drain()
            start = time.monotonic()
            w.press()
            w.release()  # the button acts on its release
            drawn = w.wait_line("page frame")
            if drawn is None:
                raise SystemExit("the page drew nothing")
            r["first_frame"] = (drawn - start) * 1000
            time.sleep(3)
            w.drain()

            latencies = []
            w.move(x + 300, y + 300)
            time.sleep(0.5)
            w.drain()
            for _ in range(clicks):
                start = time.monotonic()
                w.press()  # the page changes its colour on the press
                drawn = w.wait_line("page frame", timeout=5)
                if drawn is not None:
                    latencies.append((drawn - start) * 1000)
                w.release()
                time.sleep(0.5)
                w.drain()
            r["click_frame"] = statistics.median(latencies) if latencies else float("nan")

            time.sleep(2)
            chromium = chromium_pids(pid)
            r["rss_open"] = memory_mb([pid], "Rss:")
            r["chromium_rss"] = memory_mb(chromium, "Rss:")
            r["chromium_pss"] = memory_mb(chromium, "Pss:")
            r["chromium_procs"] = len(chromium)
            w.drain()
            before, before_c = cpu_seconds([pid]), cpu_seconds(chromium)
            time.sleep(idle)
            r["cpu_open"] = (cpu_seconds([pid]) - before) * 1000
            r["cpu_chromium"] = (cpu_seconds(chromium) - before_c) * 1000
            r["renderers"] = sum(1 for p in chromium if b"--type=renderer" in cmdline(p))

            # Back to the calendar: Chromium keeps running until the page has
            # been left for 10 minutes.
            w.move(x + CLOSE_BUTTON[0], y + CLOSE_BUTTON[1])
            w.press()
            w.release()
            time.sleep(3)
            chromium = chromium_pids(pid)
            r["rss_left"] = memory_mb([pid], "Rss:")
            r["chromium_rss_left"] = memory_mb(chromium, "Rss:")
            r["chromium_pss_left"] = memory_mb(chromium, "Pss:")
        finally:
            w.stop()
    return r


def describe(r, idle):
    return (f"first page frame {r['first_frame']:.0f} ms, click-to-frame {r['click_frame']:.0f} ms, "
            f"widget RSS {r['rss_closed']:.1f} MB closed / {r['rss_open']:.1f} MB open / "
            f"{r['rss_left']:.1f} MB after leaving, "
            f"Chromium {r['chromium_procs']:.0f} processes ({r['renderers']:.0f} renderer) "
            f"RSS {r['chromium_rss']:.0f} MB PSS {r['chromium_pss']:.0f} MB open, "
            f"RSS {r['chromium_rss_left']:.0f} MB PSS {r['chromium_pss_left']:.0f} MB after leaving, "
            f"widget CPU per {idle:.0f} s idle: "
            f"{r['cpu_closed']:.0f} ms closed / {r['cpu_open']:.0f} ms open "
            f"(Chromium {r['cpu_chromium']:.0f} ms)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=os.path.join(ROOT, "build/release/bin/veskorili"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--idle", type=float, default=30)
    parser.add_argument("--clicks", type=int, default=5)
    args = parser.parse_args()
    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), PageHandler)
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{httpd.server_address[1]}"
    server, display = start_xvfb()
    try:
        print(f"load average before: {' '.join(f'{v:.2f}' for v in os.getloadavg())}", flush=True)
        results = []
        for i in range(args.runs):
            r = one_run(args.program, display, url, args.idle, args.clicks)
            results.append(r)
            print(f"run {i + 1}: {describe(r, args.idle)}", flush=True)
        med = {k: statistics.median(r[k] for r in results) for k in results[0]}
        print(f"median: {describe(med, args.idle)}")
        print(f"load average after: {' '.join(f'{v:.2f}' for v in os.getloadavg())}")
    finally:
        httpd.shutdown()
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
