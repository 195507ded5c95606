#!/usr/bin/env python3
"""Lists the headers that hand out a writable layer, map, layer file or group record.

    check_record_writers.py SOURCE_DIR

The layer, map and group tables each have one owner file; readers get const
records (LayerAt, MapAt, LayerFileAt, GroupAt) and every change goes through
the owner's writers (EditLayerAt, EditMapAt, EditLayerFileAt, EditGroupAt).
A function declared in any other header that returns a non-const pointer or
reference to one of these records is a second way to write the table, and so
is an owner's function of another name. Exits 1 when a header declares one,
naming the header, the line and the function.

The tables' handles are read-only names, but the bytes they point to are
not: a source file other than the table's owner that casts those bytes to a
writable record pointer, or resizes, frees or copies into the handle, writes
the table behind its owner's back. Those are listed and fail the check too.
"""
import os, re, sys

# The owner headers and the records each may hand out for writing (through Edit... only).
OWNERS = {
    'store/tables/layer_table.h': {'LayerRecord'},
    'store/tables/map_table.h': {'MapRecord', 'LayerFileRecord'},
    # The group table's owner also owns the layer and group tables as one
    # record (the Layer List's copy), written through EditTablesLayerAt and
    # EditTablesGroupAt.
    'store/tables/layer_lists.h': {'GroupRecord', 'LayerRecord'},
}
RECORDS = ('LayerRecord', 'MapRecord', 'LayerFileRecord', 'GroupRecord')
FOLDERS = ('toolbox', 'geometry', 'store', 'render', 'exchange', 'partners', 'shell', 'tests', 'bench', 'tools')

# A record type followed by * or & and a function name with its opening
# parenthesis: a declaration or inline definition returning it. A const
# record, a parameter (after "(" or ",") and a function pointer do not match.
DECLARATION = re.compile(r'(?:^|[\s;{}])(?<!const )(?:struct\s+)?(' + '|'.join(RECORDS) +
                         r')\s*[*&]\s*(\w+)\s*\(')

# Each table handle's owner files: the only sources that may write through it.
HANDLE_OWNERS = {
    'LayerList': {'store/tables/layer_table.cpp', 'store/tables/layer_lists.cpp'},
    'MapList': {'store/tables/map_table.cpp', 'store/tables/map_list.cpp'},
    'GroupList': {'store/tables/layer_lists.cpp'},
    'AlternateFontList': {'store/tables/layer_lists.cpp'},
    'SelectionList': {'store/tables/object_lists.cpp'},
    'SearchCollection': {'store/tables/object_lists.cpp'},
    'IntersectionList': {'store/tables/object_lists.cpp'},
    'UndoList': {'store/tables/undo_list.cpp'},
    'UndoAttributeList': {'store/edits/undo.cpp'},
}
PROGRAM_FOLDERS = ('toolbox', 'geometry', 'store', 'render', 'exchange', 'partners', 'shell')
TABLES = '|'.join(HANDLE_OWNERS)
# (Type*)*Table, reinterpret_cast<Type*>(*Table), static_cast<Type*>(*Table)
# without const; a resize, free or copy that names the handle itself.
HANDLE_WRITE = re.compile(
    r'(?:\(\s*(?!const\b)(?:struct\s+)?\w+\s*\*\s*\)|(?:reinterpret|static)_cast<\s*(?!const\b)\w+\s*\*\s*>\s*\()\s*\*\s*(' +
    TABLES + r')\b|\b(?:MySetHandleSize|SetHandleSize|ResizeHandleOrReport|DisposeHandle|MyDisposeHandle|memcpy|memmove|memset)\s*\(\s*\*?\s*(' +
    TABLES + r')\b')

def handle_writes(path, relative):
    with open(path, encoding='utf-8', errors='replace') as f:
        lines = strip_comments(f.read()).split('\n')
    found = []
    for number, line in enumerate(lines, 1):
        for m in HANDLE_WRITE.finditer(line):
            table = m.group(1) or m.group(2)
            if relative not in HANDLE_OWNERS[table]:
                found.append('%s:%d: writes %s behind its owner' % (relative, number, table))
    return found

def strip_comments(text):
    text = re.sub(r'/\*.*?\*/', lambda m: '\n' * m.group(0).count('\n'), text, flags=re.S)
    return re.sub(r'//[^\n]*', '', text)

def writable_accessors(path, relative):
    allowed = OWNERS.get(relative, set())
    with open(path, encoding='utf-8', errors='replace') as f:
        lines = strip_comments(f.read()).split('\n')
    found = []
    for number, line in enumerate(lines, 1):
        for m in DECLARATION.finditer(line):
            if re.search(r'\bconst\s+(?:struct\s+)?$', line[:m.start(1)]):
                continue
            if m.group(1) not in allowed or not m.group(2).startswith('Edit'):
                found.append('%s:%d: %s returns a writable %s' % (relative, number, m.group(2), m.group(1)))
    return found

def main(argv):
    if len(argv) != 2:
        print(__doc__.strip())
        return 2
    root = argv[1]
    found = []
    for folder in FOLDERS:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith('.h'):
                    path = os.path.join(dirpath, name)
                    found += writable_accessors(path, os.path.relpath(path, root).replace(os.sep, '/'))
    print('%d functions besides the owners\' writers hand out a writable table record' % len(found))
    for line in found:
        print('  %s' % line)
    writes = []
    for folder in PROGRAM_FOLDERS:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith(('.cpp', '.h')):
                    path = os.path.join(dirpath, name)
                    writes += handle_writes(path, os.path.relpath(path, root).replace(os.sep, '/'))
    print('%d places write a table through its handle outside its owner' % len(writes))
    for line in writes:
        print('  %s' % line)
    return 1 if found or writes else 0

if __name__ == '__main__':
    sys.exit(main(sys.argv))
