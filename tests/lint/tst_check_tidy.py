#!/usr/bin/env python3
"""The clang-tidy check's choice of files and its cache keys, without running clang-tidy: which
files a change since a base touches, which changes make everything be analysed, and that a second
checkout of the same sources finds the first one's cached findings."""

import os
import shutil
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from check_tidy import EVERYTHING, Cache, touched_by, without_precompiled_header  # noqa: E402


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


class CheckTidyTest(unittest.TestCase):
    def setUp(self):
        self.top = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.top)

    SOURCES = {"common/a/one.cpp": ["common/a/shared.h"], "common/a/two.cpp": ["common/a/shared.h"],
               "viewer/three.cpp": ["common/a/own.h"]}

    def checkout(self, name):
        """A checkout with two sources sharing a header and one with a header of its own, built in
        <checkout>/build: its compile entries and dependency records as the check sees them."""
        root = os.path.join(self.top, name)
        build = os.path.join(root, "build")
        write(os.path.join(root, "common/a/shared.h"), "int shared();\n")
        write(os.path.join(root, "common/a/own.h"), "int own();\n")
        files, deps = {}, {}
        for rel, headers in self.SOURCES.items():
            write(os.path.join(root, rel), "// %s\n" % rel)
            obj = rel.replace("/", "_") + ".o"
            files[rel] = {"directory": build, "file": os.path.join(root, rel),
                          "command": f"c++ -I{root}/common -o {obj} -c {os.path.join(root, rel)}"}
            deps[obj] = [os.path.join("..", rel)] + [os.path.join("..", h) for h in headers]
            write(os.path.join(build, obj), "")  # built after its sources
        return root, build, files, deps

    def key(self, name, rel, deps=None):
        root, build, files, recorded = self.checkout(name) if deps is None else deps
        cache = Cache(os.path.join(self.top, "cache"), b"salt", build, root)
        cache.deps = recorded
        return cache.key(rel, files[rel])

    def test_a_change_selects_the_files_that_read_it(self):
        root, build, files, deps = self.checkout("one")
        cases = [
            ({"common/a/shared.h"}, ["common/a/one.cpp", "common/a/two.cpp"]),
            ({"viewer/three.cpp"}, ["viewer/three.cpp"]),
            ({"README.md", "tests/unit/x.cpp"}, []),
        ]
        for changed, expected in cases:
            with self.subTest(changed=sorted(changed)):
                self.assertEqual(sorted(touched_by(files, changed, root, build, deps)), expected)
        # A file without a record is kept when it changed, or when any header did.
        del deps["viewer_three.cpp.o"]
        self.assertEqual(sorted(touched_by(files, {"common/a/shared.h"}, root, build, deps)),
                         ["common/a/one.cpp", "common/a/two.cpp", "viewer/three.cpp"])

    def test_build_files_and_the_checks_change_everything(self):
        for path, everything in [(".clang-tidy", True), ("CMakeLists.txt", True), ("cmake/deps.sh", True),
                                 ("common/shapes/CMakeLists.txt", True), ("viewer/CMakeLists.txt", True),
                                 ("tests/gui/shapes/CMakeLists.txt", False), ("bench/CMakeLists.txt", False),
                                 ("common/shapes/shape_region.cpp", False)]:
            with self.subTest(path=path):
                self.assertEqual(bool(EVERYTHING.search(path)), everything)

    def test_another_checkout_finds_the_same_key(self):
        first = self.key("one", "common/a/one.cpp")
        self.assertIsNotNone(first)
        self.assertEqual(self.key("two", "common/a/one.cpp"), first)
        # The text of a header it reads is part of the key; one it does not read is not.
        second = self.checkout("two")
        write(os.path.join(self.top, "two/common/a/own.h"), "int own(int);\n")
        for obj in ("common_a_one.cpp.o", "viewer_three.cpp.o"):
            os.utime(os.path.join(second[1], obj))  # built again after the edit
        self.assertEqual(self.key("two", "common/a/one.cpp", second), first)
        write(os.path.join(self.top, "two/common/a/shared.h"), "int shared(int);\n")
        os.utime(os.path.join(second[1], "common_a_one.cpp.o"))
        self.assertNotEqual(self.key("two", "common/a/one.cpp", second), first)

    def test_the_precompiled_header_is_left_out(self):
        """clang-tidy gets the file's own includes only (it cannot read the compiler's precompiled
        header, and a file that compiles only through it must fail there), and the header's binary,
        different in every build, does not change the cache key."""
        root, build, files, deps = self.checkout("one")
        plain = files["common/a/one.cpp"]
        pch = os.path.join(build, "CMakeFiles/widgets.dir/cmake_pch.hxx")
        with_pch = dict(plain, command=plain["command"].replace(
            " -o ", f" -Winvalid-pch -include {pch} -include common/a/own.h -o "))
        stripped = without_precompiled_header(with_pch)
        self.assertEqual(stripped["arguments"],
                         plain["command"].replace(" -o ", " -include common/a/own.h -o ").split())
        write(pch + ".gch", "one build")
        deps["common_a_one.cpp.o"] += [pch, pch + ".gch"]
        first = self.key("one", "common/a/one.cpp", (root, build, {"common/a/one.cpp": stripped}, deps))
        write(pch + ".gch", "another build")
        os.utime(os.path.join(build, "common_a_one.cpp.o"))
        self.assertEqual(self.key("one", "common/a/one.cpp", (root, build, {"common/a/one.cpp": stripped}, deps)),
                         first)


if __name__ == "__main__":
    unittest.main()
