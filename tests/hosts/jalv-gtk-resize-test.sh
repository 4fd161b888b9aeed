#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The LV2 editor in jalv.gtk3 (a GTK host embedding the X11 UI through suil): it opens at its
# design size, its corner resizer grows it to twice the size and shrinks it back, and each time
# the host's window follows, both ways; the host's window resized, the editor follows. Run under scripts/with-desktop:
#   scripts/with-desktop tests/hosts/jalv-gtk-resize-test.sh BUNDLE URI [SCREENSHOT_FOLDER]
set -euo pipefail
bundle=${1:?usage: jalv-gtk-resize-test.sh BUNDLE URI [SCREENSHOT_FOLDER]}
uri=${2:?usage: jalv-gtk-resize-test.sh BUNDLE URI [SCREENSHOT_FOLDER]}
shots=${3:-}
[ -n "${DISPLAY:-}" ] || { echo "jalv.gtk3 resize: no X display (use scripts/with-desktop)" >&2; exit 2; }
for tool in jackd jalv.gtk3 xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "jalv.gtk3 resize: $tool is missing (run scripts/setup)" >&2; exit 2; }
done

work=$(mktemp -d)
jack_pid=
jalv_pid=
cleanup() {
  [ -n "$jalv_pid" ] && kill "$jalv_pid" 2>/dev/null && wait "$jalv_pid" 2>/dev/null || true
  [ -n "$jack_pid" ] && kill "$jack_pid" 2>/dev/null && wait "$jack_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "jalv.gtk3 resize: $*" >&2
  echo "--- jalv log:" >&2
  cat "$work/jalv.log" >&2 || true
  exit 1
}

# A home of the test's own: the editor installs its presets there.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DOCUMENTS_DIR="$work/home/Documents"
mkdir -p "$HOME"
export JACK_DEFAULT_SERVER="cellaro-gtk-$$" JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1
jackd --no-realtime --name "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
jack_pid=$!

# The server answers once it is up.
for _ in $(seq 600); do
  jack_lsp >/dev/null 2>&1 && break
  kill -0 "$jack_pid" 2>/dev/null || fail "jackd ended: $(cat "$work/jackd.log")"
  sleep 0.1
done
jack_lsp >/dev/null 2>&1 || fail "jackd did not start: $(cat "$work/jackd.log")"

LV2_PATH=$(dirname "$bundle") jalv.gtk3 "$uri" >"$work/jalv.log" 2>&1 </dev/null &
jalv_pid=$!

# Waits up to sixty seconds for a condition (a command); the host and server must stay up.
wait_for() {
  for _ in $(seq 600); do
    kill -0 "$jalv_pid" 2>/dev/null || fail "jalv.gtk3 ended"
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

top=
find_top() {
  top=$(xdotool search --onlyvisible --name "^Drivemodeller Cellaro\$" 2>/dev/null | head -1 || true)
  [ -n "$top" ]
}
wait_for find_top || fail "the host's window did not appear"

# The editor's window: the descendant of the host's window at a given size; prints
# "x y" of its top left on the screen.
editor_at() {
  xwininfo -tree -id "$top" 2>/dev/null | awk -v size="$1x$1" \
    '$0 ~ " " size "\\+" { n = split($NF, p, "+"); print p[2], p[3]; found = 1; exit } END { exit !found }'
}
top_size() { xwininfo -id "$top" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }'; }

wait_for editor_at 650 >/dev/null || fail "no 650 x 650 editor in the host's window"
read -r ex ey < <(editor_at 650)
read -r top_w0 top_h0 < <(top_size)
[ -n "$shots" ] && { sleep 1; import -window root "$shots/lv2-jalv-gtk3-650.png"; }

# Drags the editor's corner resizer (the last pixels of its bottom-right corner) by a distance.
drag_corner() {
  local from_x=$1 from_y=$2 to_x=$3 to_y=$4
  xdotool mousemove "$from_x" "$from_y"
  sleep 0.3
  xdotool mousedown 1
  for step in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $((from_x + (to_x - from_x) * step / 10)) $((from_y + (to_y - from_y) * step / 10))
    sleep 0.1
  done
  sleep 0.3
  xdotool mouseup 1
}

top_grown_by() {
  read -r w h < <(top_size)
  [ "$w" -eq $((top_w0 + $1)) ] && [ "$h" -eq $((top_h0 + $1)) ]
}

drag_corner $((ex + 646)) $((ey + 646)) $((ex + 1296)) $((ey + 1296))
wait_for editor_at 1300 >/dev/null || fail "the corner did not grow the editor to 1300 x 1300"
wait_for top_grown_by 650 || fail "the host's window did not grow with the editor: $(top_size), was $top_w0 $top_h0"
read -r ex ey < <(editor_at 1300)
[ -n "$shots" ] && { sleep 1; import -window root "$shots/lv2-jalv-gtk3-1300.png"; }

drag_corner $((ex + 1296)) $((ey + 1296)) $((ex + 646)) $((ey + 646))
wait_for editor_at 650 >/dev/null || fail "the corner did not shrink the editor to 650 x 650"
wait_for top_grown_by 0 || fail "the host's window did not shrink with the editor: $(top_size), was $top_w0 $top_h0"
[ -n "$shots" ] && { sleep 1; import -window root "$shots/lv2-jalv-gtk3-650-again.png"; }

# The host resizes: the window made larger, then smaller again; the editor follows.
xdotool windowsize "$top" $((top_w0 + 250)) $((top_h0 + 250))
wait_for editor_at 900 >/dev/null || fail "the editor did not follow the host's window to 900 x 900"
xdotool windowsize "$top" "$top_w0" "$top_h0"
wait_for editor_at 650 >/dev/null || fail "the editor did not follow the host's window back to 650 x 650"

echo "jalv.gtk3 resize: passed (host window $top_w0 x $top_h0 at 650, followed to 1300 and back)"
