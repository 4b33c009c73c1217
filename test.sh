#!/usr/bin/env bash
# Installs what is missing, makes the sanitizer build with the fuzz targets and the
# benchmarks (compiled, not run), with warnings as errors, makes the test data set and
# runs every test: through CTest, then each test program once more with all its tests in
# one process, shuffled.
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
ctest --test-dir build/test --output-on-failure -j "$(nproc)"
scripts/shuffled.sh
