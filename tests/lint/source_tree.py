"""The C++ sources of the repository, for the checks in this folder.

Walks the whole tree (so files added later are covered without being listed anywhere), leaving out
hidden folders and build trees (any folder holding a CMakeCache.txt, or named build*).
"""

import os

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx", ".inl")


def _is_build_tree(path, name):
    return name.startswith("build") or os.path.exists(os.path.join(path, "CMakeCache.txt"))


def source_files(root, top_folders=None):
    """Paths relative to root, with forward slashes, sorted. top_folders limits the walk."""
    found = []
    for folder, dirs, files in os.walk(root):
        rel_folder = os.path.relpath(folder, root).replace(os.sep, "/")
        kept = []
        for d in dirs:
            full = os.path.join(folder, d)
            if d.startswith(".") or _is_build_tree(full, d):
                continue
            if rel_folder == "." and top_folders is not None and d not in top_folders:
                continue
            kept.append(d)
        dirs[:] = kept
        if rel_folder == "." and top_folders is not None:
            continue
        for f in files:
            if f.endswith(SOURCE_SUFFIXES):
                rel = f if rel_folder == "." else rel_folder + "/" + f
                found.append(rel)
    return sorted(found)
