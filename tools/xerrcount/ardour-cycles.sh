#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Opens and closes the plug-in's two editors (LV2 and VST3 inserts of two mixer strips) in a
# running Ardour GUI many times, by double-clicks on the inserts and the window manager's close,
# in mixed orders and with mixed pauses, while the transport rolls. Ardour must already show
# its Mixer with the two strips' first inserts at the given screen points; the plug-in windows
# must open where they do not cover them. Prints one line per cycle and a summary; stops early
# when Ardour has gone. ardour-setup.sh prepares the session; the points below fit its Mixer
# when Ardour's window is 1168x1500 at 1000,800 (see ardour-quit-cycles.sh).
#   ardour-cycles.sh ARDOUR_PID CYCLES LV2_X,LV2_Y VST3_X,VST3_Y [SEED]
set -uo pipefail
pid=${1:?usage: ardour-cycles.sh ARDOUR_PID CYCLES LV2_X,LV2_Y VST3_X,VST3_Y [SEED]}
cycles=${2:?}; lv2_at=${3:?}; vst3_at=${4:?}; RANDOM=${5:-1}
declare -A at=([LV2]=${lv2_at/,/ } [VST3]=${vst3_at/,/ })
declare -A opened=([LV2]=0 [VST3]=0) missed=([LV2]=0 [VST3]=0)

window() { xdotool search --onlyvisible --name "^Guitar $1: Drivemodeller Cellaro" 2>/dev/null | head -1; }
alive() { kill -0 "$pid" 2>/dev/null; }
pause_ms() { sleep "$(($1 / 1000)).$(printf '%03d' $(($1 % 1000)))"; }
# A random pause in milliseconds from the given choices.
pick() { local a=("$@"); echo "${a[RANDOM % ${#a[@]}]}"; }

open() {
  local format=$1 w
  [ -n "$(window "$format")" ] && return 0
  # shellcheck disable=SC2086
  xdotool mousemove ${at[$format]} click --repeat 2 --delay 60 1
  for _ in $(seq 60); do
    w=$(window "$format")
    [ -n "$w" ] && { opened[$format]=$((opened[$format] + 1)); return 0; }
    alive || return 1
    sleep 0.05
  done
  missed[$format]=$((missed[$format] + 1))
}

close() {
  local w
  w=$(window "$1")
  [ -n "$w" ] && wmctrl -i -c "$w"
}

for i in $(seq "$cycles"); do
  alive || { echo "cycle $i: Ardour has gone"; break; }
  case $((RANDOM % 4)) in
    0) order="LV2 VST3"; closing="LV2 VST3" ;;
    1) order="VST3 LV2"; closing="LV2 VST3" ;;
    2) order="LV2 VST3"; closing="VST3 LV2" ;;
    3) order="VST3 LV2"; closing="VST3 LV2" ;;
  esac
  # Now and then one editor alone, closed at once.
  if [ $((RANDOM % 5)) -eq 0 ]; then order=${order%% *}; closing=$order; fi
  for format in $order; do open "$format" || break; pause_ms "$(pick 50 100 200 300)"; done
  pause_ms "$(pick 50 150 300)"
  gap=$(pick 1000 1000 300 50)
  first=1
  for format in $closing; do
    [ "$first" = 1 ] || pause_ms "$gap"
    first=0
    close "$format"
  done
  sleep 0.4
  echo "cycle $i: opened $order, closed $closing ${gap}ms apart"
done
for format in LV2 VST3; do close "$format"; done
echo "editors opened: LV2 ${opened[LV2]}, VST3 ${opened[VST3]}; not shown within 3 s: LV2 ${missed[LV2]}, VST3 ${missed[VST3]}"
alive && echo "Ardour alive" || echo "Ardour GONE"
