#!/usr/bin/env bash
# Installs the Debian packages Inkvane needs to build, test and run, only those that are missing.
# What it prints goes to standard error.
set -euo pipefail
exec >&2

PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-image-formats-plugins
  libjpeg62-turbo-dev libtiff-dev libpng-dev zlib1g-dev
  libraw-dev liblcms2-dev libarchive-dev
  libimage-exiftool-perl
  libjpeg-turbo-progs imagemagick
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb openbox fonts-dejavu-core fonts-liberation2 adwaita-icon-theme
  desktop-file-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
