#!/usr/bin/env bash
# scripts/with-desktop starts a desktop of its own for a command (X server and window manager),
# passes the command's exit status on, and stops the desktop afterwards; two runs at once get
# two desktops.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "desktop rig: $*" >&2; exit 1; }

probe='echo "$DISPLAY"; xdpyinfo >/dev/null && xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" && sleep 1 && exit 7'
status=0
env -u DISPLAY "$root/scripts/with-desktop" sh -c "$probe" >"$work/a" &
first=$!
env -u DISPLAY "$root/scripts/with-desktop" sh -c "$probe" >"$work/b" || status=$?
wait "$first" || status_first=$?
[ "$status" = 7 ] && [ "${status_first:-0}" = 7 ] || fail "the command's exit status was not passed on ($status, ${status_first:-0})"

a=$(head -1 "$work/a")
b=$(head -1 "$work/b")
[ -n "$a" ] && [ -n "$b" ] && [ "$a" != "$b" ] || fail "two runs shared a display ($a, $b)"
for display in "$a" "$b"; do
  n=${display#:}
  [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ] || fail "the X server on $display was left running"
  ! xdpyinfo -display "$display" >/dev/null 2>&1 || fail "$display still answers"
done
echo "desktop rig: $a and $b started and stopped"
