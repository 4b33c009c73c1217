#!/usr/bin/env bash
# Installs what is missing, makes the sanitizer build with the fuzz targets and the
# benchmarks (compiled, not run), with warnings as errors, makes the test data set and
# runs every test: through CTest, then each test program once more with all its tests in
# one process, shuffled. Meanwhile gcc compiles every source file as the release build
# players make (./play.sh), with warnings as errors, so that no gcc warning comes back.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh --test
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DVARNHOLT_SANITIZE=ON -DVARNHOLT_FUZZ=ON -DVARNHOLT_WERROR=ON >/dev/null
cmake --build build/test
# Every source file compiled once more by gcc with warnings as errors, below the tests'
# priority while they run.
JOBS=2 nice -n 19 scripts/gcc-check.sh >build/gcc-check.log 2>&1 &
gcc_check=$!
trap 'kill "$gcc_check" 2>/dev/null || true' EXIT
ctest --test-dir build/test --output-on-failure -j "$(nproc)"
scripts/shuffled.sh
if ! wait "$gcc_check"; then
  echo "FAILED: gcc with warnings as errors (build/gcc-check.log):"
  grep -E "error|warning" build/gcc-check.log | head -40
  exit 1
fi
trap - EXIT
