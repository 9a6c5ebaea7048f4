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
  locales  # tests: the end-to-end run starts the course in a Spanish locale
  # tests only: a Wayland session, with its X server and Qt's Wayland platform
  # that Qt would otherwise pick there
  weston xwayland qt6-wayland
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Tests: a locale that writes numbers with a decimal comma, as a learner's
# Spanish desktop does.
if ! locale -a 2>/dev/null | grep -qix 'es_ES\.utf-\?8'; then
  echo "setup: generating the es_ES.UTF-8 locale" >&2
  if grep -q '^# *es_ES\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    $SUDO sed -i 's/^# *\(es_ES\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  elif ! grep -q '^es_ES\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'es_ES.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen >/dev/null
fi
