#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Standalone application opens its audio settings, through its Options menu, with our device
# panel; the sound device is ALSA's null device (set up in a home folder of the test's own), so no
# sound hardware is needed. Run under scripts/with-desktop:
#   scripts/with-desktop tests/gui/standalone-settings-test.sh STANDALONE [SCREENSHOT.png]
set -euo pipefail
app=${1:?usage: standalone-settings-test.sh STANDALONE [SCREENSHOT.png]}
shot=${2:-}
[ -n "${DISPLAY:-}" ] || { echo "standalone settings: no X display (use scripts/with-desktop)" >&2; exit 2; }

work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "standalone settings: $*" >&2; exit 1; }

# A home of the test's own: the application's settings land there, and ALSA's default device is
# the null device.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DOCUMENTS_DIR="$work/home/Documents"
mkdir -p "$HOME"
printf 'pcm.!default {\n  type null\n}\n' >"$HOME/.asoundrc"

"$app" >"$work/app.log" 2>&1 &
pid=$!

# Waits up to $2 tenths of a second (default twenty seconds) for a window with this exact name;
# prints its id.
window_named() {
  for _ in $(seq "${2:-200}"); do
    kill -0 "$pid" 2>/dev/null || fail "the application ended (log: $(cat "$work/app.log"))"
    id=$(xdotool search --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# The application's visible windows, one id a line.
app_windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sort || true; }

# Waits up to three seconds for a visible window of the application that is not in the list
# given; prints its id.
new_window() {
  for _ in $(seq 30); do
    id=$(app_windows | comm -13 <(printf '%s\n' "$1") - | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# What the desktop shows, for a failure's message.
desktop_windows() {
  for id in $(app_windows); do
    printf '%s "%s" %s\n' "$id" "$(xdotool getwindowname "$id" 2>/dev/null)" \
      "$(xwininfo -id "$id" 2>/dev/null | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x "," y " " w "x" h}')"
  done
}

main=$(window_named "Drivemodeller Cellaro") || fail "the main window did not appear"
sleep 0.5

# The Options button sits at the left of the window's own title bar (8, 6, 60 x 18); its menu
# opens at the pointer, with "Audio/MIDI Settings..." at the top. A busy machine can lose a click
# or open the menu late, so each try waits for the menu's own window and clicks inside it, and
# closes what it left open.
# A window that goes between finding and clicking (xdotool ends on the X error) is looked up
# again; an application that ended says so with its log.
settings=
for attempt in 1 2 3; do
  kill -0 "$pid" 2>/dev/null || fail "the application ended (log: $(cat "$work/app.log"))"
  main=$(window_named "Drivemodeller Cellaro") || fail "the main window went (log: $(cat "$work/app.log"))"
  before=$(app_windows)
  xdotool mousemove --window "$main" 38 15 click 1 2>/dev/null || { sleep 0.5; continue; }
  if menu=$(new_window "$before"); then
    sleep 0.3
    xdotool mousemove --window "$menu" 60 12 click 1 2>/dev/null || true
    settings=$(window_named "Audio/MIDI Settings" 100) && break
  fi
  # A click on the bare desktop closes a menu still open.
  xdotool mousemove 2 2 click 1
  sleep 0.5
done
[ -n "$settings" ] || fail "the audio settings did not open; the application's windows: $(desktop_windows); log: $(cat "$work/app.log")"
sleep 1

geometry=$(xwininfo -id "$settings" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
width=${geometry%x*}
height=${geometry#*x}
# The panel lists input and output devices, channels and the advanced rows: far taller than a
# dialog with no device panel in it.
[ "$width" -ge 400 ] && [ "$height" -ge 250 ] || fail "the settings window is only $geometry"

if [ -n "$shot" ]; then
  mkdir -p "$(dirname "$shot")"
  import -window "$settings" "$shot"
fi
echo "standalone settings: the audio settings opened ($geometry)"
