#!/usr/bin/env bash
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

# Waits up to twenty seconds for a window with this exact name; prints its id.
window_named() {
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || fail "the application ended (log: $(cat "$work/app.log"))"
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

main=$(window_named "Drivemodeller Cellaro") || fail "the main window did not appear"
sleep 0.5
# The Options button sits at the left of the window's own title bar (8, 6, 60 x 18).
xdotool mousemove --window "$main" 38 15 click 1
sleep 0.5
# The menu opens below the button; its first item, "Audio/MIDI Settings...", is just under it.
xdotool mousemove --window "$main" 100 26 click 1
settings=$(window_named "Audio/MIDI Settings") || fail "the audio settings did not open"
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
