#!/usr/bin/env python3
"""Measures how soon the weather comes after the network returns: the real
widget runs in a network namespace of its own (unshare -n, as root) whose
only interface, loopback, is down, so every weather request fails and the
retries back off. After --offline seconds loopback comes up and the script
reports the time until the weather stub (on 127.0.0.1, inside the namespace)
receives the first request.

    bench/measure_network_return.py [--program build/release/bin/veskorili] [--offline 60]

Needs root (unshare, ip) and Xvfb; nothing leaves the namespace.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

from measuring import start_xvfb

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Runs inside the namespace: a stub on every address (loopback has none yet),
# the widget, then loopback up, and the times the stub saw requests.
INSIDE = r'''
import http.server, json, os, socket, subprocess, sys, threading, time
program, home, offline = sys.argv[1], sys.argv[2], float(sys.argv[3])
seen = []
class Stub(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        seen.append(time.monotonic())
        body = json.dumps({"code": 200, "lives": {"city": "北京市", "weather": "晴",
                           "temperature": "3"}}, ensure_ascii=False).encode()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *a):
        pass
server = http.server.ThreadingHTTPServer(("0.0.0.0", 0), Stub)
port = server.server_address[1]
threading.Thread(target=server.serve_forever, daemon=True).start()
os.makedirs(home + "/data/VeskoRiLi", exist_ok=True)
with open(home + "/data/VeskoRiLi/net.ini", "w") as f:
    f.write(f"[VeskoSoft]\nweather=http://127.0.0.1:{port}\nholidaysource=\n")
env = dict(os.environ, XDG_DATA_HOME=home + "/data", XDG_RUNTIME_DIR=home,
           XDG_CONFIG_HOME=home + "/config")
env.pop("DBUS_SESSION_BUS_ADDRESS", None)
child = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
time.sleep(offline)
up = time.monotonic()
subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
deadline = up + 600
while not seen and time.monotonic() < deadline:
    time.sleep(0.01)
print(f"weather asked {seen[0] - up:.2f} s after the network came back" if seen
      else "weather never asked within 600 s", flush=True)
child.terminate()
child.wait(timeout=10)
'''


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=os.path.join(ROOT, "build/release/bin/veskorili"))
    parser.add_argument("--offline", type=float, default=60)
    args = parser.parse_args()
    server, display = start_xvfb()
    try:
        with tempfile.TemporaryDirectory() as home:
            os.chmod(home, 0o700)
            env = dict(os.environ, DISPLAY=display)
            subprocess.run(["unshare", "-n", sys.executable, "-c", INSIDE, args.program, home,
                            str(args.offline)], env=env, check=True)
    finally:
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
