#!/usr/bin/env bash
# Installs what is missing, builds, and starts Inkvane. Arguments go to the program
# (a command-line run: -f <source> -w <setup name> -o <output folder>).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
./scripts/build.sh
exec ./build/inkvane "$@"
