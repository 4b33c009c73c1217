#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing; with
# --test also those the tests need besides the build. Non-interactive; through sudo when
# not run as root. With --log FILE the package tools' output goes to FILE, and is shown
# only when they fail; sudo still asks for its password on the terminal.
set -euo pipefail
TEST=0
LOG=""
while [ $# -gt 0 ]; do
  case "$1" in
    --test) TEST=1 ;;
    --log) LOG=$2; shift ;;
  esac
  shift
done
PACKAGES=(
  cmake ninja-build g++ clang-14 libclang-rt-14-dev pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libx11-dev fonts-wine
  libfluidsynth-dev timgm6mb-soundfont libpng-dev
  libenet-dev libavformat-dev libavcodec-dev libswscale-dev libswresample-dev
)
# The tests that run the real game on a real X server: the server, a window manager for
# the cases that need one, and xwd to read the screen's own pixels; and the clang-format
# whose layout the tree check holds every source to.
TEST_PACKAGES=(xvfb openbox x11-apps clang-format-14)
[ "$TEST" = 1 ] && PACKAGES+=("${TEST_PACKAGES[@]}")
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
install_missing() {
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}
if [ -z "$LOG" ]; then
  install_missing
  exit 0
fi
# The password, if sudo wants one, is asked before the output is sent away.
[ -n "$SUDO" ] && sudo -v
if ! install_missing >>"$LOG" 2>&1; then
  echo "Installing failed; what the package tools printed:" >&2
  cat "$LOG" >&2
  exit 1
fi
