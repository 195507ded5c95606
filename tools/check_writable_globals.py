#!/usr/bin/env python3
"""Lists the writable globals that a program library exports.

    check_writable_globals.py NM LIBRARY...

Each library's changeable state lives in its owner file, file-local, and is
read elsewhere through a const view; an exported data or bss symbol (nm's
D or B) is a variable any file may write. Exits 1 when a library exports
one, naming it and its library.
"""
import os, subprocess, sys

def writable_globals(nm, library):
    out = subprocess.run([nm, '-C', library], check=True, capture_output=True, text=True).stdout
    found = []
    for line in out.splitlines():
        parts = line.split(None, 2)
        if len(parts) == 3 and parts[1] in ('D', 'B'):
            found.append(parts[2])
    return found

def main(argv):
    if len(argv) < 3:
        print(__doc__.strip())
        return 2
    nm, libraries = argv[1], argv[2:]
    bad = 0
    for library in libraries:
        names = writable_globals(nm, library)
        print('%s: %d writable globals' % (os.path.basename(library), len(names)))
        for name in names:
            print('  %s' % name)
        bad += len(names)
    return 1 if bad else 0

if __name__ == '__main__':
    sys.exit(main(sys.argv))
