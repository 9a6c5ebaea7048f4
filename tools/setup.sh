#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the course needs.
# Idempotent: packages already installed are skipped, and apt is only asked when
# something is missing.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools
  libmpv-dev
  # run: fonts with the metrics of the faces the layouts name
  fonts-liberation fonts-dejavu-core
  # tests and tools
  mpv ffmpeg imagemagick
  xvfb xauth x11-utils xdotool libgl1-mesa-dri
  fonts-urw-base35 fonts-texgyre
  clang libclang-rt-14-dev
  python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
$SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
