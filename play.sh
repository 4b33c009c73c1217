#!/usr/bin/env bash
# Installs what is missing, makes a release build and the default data set, and starts the game.
# Each stage says what it does in one line; the output of the stage last run is kept in
# build/play.log and shown only when the stage fails.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p build
LOG=build/play.log
: >"$LOG"

# Runs one stage quietly: its line first, its output only when it fails.
stage() {
  local what=$1
  shift
  echo "$what"
  : >"$LOG"
  if ! "$@" >>"$LOG" 2>&1; then
    echo "That failed; what it printed:" >&2
    cat "$LOG" >&2
    exit 1
  fi
}

configure() {
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DVARNHOLT_WERROR=OFF
  cmake --build build/release --target varnholt
}

echo "Checking the packages the build needs..."
scripts/setup.sh --log "$LOG"
stage "Building the game (the first build takes a few minutes)..." configure
stage "Making the data set..." cmake --build build/release --target dataset
echo "Starting the game."
exec build/release/varnholt "$@"
