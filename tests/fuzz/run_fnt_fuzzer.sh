#!/usr/bin/env bash
# Runs the .fnt fuzzer briefly from the seed corpus: a fixed seed and number of runs, so
# a CTest run is repeatable. Usage: run_fnt_fuzzer.sh <fuzzer binary> <seed corpus dir>
set -euo pipefail
fuzzer=$1
seeds=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$seeds"/* "$work"/
"$fuzzer" -seed=1 -runs=${ZX_FUZZ_RUNS:-20000} -max_len=4096 -timeout=10 "$work"
