#!/usr/bin/env python3
"""Checks every #include of the repository against the layers of the code base.

    core                            values and their arithmetic (Qt Core); uses nothing of ours
    files                           files and folders; may use core
    pictures                        reading and encoding pictures; may use core, files
    x11                             the X server; may use core
    session                         the desktop session; may use core, files, x11
    calendar, shapes, store, ui     each may use some of the five above (ALLOWED says which)
    viewer, maker                   the programs; may use everything above, not each other
    tests, bench                    may use every library and program, and each other
    tools                           stand apart: use nothing of ours, used by nothing
    cmake                           the build's precompiled toolkit headers: nothing of ours

The system is reached through the five system layers alone: a source of any other library or
program that includes a header of the system's calls (<fcntl.h>, <unistd.h>, <sys/...>, <poll.h>,
xcb, Xlib) or calls one of them (::open, ::rename, flock, mmap, xcb_...) fails too; tests, benchmarks
and tools may.

An include is resolved the way the compiler would find it: beside the including file first, then
through the include roots (any file of the tree whose path ends with the included path). A source
file in a folder the table does not know fails too, so a new library gets its place in the table
before it gets code.

Usage: check_layers.py [--root <repository>]     exit status 1 on any finding, one line each:
    <file>:<line>: <its layer> may not include <header> (<its layer>); <its layer> may use: ...
    <file>:<line>: <its layer> may not make system calls (<what>); they belong in core, files, ...
"""

import argparse
import os
import re
import sys

# The sibling modules are imported from the source tree: no compiled copies written beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from source_tree import source_files  # noqa: E402

# The system layers, lowest first: all the program's own system calls are made in these.
SYSTEM = ("core", "files", "pictures", "session", "x11")
LIBRARIES = SYSTEM + ("calendar", "shapes", "store", "ui")
PROGRAMS = ("viewer", "maker")
PRODUCT = LIBRARIES + PROGRAMS

ALLOWED = {
    "core": {"core"},
    "files": {"core", "files"},
    "pictures": {"core", "files", "pictures"},
    "session": {"core", "files", "x11", "session"},
    "x11": {"core", "x11"},
    "calendar": {"core", "files", "session", "calendar"},
    "shapes": {"core", "shapes"},
    "store": {"core", "files", "pictures", "store"},
    "ui": {"core", "session", "x11", "ui"},
    "viewer": set(LIBRARIES) | {"viewer"},
    "maker": set(LIBRARIES) | {"maker"},
    "tests": set(PRODUCT) | {"tests"},
    "bench": set(PRODUCT) | {"tests", "bench"},
    "tools": {"tools"},
    "cmake": {"cmake"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

# Where the system is reached: the layers whose code may, and what reaching it looks like.
SYSTEM_CALLERS = set(SYSTEM) | {"tests", "bench", "tools"}
SYSTEM_HEADER = re.compile(r"^(fcntl\.h|unistd\.h|poll\.h|sys/.+|xcb/.+|X11/.+|linux/.+)$")
_CALLS = ("open|openat|creat|close|read|write|pread|pwrite|fsync|fdatasync|rename|renameat2?|link|linkat|"
          "unlink|unlinkat|mkdir|mkdirat|rmdir|chmod|fchmod|stat|fstat|lstat|fstatat|access|faccessat|"
          "flock|fcntl|ftruncate|mmap|munmap|socket|bind|listen|connect|accept4?|send|recv|poll|"
          "getsockopt|timerfd_\\w+|inotify_\\w+")
# `::name(` for any of them; the bare name only where it cannot be a method of the toolkit's.
SYSTEM_CALL = re.compile(r"(?<![\w])::(" + _CALLS + r")\s*\("
                         r"|(?<![\w.>:~])(flock|mmap|munmap|openat|renameat2?|fsync|fdatasync|accept4|"
                         r"getsockopt|timerfd_\w+|inotify_\w+|xcb_\w+)\s*\(")
COMMENT = re.compile(r'"(?:\\.|[^"\\])*"|//.*$')


def system_call_in(line):
    """The system call a line of code makes (comments and string literals aside), or None."""
    m = SYSTEM_CALL.search(COMMENT.sub(lambda c: '""' if c.group(0).startswith('"') else "", line))
    return None if m is None else (m.group(1) or m.group(2))


def layer_of(path):
    """The layer of a repository path, or None for a folder outside the table."""
    parts = path.split("/")
    if parts[0] == "common":
        return parts[1] if len(parts) > 2 and parts[1] in LIBRARIES else None
    if len(parts) > 1 and parts[0] in PROGRAMS + ("tests", "bench", "tools", "cmake"):
        return parts[0]
    return None


class Resolver:
    def __init__(self, files):
        self.files = set(files)

    def resolve(self, includer, spelled, quoted):
        """The repository file an include names, or None when it is not ours (Qt, the library)."""
        if quoted:
            beside = os.path.normpath(os.path.join(os.path.dirname(includer), spelled)).replace(os.sep, "/")
            if beside in self.files:
                return beside
        spelled = spelled.lstrip("./")
        matches = [f for f in self.files if f == spelled or f.endswith("/" + spelled)]
        if not matches:
            return None
        if len(matches) == 1:
            return matches[0]
        # Several headers of that name: the includer's own layer wins, as its include roots come
        # first; otherwise report the first, which is as wrong as the others when layers differ.
        own = [m for m in matches if layer_of(m) == layer_of(includer)]
        return sorted(own or matches)[0]


def findings(root):
    files = source_files(root)
    resolver = Resolver(files)
    out = []
    for path in files:
        layer = layer_of(path)
        if layer is None:
            out.append(f"{path}:1: source file in a folder the layer table does not know "
                       f"(add its folder to ALLOWED in tests/lint/check_layers.py)")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if layer not in SYSTEM_CALLERS:
                    what = m.group(2) if m and m.group(1) == "<" and SYSTEM_HEADER.match(m.group(2)) else None
                    what = what or (None if m else system_call_in(line))
                    if what:
                        out.append(f"{path}:{number}: {layer} may not make system calls ({what}); they belong "
                                   f"in {', '.join(SYSTEM)}")
                if not m:
                    continue
                target = resolver.resolve(path, m.group(2), m.group(1) == '"')
                if target is None:
                    continue
                target_layer = layer_of(target)
                if target_layer not in ALLOWED[layer]:
                    uses = ", ".join(sorted(ALLOWED[layer]))
                    out.append(f"{path}:{number}: {layer} may not include {target} ({target_layer}); "
                               f"{layer} may use: {uses}")
    return out


def main():
    default_root = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=default_root)
    args = parser.parse_args()
    found = findings(args.root)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} finding(s) against the layers")
        return 1
    print("includes keep to the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
