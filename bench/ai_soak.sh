#!/bin/sh
# The computer-against-computer soak with a hundred seeds a scenario (CI runs three).
# Usage: bench/ai_soak.sh [build folder] [seeds]
set -eu
build=${1:-build/test}
seeds=${2:-100}
VARNHOLT_AI_SOAK_SEEDS=$seeds exec "$build/tests/ai_tests" --gtest_filter='AiSoak.*'
