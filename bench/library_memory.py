#!/usr/bin/env python3
"""Where the idle widget's memory is: Rss, Pss and private (USS) per mapped
file, summed over its mappings, read from /proc/PID/smaps 5 s after the start
under a private Xvfb with openbox (the weather answered on 127.0.0.1).

    bench/library_memory.py [--program build/release/bin/veskorili] [--after 5] [--top 30]

Also prints which shared libraries are mapped at that point, so a library
that is only loaded when its feature is first used shows up as missing.
Installs nothing; needs Xvfb and openbox.
"""
import argparse
import os
import subprocess
import tempfile
import time

from measure_widget import start_weather_stub
from measuring import start_xvfb

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def per_mapping(pid):
    """{name: [rss, pss, private]} in kB, anonymous memory under its kind."""
    out = {}
    name = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            parts = line.split()
            if not parts[0].endswith(":"):  # a mapping's header line
                name = parts[5] if len(parts) > 5 else "[anon]"
                out.setdefault(name, [0, 0, 0])
            elif parts[0] == "Rss:":
                out[name][0] += int(parts[1])
            elif parts[0] == "Pss:":
                out[name][1] += int(parts[1])
            elif parts[0] in ("Private_Clean:", "Private_Dirty:"):
                out[name][2] += int(parts[1])
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=os.path.join(ROOT, "build/release/bin/veskorili"))
    parser.add_argument("--after", type=float, default=5)
    parser.add_argument("--top", type=int, default=30)
    args = parser.parse_args()

    stub, ini = start_weather_stub()
    server, display = start_xvfb()
    wm = subprocess.Popen(["openbox"], env=dict(os.environ, DISPLAY=display),
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    home = tempfile.mkdtemp(prefix="vr-libmem-")
    child = None
    try:
        os.makedirs(home + "/data/VeskoRiLi")
        with open(home + "/data/VeskoRiLi/net.ini", "wb") as dst:
            dst.write(ini)
        env = dict(os.environ, DISPLAY=display, NO_AT_BRIDGE="1", XDG_DATA_HOME=home + "/data",
                   XDG_RUNTIME_DIR=home, XDG_CONFIG_HOME=home + "/config")
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        child = subprocess.Popen([args.program], env=env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        time.sleep(args.after)
        rows = per_mapping(child.pid)
        total = [sum(v[i] for v in rows.values()) for i in range(3)]
        print(f"{'mapping':44} {'Rss kB':>8} {'Pss kB':>8} {'Priv kB':>8}")
        for name, (rss, pss, priv) in sorted(rows.items(), key=lambda kv: -kv[1][0])[:args.top]:
            print(f"{os.path.basename(name)[:44]:44} {rss:8} {pss:8} {priv:8}")
        print(f"{'total':44} {total[0]:8} {total[1]:8} {total[2]:8}")
        libs = sorted({os.path.basename(n) for n in rows if ".so" in n})
        print(f"\n{len(libs)} shared objects mapped:", " ".join(libs))
    finally:
        if child:
            child.terminate()
            child.wait()
        wm.terminate()
        wm.wait()
        server.terminate()
        server.wait()
        stub.shutdown()
        subprocess.run(["rm", "-rf", home])


if __name__ == "__main__":
    main()
