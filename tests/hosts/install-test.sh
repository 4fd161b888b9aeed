#!/usr/bin/env bash
# scripts/install and --uninstall into a temporary home: every deliverable lands where hosts
# look, the installed LV2 is found by URI, and uninstalling leaves nothing behind.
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
echo "install and uninstall: passed"
