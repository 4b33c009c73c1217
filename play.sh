#!/usr/bin/env bash
# Installs what is missing, makes a release build and the default data set, and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DVARNHOLT_WERROR=OFF >/dev/null
cmake --build build/release --target varnholt dataset
exec build/release/varnholt "$@"
