#!/usr/bin/env python3
"""Runs clang-tidy (the checks of the repository's .clang-tidy) over the sources of the libraries and
programs, and fails on any finding.

The files come from the build's compile_commands.json, so every file added to a library later is
checked with no list to keep. Tests, benchmarks and tools are left out: analysing them would
double the time for code that does not ship. Headers are checked through the files that include
them (HeaderFilterRegex); each finding is shown once, with the path of its source file.

Usage: check_tidy.py --build <build folder> [--root <repository>] [--jobs N] [files...]
One line per finding, <file>:<line>:<column>: <message> [<check>]; exit status 1 if any.
"""

import argparse
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import time

SCOPE = ("common/", "viewer/", "maker/")
DIAGNOSTIC = re.compile(r"^(?P<path>[^:\s][^:]*):(?P<line>\d+):(?P<col>\d+): (?P<kind>warning|error): (?P<text>.*)$")


def find_clang_tidy():
    for name in ("clang-tidy-14", "clang-tidy"):
        path = shutil.which(name)
        if path:
            return path
    return None


def files_to_check(root, build, chosen):
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    files = set()
    for e in entries:
        path = os.path.realpath(os.path.join(e.get("directory", ""), e["file"]))
        rel = os.path.relpath(path, root).replace(os.sep, "/")
        if chosen:
            if rel in chosen:
                files.add(rel)
        elif rel.startswith(SCOPE):
            files.add(rel)
    return sorted(files)


def tidy(program, root, build, rel):
    run = subprocess.run([program, "-p", build, "--quiet", "--extra-arg=-Wno-everything", rel],
                         cwd=root, capture_output=True, text=True)
    found = []
    for line in run.stdout.splitlines():
        m = DIAGNOSTIC.match(line)
        if not m:
            continue
        path = os.path.realpath(os.path.join(root, m["path"]))
        shown = os.path.relpath(path, root).replace(os.sep, "/")
        found.append(f"{shown}:{m['line']}:{m['col']}: {m['kind']}: {m['text']}")
    if run.returncode != 0 and not found:
        found.append(f"{rel}:1:1: error: clang-tidy failed ({run.returncode}): {run.stderr.strip()[:400]}")
    return found


def main():
    default_root = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=default_root)
    parser.add_argument("--build", required=True)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("files", nargs="*", help="only these (paths relative to the repository)")
    args = parser.parse_args()

    program = find_clang_tidy()
    if program is None:
        print("clang-tidy-14 not found (cmake/deps.sh installs it)")
        return 1
    root = os.path.realpath(args.root)
    build = os.path.realpath(args.build)
    files = files_to_check(root, build, set(args.files))
    if not files:
        print("no files to check: is compile_commands.json in the build folder?")
        return 1

    started = time.monotonic()
    findings = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for result in pool.map(lambda rel: tidy(program, root, build, rel), files):
            for line in result:
                findings.setdefault(line, None)
    seconds = time.monotonic() - started
    for line in findings:
        print(line)
    print(f"clang-tidy: {len(files)} files, {len(findings)} finding(s), {seconds:.0f} s with {args.jobs} jobs")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
