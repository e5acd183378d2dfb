#!/usr/bin/env bash
# Installs every Debian package the builds, tests and the run command need,
# then builds libjpeg-turbo for both Windows targets into the build folder
# (tools/build_libjpeg.sh; once, about 40 s). Idempotent and quick when
# everything is present.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ googletest libgtest-dev libbenchmark-dev
  mingw-w64 g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  wine wine64 xvfb xauth imagemagick x11-utils
  fonts-liberation fonts-wine
  libstb-dev python3 python3-aiosmtpd dpkg-dev nasm
  clang libclang-rt-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The JPEG encoder of the Windows builds, cached beside them.
ROOT=$(cd "$(dirname "$0")/.." && pwd)
bash "$ROOT/tools/build_libjpeg.sh" "${BUILD_ROOT:-$ROOT/build}/libjpeg-turbo"
