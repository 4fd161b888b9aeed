#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the user manual's pictures of the editor (editor-screenshot --for manual) on an X
# desktop of its own, in a home folder of its own (the editor installs its factory presets and
# writes its settings file there), into a fresh folder; writes pictures.stamp last.
#   take-pictures.sh EDITOR_SCREENSHOT OUT_DIR
set -euo pipefail
shooter=${1:?usage: take-pictures.sh EDITOR_SCREENSHOT OUT_DIR}
out=${2:?usage: take-pictures.sh EDITOR_SCREENSHOT OUT_DIR}
root=$(cd "$(dirname "$0")/../.." && pwd)

home=$(mktemp -d "${TMPDIR:-/tmp}/cellaro-manual-home.XXXXXX")
trap 'rm -rf "$home"' EXIT
rm -rf "$out"
mkdir -p "$out"
# The pictures' size and look must not depend on where the build runs: a desktop of the
# default size, and no desktop the caller may have asked to reuse.
env -u DESKTOP_REUSE -u CELLARO_SCREEN HOME="$home" XDG_CONFIG_HOME="$home/.config" \
  XDG_DATA_HOME="$home/.local/share" XDG_DOCUMENTS_DIR="$home/Documents" \
  "$root/scripts/with-desktop" "$shooter" --for manual --sizes 1300 --out "$out" >"$out/take-pictures.log" 2>&1 \
  || { cat "$out/take-pictures.log" >&2; exit 1; }
touch "$out/pictures.stamp"
