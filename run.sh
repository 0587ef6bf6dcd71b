#!/usr/bin/env bash
# Installs what is missing, builds the program (not its tests and benchmarks), and starts Inkvane.
# Arguments go to the program (a command-line run: -f <source> -w <setup name> -o <output folder>).
# Installing and building write to standard error only: standard output is the program's.
# The program starts in the folder this script was started from, so that relative paths on its
# command line mean what they mean in the shell (the scripts change into the clone themselves).
set -euo pipefail
clone="$(cd "$(dirname "$0")" && pwd)"
"$clone/scripts/deps.sh"
"$clone/scripts/build.sh" inkvane
exec "$clone/build/inkvane" "$@"
