#!/usr/bin/env python3
"""The first sync of a large data folder with a real CalDAV server on
127.0.0.1, followed as it goes: starts Radicale or Xandikos with its storage
on /dev/shm (when there is one), runs bench/sync_caldav_bench against it, and
every few seconds counts the resources the server has stored and the CPU
time the server and our client have used. Prints that curve and the bench's
own figures (first sync: time, bytes sent; idle sync: time, bytes sent).

  measure_sync_curve.py BUILD_DIR [--server radicale|xandikos] [--small]
                        [--notes N] [--profile FILE] [--every SECONDS]

--profile runs Radicale's request handling under Python's cProfile and
writes its statistics to FILE (read them with `python3 -m pstats FILE`), to see where the server's
time goes. --small syncs 220 records instead of 11,000.
"""

import argparse
import os
import resource
import shutil
import socket
import subprocess
import sys
import tempfile
import time

from measuring import cpu_seconds

USER = "ana"
PASSWORD = "s3cret pass"  # the bench's account (tests/sync/DavServer.h)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_accepting(port, deadline_s=30):
    end = time.monotonic() + deadline_s
    while time.monotonic() < end:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return True
        except OSError:
            time.sleep(0.1)
    return False


# Radicale serves each connection on a thread of its own, which `python3 -m
# cProfile` would not see: this profiles every request's handling instead.
PROFILED_RADICALE = """
import cProfile, runpy, sys, threading
import radicale.server as server
out, profile, lock = sys.argv[1], cProfile.Profile(), threading.Lock()
serve = server.ParallelHTTPServer.finish_request_locked
def profiled(self, request, address):
    with lock:  # the client sends one request at a time
        return profile.runcall(serve, self, request, address)
server.ParallelHTTPServer.finish_request_locked = profiled
sys.argv = ["radicale"] + sys.argv[2:]
try:
    runpy.run_module("radicale", run_name="__main__")
finally:
    profile.dump_stats(out)
"""


def start_radicale(folder, port, profile):
    users = os.path.join(folder, "users")
    with open(users, "w") as f:
        f.write(f"{USER}:{PASSWORD}\n")
    config = os.path.join(folder, "config")
    with open(config, "w") as f:
        f.write(f"[server]\nhosts = 127.0.0.1:{port}\n"
                f"[auth]\ntype = htpasswd\nhtpasswd_filename = {users}\n"
                "htpasswd_encryption = plain\ndelay = 0\n"
                "[rights]\ntype = owner_only\n"
                f"[storage]\nfilesystem_folder = {folder}/collections\n"
                "[logging]\nlevel = warning\n")
    # The interpreter Radicale was installed for (its script's first line).
    with open(shutil.which("radicale")) as f:
        command = [f.readline()[2:].strip()]
    if profile:
        command += ["-c", PROFILED_RADICALE, profile]
    else:
        command += ["-m", "radicale"]
    command += ["--config", config]
    return subprocess.Popen(command, stdout=subprocess.DEVNULL)


def start_xandikos(folder, port):
    return subprocess.Popen(
        ["xandikos", "--defaults", "-d", os.path.join(folder, "dav"), "-l", "127.0.0.1",
         "-p", str(port), "--current-user-principal", f"/{USER}/"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stored_resources(folder):
    """The calendar resources the server keeps: Radicale writes one file per
    resource; Xandikos keeps a git repository whose index lists them."""
    count = 0
    for root, dirs, files in os.walk(folder):
        dirs[:] = [d for d in dirs if not d.startswith(".")]
        count += sum(1 for f in files if f.endswith(".ics"))
    if count:
        return count
    for root, dirs, files in os.walk(folder):
        if os.path.basename(root) == ".git" and "index" in files:
            with open(os.path.join(root, "index"), "rb") as f:
                header = f.read(12)
            if len(header) == 12 and header[:4] == b"DIRC":
                count += int.from_bytes(header[8:12], "big")
    return count


def process_cpu_seconds(pid):
    """CPU time of a whole process, threads that have ended included (Radicale
    serves each connection on a thread of its own)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except OSError:
        return 0.0
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--server", choices=["radicale", "xandikos"], default="radicale")
    parser.add_argument("--small", action="store_true")
    parser.add_argument("--notes", type=int, help="notes to sync (birthdays: a tenth of it)")
    parser.add_argument("--profile")
    parser.add_argument("--every", type=float, default=30)
    args = parser.parse_args()
    bench = os.path.join(args.build, "bench", "sync_caldav_bench")
    if not os.access(bench, os.X_OK):
        raise SystemExit(f"{bench} is not built")
    if not shutil.which(args.server):
        raise SystemExit(f"{args.server} is not installed")

    base = "/dev/shm" if os.path.isdir("/dev/shm") else None
    folder = tempfile.mkdtemp(prefix="vr-sync-curve-", dir=base)
    port = free_port()
    server = (start_radicale(folder, port, args.profile) if args.server == "radicale"
              else start_xandikos(folder, port))
    try:
        if not wait_accepting(port):
            raise SystemExit(f"{args.server} did not start")
        env = dict(os.environ, VR_SYNC_BENCH_URL=f"http://127.0.0.1:{port}/")
        if args.notes:
            env["VR_SYNC_BENCH_NOTES"] = str(args.notes)
        elif not args.small:
            env["VR_SYNC_BENCH_FULL"] = "1"
        start = time.monotonic()
        client = subprocess.Popen([bench], env=env)
        print(f"{args.server} on port {port}, storage {folder}")
        print("elapsed_s stored server_cpu_s client_cpu_s", flush=True)
        while client.poll() is None:
            deadline = time.monotonic() + args.every
            while client.poll() is None and time.monotonic() < deadline:
                time.sleep(0.2)
            # A client that has ended is counted from its rusage (reaped: only it so far).
            client_cpu = (cpu_seconds([client.pid]) if client.returncode is None else
                          resource.getrusage(resource.RUSAGE_CHILDREN).ru_utime +
                          resource.getrusage(resource.RUSAGE_CHILDREN).ru_stime)
            print(f"{time.monotonic() - start:9.1f} {stored_resources(folder):6d} "
                  f"{process_cpu_seconds(server.pid):12.1f} {client_cpu:12.1f}", flush=True)
        return client.returncode
    finally:
        server.send_signal(2)  # SIGINT: cProfile writes its statistics on the way out
        try:
            server.wait(timeout=60)
        except subprocess.TimeoutExpired:
            server.kill()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
