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
# Each target may grow its inputs up to the largest file its format holds, so the
# checks at the format's limits can be reached: the catalogue's 1000 records and one
# more (2 + 74 x 1001 bytes: only the count limit refuses that file), and two full
# text tables after the language byte (1 + 2 x 1000 lines of 255 bytes and CR LF).
# The map (14561 bytes) and the scenario (11350 + 400 x 65) stay below the default;
# archives, shape files and import texts have no largest size and keep it.
case "$(basename "$target")" in
  EquipFuzz) max_len=76076 ;;
  TextFuzz) max_len=514001 ;;
  SavegameFuzz) max_len=131072 ;;
  *) max_len=65536 ;;
esac
exec "$target" -seed=1 -runs="$runs" -max_len="$max_len" -rss_limit_mb=2048 \
  -artifact_prefix="$work/" "$work/corpus" "$seeds"
