#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Opens and closes the LV2 editor in jalv.gtk3 many times, with the X error counter loaded, and
# counts the X errors that reached the host's handler: on the host's own connections and on the
# others (a plug-in's). Run under scripts/with-desktop:
#   scripts/with-desktop tools/xerrcount/jalv-cycles.sh COUNTER BUNDLE URI CYCLES [term|destroy]
# term: jalv is asked to quit (its own teardown order); destroy: its window is destroyed from
# outside first (xdotool windowclose), then it is asked to quit. GTK ends jalv on the X errors
# of its own connection that this brings, which is no fault of the plug-in's.
set -uo pipefail
counter=${1:?usage: jalv-cycles.sh COUNTER BUNDLE URI CYCLES [term|destroy]}
bundle=${2:?}; uri=${3:?}; cycles=${4:?}; close=${5:-term}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME"
export JACK_DEFAULT_SERVER="xerrcount-$$" JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1
jackd --no-realtime --name "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
jack=$!
for _ in $(seq 100); do jack_lsp >/dev/null 2>&1 && break; sleep 0.1; done

opened=0 ended=0
for i in $(seq "$cycles"); do
  LD_PRELOAD="$counter" XERRCOUNT_LOG="$work/errors.log" LV2_PATH=$(dirname "$bundle") \
    jalv.gtk3 "$uri" >"$work/jalv$i.log" 2>&1 </dev/null &
  jalv=$!
  top=
  for _ in $(seq 600); do
    top=$(xdotool search --onlyvisible --name "^Drivemodeller Cellaro\$" 2>/dev/null | head -1)
    [ -n "$top" ] && xwininfo -tree -id "$top" 2>/dev/null | grep -q " 650x650+" && { opened=$((opened + 1)); break; }
    kill -0 "$jalv" 2>/dev/null || break
    sleep 0.05
  done
  if [ "$close" = destroy ] && [ -n "$top" ]; then
    xdotool windowclose "$top" 2>/dev/null
    sleep 0.3
  fi
  kill -TERM "$jalv" 2>/dev/null
  wait "$jalv"
  status=$?
  [ "$status" -eq 0 ] || [ "$status" -eq 143 ] || ended=$((ended + 1))
done
kill "$jack" 2>/dev/null
wait "$jack" 2>/dev/null

touch "$work/errors.log"
echo "cycles $cycles, editors opened $opened, jalv ended by an error $ended"
echo "X errors on jalv's own connections: $(grep -c 'opened-by-host=1' "$work/errors.log")"
echo "X errors on other connections (a plug-in's): $(grep -c 'opened-by-host=0' "$work/errors.log")"
sed -E 's/pid=[0-9]+ display=0x[0-9a-f]+ //; s/ resource=0x[0-9a-f]+//' "$work/errors.log" | sort | uniq -c | sort -rn
