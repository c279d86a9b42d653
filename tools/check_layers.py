#!/usr/bin/env python3
"""Checks every #include of the game and the engine against the layer order.

    platform < foundation < profile < services < runner < track < runflow
             < town, characters, rewards, presentation < app

A file may include its own folder, any lower layer, and a folder of its own
layer only through one of SIDEWAYS. Inside platform/ (and everywhere) an
include must also be reachable through the CMake links of the including
folder's library, and every project library a library links must be included
by at least one of its files. SDL, GL, curl, OpenSSL, Detour, Tweeny and stb
are included by platform/ only.

Prints one line per fault as FILE:LINE: message and exits 1 when there is any.
"""
import argparse
import os
import re
import sys

LAYERS = {
    "platform": 0,
    "foundation": 1,
    "profile": 2,
    # adverts, payment and audio: the run flow and the town call them down, and they
    # signal up through AdHelper::Links
    "services": 3,
    "runner": 4,
    "track": 5,
    "runflow": 6,
    "town": 7,
    "characters": 7,
    "rewards": 7,
    # assembles the scenes out of the run flow and the town
    "presentation": 7,
    "app": 8,
}

# (includer, included) pairs allowed within one layer
SIDEWAYS = {
    ("town", "characters"),
    ("town", "rewards"),
    ("characters", "rewards"),
    ("presentation", "town"),
    ("presentation", "characters"),
    ("presentation", "rewards"),
}

ENGINE_ONLY = ("SDL", "GL/", "curl/", "openssl/", "recastnavigation/", "tweeny/", "stb/")

SOURCE_EXT = (".h", ".hpp", ".cpp", ".c")
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
MODULE_RE = re.compile(r"^\s*tavrin_module\(\s*(\S+)\s+(\"[^\"]*\"|\S+)\s*([^)]*)\)", re.M)


def parse_modules(cmake_text):
    """target -> (dirs, project deps named on its line)"""
    modules = {}
    for m in MODULE_RE.finditer(cmake_text):
        target, dirs, deps = m.group(1), m.group(2).strip('"'), m.group(3).split()
        modules[target] = ([d for d in dirs.split(";") if d], deps)
    for target, (dirs, deps) in modules.items():
        modules[target] = (dirs, [d for d in deps if d in modules])
    return modules


def closure(modules, target):
    seen, todo = set(), [target]
    while todo:
        t = todo.pop()
        for d in modules[t][1]:
            if d not in seen:
                seen.add(d)
                todo.append(d)
    return seen


def find_cycle(modules):
    state = {}

    def visit(t, path):
        state[t] = 1
        for d in modules[t][1]:
            if state.get(d) == 1:
                return path + [t, d]
            if d not in state:
                c = visit(d, path + [t])
                if c:
                    return c
        state[t] = 2
        return None

    for t in modules:
        if t not in state:
            c = visit(t, [])
            if c:
                return c
    return None


def owner(modules, rel):
    """the library whose folder holds a file (longest folder wins)"""
    best, best_len = None, -1
    for target, (dirs, _) in modules.items():
        for d in dirs:
            if (rel == d or rel.startswith(d + "/")) and len(d) > best_len:
                best, best_len = target, len(d)
    return best


def source_files(root):
    for top in LAYERS:
        base = os.path.join(root, top)
        for dirpath, _, files in os.walk(base):
            for f in sorted(files):
                if f.endswith(SOURCE_EXT):
                    yield os.path.relpath(os.path.join(dirpath, f), root).replace(os.sep, "/")


def check(root):
    faults = []
    cmake_path = os.path.join(root, "CMakeLists.txt")
    with open(cmake_path, encoding="utf-8") as f:
        modules = parse_modules(f.read())
    cycle = find_cycle(modules)
    if cycle:
        faults.append("CMakeLists.txt:1: libraries link in a circle: " + " -> ".join(cycle))
    reach = {t: closure(modules, t) for t in modules}
    used = {t: set() for t in modules}
    has_sources = {}

    for rel in source_files(root):
        top = rel.split("/", 1)[0]
        mine = owner(modules, rel)
        if mine:
            has_sources[mine] = True
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
        for no, line in enumerate(lines, 1):
            m = INCLUDE_RE.match(line)
            if not m:
                continue
            kind, name = m.groups()
            where = "%s:%d:" % (rel, no)
            if kind == "<" or "/" not in name:
                if top != "platform" and name.startswith(ENGINE_ONLY):
                    faults.append('%s <%s> is the engine\'s: include it in platform/ only' % (where, name))
                continue
            their_top = name.split("/", 1)[0]
            if their_top not in LAYERS:
                continue
            if their_top != top:
                a, b = LAYERS[top], LAYERS[their_top]
                if b > a:
                    faults.append('%s "%s" goes up (%s below %s)' % (where, name, top, their_top))
                    continue
                if b == a and (top, their_top) not in SIDEWAYS:
                    faults.append('%s "%s" goes sideways (%s to %s is not an allowed pair)' % (where, name, top, their_top))
                    continue
            theirs = owner(modules, name)
            if top == "app":
                continue  # the program links every library
            if mine is None or theirs is None:
                if mine is None:
                    faults.append("%s %s is in no library of CMakeLists.txt" % (where, rel))
                    break
                faults.append('%s "%s" is in no library of CMakeLists.txt' % (where, name))
                continue
            if theirs == mine:
                continue
            if theirs not in reach[mine]:
                faults.append('%s "%s" is in %s, which %s does not link' % (where, name, theirs, mine))
                continue
            used[mine].add(theirs)

    for target, (dirs, deps) in modules.items():
        if not has_sources.get(target):
            continue  # a folder still to come, or one outside the layers (tests)
        for d in deps:
            # a library linked only for what it brings along must link that directly
            if d not in used[target]:
                faults.append("CMakeLists.txt:%d: %s links %s but includes none of it"
                              % (line_of(cmake_path, target), target, d))
    return faults


def line_of(path, target):
    with open(path, encoding="utf-8") as f:
        for no, line in enumerate(f, 1):
            if re.match(r"^\s*tavrin_module\(\s*%s\s" % re.escape(target), line):
                return no
    return 1


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = ap.parse_args()
    faults = check(os.path.abspath(args.root))
    for f in faults:
        print(f)
    if faults:
        print("%d layer fault(s)" % len(faults), file=sys.stderr)
        return 1
    print("layers: every include and link in order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
