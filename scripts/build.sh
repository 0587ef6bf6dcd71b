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
# ninja re-checks the globbed source folders on every call and says so when there is nothing to
# do: those two lines are dropped, so that a start with nothing to build prints nothing. All else
# (what is compiled, compiler messages, errors) passes through as it comes, and a failed build
# still fails this script. ninja is called directly (build/ is always a Ninja build): through
# `cmake --build` a start with nothing to do took a tenth of a second longer.
(cd build && ninja -j "$(nproc)" "$@") 2>&1 |
  { grep -v --line-buffered -e '^\[[0-9]*/[0-9]*\] Re-checking globbed directories\.\.\.$' \
      -e '^ninja: no work to do\.$' || true; }
