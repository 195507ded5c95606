#!/usr/bin/env python3
"""Builds the program's help file VELDRAN.HLP from its sources.

The sources are resources/help/*.txt, taken in name order; each holds
topics in the help file's text form (".topic", ".context", ".keywords",
".level" and the topic's text; lines starting with "#" are comments).
The builder refuses sources that would give a help file the program
cannot use: a topic without a title or text, a context number or a
keyword that two topics share. It writes the signature line and the
topics, with Windows line ends, and leaves the comments out.

usage: make_help.py SOURCE_FOLDER OUTPUT_FILE
"""
import glob
import os
import sys

SIGNATURE = "VELDRAN HELP 1"


def read_sources(folder):
    lines = []
    for path in sorted(glob.glob(os.path.join(folder, "*.txt"))):
        with open(path, encoding="cp1252") as f:
            for number, line in enumerate(f, 1):
                line = line.rstrip("\r\n")
                if line.startswith("#"):
                    continue
                lines.append((os.path.basename(path), number, line))
    return lines


def check(lines):
    faults = []
    contexts = {}
    keywords = {}
    topic = None
    texts = {}
    for name, number, line in lines:
        where = "%s:%d" % (name, number)
        if line.startswith(".topic"):
            title = line[len(".topic"):].strip()
            if not title:
                faults.append("%s: a topic without a title" % where)
            topic = (title, where)
            texts[topic] = False
            for key in [title]:
                keywords.setdefault(key.lower(), []).append(topic)
        elif topic is None:
            if line.strip():
                faults.append("%s: text before the first topic" % where)
        elif line.startswith(".context "):
            for value in line[len(".context "):].split():
                if not value.isdigit():
                    faults.append("%s: context %r is not a number" % (where, value))
                    continue
                contexts.setdefault(int(value), []).append(topic)
        elif line.startswith(".keywords "):
            for key in line[len(".keywords "):].split(";"):
                key = key.strip()
                if key and topic not in keywords.get(key.lower(), []):
                    keywords.setdefault(key.lower(), []).append(topic)
        elif line.startswith(".level "):
            pass
        elif line.startswith("."):
            faults.append("%s: unknown directive %r" % (where, line.split()[0]))
        elif line.strip():
            texts[topic] = True
    for topic, has_text in texts.items():
        if not has_text:
            faults.append("%s: topic %r has no text" % (topic[1], topic[0]))
    for context, topics in sorted(contexts.items()):
        if len(topics) > 1:
            faults.append("context %d opens %s" % (context, ", ".join("%r (%s)" % t for t in topics)))
    for key, topics in sorted(keywords.items()):
        if len(topics) > 1:
            faults.append("keyword %r names %s" % (key, ", ".join("%r (%s)" % t for t in topics)))
    return faults


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    folder, output = sys.argv[1], sys.argv[2]
    lines = read_sources(folder)
    if not lines:
        sys.exit("make_help: no help sources in %s" % folder)
    faults = check(lines)
    if faults:
        for fault in faults:
            print("make_help: " + fault, file=sys.stderr)
        sys.exit(1)
    text = "\r\n".join([SIGNATURE] + [line for _, _, line in lines]) + "\r\n"
    tmp = output + ".tmp"
    with open(tmp, "w", encoding="cp1252", newline="") as f:
        f.write(text)
    os.replace(tmp, output)


if __name__ == "__main__":
    main()
