#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/with-desktop starts a desktop of its own for a command (X server and window manager),
# passes the command's exit status on, and stops the desktop afterwards; two runs at once get
# two desktops.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "desktop rig: $*" >&2; exit 1; }

# Each run prints its display and its X server's process (from the server's lock file), marks
# that its desktop is up, and stays until the other run's desktop is up too: the two desktops
# are then alive at the same moment, so they must differ.
probe='echo "$DISPLAY"; tr -d " " <"/tmp/.X${DISPLAY#:}-lock"; echo
xdpyinfo >/dev/null && xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || exit 1
: >"$0.up"
for _ in $(seq 300); do [ -e "$1.up" ] && exit 7; sleep 0.1; done
exit 8'
status=0
env -u DISPLAY "$root/scripts/with-desktop" sh -c "$probe" "$work/a" "$work/b" >"$work/a" &
first=$!
env -u DISPLAY "$root/scripts/with-desktop" sh -c "$probe" "$work/b" "$work/a" >"$work/b" || status=$?
wait "$first" || status_first=$?
[ "$status" = 7 ] && [ "${status_first:-0}" = 7 ] || fail "the command's exit status was not passed on ($status, ${status_first:-0})"

a=$(head -1 "$work/a")
b=$(head -1 "$work/b")
[ -n "$a" ] && [ -n "$b" ] && [ "$a" != "$b" ] || fail "two runs shared a display ($a, $b)"
# Another desktop (a test suite running beside this one) may take a display number as soon as
# it is free again: what must be gone is this run's server and its lock file, not the number.
for run in a b; do
  display=$(sed -n 1p "$work/$run")
  server=$(sed -n 2p "$work/$run")
  lock=/tmp/.X${display#:}-lock
  [ -n "$server" ] || fail "no X server process read for $display"
  ! kill -0 "$server" 2>/dev/null || fail "the X server on $display (process $server) was left running"
  [ ! -e "$lock" ] || [ "$(tr -d ' ' <"$lock" 2>/dev/null)" != "$server" ] || fail "the lock file of $display was left behind"
done
echo "desktop rig: $a and $b started and stopped"
