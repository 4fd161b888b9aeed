#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built user manual: a PDF of several pages whose text holds the chapters a guitarist
# looks for, names the controls and messages as the editor shows them, and carries the
# pictures of the editor the build took (none left to come), and ends with the legal notice.
set -euo pipefail
pdf="$1"
[ -f "$pdf" ] || { echo "no manual at $pdf"; exit 1; }
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
[ "$pages" -ge 10 ] || { echo "only $pages pages"; exit 1; }
text=$(pdftotext "$pdf" - | tr -s ' \n' ' ')
for phrase in "The signal chain" "Programs and channels A and B" "Presets" "Factory presets" \
              "Your own impulse responses" "Oversampling and CPU" "The offline renderer" "Tight Riffs" \
              "80, 240, 750, 2.2K, 6.6K" "Sum (both added)" "Impulse Response file format not recognised" \
              "(not loaded)" "was made using a newer version of Drivemodeller Cellaro" "User Manuals"; do
  grep -qF "$phrase" <<<"$text" || { echo "missing: $phrase"; exit 1; }
done
# The last page carries the legal notice: the copyright with the licence's name, and no warranty.
last=$(pdftotext -f "$pages" -l "$pages" "$pdf" - | tr -s ' \n' ' ')
for phrase in "The Torvel Audio Company. GPL-3.0-or-later, no warranty." "WITHOUT ANY WARRANTY" \
              "GNU General Public License"; do
  grep -qF "$phrase" <<<"$last" || { echo "missing from the last page: $phrase"; exit 1; }
done
grep -qE "Copyright © (19|20)[0-9]{2} The Torvel" <<<"$last" || { echo "no dated copyright on the last page"; exit 1; }
if grep -qi "screenshot to come" <<<"$text"; then
  echo "a picture is still to come"
  exit 1
fi
images=$(pdfimages -list "$pdf" | tail -n +3 | wc -l)
[ "$images" -ge 12 ] || { echo "only $images pictures"; exit 1; }
echo "manual: $pages pages, $images pictures"
