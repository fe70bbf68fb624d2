#!/usr/bin/env python3
"""Runs the shape generator (tools/shapegen) into a temporary file and compares its output with the
committed common/shapes/shape_tables.cpp: a change to an outline must come with its regenerated
table, and a hand edit of the table is caught.

Usage: check_shape_tables.py [--root <repository>]     exit status 1 on any difference.
"""

import argparse
import difflib
import os
import subprocess
import sys
import tempfile


def main():
    default_root = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=default_root)
    args = parser.parse_args()

    committed = os.path.join(args.root, "common", "shapes", "shape_tables.cpp")
    generator = os.path.join(args.root, "tools", "shapegen", "shapegen.py")
    with tempfile.TemporaryDirectory() as tmp:
        fresh = os.path.join(tmp, "shape_tables.cpp")
        run = subprocess.run([sys.executable, generator, "--output", fresh], capture_output=True, text=True)
        if run.returncode != 0:
            sys.stdout.write(run.stdout + run.stderr)
            print(f"{generator} failed ({run.returncode}): the outlines break a rule, see above")
            return 1
        with open(fresh, encoding="utf-8") as f:
            new = f.read().splitlines(keepends=True)
    with open(committed, encoding="utf-8") as f:
        old = f.read().splitlines(keepends=True)
    if new == old:
        print("common/shapes/shape_tables.cpp is what tools/shapegen/shapegen.py writes")
        return 0
    diff = list(difflib.unified_diff(old, new, "common/shapes/shape_tables.cpp (committed)",
                                     "common/shapes/shape_tables.cpp (generated now)"))
    sys.stdout.writelines(diff[:80])
    if len(diff) > 80:
        print(f"... {len(diff) - 80} more diff lines")
    print("\ncommon/shapes/shape_tables.cpp is stale or edited by hand; regenerate it with:\n"
          "    python3 tools/shapegen/shapegen.py")
    return 1


if __name__ == "__main__":
    sys.exit(main())
