#!/usr/bin/env bash
# Compiles every source file of every target once with gcc, as the release build players
# make (./play.sh), with warnings as errors; the objects are thrown away. A source file
# that several programs share is compiled once. Through ccache where it is installed.
# ./test.sh runs it beside the tests; it can be run by itself.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/gcc
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DVARNHOLT_WERROR=ON "${launcher[@]}" >/dev/null
# One compile command per source file (the last word of each is the file).
commands=$(ninja -C "$build" -t commands | grep -E ' -c [^ ]+$' | awk '!seen[$NF]++')
cd "$build"
# Each command makes its object's folder first, as ninja would.
printf '%s\n' "$commands" | xargs -d '\n' -n 1 -P "${JOBS:-$(nproc)}" sh -c \
  'o=${1##* -o }; mkdir -p "$(dirname "${o%% *}")" && eval "$1"' check
