#!/usr/bin/env python3
"""The table generators reproduce content/NewData byte for byte.

    python3 tools/test_generators.py [content/NewData]

Runs tools/gen_tables.py and tools/gen_track_tables.py into a temporary folder
and compares every table they write with the shipped one. Exits 1 naming each
table that differs or that a generator no longer writes.
"""
import filecmp
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    shipped = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "content", "NewData")
    problems = []
    with tempfile.TemporaryDirectory(prefix="tavrin-gen-") as out:
        for gen in ("gen_tables.py", "gen_track_tables.py"):
            r = subprocess.run([sys.executable, os.path.join(HERE, gen), "--out", out],
                               capture_output=True, text=True)
            if r.returncode != 0:
                problems.append("%s failed: %s" % (gen, (r.stderr or r.stdout).strip()))
        written = sorted(os.listdir(out))
        if not written:
            problems.append("the generators wrote no table")
        for name in written:
            theirs = os.path.join(shipped, name)
            if not os.path.exists(theirs):
                problems.append("%s: written by a generator but not shipped" % name)
            elif not filecmp.cmp(os.path.join(out, name), theirs, shallow=False):
                problems.append("%s: the generated table differs from the shipped one" % name)
    for p in problems:
        print(p)
    if problems:
        return 1
    print("%d tables reproduced exactly" % len(written))
    return 0


if __name__ == "__main__":
    sys.exit(main())
