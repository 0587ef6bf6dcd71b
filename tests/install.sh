#!/usr/bin/env bash
# Installs the built program into a temporary prefix the way README's install line does (--strip)
# and removes it the way README's uninstall line does. The installed program carries no debugging
# data and still runs; the uninstall leaves none of the files and not the program's own data
# folder share/inkvane (the shared folders bin/, share/applications/ and share/icons/ stay).
# The install runs as the component every install rule belongs to, so that it writes its own
# manifest and leaves build/install_manifest.txt, which a real install wrote, as it was.
# Usage: install.sh <build folder>
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" --strip --component Unspecified >/dev/null
manifest="$build/install_manifest_Unspecified.txt"

for file in bin/inkvane share/applications/inkvane.desktop share/icons/hicolor/128x128/apps/inkvane.png \
            share/inkvane/Support.zip; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
  grep -qxF "$prefix/$file" "$manifest" || fail "not in the manifest: $file"
done
sections=$(readelf -S --wide "$prefix/bin/inkvane")
if grep -E '\.debug_|\.symtab' <<<"$sections"; then fail "the installed program is not stripped"; fi
"$prefix/bin/inkvane" --version >/dev/null || fail "the stripped program does not run"

# README's uninstall line, with this prefix for ~/.local.
xargs -d '\n' rm -f <"$manifest" && rmdir "$prefix/share/inkvane"

left=$(find "$prefix" -type f)
[ -z "$left" ] || fail "left behind: $left"
[ ! -e "$prefix/share/inkvane" ] || fail "share/inkvane left behind"
echo "installed stripped, removed whole"
