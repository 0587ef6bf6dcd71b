#!/usr/bin/env bash
# Takes pictures of the program's windows for a person to look at, as PNG files in DIR: builds the
# screenshot programs (tests/*/screenshots/) in build/ and runs them on a virtual screen of
# 1600x1000 with openbox as window manager. FILTER picks cases by name, e.g. 'Wizard*'.
# xvfb-run, openbox and ImageMagick's import come with scripts/deps.sh.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 DIR [FILTER]" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${INKVANE_BUILD_DIR:-$root/build}"
mkdir -p "$1"
out="$(cd "$1" && pwd)"
filter="${2:-*}"

for tool in xvfb-run openbox import; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is missing: run scripts/deps.sh" >&2
    exit 1
  fi
done

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${INKVANE_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
fi
cmake --build "$build" --target screenshots -j "$(nproc)"

mapfile -t programs < <(find "$build/tests" -type f -name 'screenshots_*' -perm -u+x | sort)
if [ ${#programs[@]} -eq 0 ]; then
  echo "no screenshot programs in $build/tests" >&2
  exit 1
fi

export INKVANE_SCREENSHOT_DIR="$out" QT_QPA_PLATFORM=xcb FILTER="$filter"
# shellcheck disable=SC2016
xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
  status=0
  for program in "$@"; do
    "$program" --gtest_filter="$FILTER" || status=1
  done
  kill "$wm"
  exit "$status"' screenshots "${programs[@]}"
echo "Pictures in $out:"
ls "$out"
