#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing; with
# --test also those the tests need besides the build. Non-interactive; through sudo when
# not run as root.
set -euo pipefail
PACKAGES=(
  cmake ninja-build g++ clang-14 libclang-rt-14-dev pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libx11-dev fonts-wine
  libfluidsynth-dev timgm6mb-soundfont libpng-dev
  libenet-dev libavformat-dev libavcodec-dev libswscale-dev libswresample-dev
)
# The tests that run the real game on a real X server: the server, a window manager for
# the cases that need one, and xwd to read the screen's own pixels.
TEST_PACKAGES=(xvfb openbox x11-apps)
[ "${1:-}" = "--test" ] && PACKAGES+=("${TEST_PACKAGES[@]}")
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
