#!/usr/bin/env python3
"""The JSON model of `tarseldoc scan --format json` against docs/scan-model.schema.json, with a
real validator (python3-jsonschema, Draft 2020-12): for the example project and for hostile
fixtures (names that are not UTF-8, control characters and quotes, missing includes, cycles, one
file under two paths, an empty main file). For each, also the line docs/json.md promises:
`jq '.declarations[] | select(.documented | not)'` gives what `coverage` lists.

    scan_json_schema.py TARSELDOC SOURCE_DIR
"""
import json
import os
import subprocess
import sys
import tempfile

import jsonschema

tarseldoc, source = sys.argv[1], sys.argv[2]
schema = json.load(open(os.path.join(source, "docs", "scan-model.schema.json"), encoding="utf-8"))
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)

# Each fixture: its files, bytes as written; main.c is the main file.
FIXTURES = {
    "odd-bytes": {
        "main.c": b'// Title \xe9t\xe9\r\n#include "caf\xe9.h"\r\n'
                  b'function pr\xe9(x) { // caf\xe9 au lait\r\n'
                  b'function tab\tand"quote\\(x) { // a \x01 control\r\n'
                  b'var v\xff = 1; // \x7f\r\nfunction bare(x) {\r\n',
        "caf\xe9.h".encode("latin-1"): b'STRING* s\xe9 = "\xe9\xe8"; // accents\n'
                                       b'BMAP* b = "p\xe9.png";\n',
    },
    "missing": {
        "main.c": b'#include "gone.h"\n#include <engine\\gone.c>\n#include "gone.h"\n'
                  b'#include "sub\\also_gone.h"\nfunction f() { //\n',
    },
    "cycles": {
        "main.c": b'#include "a.h"\n#include "inc\\c.h"\naction go() { // go\n',
        "a.h": b'// A\n#include "b.h"\nPANEL* p = { // panel\n',
        "b.h": b'#include "a.h"\nvar n; // no value\n',
        "inc/c.h": b'#include "d.h"\nTEXT* t = { // text\n',
        "inc/d.h": b'#include "c.h"\nVIEW* w = { //  \t\n',
    },
    "two-paths": {
        "main.c": b'#include "util.h"\n#include ".\\UTIL.H"\n#include "lib\\..\\util.h"\n'
                  b'function main() { // main\n',
        "util.h": b'// Util\n// second title line\nvar speed = 5; // units\nvar slow = 1;\n',
        "lib/keep.txt": b"",
    },
    "empty": {
        "main.c": b"",
    },
}

failures = []


def run(args, cwd=None):
    r = subprocess.run([tarseldoc] + args, cwd=cwd, capture_output=True)
    if r.returncode != 0:
        failures.append(f"{args}: exit {r.returncode}: {r.stderr.decode(errors='replace')}")
    return r.stdout


def check(name, main):
    out = run(["scan", main, "--format", "json"])
    again = run(["scan", main, "--format", "json"])
    if out != again:
        failures.append(f"{name}: two runs gave different bytes")
    try:
        model = json.loads(out.decode("utf-8"))
    except (UnicodeDecodeError, ValueError) as e:
        failures.append(f"{name}: not UTF-8 JSON: {e}")
        return
    for error in validator.iter_errors(model):
        failures.append(f"{name}: {'/'.join(map(str, error.absolute_path))}: {error.message}")
    # The jq line against coverage's list, as (line, kind, name) in any order.
    jq = subprocess.run(["jq", "-c", ".declarations[] | select(.documented | not)"],
                        input=out, capture_output=True, check=True).stdout.decode("utf-8")
    listed = sorted((d["line"], d["kind"], d["name"]) for d in map(json.loads, jq.splitlines()))
    report = json.loads(run(["coverage", main, "--format", "json"]).decode("utf-8"))
    lacking = sorted((u["line"], u["kind"], u["name"])
                     for f in report["files"] for u in f["undocumented"])
    if listed != lacking:
        failures.append(f"{name}: jq lists {listed}, coverage {lacking}")
    if model["coverage"]["total"] != report["total"] or \
            model["coverage"]["documented"] != report["documented"]:
        failures.append(f"{name}: coverage totals differ from coverage's")
    print(f"{name}: {len(model['declarations'])} declarations, {len(model['files'])} files, "
          f"{len(model['includes'])} includes, cycles {model['cycles']}")


check("starfall", os.path.join(source, "examples", "starfall", "starfall.c"))
with tempfile.TemporaryDirectory() as top:
    for name, files in FIXTURES.items():
        folder = os.path.join(top.encode(), name.encode())
        for relative, data in files.items():
            path = os.path.join(folder, relative if isinstance(relative, bytes) else relative.encode())
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
        check(name, os.path.join(folder, b"main.c").decode("utf-8", "surrogateescape"))

for failure in failures:
    print("FAILED:", failure, file=sys.stderr)
sys.exit(1 if failures else 0)
