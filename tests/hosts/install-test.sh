#!/usr/bin/env bash
# scripts/install and --uninstall into a temporary home, and --system staged into a temporary
# folder (DESTDIR): every deliverable lands where hosts look, the manual where the Standalone
# and the plug-ins look, the installed LV2 is found by URI, and uninstalling leaves nothing
# behind.
set -euo pipefail
root=$1
uri=$2
home=$(mktemp -d /tmp/cellaro-install-test.XXXXXX)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/.local/share

"$root/scripts/install" >"$home/install.log"
for path in ".vst3/Drivemodeller Cellaro.vst3/Contents/x86_64-linux/Drivemodeller Cellaro.so" \
            ".lv2/Drivemodeller Cellaro.lv2/manifest.ttl" \
            ".lv2/Drivemodeller Cellaro.lv2/dsp.ttl" \
            ".local/bin/drivemodeller-cellaro" \
            ".local/share/applications/com.example.torvel.drivemodellercellaro.desktop"; do
  [ -e "$home/$path" ] || { echo "missing: $path"; exit 1; }
done
[ -x "$home/.local/bin/drivemodeller-cellaro" ] || { echo "Standalone not executable"; exit 1; }
built_manual="$root/build/manual/DrivemodellerCellaro Manual.pdf"
if [ -f "$built_manual" ]; then
  cmp -s "$built_manual" "$home/.local/share/Torvel/User Manuals/DrivemodellerCellaro Manual.pdf" \
    || { echo "the manual is not in the user's User Manuals folder"; exit 1; }
fi
grep -qx "Exec=$home/.local/bin/drivemodeller-cellaro" \
  "$home/.local/share/applications/com.example.torvel.drivemodellercellaro.desktop" \
  || { echo "desktop entry does not start the installed Standalone"; exit 1; }
# Read the whole description first: grep -q leaving a pipe early would fail the pipeline.
info=$(LV2_PATH="$home/.lv2" lv2info "$uri" 2>&1) || true
grep -q "Name: *Drivemodeller Cellaro" <<<"$info" \
  || { echo "installed LV2 not found by URI"; echo "$info" | head -5; exit 1; }

# Installing again replaces what is there.
"$root/scripts/install" >/dev/null

"$root/scripts/install" --uninstall >"$home/uninstall.log"
left=$(find "$home" -mindepth 1 -not -type d -not -name '*.log')
[ -z "$left" ] || { echo "left behind:"; echo "$left"; exit 1; }
# For every user, staged: the plug-ins and the Standalone under /usr/local, the manual in the
# common folder the built plug-in names.
stage="$home/stage"
DESTDIR=$stage "$root/scripts/install" --system >"$home/system.log"
for path in "usr/local/lib/vst3/Drivemodeller Cellaro.vst3/Contents/x86_64-linux/Drivemodeller Cellaro.so" \
            "usr/local/lib/lv2/Drivemodeller Cellaro.lv2/manifest.ttl" \
            "usr/local/bin/drivemodeller-cellaro" \
            "usr/local/share/applications/com.example.torvel.drivemodellercellaro.desktop"; do
  [ -e "$stage/$path" ] || { echo "missing from the system install: $path"; exit 1; }
done
grep -qx "Exec=/usr/local/bin/drivemodeller-cellaro" \
  "$stage/usr/local/share/applications/com.example.torvel.drivemodellercellaro.desktop" \
  || { echo "the system desktop entry does not start /usr/local/bin/drivemodeller-cellaro"; exit 1; }
if [ -f "$built_manual" ]; then
  common=$("$root/build/bin/folders" | awk -F '\t' '$1 == "userManualsFolder" { print $2 }')
  cmp -s "$built_manual" "$stage$common/DrivemodellerCellaro Manual.pdf" \
    || { echo "the manual is not in the common User Manuals folder ($common)"; exit 1; }
fi
DESTDIR=$stage "$root/scripts/install" --system --uninstall >"$home/system-uninstall.log"
left=$(find "$stage" -mindepth 1 -not -type d)
[ -z "$left" ] || { echo "left behind by the system uninstall:"; echo "$left"; exit 1; }
echo "install and uninstall: passed"
