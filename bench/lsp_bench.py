#!/usr/bin/env python3
"""The language server's speed and memory on a generated project (bench/README.md, "Language
server"): initialize to the first diagnostics, hover and definition at random positions, a
keystroke in a 1,000-line file to its new symbols and diagnostics (with --open N, while N more
files of the project are open, counting the diagnostics each keystroke sends), and the server's
peak memory beside that of `tarseldoc scan` of the same project.

    bench/lsp_bench.py TARSELDOC PROJECT_FOLDER [--main MAIN] [--requests N] [--seed N] [--open N]

PROJECT_FOLDER holds a tarseldoc.toml naming MAIN (main.c, as tarsel_make_project makes it).
"""
import argparse
import json
import os
import random
import subprocess
import sys
import time
import pathlib


class Client:
    def __init__(self, program):
        self.process = subprocess.Popen([program, "lsp"], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.next_id = 1
        self.published = 0  # publishDiagnostics notifications received

    def send(self, message):
        message["jsonrpc"] = "2.0"
        body = json.dumps(message).encode()
        self.process.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        self.process.stdin.flush()

    def receive(self):
        length = None
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("the server ended")
            if line in (b"\r\n", b"\n"):
                break
            name, _, value = line.decode().partition(":")
            if name.lower() == "content-length":
                length = int(value)
        message = json.loads(self.process.stdout.read(length))
        if message.get("method") == "textDocument/publishDiagnostics":
            self.published += 1
        return message

    def request(self, method, params):
        id_ = self.next_id
        self.next_id += 1
        self.send({"id": id_, "method": method, "params": params})
        while True:
            message = self.receive()
            if message.get("id") == id_ and "method" not in message:
                return message

    def notify(self, method, params):
        self.send({"method": method, "params": params})

    def wait_for(self, method, uri=None):
        while True:
            message = self.receive()
            if message.get("method") == method and (
                    uri is None or message["params"].get("uri") == uri):
                return message

    def cpu_seconds(self):
        """The processor time the server has had, to the nanosecond: on a loaded machine its
        requests also wait for a processor, and this leaves the waiting out."""
        with open(f"/proc/{self.process.pid}/schedstat") as f:
            return int(f.read().split()[0]) / 1e9

    def peak_kib(self):
        for line in open(f"/proc/{self.process.pid}/status"):
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
        return 0


def uri(path):
    return pathlib.Path(path).resolve().as_uri()


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(len(ordered) * p / 100))]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tarseldoc")
    parser.add_argument("project")
    parser.add_argument("--requests", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--main", default="main.c", help="the main script, in PROJECT_FOLDER")
    parser.add_argument("--open", type=int, default=0,
                        help="files of the project open beside the one typed in")
    parser.add_argument("--slowest", type=int, default=0,
                        help="list the N slowest hover and definition requests")
    args = parser.parse_args()
    folder = os.path.abspath(args.project)
    if not os.path.exists(os.path.join(folder, "tarseldoc.toml")):
        sys.exit(f"{folder}/tarseldoc.toml is missing: write one with main = \"main.c\"")
    scripts = sorted(str(p) for p in pathlib.Path(folder).rglob("*") if p.suffix in (".c", ".h"))
    rng = random.Random(args.seed)

    client = Client(args.tarseldoc)
    main_c = os.path.join(folder, args.main)
    start = time.perf_counter()
    client.request("initialize", {"processId": None, "rootUri": uri(folder),
                                  "capabilities": {}, "workspaceFolders": [
                                      {"uri": uri(folder), "name": "bench"}]})
    client.notify("initialized", {})
    client.notify("textDocument/didOpen", {"textDocument": {
        "uri": uri(main_c), "languageId": "c", "version": 1,
        "text": open(main_c, encoding="utf-8", errors="surrogateescape").read()}})
    client.wait_for("textDocument/publishDiagnostics", uri(main_c))
    first = time.perf_counter() - start
    print(f"initialize to first diagnostics: {first * 1000:.0f} ms")
    # The first question about a name waits for the project's scan, which opening started.
    t = time.perf_counter()
    cpu = client.cpu_seconds()
    client.request("textDocument/hover", {"textDocument": {"uri": uri(main_c)},
                                          "position": {"line": 0, "character": 0}})
    print(f"first diagnostics to the scan's first answer: "
          f"{(time.perf_counter() - t) * 1000:.0f} ms; the server's processor time "
          f"{(client.cpu_seconds() - cpu) * 1000:.0f} ms")
    scanned_kib = client.peak_kib()

    # Random positions in random files of the project, on names where there are some.
    lines_of = {}
    for kind in ("hover", "definition"):
        times = []
        cpu_times = []
        places = []
        for _ in range(args.requests):
            path = rng.choice(scripts)
            if path not in lines_of:
                lines_of[path] = open(path, encoding="latin-1").read().splitlines() or [""]
            lines = lines_of[path]
            line = rng.randrange(len(lines))
            character = rng.randrange(len(lines[line]) + 1)
            t = time.perf_counter()
            cpu = client.cpu_seconds()
            client.request(f"textDocument/{kind}", {
                "textDocument": {"uri": uri(path)},
                "position": {"line": line, "character": character}})
            times.append(time.perf_counter() - t)
            cpu_times.append(client.cpu_seconds() - cpu)
            places.append((cpu_times[-1], times[-1], os.path.relpath(path, folder), line,
                           character))
        print(f"{kind}: p50 {percentile(times, 50) * 1000:.2f} ms, "
              f"p99 {percentile(times, 99) * 1000:.2f} ms over {len(times)}; the server's "
              f"processor time p50 {percentile(cpu_times, 50) * 1000:.2f} ms, "
              f"p99 {percentile(cpu_times, 99) * 1000:.2f} ms")
        for cpu, took, path, line, character in sorted(places, reverse=True)[:args.slowest]:
            print(f"  {cpu * 1000:.2f} ms of processor time ({took * 1000:.2f} ms in all) at "
                  f"{path}:{line + 1}:{character + 1}")

    # A keystroke in the middle of the longest file (1,000 lines in L): its symbols and
    # diagnostics again.
    counts = {p: len(open(p, encoding="latin-1").read().splitlines()) for p in scripts}
    big = max(scripts, key=lambda p: (counts[p], p))
    middle = counts[big] // 2
    text = open(big, encoding="utf-8", errors="surrogateescape").read()
    client.notify("textDocument/didOpen", {"textDocument": {
        "uri": uri(big), "languageId": "c", "version": 1, "text": text}})
    client.wait_for("textDocument/publishDiagnostics", uri(big))
    for path in [p for p in scripts if p != big][:args.open]:
        client.notify("textDocument/didOpen", {"textDocument": {
            "uri": uri(path), "languageId": "c", "version": 1,
            "text": open(path, encoding="utf-8", errors="surrogateescape").read()}})
        client.wait_for("textDocument/publishDiagnostics", uri(path))
    times = []
    cpu_times = []
    published = client.published
    for version in range(2, 22):
        t = time.perf_counter()
        cpu = client.cpu_seconds()
        client.notify("textDocument/didChange", {
            "textDocument": {"uri": uri(big), "version": version},
            "contentChanges": [{"range": {"start": {"line": middle, "character": 0},
                                          "end": {"line": middle, "character": 0}},
                                "text": "x"}]})
        # The server sends a file's diagnostics only when they changed, before it answers the
        # next request: the symbols' answer comes after all of them.
        client.request("textDocument/documentSymbol", {"textDocument": {"uri": uri(big)}})
        times.append(time.perf_counter() - t)
        cpu_times.append(client.cpu_seconds() - cpu)
    print(f"keystroke in a file of {counts[big]} lines to symbols and diagnostics, "
          f"{args.open} more files open: p50 {percentile(times, 50) * 1000:.0f} ms, "
          f"max {max(times) * 1000:.0f} ms over {len(times)} (the server's processor time p50 "
          f"{percentile(cpu_times, 50) * 1000:.0f} ms); "
          f"{(client.published - published) / len(times):.1f} diagnostics sent a keystroke")

    server_kib = client.peak_kib()
    client.request("shutdown", None)
    client.notify("exit", None)
    client.process.wait()
    scan = subprocess.run(["/usr/bin/time", "-f", "%M", args.tarseldoc, "scan", main_c],
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    scan_kib = int(scan.stderr.strip().splitlines()[-1])
    print(f"peak memory: server {scanned_kib / 1024:.0f} MiB after its scan "
          f"({scanned_kib / scan_kib:.1f} x), {server_kib / 1024:.0f} MiB at the end "
          f"({server_kib / scan_kib:.1f} x); scan {scan_kib / 1024:.0f} MiB")


if __name__ == "__main__":
    main()
