#!/usr/bin/env python3
"""Runs the real widget through a simulated year and reports its resident
memory at the start and at the end, to show that nothing grows day by day.

    bench/measure_year.py [--program build/release/bin/veskorili] [--days 365]

The program runs under openbox on a private Xvfb on a libfaketime clock
that starts at 2025-01-01 08:00 and runs 86,400 times too fast: a simulated
day passes each real second. Each day changes (the holiday schedule is read
again, today's reminders are rebuilt, the weather is asked again from a stub
on 127.0.0.1), and a note of every day reminds at 09:00, so a reminder
window opens each day (late-marked: the clock moves faster than the
program's second ticks); the script closes them through the window manager.
Every seventh day the notes, birthdays and calculator pages are visited and
left (clicks on the tool bar found through the snapshot tool's control tree).
Prints RSS at the start (after the first simulated days) and at the end, and
every 30 days between.
"""
import argparse
import datetime
import json
import os
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

from measuring import start_xvfb
from measure_widget import rss_mb, start_weather_stub

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
FIRST_DAY = datetime.date(2025, 1, 1)


def make_records(path, days):
    """A note at 09:00 of every simulated day, reminding at its time."""
    db = sqlite3.connect(path)
    db.execute("CREATE TABLE NoteRecord(uid char,guid char,type char,tm char,inf text,"
               "param text,remind INTEGER,attr text)")
    for i in range(days + 1):
        day = FIRST_DAY + datetime.timedelta(days=i)
        db.execute("INSERT INTO NoteRecord VALUES('0',?,'un',?,?,'',1,'nc=0|nf=0|np=0|show=1')",
                   (f"0000{i:04X}-0000-0000-0000-000000000000",
                    day.strftime("%Y/%m/%d 09:00:00"), f"第 {i} 天的记事"))
    db.commit()
    db.close()


def tool_bar_points(snapshot, home):
    """The centres of the tool bar's page buttons and the pages' close
    buttons, in window coordinates, from the snapshot tool's control tree."""
    tree_path = os.path.join(home, "tree.json")
    subprocess.run([snapshot, "--window", "main", "--png", os.path.join(home, "main.png"),
                    "--tree", tree_path], check=True, stdout=subprocess.DEVNULL,
                   env=dict(os.environ, XDG_DATA_HOME=home + "/data"))
    with open(tree_path) as f:
        nodes = json.load(f)  # every control, its rectangle in window coordinates
    found = {}
    for n in nodes:
        if n.get("id"):
            found.setdefault(n["id"], (n["x"] + n["w"] // 2, n["y"] + n["h"] // 2))
    return found


def xdotool(display, *args):
    return subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display),
                          capture_output=True, text=True).stdout.split()


def close_reminders(display):
    for wid in xdotool(display, "search", "--name", "Vesko日历提醒"):
        subprocess.run(["wmctrl", "-i", "-c", hex(int(wid))],
                       env=dict(os.environ, DISPLAY=display), stderr=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=os.path.join(ROOT, "build/release/bin/veskorili"))
    parser.add_argument("--days", type=int, default=365)
    args = parser.parse_args()
    snapshot = os.path.join(os.path.dirname(args.program), "veskorili-snapshot")
    stub, net_ini = start_weather_stub()
    stub.handle_error = lambda *args: None  # a request the program gave up on
    server, display = start_xvfb()
    wm = subprocess.Popen(["openbox"], env=dict(os.environ, DISPLAY=display),
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    with tempfile.TemporaryDirectory() as home:
        os.chmod(home, 0o700)
        data = home + "/data/VeskoRiLi"
        os.makedirs(data)
        with open(data + "/net.ini", "wb") as f:
            f.write(net_ini)
        with open(data + "/cfg.ini", "w") as f:
            f.write("[VeskoRiLi]\ncity=110000\nnotify=0\nlastwndposx=0\nlastwndposy=0\n")
        make_records(data + "/NoteMgr.db", args.days)
        points = tool_bar_points(snapshot, home)
        env = dict(os.environ, DISPLAY=display, XDG_DATA_HOME=home + "/data",
                   XDG_RUNTIME_DIR=home, XDG_CONFIG_HOME=home + "/config",
                   LD_PRELOAD=FAKETIME, FAKETIME="@2025-01-01 08:00:00 x86400",
                   ASAN_OPTIONS="detect_leaks=0:verify_asan_link_order=0:quarantine_size_mb=0")
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        child = subprocess.Popen([args.program], env=env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        try:
            time.sleep(3)
            wid = None
            for w in xdotool(display, "search", "--class", "veskorili"):
                wid = w
            reminders = 0
            start_rss = rss_mb(child.pid)
            print(f"start: RSS {start_rss:.1f} MB", flush=True)
            began = time.monotonic()
            for day in range(args.days):
                # One simulated day a real second.
                time.sleep(max(0.0, began + day + 1 - time.monotonic()))
                found = xdotool(display, "search", "--name", "Vesko日历提醒")
                reminders += len(found)
                close_reminders(display)
                if wid and day % 7 == 3:
                    for page, close in (("idbtnNote", "idcloseNote"),
                                        ("idbtnBirthday", "idclosebirdday"),
                                        ("idbtnCalc", "idclosecalc")):
                        for name in (page, close):
                            if name in points:
                                x, y = points[name]
                                xdotool(display, "mousemove", "--window", wid, str(x), str(y),
                                        "click", "1")
                                time.sleep(0.1)
                if day % 30 == 29:
                    print(f"day {day + 1}: RSS {rss_mb(child.pid):.1f} MB, "
                          f"{reminders} reminder windows so far", flush=True)
            time.sleep(3)
            end_rss = rss_mb(child.pid)
            print(f"day {args.days}: RSS {end_rss:.1f} MB; {reminders} reminder windows over "
                  f"{args.days} days; start {start_rss:.1f} MB, end {end_rss:.1f} MB, "
                  f"growth {end_rss - start_rss:+.1f} MB")
            if child.poll() is not None:
                print("the program ended during the run", file=sys.stderr)
                sys.exit(1)
        finally:
            child.send_signal(signal.SIGTERM)
            try:
                child.wait(timeout=10)
            except subprocess.TimeoutExpired:
                child.kill()
            wm.terminate()
            server.terminate()
            stub.shutdown()


if __name__ == "__main__":
    main()
