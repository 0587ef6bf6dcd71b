#!/usr/bin/env bash
# Installs what is missing, builds the program (not its tests and benchmarks), and starts Inkvane.
# Arguments go to the program (a command-line run: -f <source> -w <setup name> -o <output folder>).
# Installing and building write to standard error only: standard output is the program's.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
./scripts/build.sh inkvane
exec ./build/inkvane "$@"
