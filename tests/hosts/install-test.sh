#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/install and --uninstall into a temporary home whose path holds a space, staged with
# DESTDIR for the user and for every user (--system): every deliverable lands where hosts
# look, the manual where the Standalone and the plug-ins look, the installed LV2 is found by
# URI, the desktop entry starts the installed program when launched, staging touches nothing
# outside DESTDIR, and uninstalling leaves nothing behind, not even the folders it made.
set -euo pipefail
root=$1
uri=$2
work=$(mktemp -d /tmp/cellaro-install-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
home="$work/home with space"
mkdir -p "$home"
export HOME=$home XDG_DATA_HOME=$home/.local/share
fail() { echo "$*" >&2; exit 1; }
# Every path below a folder with its kind, size and time: what "untouched" compares.
snapshot() { (cd "$1" && find . -mindepth 1 -printf '%p %y %s %T@\n' | sort); }
entry=".local/share/applications/com.example.torvel.drivemodellercellaro.desktop"
program=".local/bin/drivemodeller-cellaro"

before=$(snapshot "$home")
"$root/scripts/install" >"$work/install.log"
for path in ".vst3/Drivemodeller Cellaro.vst3/Contents/x86_64-linux/Drivemodeller Cellaro.so" \
            ".lv2/Drivemodeller Cellaro.lv2/manifest.ttl" \
            ".lv2/Drivemodeller Cellaro.lv2/dsp.ttl" \
            "$program" "$entry"; do
  [ -e "$home/$path" ] || fail "missing: $path"
done
[ -x "$home/$program" ] || fail "Standalone not executable"
built_manual="$root/build/manual/DrivemodellerCellaro Manual.pdf"
if [ -f "$built_manual" ]; then
  cmp -s "$built_manual" "$home/.local/share/Torvel/User Manuals/DrivemodellerCellaro Manual.pdf" \
    || fail "the manual is not in the user's User Manuals folder"
fi
# Quoted as a desktop entry takes it: the home's path holds a space.
grep -qxF "Exec=\"$home/$program\"" "$home/$entry" \
  || fail "desktop entry does not start the installed Standalone: $(grep Exec= "$home/$entry")"
# Read the whole description first: grep -q leaving a pipe early would fail the pipeline.
info=$(LV2_PATH="$home/.lv2" lv2info "$uri" 2>&1) || true
grep -q "Name: *Drivemodeller Cellaro" <<<"$info" \
  || { echo "installed LV2 not found by URI"; echo "$info" | head -5; exit 1; }

# Launched as a desktop launches it: a stand-in at the installed program's path writes down
# that it ran.
mv "$home/$program" "$work/standalone"
printf '#!/bin/sh\necho ran >"%s/launched"\n' "$work" >"$home/$program"
chmod +x "$home/$program"
mkdir -p "$work/gio"
HOME=$work/gio XDG_DATA_HOME=$work/gio XDG_CONFIG_HOME=$work/gio XDG_CACHE_HOME=$work/gio \
  gio launch "$home/$entry" >"$work/launch.log" 2>&1 || fail "gio refuses the desktop entry: $(cat "$work/launch.log")"
for _ in $(seq 300); do
  [ -s "$work/launched" ] && break
  sleep 0.1
done
[ -s "$work/launched" ] || fail "launching the desktop entry did not start the installed program"
mv "$work/standalone" "$home/$program"

# Installing again replaces what is there.
"$root/scripts/install" >/dev/null

"$root/scripts/install" --uninstall >"$work/uninstall.log"
after=$(snapshot "$home")
[ "$(cut -d' ' -f1-2 <<<"$before")" = "$(cut -d' ' -f1-2 <<<"$after")" ] \
  || { echo "left behind by the uninstall:"; diff <(echo "$before") <(echo "$after") || true; exit 1; }

# Staged for the user: everything under DESTDIR, with the home's paths inside; the home
# itself untouched, not even a bundle already installed there.
mkdir -p "$home/.vst3/Drivemodeller Cellaro.vst3"
echo "installed before" >"$home/.vst3/Drivemodeller Cellaro.vst3/kept"
before=$(snapshot "$home")
stage="$work/user stage"
mkdir -p "$stage"
DESTDIR=$stage "$root/scripts/install" >"$work/user-stage.log"
[ "$(snapshot "$home")" = "$before" ] || fail "staging for the user changed the home"
for path in ".vst3/Drivemodeller Cellaro.vst3/Contents/x86_64-linux/Drivemodeller Cellaro.so" \
            ".lv2/Drivemodeller Cellaro.lv2/manifest.ttl" "$program" "$entry"; do
  [ -e "$stage$home/$path" ] || fail "missing from the user's staged install: $path"
done
grep -qxF "Exec=\"$home/$program\"" "$stage$home/$entry" \
  || fail "the staged desktop entry names $(grep Exec= "$stage$home/$entry")"
DESTDIR=$stage "$root/scripts/install" --uninstall >"$work/user-stage-uninstall.log"
[ "$(snapshot "$home")" = "$before" ] || fail "uninstalling the staged install changed the home"
left=$(find "$stage" -mindepth 1)
[ -z "$left" ] || { echo "left behind by the staged uninstall:"; echo "$left"; exit 1; }

# For every user, staged: the plug-ins and the Standalone under /usr/local, the manual in the
# common folder the built plug-in names. Folders that were there before stay.
stage="$work/system stage"
mkdir -p "$stage/usr/local/bin" "$stage/usr/local/lib"
echo "another program" >"$stage/usr/local/bin/other"
before=$(snapshot "$stage")
DESTDIR=$stage "$root/scripts/install" --system >"$work/system.log"
for path in "usr/local/lib/vst3/Drivemodeller Cellaro.vst3/Contents/x86_64-linux/Drivemodeller Cellaro.so" \
            "usr/local/lib/lv2/Drivemodeller Cellaro.lv2/manifest.ttl" \
            "usr/local/bin/drivemodeller-cellaro" \
            "usr/local/share/applications/com.example.torvel.drivemodellercellaro.desktop"; do
  [ -e "$stage/$path" ] || fail "missing from the system install: $path"
done
grep -qxF 'Exec="/usr/local/bin/drivemodeller-cellaro"' \
  "$stage/usr/local/share/applications/com.example.torvel.drivemodellercellaro.desktop" \
  || fail "the system desktop entry does not start /usr/local/bin/drivemodeller-cellaro"
if [ -f "$built_manual" ]; then
  common=$("$root/build/bin/folders" | awk -F '\t' '$1 == "userManualsFolder" { print $2 }')
  cmp -s "$built_manual" "$stage$common/DrivemodellerCellaro Manual.pdf" \
    || fail "the manual is not in the common User Manuals folder ($common)"
fi
DESTDIR=$stage "$root/scripts/install" --system --uninstall >"$work/system-uninstall.log"
after=$(snapshot "$stage")
[ "$(cut -d' ' -f1-2 <<<"$before")" = "$(cut -d' ' -f1-2 <<<"$after")" ] \
  || { echo "left behind by the system uninstall:"; diff <(echo "$before") <(echo "$after") || true; exit 1; }
echo "install and uninstall: passed"
