#!/usr/bin/env bash
# Installs the Debian packages Inkvane needs to build, test and run, only those that are missing.
# What it prints goes to standard error.
#
# Asking dpkg about every package takes seconds, so once all of them are found the script leaves
# a stamp beside the build (build/.deps-ok, holding this script's hash): later calls return at once
# until the list below changes (any change to this script) or build/ is removed.
set -euo pipefail
exec >&2
cd "$(dirname "$0")/.."
stamp=build/.deps-ok
hash=$(sha256sum scripts/deps.sh | cut -d' ' -f1)
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$hash" ]; then
  exit 0
fi

PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-image-formats-plugins qt6-wayland
  libjpeg62-turbo-dev libtiff-dev libpng-dev zlib1g-dev
  libraw-dev liblcms2-dev libarchive-dev libxcb1-dev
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

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

mkdir -p build
echo "$hash" >"$stamp"
