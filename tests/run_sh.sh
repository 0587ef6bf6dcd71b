#!/usr/bin/env bash
# README's ./run.sh started from another folder, with a relative photo and output: the program
# starts in the folder the script was started from, so the output lands where the relative path
# says, and nothing is written into the clone.
# Usage: run_sh.sh <clone folder>
set -euo pipefail
clone=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/photos/holiday"
cp "$clone/tests/data/photos/Canon_40D.jpg" "$work/photos/holiday/a.jpg"
cd "$work/photos"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen XDG_DATA_HOME="$work/data" \
  "$clone/run.sh" -f holiday/a.jpg -o a-marked.jpg 2>"$work/errors" || status=$?
[ "$status" -eq 0 ] || fail "status $status: $(cat "$work/errors")"
[ -s "$work/photos/a-marked.jpg" ] || fail "no output in the folder run.sh was started from"
[ ! -e "$clone/a-marked.jpg" ] && [ ! -e "$clone/a-marked.jpg.jpeg" ] || fail "an output was written into the clone"
grep -qx '1 of 1 photos written, 0 failed' "$work/errors" || fail "$(cat "$work/errors")"
