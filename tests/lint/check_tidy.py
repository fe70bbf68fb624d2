#!/usr/bin/env python3
"""Runs clang-tidy (the checks of the repository's .clang-tidy) over the sources of the libraries and
programs, and fails on any finding.

The files come from the build's compile_commands.json, so every file added to a library later is
checked with no list to keep. Tests, benchmarks and tools are left out: analysing them would
double the time for code that does not ship. Headers are checked through the files that include
them (HeaderFilterRegex); each finding is shown once, with the path of its source file.

Which files, and what a run costs. A cold run analyses every file; three things keep runs short:
- With a base (--base REV, or KALMORA_TIDY_BASE in the environment, as the lint_tidy test passes
  it on), only the files whose compilation read a file that differs from REV are analysed: a
  change to one source or header costs the few files it touches. A change to .clang-tidy or to
  a build file of the files in scope, or a base git cannot resolve, analyses everything. This is the choice for a
  branch: its base is known, and its run should take seconds.
- The findings of each file are cached under a hash of its compile command and of every file its
  compilation read (so of every header it includes and every NOLINT), of .clang-tidy and of the
  clang-tidy version. The paths of the checkout and of the build folder are left out of the key
  and the findings name files relative to the checkout, so one cache serves every checkout and
  build folder on the machine: by default ${XDG_CACHE_HOME:-~/.cache}/kalmora/lint_tidy
  (KALMORA_TIDY_CACHE or --cache moves it). A fresh clone that CI builds after a session has run
  the check analyses only what the session left unanalysed. --no-cache analyses everything.
- The files run in parallel, one per core.

What a cold run (a fresh CI machine: no cache) costs, and what was done about it. With clang-tidy 14
a file cost, in CPU seconds on a 2-core machine, about 2.5 to parse it with the Qt headers it
includes, 3 to 5 for the matchers of bugprone-* and performance-*, which went through all of Qt's
and the standard library's declarations the file includes, and 1 to 3 (up to 10 for a long
function) for the static analyzer: about 490 CPU seconds for the whole tree, four minutes on two
idle cores. So:
- clang-tidy 22: its matchers leave the declarations of system headers (Qt's are included as
  such) alone, so the matchers cost about half a second a file;
- the files run in parallel, one per core (--jobs, the number of cores by default), the costliest
  first, so that no long one runs alone at the end;
- the cache key comes from the build's dependency record (Ninja's: `ninja -t deps`), hashing
  each header once per run, instead of from a preprocessor run per file; the preprocessor
  remains the fallback where that record is missing or older than the files;
- .clang-tidy leaves out the costliest checks that cannot find anything in this code, and the
  analyzer's checkers of other platforms (its comments say which and why). The bug-finding
  groups stay on, and the analyzer keeps its default budget per function.
A cold run now takes about 320 CPU seconds, a third less: 165 s on the clock inside ./test.sh on a
fresh idle 2-core machine (230 s while another program kept about one core busy). What remains is mostly the
parsing, about 2.5 s a file, and the analyzer on the longest functions. A precompiled header of the
Qt headers each set of files uses was tried and left out: it took a second of parsing off a
file, but the checks then read most of the header back in, and the whole run cost the same.
The build's own precompiled header (the compiler's format, which clang cannot read) is taken out
of the commands clang-tidy gets: it analyses each file with the includes the file names, so a
file that compiles only because of that header fails here.

Usage: check_tidy.py --build <build folder> [--root <repository>] [--jobs N] [--base REV]
                     [--cache DIR | --no-cache] [files...]
One line per finding, <file>:<line>:<column>: <message> [<check>]; exit status 1 if any.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

SCOPE = ("common/", "viewer/", "maker/")
# A change to one of these can change every file's analysis (the checks, or the compile commands
# of the files in scope): with a base, everything is analysed.
EVERYTHING = re.compile(r"^(\.clang-tidy|CMakeLists\.txt|cmake/.*|(common|viewer|maker)/(.*/)?CMakeLists\.txt)$")
DIAGNOSTIC = re.compile(r"^(?P<path>[^:\s][^:]*):(?P<line>\d+):(?P<col>\d+): (?P<kind>warning|error): (?P<text>.*)$")


TIDY_VERSION = "22"


def find_clang_tidy():
    return shutil.which(f"clang-tidy-{TIDY_VERSION}")


def without_precompiled_header(entry):
    """The entry with the build's precompiled header (-include .../cmake_pch.hxx) and its warning
    option taken out of the command."""
    args = command_of(entry)
    kept = []
    i = 0
    while i < len(args):
        if args[i] == "-include" and i + 1 < len(args) and args[i + 1].endswith("cmake_pch.hxx"):
            i += 2
            continue
        if args[i] != "-Winvalid-pch":
            kept.append(args[i])
        i += 1
    stripped = {k: v for k, v in entry.items() if k != "command"}
    stripped["arguments"] = kept
    return stripped


def files_to_check(root, build, chosen):
    """{path relative to root: its compile_commands entry, without the precompiled header} of the
    files in scope."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    files = {}
    for e in entries:
        path = os.path.realpath(os.path.join(e.get("directory", ""), e["file"]))
        rel = os.path.relpath(path, root).replace(os.sep, "/")
        if (rel in chosen) if chosen else rel.startswith(SCOPE):
            files[rel] = without_precompiled_header(e)
    return dict(sorted(files.items()))


def write_database(folder, files):
    """A compile_commands.json of `files` in `folder`, for clang-tidy's -p."""
    with open(os.path.join(folder, "compile_commands.json"), "w", encoding="utf-8") as f:
        json.dump(list(files.values()), f)


def command_of(entry):
    return entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])


def object_of(entry):
    """The object file the entry compiles to, as the build names it; None when not given."""
    args = command_of(entry)
    for i, a in enumerate(args[:-1]):
        if a == "-o":
            return args[i + 1]
    return None


def recorded_dependencies(build):
    """{object file: [every file its compilation read]} from Ninja's record of the last build; only
    the objects whose record is current. {} for another generator or before a build."""
    ninja = shutil.which("ninja") or shutil.which("ninja-build")
    if not ninja or not os.path.exists(os.path.join(build, ".ninja_deps")):
        return {}
    run = subprocess.run([ninja, "-C", build, "-t", "deps"], capture_output=True, text=True)
    if run.returncode != 0:
        return {}
    deps = {}
    current = None
    for line in run.stdout.splitlines():
        if not line.strip():
            current = None
        elif not line[0].isspace():
            target, _, state = line.partition(": #deps")
            current = [] if "(VALID)" in state else None
            if current is not None:
                deps[target] = current
        elif current is not None:
            current.append(line.strip())
    return deps


def preprocessed(entry):
    """The file as the compiler sees it, comments kept; None when that fails."""
    args = command_of(entry)
    kept = []
    skip = False
    for a in args:
        if skip:
            skip = False
        elif a in ("-o", "-c"):
            skip = True
        else:
            kept.append(a)
    run = subprocess.run([*kept, "-E", "-C", entry["file"]], cwd=entry.get("directory"), capture_output=True)
    return run.stdout if run.returncode == 0 else None


class Cache:
    """The findings of each file under a hash of everything its analysis reads: its compile command
    and the text of every file its compilation read (so of every header and every NOLINT), plus
    .clang-tidy and the clang-tidy version (the salt).

    The files read come from the build's dependency record, which costs a hash of each file once
    per run. Without a current record for a file (another generator, the file or a header changed
    since the build) the key is the hash of its preprocessed text with comments instead: the same
    inputs, but a preprocessor run costs as much as a third of clang-tidy's own time on the file."""

    def __init__(self, folder, salt, build, root):
        self.folder = folder
        self.salt = salt
        self.build = build
        self.root = root
        self.deps = recorded_dependencies(build)
        self.digests = {}
        os.makedirs(folder, exist_ok=True)

    def digest(self, path):
        found = self.digests.get(path)
        if found is None:
            with open(path, "rb") as f:
                found = hashlib.sha256(f.read()).digest()
            self.digests[path] = found
        return found

    def recorded_key(self, entry):
        obj = object_of(entry)
        read = self.deps.get(obj) if obj else None
        if not read:
            return None
        try:
            built = os.stat(os.path.join(self.build, obj)).st_mtime_ns
            h = hashlib.sha256(self.portable("\0".join(command_of(entry))).encode() + b"\0")
            for path in read:
                if path.endswith((".gch", "cmake_pch.hxx")):
                    continue  # the precompiled header: not read by the analysis, and not reproducible
                full = os.path.join(self.build, path)
                if os.stat(full).st_mtime_ns > built:
                    return None  # changed since the build: its includes may have changed too
                h.update(self.portable(os.path.realpath(full)).encode() + b"\0" + self.digest(full))
        except OSError:
            return None
        return h.digest()

    def portable(self, text):
        """`text` with the build folder's and the checkout's paths replaced by fixed names, so that
        another clone or build folder of the same sources finds the same key."""
        return text.replace(self.build, "<build>").replace(self.root, "<root>")

    def key(self, rel, entry):
        inputs = self.recorded_key(entry)
        if inputs is None:
            text = preprocessed(entry)
            if text is None:
                return None
            inputs = b"preprocessed\0" + self.portable(text.decode("utf-8", "replace")).encode()
        return hashlib.sha256(self.salt + rel.encode() + b"\0" + inputs).hexdigest()

    def get(self, key):
        try:
            with open(os.path.join(self.folder, key), encoding="utf-8") as f:
                return f.read().splitlines()
        except OSError:
            return None

    def put(self, key, found):
        tmp = os.path.join(self.folder, key + ".tmp")
        with open(tmp, "w", encoding="utf-8") as f:
            f.write("".join(line + "\n" for line in found))
        os.replace(tmp, os.path.join(self.folder, key))


def tidy(program, root, database, rel):
    run = subprocess.run([program, "-p", database, "--quiet", "--extra-arg=-Wno-everything", rel],
                         cwd=root, capture_output=True, text=True)
    found = []
    for line in run.stdout.splitlines():
        m = DIAGNOSTIC.match(line)
        if not m:
            continue
        path = os.path.realpath(os.path.join(root, m["path"]))
        shown = os.path.relpath(path, root).replace(os.sep, "/")
        text = m["text"]
        if shown.startswith("../"):
            # A finding inside Qt's or the system's headers: say which of our files led there.
            shown = path
            text += f" (analysing {rel})"
        found.append(f"{shown}:{m['line']}:{m['col']}: {m['kind']}: {text}")
    if run.returncode != 0 and not found:
        return [f"{rel}:1:1: error: clang-tidy failed ({run.returncode}): {run.stderr.strip()[:400]}"], False
    return found, True


def cached_findings(rel, entry, cache):
    """(its cache key or None, the findings kept under it or None)."""
    key = cache.key(rel, entry) if cache else None
    return key, (cache.get(key) if key else None)


def analyse(program, root, database, rel, key, cache):
    found, complete = tidy(program, root, database, rel)
    if key and complete:
        cache.put(key, found)
    return found


def estimated_cost(entry, deps):
    """How long a file's analysis will take, roughly: the files its compilation read. The costliest
    start first, so that no long one is left running alone at the end."""
    obj = object_of(entry)
    return len(deps.get(obj, ())) if obj else 0


def changed_since(root, base):
    """The paths (relative to root) that differ between `base` and the work tree, untracked files
    included; None when git cannot tell."""
    diff = subprocess.run(["git", "-C", root, "diff", "--name-only", base, "--"], capture_output=True, text=True)
    untracked = subprocess.run(["git", "-C", root, "ls-files", "--others", "--exclude-standard"],
                               capture_output=True, text=True)
    if diff.returncode != 0 or untracked.returncode != 0:
        return None
    return set(diff.stdout.split()) | set(untracked.stdout.split())


def touched_by(files, changed, root, build, deps):
    """The files among `files` whose compilation read one of `changed`, by `deps` (as
    recorded_dependencies gives them). A file the build has no record of is kept when it changed
    itself or when any header changed."""
    any_header = any(not path.endswith(".cpp") for path in changed)
    kept = {}
    for rel, entry in files.items():
        obj = object_of(entry)
        read = deps.get(obj) if obj else None
        if read is None:
            if rel in changed or any_header:
                kept[rel] = entry
            continue
        for path in read:
            full = os.path.realpath(os.path.join(build, path))
            if os.path.relpath(full, root).replace(os.sep, "/") in changed:
                kept[rel] = entry
                break
    return kept


def main():
    default_root = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=default_root)
    parser.add_argument("--build", required=True)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--base", default=os.environ.get("KALMORA_TIDY_BASE", ""),
                        help="only the files a change since this git revision touched")
    default_cache = os.environ.get("KALMORA_TIDY_CACHE") or os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache"), "kalmora", "lint_tidy")
    parser.add_argument("--cache", default=default_cache, help="the folder of the cached findings")
    parser.add_argument("--no-cache", action="store_true")
    parser.add_argument("files", nargs="*", help="only these (paths relative to the repository)")
    args = parser.parse_args()

    program = find_clang_tidy()
    if program is None:
        print(f"clang-tidy-{TIDY_VERSION} not found (cmake/deps.sh installs it)")
        return 1
    root = os.path.realpath(args.root)
    build = os.path.realpath(args.build)
    files = files_to_check(root, build, set(args.files))
    if not files:
        print("no files to check: is compile_commands.json in the build folder?")
        return 1
    in_scope = len(files)
    if args.base and not args.files:
        changed = changed_since(root, args.base)
        if changed is None:
            print(f"base {args.base} not known to git: every file is analysed")
        elif any(EVERYTHING.search(path) for path in changed):
            print(f"a build file or .clang-tidy changed since {args.base}: every file is analysed")
        else:
            files = touched_by(files, changed, root, build, recorded_dependencies(build))
            print(f"{len(files)} of {in_scope} files touched by the changes since {args.base}")

    cache = None
    if not args.no_cache:
        with open(os.path.join(root, ".clang-tidy"), "rb") as f:
            config = f.read()
        version = subprocess.run([program, "--version"], capture_output=True).stdout
        cache = Cache(os.path.realpath(args.cache), config + version + b"\0", build, root)

    started = time.monotonic()
    findings = {}
    with tempfile.TemporaryDirectory(prefix="kalmora-tidy-") as database, \
            concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        write_database(database, files)
        looked_up = dict(zip(files, pool.map(lambda item: cached_findings(*item, cache), files.items())))
        to_analyse = [rel for rel in files if looked_up[rel][1] is None]
        for rel in files:
            for line in looked_up[rel][1] or []:
                findings.setdefault(line, None)
        deps = cache.deps if cache else recorded_dependencies(build)
        to_analyse.sort(key=lambda rel: -estimated_cost(files[rel], deps))
        work = [pool.submit(analyse, program, root, database, rel, looked_up[rel][0], cache) for rel in to_analyse]
        for done in work:
            for line in done.result():
                findings.setdefault(line, None)
    reused = len(files) - len(to_analyse)
    seconds = time.monotonic() - started
    for line in sorted(findings):
        print(line)
    print(f"clang-tidy: {len(files)} files ({reused} unchanged since an earlier run), {len(findings)} finding(s), "
          f"{seconds:.0f} s with {args.jobs} jobs")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
