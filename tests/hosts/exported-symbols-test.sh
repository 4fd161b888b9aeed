#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# exported-symbols-test.sh <binary> <entry point>...
# Fails unless the binary's dynamic symbol table defines only the given entry points (and the
# markers the linker itself adds). Two plug-ins in one host process share one symbol namespace:
# anything more that a plug-in exports (a copy of JUCE, say) can be bound to the other's code.
set -euo pipefail
binary=$1
shift
[ -f "$binary" ] || { echo "no binary at $binary"; exit 1; }

# Linker-defined section markers and the C runtime's own: no code of ours.
allowed=("$@" _init _fini _edata _end __bss_start _IO_stdin_used __data_start data_start)

# An executable also defines the C and C++ libraries' data that it holds by copy relocation
# (stderr, std::cout), under those libraries' versions: theirs, not ours.
exported=$(nm -D --defined-only "$binary" | awk '{ print $NF }' \
  | { grep -vE '@@?(GLIBC|GLIBCXX|CXXABI|GCC)_' || true; } | sed 's/@.*//' | LC_ALL=C sort -u)
unexpected=$(LC_ALL=C comm -23 <(printf '%s\n' "$exported") <(printf '%s\n' "${allowed[@]}" | LC_ALL=C sort -u))
missing=$(LC_ALL=C comm -13 <(printf '%s\n' "$exported") <(printf '%s\n' "$@" | LC_ALL=C sort -u))

echo "$(basename "$binary"): $(grep -c . <<<"$exported" || true) exported symbols"
status=0
if [ -n "$unexpected" ]; then
  echo "exported beyond the entry points ($(grep -c . <<<"$unexpected"), first 20):"
  head -20 <<<"$unexpected" | c++filt | sed 's/^/  /'
  status=1
fi
if [ -n "$missing" ]; then
  echo "entry points not exported:"
  sed 's/^/  /' <<<"$missing"
  status=1
fi
exit $status
