#!/usr/bin/env bash
# Runs a fuzz target for a bounded time from its seed corpus: the files of a corpus folder
# plus the files below an assets folder that match the given patterns (each at most
# MAX_LEN bytes). A fixed seed keeps runs alike; ZX_FUZZ_SECONDS sets the time (default 12).
# Usage: run_fuzzer.sh <fuzzer> <corpus dir> <max len> <assets dir> [pattern...]
set -euo pipefail
fuzzer=$1
seeds=$2
max_len=$3
assets=$4
shift 4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -d "$seeds" ]; then cp "$seeds"/* "$work"/; fi
for pattern in "$@"; do
  find "$assets" -type f -name "$pattern" -size -"$max_len"c -print0 |
    while IFS= read -r -d '' file; do
      cp "$file" "$work/asset-$(echo "$file" | md5sum | cut -c1-12)-$(basename "$file")"
    done
done
echo "fuzz: $(ls "$work" | wc -l) seeds in $work"
artifacts=$PWD/
"$fuzzer" -seed=1 -max_total_time="${ZX_FUZZ_SECONDS:-12}" -max_len="$max_len" -timeout=10 \
  -rss_limit_mb=2048 -artifact_prefix="$artifacts" "$work"
