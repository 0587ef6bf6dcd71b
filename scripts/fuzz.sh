#!/usr/bin/env bash
# Fuzzes the metadata reader with libFuzzer for the given number of seconds (default 600).
# Installs clang when it is missing, builds the fuzz target with clang and the address and
# undefined-behaviour sanitizers in build-fuzz/, seeds it with the camera photos, and leaves any
# input that faults the reader in build-fuzz/fuzz-artifacts/ (copy it to tests/fuzz/findings/).
set -euo pipefail

seconds="${1:-600}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
corpus_photos="$root/tests/data/photos"

if ! command -v clang++ >/dev/null 2>&1; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get install -y -qq --no-install-recommends clang >/dev/null
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DINKVANE_SANITIZE=ON -DINKVANE_BUILD_BENCH=OFF >/dev/null
nice cmake --build "$build" --target fuzz_metadata -j4

seeds="$build/fuzz-seeds"
work="$build/fuzz-corpus"
artifacts="$build/fuzz-artifacts"
mkdir -p "$seeds" "$work" "$artifacts"
# The reader stops at the compressed image data: the first 64 KB of a photo hold its metadata.
if [ -d "$corpus_photos" ]; then
  find "$corpus_photos" -type f -name '*.jpg' | while read -r photo; do
    head -c 65536 "$photo" > "$seeds/$(echo "$photo" | md5sum | cut -c1-12).jpg"
  done
fi
cp "$root"/tests/fuzz/findings/* "$seeds/" 2>/dev/null || true
rm -f "$seeds/README.md"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen
"$build/tests/fuzz/fuzz_metadata" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
  -rss_limit_mb=2048 -artifact_prefix="$artifacts/" -print_final_stats=1 "$work" "$seeds"
