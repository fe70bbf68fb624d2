#!/usr/bin/env python3
"""Checks that every C++ source of the repository is in the style of the repository's .clang-format.

Usage: check_format.py [--root <repository>] [--clang-format <program>]
Prints clang-format's own <file>:<line>:<column> lines for each difference and exits with 1; the
fix is `clang-format -i <file>` with the same clang-format (version 14, as in cmake/deps.sh).
"""

import argparse
import os
import shutil
import subprocess
import sys

# The sibling modules are imported from the source tree: no compiled copies written beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from source_tree import source_files  # noqa: E402


def find_clang_format(wanted):
    for name in [wanted] if wanted else ["clang-format-14", "clang-format"]:
        path = shutil.which(name)
        if path:
            return path
    return None


def main():
    default_root = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=default_root)
    parser.add_argument("--clang-format")
    args = parser.parse_args()

    program = find_clang_format(args.clang_format)
    if program is None:
        print("clang-format-14 not found (cmake/deps.sh installs it)")
        return 1
    files = source_files(args.root)
    bad = []
    # In batches, to keep command lines short.
    for start in range(0, len(files), 50):
        batch = files[start:start + 50]
        run = subprocess.run([program, "--dry-run", "--Werror", *batch], cwd=args.root,
                             capture_output=True, text=True)
        if run.returncode != 0:
            sys.stdout.write(run.stderr)
            found = sorted({line.split(":", 1)[0] for line in run.stderr.splitlines()
                            if "-Wclang-format-violations" in line})
            bad += found
            if not found:
                print(f"{program} failed ({run.returncode})")
                return 1
    if bad:
        print(f"\n{len(bad)} file(s) not formatted; fix with: clang-format-14 -i " + " ".join(bad))
        return 1
    print(f"all {len(files)} files in format")
    return 0


if __name__ == "__main__":
    sys.exit(main())
