#!/usr/bin/python3
"""Builds the whole content set under assets/ from the readable sources in this folder.

    tools/content/generate.py [--only tables,particles,pictures,armatures,fonts,sounds,atlases,check]
    tools/content/generate.py --verify    # builds into a scratch folder, compares with the tree

Outputs are committed, so a build never needs this tool. --verify fails when a committed
file differs from what the sources make now (a stale file, or output that depends on the
machine) or when assets/ holds a file the generator no longer makes.
"""

import argparse
import filecmp
import os
import shutil
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))

STEPS = ["tables", "particles", "pictures", "armatures", "fonts", "sounds", "atlases", "sheet", "docs", "check"]


def run(steps, out, quiet=False):
    for s in steps:
        t0 = time.time()
        mod = __import__(s)
        mod.write_all(out)
        if not quiet:
            print("%-10s %.1fs" % (s, time.time() - t0))


def files_under(top):
    found = set()
    for folder, _, names in os.walk(top):
        for n in names:
            found.add(os.path.relpath(os.path.join(folder, n), top))
    return found


def verify():
    """-> list of problems: the tree's files against a fresh build of every step."""
    scratch = tempfile.mkdtemp(prefix="zx-content-")
    try:
        out = os.path.join(scratch, "assets")
        os.makedirs(out)
        run(STEPS, out, quiet=True)
        problems = []
        tree_root = os.path.dirname(ROOT)
        for top in ("assets", "docs"):
            made = files_under(os.path.join(scratch, top))
            for rel in sorted(made):
                mine = os.path.join(tree_root, top, rel)
                if not os.path.exists(mine):
                    problems.append("missing from the tree: %s/%s" % (top, rel))
                elif not filecmp.cmp(mine, os.path.join(scratch, top, rel), shallow=False):
                    problems.append("differs from a fresh build: %s/%s" % (top, rel))
            if top == "assets":
                for rel in sorted(files_under(ROOT) - made):
                    problems.append("no longer made by the generator: assets/%s" % rel)
        return problems
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--only", default=",".join(STEPS),
                    help="comma-separated steps: " + ", ".join(STEPS))
    ap.add_argument("--out", default=ROOT, help="assets folder (default: the repo's)")
    ap.add_argument("--verify", action="store_true",
                    help="build into a scratch folder and compare with the committed files")
    args = ap.parse_args()
    try:
        import numpy
        import PIL
    except ImportError as e:
        sys.exit("generate: %s; run tools/content/setup and start the tool as "
                 "tools/content/generate.py (it wants Debian's python3 with python3-pil and "
                 "python3-numpy)" % e)
    if args.verify:
        problems = verify()
        for p in problems:
            print("generate --verify: " + p, file=sys.stderr)
        if problems:
            sys.exit("generate --verify: %d file(s) differ (made with Pillow %s, numpy %s); "
                     "run tools/content/generate.py and commit the result"
                     % (len(problems), PIL.__version__, numpy.__version__))
        print("generate --verify: the committed content matches a fresh build")
        return
    steps = [s for s in args.only.split(",") if s]
    for s in steps:
        if s not in STEPS:
            ap.error("unknown step %s" % s)
    run(steps, args.out)


if __name__ == "__main__":
    main()
