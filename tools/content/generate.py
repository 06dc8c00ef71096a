#!/usr/bin/python3
"""Builds the whole content set under assets/ from the readable sources in this folder.

    tools/content/generate.py [--only tables,particles,pictures,armatures,fonts,sounds,check]

Outputs are committed, so a build never needs this tool.
"""

import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))

STEPS = ["tables", "particles", "pictures", "armatures", "fonts", "sounds", "sheet", "docs", "check"]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--only", default=",".join(STEPS),
                    help="comma-separated steps: " + ", ".join(STEPS))
    ap.add_argument("--out", default=ROOT, help="assets folder (default: the repo's)")
    args = ap.parse_args()
    steps = [s for s in args.only.split(",") if s]
    for s in steps:
        if s not in STEPS:
            ap.error("unknown step %s" % s)
    for s in steps:
        t0 = time.time()
        mod = __import__(s)
        mod.write_all(args.out)
        print("%-10s %.1fs" % (s, time.time() - t0))


if __name__ == "__main__":
    main()
