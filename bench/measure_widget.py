#!/usr/bin/env python3
"""Measures the real widget under a private Xvfb: process start to the first
frame on screen, resident memory with the main window on the calendar page,
and CPU used while idle with the clock ticking.

    bench/measure_widget.py [--program build/release/bin/veskorili] [--runs 5] [--idle 30]
                            [--tray]

Each run starts the program with a fresh data folder (holding a copy of
--net-ini when given, to measure with the background services running). Prints
each run's figures and their medians. Needs Xvfb; a window manager is not
needed. With --tray a system tray (trayer) runs on the server, so the
widget's tray icon is docked while it is measured.
"""
import argparse
import os
import select
import signal
import statistics
import subprocess
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def start_xvfb():
    read_fd, write_fd = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
        pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_fd, 16)
        if not chunk:
            raise SystemExit("Xvfb did not start")
        number += chunk
    os.close(read_fd)
    return server, ":" + number.decode().strip()


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def start_tray(display):
    tray = subprocess.Popen(
        ["trayer", "--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width",
         "120", "--height", "32", "--transparent", "false"],
        env=dict(os.environ, DISPLAY=display, NO_AT_BRIDGE="1"),
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)  # the tray takes its selection
    return tray


def one_run(program, display, idle, net_ini=None):
    with tempfile.TemporaryDirectory() as home:
        if net_ini:
            # The services' hosts, in the fresh data folder.
            os.makedirs(home + "/data/VeskoRiLi")
            with open(net_ini, "rb") as src, open(home + "/data/VeskoRiLi/net.ini", "wb") as dst:
                dst.write(src.read())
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
        time.sleep(3)
        rss = rss_mb(child.pid)
        before = cpu_seconds(child.pid)
        time.sleep(idle)
        idle_ms = (cpu_seconds(child.pid) - before) * 1000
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
    args = parser.parse_args()
    server, display = start_xvfb()
    tray = start_tray(display) if args.tray else None
    try:
        results = []
        for i in range(args.runs):
            frame_ms, rss, idle_ms = one_run(args.program, display, args.idle, args.net_ini)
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


if __name__ == "__main__":
    main()
