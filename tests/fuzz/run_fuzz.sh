#!/usr/bin/env bash
# Runs one fuzz target over its seeds, then for a fixed number of runs with a fixed
# seed, so the gate repeats. New inputs go to a scratch corpus, never to the seeds.
set -euo pipefail
target=$1 seeds=$2 runs=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus"
if [ "$runs" = 0 ]; then
  # Each seed on its own: every one must pass through the loader without a fault.
  exec "$target" -artifact_prefix="$work/" "$seeds"/*
fi
exec "$target" -seed=1 -runs="$runs" -max_len=65536 -rss_limit_mb=2048 \
  -artifact_prefix="$work/" "$work/corpus" "$seeds"
