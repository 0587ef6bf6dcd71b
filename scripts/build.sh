#!/usr/bin/env bash
# Configures (once) and builds Inkvane in build/: the targets named as arguments (the program:
# "inkvane"), or every target, tests and benchmarks included, when none is named.
# All of its output goes to standard error, so that standard output stays the program's own.
set -euo pipefail
cd "$(dirname "$0")/.."
exec >&2
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${INKVANE_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
fi
if [ $# -gt 0 ]; then
  cmake --build build -j "$(nproc)" --target "$@"
else
  cmake --build build -j "$(nproc)"
fi
