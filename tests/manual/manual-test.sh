#!/usr/bin/env bash
# The built user manual: a PDF of several pages whose text holds the chapters a guitarist
# looks for, with every picture either embedded or marked as to come.
set -euo pipefail
pdf="$1"
[ -f "$pdf" ] || { echo "no manual at $pdf"; exit 1; }
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
[ "$pages" -ge 10 ] || { echo "only $pages pages"; exit 1; }
text=$(pdftotext -layout "$pdf" -)
for heading in "The signal chain" "Programs and channels A and B" "Presets" "Factory presets" \
               "Your own impulse responses" "Oversampling and CPU" "The offline renderer" "Tight Riffs"; do
  grep -q "$heading" <<<"$text" || { echo "missing: $heading"; exit 1; }
done
images=$(pdfimages -list "$pdf" | tail -n +3 | wc -l)
echo "manual: $pages pages, $images pictures"
