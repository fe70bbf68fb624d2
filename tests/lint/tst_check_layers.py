#!/usr/bin/env python3
"""The layering check on a small tree of its own: each case adds one file with one include."""

import os
import shutil
import sys
import tempfile
import unittest

# The sibling modules are imported from the source tree: no compiled copies written beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from check_layers import findings  # noqa: E402

HEADERS = [
    "common/core/units.h",
    "common/files/profile_file.h",
    "common/pictures/image_files.h",
    "common/session/screens.h",
    "common/x11/move_loop.h",
    "common/calendar/holidays.h",
    "common/store/app_files.h",
    "common/shapes/window_shaping.h",
    "viewer/form1.h",
    "maker/frm_main.h",
    "tests/support/scripted_dialogs.h",
    "tools/shapegen/table.h",
]

# (file added, its include line, the header it reaches or None when the include is allowed)
CASES = [
    ("common/calendar/holidays.cpp", '#include "core/units.h"', None),
    ("common/calendar/holidays.cpp", '#include "files/profile_file.h"', None),
    ("common/calendar/holidays.cpp", '#include "pictures/image_files.h"', "common/pictures/image_files.h"),
    ("common/calendar/holidays.cpp", '#include "x11/move_loop.h"', "common/x11/move_loop.h"),
    ("common/store/app_files.cpp", '#include "x11/move_loop.h"', "common/x11/move_loop.h"),
    ("common/core/units.cpp", '#include "store/app_files.h"', "common/store/app_files.h"),
    ("common/core/units.cpp", '#include "files/profile_file.h"', "common/files/profile_file.h"),
    ("common/files/profile_file.cpp", '#include "core/units.h"', None),
    ("common/files/profile_file.cpp", '#include "pictures/image_files.h"', "common/pictures/image_files.h"),
    ("common/pictures/image_files.cpp", '#include "files/profile_file.h"', None),
    ("common/pictures/image_files.cpp", '#include "session/screens.h"', "common/session/screens.h"),
    ("common/files/profile_file.cpp", '#include "x11/move_loop.h"', "common/x11/move_loop.h"),
    ("common/x11/move_loop.cpp", '#include "session/screens.h"', "common/session/screens.h"),
    ("common/ui/frm_version.cpp", '#include "session/screens.h"', None),
    ("common/store/app_files.cpp", '#include "calendar/holidays.h"', "common/calendar/holidays.h"),
    ("common/shapes/region.cpp", '#  include <core/units.h>', None),
    ("viewer/form1.cpp", '#include "shapes/window_shaping.h"', None),
    ("viewer/form1.cpp", '#include "frm_main.h"', "maker/frm_main.h"),
    ("viewer/menu.cpp", '#include "../maker/frm_main.h"', "maker/frm_main.h"),
    ("maker/frm_main.cpp", '#include "viewer/form1.h"', "viewer/form1.h"),
    ("maker/frm_main.cpp", '#include "frm_main.h"', None),
    ("viewer/form1.cpp", '#include "support/scripted_dialogs.h"', "tests/support/scripted_dialogs.h"),
    ("tests/unit/viewer/tst_form1.cpp", '#include "frm_main.h"', None),
    ("tests/unit/viewer/tst_form1.cpp", '#include "shapegen/table.h"', "tools/shapegen/table.h"),
    ("bench/viewer/bench_viewer.cpp", '#include "support/scripted_dialogs.h"', None),
    ("tools/shapegen/main.cpp", '#include "core/units.h"', "common/core/units.h"),
    ("common/core/units.cpp", "#include <QString>", None),
    ("cmake/widgets_pch.h", "#include <QWidget>", None),
    ("cmake/widgets_pch.h", '#include "core/units.h"', "common/core/units.h"),
]

# (file added, its line, the system call or header reported, or None when the line is allowed there)
SYSTEM_CASES = [
    ("common/store/project_writer.cpp", "#include <fcntl.h>", "fcntl.h"),
    ("viewer/single_instance.cpp", "#include <sys/socket.h>", "sys/socket.h"),
    ("maker/frm_main.cpp", "#include <xcb/xcb.h>", "xcb/xcb.h"),
    ("common/calendar/holiday_file.cpp", "    const int fd = ::open(path, O_RDONLY);", "open"),
    ("common/store/project_writer.cpp", "    return ::rename(a, b) == 0;", "rename"),
    ("viewer/form1.cpp", "    if (flock(fd, LOCK_EX) != 0)", "flock"),
    ("common/shapes/region.cpp", "    void *p = mmap(nullptr, n, PROT_READ, MAP_PRIVATE, fd, 0);", "mmap"),
    ("common/ui/frm_version.cpp", "    xcb_flush(connection);", "xcb_flush"),
    ("common/files/file_io.cpp", "#include <fcntl.h>", None),
    ("common/files/file_io.cpp", "    return ::rename(a, b) == 0;", None),
    ("common/x11/x11_client.cpp", "    xcb_flush(connection);", None),
    ("common/session/single_instance.cpp", "#include <sys/socket.h>", None),
    ("tests/unit/store/tst_profile_faults.cpp", "    ::kill(pid, SIGKILL); ::open(p, 0);", None),
    ("maker/frm_main.cpp", "    file.open(QIODevice::ReadOnly);", None),
    ("maker/frm_main.cpp", "    QFile::rename(from, to);", None),
    ("viewer/form1.cpp", "    close(); // ::open( in a comment", None),
    ("viewer/form1.cpp", '    const char *text = "::rename(";', None),
    ("viewer/form1.cpp", "#include <QFile>", None),
]


class LayerCheck(unittest.TestCase):
    def tree(self, added, include):
        root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, root)
        for h in HEADERS:
            os.makedirs(os.path.join(root, os.path.dirname(h)), exist_ok=True)
            open(os.path.join(root, h), "w").close()
        os.makedirs(os.path.join(root, os.path.dirname(added)), exist_ok=True)
        with open(os.path.join(root, added), "w") as f:
            f.write("// a file\n" + include + "\n")
        return root

    def check_table(self, cases, finding):
        """Each case's tree has one finding, `finding` naming what it reports, or none."""
        for added, line, reported in cases:
            with self.subTest(file=added, line=line):
                found = findings(self.tree(added, line))
                if reported is None:
                    self.assertEqual(found, [])
                else:
                    self.assertEqual(len(found), 1, found)
                    self.assertTrue(found[0].startswith(f"{added}:2: "), found[0])
                    self.assertIn(finding.format(reported), found[0])

    def test_cases(self):
        self.check_table(CASES, "may not include {}")

    def test_system_calls_outside_the_system_layers(self):
        self.check_table(SYSTEM_CASES, "may not make system calls ({})")

    def test_folder_outside_the_table(self):
        found = findings(self.tree("common/newlib/thing.cpp", '#include "core/units.h"'))
        self.assertEqual(len(found), 1)
        self.assertIn("common/newlib/thing.cpp:1: source file in a folder the layer table does not know", found[0])

    def test_build_trees_are_left_out(self):
        root = self.tree("build-asan/x/moc_form1.cpp", '#include "frm_main.h"')
        os.makedirs(os.path.join(root, "out"))
        open(os.path.join(root, "out", "CMakeCache.txt"), "w").close()
        with open(os.path.join(root, "out", "bad.cpp"), "w") as f:
            f.write('#include "frm_main.h"\n')
        self.assertEqual(findings(root), [])


if __name__ == "__main__":
    unittest.main()
