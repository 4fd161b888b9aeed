#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts Ardour on a session, opens the plug-in's two editors with the transport rolling, and
# quits Ardour with both, one or none still open (the editors are then torn down with the
# session), RUNS times; reports each exit status. Ardour must open its Mixer with the two
# strips' first inserts at the given points once its window is 1168x1500 at 1000,800.
#   ardour-quit-cycles.sh RUNS LOGDIR LV2_X,LV2_Y VST3_X,VST3_Y -- COMMAND...
# COMMAND starts Ardour in the foreground (with the counter preloaded); it gets LOGDIR/runN.
set -uo pipefail
runs=${1:?}; logs=${2:?}; lv2_at=${3:?}; vst3_at=${4:?}; shift 5
declare -A at=([LV2]=${lv2_at/,/ } [VST3]=${vst3_at/,/ })
window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
wait_window() { for _ in $(seq 600); do w=$(window "$1"); [ -n "$w" ] && return 0; kill -0 "$ardour" 2>/dev/null || return 1; sleep 0.1; done; return 1; }
for r in $(seq "$runs"); do
  "$@" "$logs/run$r" &
  ardour=$!
  wait_window "^xc - Ardour" || { echo "run $r: no main window"; kill "$ardour"; wait "$ardour"; continue; }
  main=$w
  sleep 3
  # The Mixer, its strips where the points name, the transport rolling.
  xdotool windowsize --sync "$main" 1168 1500; xdotool windowmove --sync "$main" 1000 800; sleep 0.5
  # Ardour takes a while before it answers keys: until the LV2 insert's colour shows there.
  for _ in $(seq 20); do
    xdotool mousemove 1600 810 click 1; sleep 0.3; xdotool key alt+m; sleep 1.5
    # shellcheck disable=SC2086
    rgb=$(set -- ${at[LV2]}; import -window root -crop "1x1+$1+$2" -depth 8 txt:- | grep -o 'srgb([0-9,]*)' | tr -dc '0-9,')
    [ -n "$rgb" ] && [ "$(cut -d, -f1 <<<"$rgb")" -gt $(($(cut -d, -f2 <<<"$rgb") + 25)) ] && break
  done
  [ "$r" = 1 ] && import -window root "$logs/run1-mixer.png"
  xdotool key space; sleep 1
  shown=""
  for format in LV2 VST3; do
    # shellcheck disable=SC2086
    xdotool mousemove ${at[$format]} click --repeat 2 --delay 60 1
    # Ardour puts an editor back where it was last; keep it off the other insert.
    wait_window "^Guitar $format: Drivemodeller Cellaro" && shown="$shown $format" \
      && xdotool windowmove "$w" 0 "$([ "$format" = LV2 ] && echo 0 || echo 800)"
    sleep 0.2
  done
  sleep "$(printf '%d.%d' $((RANDOM % 2)) $((RANDOM % 10)))"
  case $((r % 3)) in
    0) left="LV2 VST3" ;;
    1) left="VST3"; wmctrl -i -c "$(window '^Guitar LV2:')"; sleep 1 ;;
    2) left="none"; wmctrl -i -c "$(window '^Guitar LV2:')"; sleep 1; wmctrl -i -c "$(window '^Guitar VST3:')"; sleep 0.3 ;;
  esac
  xdotool mousemove 1600 810 click 1; sleep 0.3; xdotool key ctrl+q
  status=timeout
  for _ in $(seq 300); do kill -0 "$ardour" 2>/dev/null || { wait "$ardour"; status=$?; break; }; sleep 0.1; done
  if [ "$status" = timeout ]; then
    import -window root "$logs/run$r-hang.png"
    kill "$ardour"; wait "$ardour"
  fi
  echo "run $r: editors shown:$shown; open at quit: $left; Ardour exit status $status"
done
