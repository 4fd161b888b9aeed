#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed Standalone opens the installed user manual from its main menu: scripts/install
# into a home of the test's own, the Standalone started from there, "User Manual" chosen with
# real input, and the path handed to the desktop's opener (a stand-in for xdg-open on PATH
# that writes down what it was asked to open) checked against the installed manual. Run under
# scripts/with-desktop:
#   scripts/with-desktop tests/gui/standalone-manual-test.sh SOURCE_ROOT
set -euo pipefail
root=${1:?usage: standalone-manual-test.sh SOURCE_ROOT}
[ -n "${DISPLAY:-}" ] || { echo "standalone manual: no X display (use scripts/with-desktop)" >&2; exit 2; }

work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "standalone manual: $*" >&2; exit 1; }

# A home of the test's own; ALSA's default device is the null device.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
  XDG_DOCUMENTS_DIR="$work/home/Documents"
mkdir -p "$HOME"
printf 'pcm.!default {\n  type null\n}\n' >"$HOME/.asoundrc"

"$root/scripts/install" >"$work/install.log" 2>&1 || fail "install failed: $(cat "$work/install.log")"
app="$HOME/.local/bin/drivemodeller-cellaro"
manual="$XDG_DATA_HOME/Torvel/User Manuals/DrivemodellerCellaro Manual.pdf"
[ -f "$manual" ] || fail "no manual installed at $manual"

# The opener's stand-in, first on PATH.
mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<OPENER
#!/bin/sh
printf '%s\n' "\$1" >>"$work/opened"
OPENER
chmod +x "$work/bin/xdg-open"

PATH="$work/bin:$PATH" "$app" >"$work/app.log" 2>&1 &
pid=$!

window=
for _ in $(seq 200); do
  kill -0 "$pid" 2>/dev/null || fail "the Standalone ended (log: $(cat "$work/app.log"))"
  window=$(xdotool search --onlyvisible --name '^Drivemodeller Cellaro$' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "the Standalone's window did not appear"
sleep 1

# The editor (650 x 650 in a fresh home) fills the bottom of the window between equal borders,
# under the title bar and any notice about the muted input.
read -r width height < <(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
border=$(((width - 650) / 2))
top=$((height - border - 650))
[ "$border" -ge 0 ] && [ "$top" -ge 0 ] || fail "a window of $width x $height holds no 650 x 650 editor"

# The main menu's button sits at (182, 15) of the editor; "User Manual" is its fourth item.
for attempt in 1 2 3; do
  xdotool mousemove --window "$window" $((border + 182)) $((top + 15)) click 1
  sleep 0.7
  xdotool key Down Down Down Down Return
  for _ in $(seq 50); do
    [ -s "$work/opened" ] && break 2
    sleep 0.1
  done
  xdotool key Escape
done
[ -s "$work/opened" ] || fail "nothing was opened from the main menu"
opened=$(head -1 "$work/opened")
[ "$opened" = "$manual" ] || fail "opened \"$opened\", not the installed manual \"$manual\""
echo "standalone manual: the main menu opened $opened"
