#!/usr/bin/env python3
"""Measures the real widget under a private Xvfb: process start to the first
frame on screen, resident memory with the main window on the calendar page,
and CPU used while idle with the clock ticking.

    bench/measure_widget.py [--program build/release/bin/veskorili] [--runs 5] [--idle 30]
                            [--tray] [--scale PERCENT]

Each run starts the program with a fresh data folder. Its net.ini points the
weather at a stub on 127.0.0.1 that answers like the service and turns the
holiday download off, so the figures are the widget's own and not retries
against a network the machine may not have; --net-ini gives another net.ini
instead (to measure with the real background services running). Prints
each run's figures and their medians. Needs Xvfb; a window manager is not
needed. With --tray a system tray (trayer) runs on the server, so the
widget's tray icon is docked while it is measured. With --scale the widget
draws at that interface scale (its `uiscale` setting), as on a high-density
screen: 200 paints four times the pixels of 100.
"""
import argparse
import http.server
import json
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


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return float("nan")


LIVE_ANSWER = {"code": 200, "lives": {
    "province": "北京", "city": "北京市", "adcode": "110000", "weather": "晴", "temperature": "3",
    "winddirection": "北", "windpower": "≤3", "humidity": "40", "reporttime": "2026-12-12 08:00:00"}}
FORECAST_ANSWER = {"code": 200, "forecast": {
    "city": "北京市", "adcode": "110000", "province": "北京", "reporttime": "2026-12-12 08:00:00",
    "casts": [{"date": f"2026-12-{12 + i}", "week": str((5 + i) % 7 + 1),
               "dayweather": "晴", "nightweather": "多云", "daytemp": "5", "nighttemp": "-4",
               "daywind": "北", "nightwind": "北", "daypower": "≤3", "nightpower": "≤3"}
              for i in range(4)]}}


class WeatherStub(http.server.BaseHTTPRequestHandler):
    """Answers the weather requests (type=base: now, type=all: the forecast)."""

    def do_GET(self):
        answer = FORECAST_ANSWER if "type=all" in self.path else LIVE_ANSWER
        body = json.dumps(answer, ensure_ascii=False).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def start_weather_stub():
    """A weather service on 127.0.0.1; returns the server and a net.ini text naming it."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), WeatherStub)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    port = server.server_address[1]
    return server, f"[VeskoSoft]\nweather=http://127.0.0.1:{port}\nholidaysource=\n".encode()


def start_tray(display):
    tray = subprocess.Popen(
        ["trayer", "--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width",
         "120", "--height", "32", "--transparent", "false"],
        env=dict(os.environ, DISPLAY=display, NO_AT_BRIDGE="1"),
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)  # the tray takes its selection
    return tray


def one_run(program, display, idle, net_ini_text, scale):
    with tempfile.TemporaryDirectory() as home:
        # The services' hosts, in the fresh data folder.
        os.makedirs(home + "/data/VeskoRiLi")
        with open(home + "/data/VeskoRiLi/net.ini", "wb") as dst:
            dst.write(net_ini_text)
        if scale:
            with open(home + "/data/VeskoRiLi/cfg.ini", "w") as cfg:
                cfg.write(f"[VeskoRiLi]\nuiscale={scale}\n")
        env = dict(os.environ, DISPLAY=display, XDG_DATA_HOME=home + "/data",
                   XDG_RUNTIME_DIR=home, XDG_CONFIG_HOME=home + "/config",
                   VESKORILI_REPORT_FRAME="1")
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)  # the desktop's bus stays out of it
        os.chmod(home, 0o700)
        start = time.monotonic()
        child = subprocess.Popen([program], env=env, stderr=subprocess.PIPE,
                                 stdout=subprocess.DEVNULL)
        frame_ms = None
        deadline = start + 10
        buffered = b""
        while frame_ms is None and time.monotonic() < deadline:
            ready, _, _ = select.select([child.stderr], [], [], 0.5)
            if ready:
                chunk = os.read(child.stderr.fileno(), 4096)
                if not chunk:
                    break
                buffered += chunk
                if b"frame\n" in buffered:
                    frame_ms = (time.monotonic() - start) * 1000
        time.sleep(5)  # start-up work (the first fetches, the memory given back) is over
        rss = rss_mb(child.pid)
        before = cpu_seconds([child.pid])
        time.sleep(idle)
        idle_ms = (cpu_seconds([child.pid]) - before) * 1000
        child.send_signal(signal.SIGTERM)
        child.wait(timeout=10)
        return frame_ms, rss, idle_ms


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=os.path.join(ROOT, "build/release/bin/veskorili"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--idle", type=float, default=30)
    parser.add_argument("--net-ini", help="a net.ini copied into each run's data folder")
    parser.add_argument("--tray", action="store_true", help="run a system tray (trayer)")
    parser.add_argument("--scale", type=int, default=0,
                        help="interface scale in percent (100..400); 0: the desktop's")
    args = parser.parse_args()
    stub = None
    if args.net_ini:
        with open(args.net_ini, "rb") as f:
            net_ini_text = f.read()
    else:
        stub, net_ini_text = start_weather_stub()
    server, display = start_xvfb()
    tray = start_tray(display) if args.tray else None
    try:
        results = []
        for i in range(args.runs):
            frame_ms, rss, idle_ms = one_run(args.program, display, args.idle, net_ini_text,
                                              args.scale)
            results.append((frame_ms, rss, idle_ms))
            print(f"run {i + 1}: first frame {frame_ms:.1f} ms, RSS {rss:.1f} MB, "
                  f"idle CPU {idle_ms:.0f} ms per {args.idle:.0f} s", flush=True)
        med = [statistics.median(v for v in col if v is not None) for col in zip(*results)]
        print(f"median: first frame {med[0]:.1f} ms, RSS {med[1]:.1f} MB, "
              f"idle CPU {med[2]:.0f} ms per {args.idle:.0f} s")
    finally:
        if tray:
            tray.terminate()
            tray.wait()
        server.terminate()
        server.wait()
        if stub:
            stub.shutdown()


if __name__ == "__main__":
    main()
