#!/usr/bin/env python3
"""Lists the technical-error reports whose caller name is not the function
they sit in.

    check_report_callers.py [SOURCE_ROOT] [-a] [-s FOLDER ...]

A caller written as a named constant (kXxx = "Name()") is taken as the
name the user knows for the operation and passes; one passed in from a
parameter is the caller's business. -a lists every report, -s leaves out
the folders or file prefixes named after it. Exits 1 when a report names
a function it is not in.
"""
import os, re, sys

SKIP = ['build', 'tests/']
REPORTERS = ('ReportTechError', 'ReportReadFileContentsError', 'ReportTechErrorForFile', 'ReportFileNotWritten',
             'ReportHandleResizeFailure')
KEYWORDS = {'if', 'for', 'while', 'switch', 'catch', 'return', 'sizeof', 'do', 'else'}

def blank(text):
    """Comments and string contents blanked, same length, strings kept as markers."""
    out = list(text)
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            for k in range(i, j): out[k] = ' '
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            for k in range(i, j):
                if out[k] != '\n': out[k] = ' '
            i = j
        elif c == '"' or c == "'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            for k in range(i + 1, j): out[k] = ' '
            i = j + 1
        else:
            i += 1
    return ''.join(out)

def functions(clean):
    """(start, end, name) of each function body."""
    spans, stack = [], []
    last = 0
    for i, c in enumerate(clean):
        if c == '{':
            head = clean[last:i]
            name = None
            if not any(s[1] for s in stack):   # not already inside a function
                m = re.search(r'([A-Za-z_][\w:~]*)\s*\([^;{}]*\)\s*(const)?\s*(noexcept)?\s*(->[^{;]*)?(:[^{;]*)?$', head, re.S)
                if m and m.group(1).split('::')[-1] not in KEYWORDS:
                    name = m.group(1)
            stack.append((i, name))
            last = i + 1
        elif c == '}':
            if stack:
                start, name = stack.pop()
                if name: spans.append((start, i, name))
            last = i + 1
        elif c == ';':
            last = i + 1
    return spans

def main(root):
    bad = 0
    for dirpath, _, files in os.walk(root):
        for f in sorted(files):
            if not f.endswith(('.cpp', '.h')): continue
            path = os.path.relpath(os.path.join(dirpath, f), root)
            if path.startswith(tuple(SKIP)): continue
            text = open(os.path.join(root, path), encoding='latin-1').read()
            clean = blank(text)
            spans = functions(clean)
            for m in re.finditer(r'\b(%s)\s*\(' % '|'.join(REPORTERS), clean):
                if clean[m.start()-1:m.start()] in ('.', '>') : continue
                args = text[m.end():m.end() + 200]
                lit = re.match(r'\s*"([^"]*)"', args)
                arg = lit.group(1) if lit else re.match(r'\s*([^,)]*)', args).group(1).strip()
                where = [s for s in spans if s[0] < m.start() < s[1]]
                named = False
                if not lit and re.match(r'^k\w+$', arg):
                    d = re.search(r'\b%s(?:\[\])?\s*=\s*"([^"]*)"' % re.escape(arg), text)
                    if d:
                        named, arg = True, d.group(1)
                elif not lit and where and re.match(r'^\w+$', arg):
                    d = re.search(r'\b%s(\[\])?\s*=\s*"([^"]*)"' % re.escape(arg), text[where[-1][0]:m.start()])
                    if d:
                        lit, arg = d, d.group(2)
                fn = where[-1][2].split('::')[-1] if where else '?'
                line = text.count('\n', 0, m.start()) + 1
                if not where: continue  # the declaration or definition itself
                ok = named or (lit and arg == fn + '()')
                if not ok: bad += lit is not None
                if '-a' in sys.argv or (not ok and lit):
                    tag = 'NAMED ' if named else '' if ok else 'MISMATCH ' if lit else 'PASSED '
                    print('%s%s:%d\t%s\t%s' % (tag, path, line, fn, arg))
    print('mismatches:', bad, file=sys.stderr)
    return 1 if bad else 0


if __name__ == '__main__':
    args = sys.argv[1:]
    if '-s' in args:
        SKIP += args[args.index('-s') + 1:]
        args = args[:args.index('-s')]
    roots = [a for a in args if not a.startswith('-')]
    sys.exit(main(roots[0] if roots else '.'))
