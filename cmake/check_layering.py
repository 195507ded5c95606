#!/usr/bin/env python3
"""Refuses an include that points up the layering.

Each library of the program may include headers of its own folder and of
the libraries listed before it; the messaging library includes only its
own. The order is the README's layout and the link order of CMakeLists.txt.
The build runs this before it compiles (target check_layering); it prints
each upward include and exits 1.
"""
import os
import re
import sys

ORDER = ["toolbox", "geometry", "store", "render", "exchange", "partners", "shell"]
# Folders outside the program's layers: what each may include.
SEPARATE = {"messaging": ["messaging"]}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(path):
    """The listed folder that holds path (the longest match), or None."""
    best = None
    for folder in ORDER + list(SEPARATE):
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def allowed(source_layer, target_layer):
    if source_layer in SEPARATE:
        return target_layer in SEPARATE[source_layer]
    if target_layer in SEPARATE:
        return False
    return ORDER.index(target_layer) <= ORDER.index(source_layer)


def main(top):
    faults = []
    for folder in ORDER + list(SEPARATE):
        root = os.path.join(top, folder)
        for dirpath, _, files in os.walk(root):
            for name in files:
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, top).replace(os.sep, "/")
                source_layer = layer_of(rel)
                if source_layer != folder:
                    continue  # a deeper listed folder checks it
                with open(path, encoding="latin-1") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        target_layer = layer_of(target)
                        if target_layer is None:
                            continue  # a header beside the file, or a generated one
                        if not allowed(source_layer, target_layer):
                            faults.append("%s:%d: %s includes %s, which is above it" %
                                          (rel, number, source_layer, target))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
