#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The offline renderer's two writers (--out, the WAV; --save-state, the plug-in's state)
# against every kind of thing that may stand at the path they are given: a regular file is
# replaced, a link (also one whose file is still missing) is written through and stays a
# link, a FIFO with a reader and a character device are written as streams and stay what
# they are, a FIFO without a reader, a folder and a link into a missing folder are refused
# with a message and left as they were.
#   render-output-test.sh RENDER
set -euo pipefail
render=${1:?usage: render-output-test.sh RENDER}
work=$(mktemp -d)
reader=
cleanup() {
  [ -n "$reader" ] && kill "$reader" 2>/dev/null && wait "$reader" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "render output ($option, $target): $*" >&2; exit 1; }

# Reads a FIFO to its end into a file. It opens without waiting, so it counts as a reader at
# once, and says so by creating the file "$2.ready".
start_reader() {
  python3 - "$1" "$2" <<'PY' &
import os, select, sys
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NONBLOCK)
open(sys.argv[2] + ".ready", "w").close()
with open(sys.argv[2], "wb") as out:
    poller = select.poll()
    poller.register(fd, select.POLLIN)
    while True:
        poller.poll()
        try:
            data = os.read(fd, 65536)
        except BlockingIOError:
            continue
        if not data:
            break
        out.write(data)
PY
  reader=$!
  for _ in $(seq 300); do
    [ -e "$2.ready" ] && return 0
    sleep 0.1
  done
  fail "the reader did not start"
}

# What each option writes, by its first bytes.
declare -A magic=([--out]=RIFF [--save-state]=VC2!)

for option in --out --save-state; do
  for target in regular missing link fifo-with-reader fifo-without-reader device folder dangling-link link-into-missing-folder; do
    dir="$work/${option#--}-$target"
    mkdir -p "$dir"
    path="$dir/target"
    case "$target" in
      regular) echo old >"$path" ;;
      missing) ;;
      link) mkdir "$dir/dotfiles" && echo old >"$dir/dotfiles/kept" && ln -s dotfiles/kept "$path" ;;
      fifo-with-reader) mkfifo "$path" && start_reader "$path" "$dir/got" ;;
      fifo-without-reader) mkfifo "$path" ;;
      device)
        # /dev/null's numbers, in a folder of the test's own.
        if ! mknod "$path" c 1 3 2>/dev/null; then
          echo "render output ($option, $target): skipped, mknod is not allowed here"
          continue
        fi
        ;;
      folder) mkdir "$path" && echo old >"$path/inside" ;;
      dangling-link) mkdir "$dir/dotfiles" && ln -s dotfiles/new "$path" ;;
      link-into-missing-folder) ln -s nowhere/new "$path" ;;
    esac

    args=(--demo --seconds 0.2 --out "$dir/audio.wav")
    [ "$option" = --out ] && args=(--demo --seconds 0.2 --out "$path")
    [ "$option" = --save-state ] && args+=(--save-state "$path")
    status=0
    timeout 300 "$render" "${args[@]}" >"$dir/log" 2>&1 || status=$?
    [ "$status" -ne 124 ] || fail "the renderer hung"

    case "$target" in
      regular | missing)
        [ "$status" -eq 0 ] || fail "failed: $(cat "$dir/log")"
        [ -f "$path" ] && [ ! -L "$path" ] || fail "not a regular file afterwards"
        [ "$(head -c 4 "$path")" = "${magic[$option]}" ] || fail "not what was written"
        ;;
      link)
        [ "$status" -eq 0 ] || fail "failed: $(cat "$dir/log")"
        [ -L "$path" ] && [ "$(readlink "$path")" = dotfiles/kept ] || fail "the link was replaced"
        [ "$(head -c 4 "$dir/dotfiles/kept")" = "${magic[$option]}" ] || fail "not written through the link"
        ;;
      dangling-link)
        [ "$status" -eq 0 ] || fail "failed: $(cat "$dir/log")"
        [ -L "$path" ] && [ "$(readlink "$path")" = dotfiles/new ] || fail "the link was replaced"
        [ "$(head -c 4 "$dir/dotfiles/new")" = "${magic[$option]}" ] || fail "not written through the link"
        ;;
      fifo-with-reader)
        [ "$status" -eq 0 ] || fail "failed: $(cat "$dir/log")"
        [ -p "$path" ] || fail "the FIFO was replaced"
        for _ in $(seq 300); do
          kill -0 "$reader" 2>/dev/null || break
          sleep 0.1
        done
        kill -0 "$reader" 2>/dev/null && fail "the reader got no end of the data"
        wait "$reader" || true
        reader=
        [ "$(head -c 4 "$dir/got")" = "${magic[$option]}" ] || fail "the reader did not get what was written"
        ;;
      device)
        [ "$status" -eq 0 ] || fail "failed: $(cat "$dir/log")"
        [ -c "$path" ] || fail "the device node was replaced"
        ;;
      fifo-without-reader | folder | link-into-missing-folder)
        [ "$status" -ne 0 ] || fail "claimed success"
        grep -q "$path" "$dir/log" || fail "the message does not name the file: $(cat "$dir/log")"
        case "$target" in
          fifo-without-reader) [ -p "$path" ] || fail "the FIFO was replaced" ;;
          folder) [ -d "$path" ] && [ "$(cat "$path/inside")" = old ] || fail "the folder was changed" ;;
          link-into-missing-folder)
            [ -L "$path" ] && [ ! -e "$dir/nowhere" ] || fail "the link was replaced or its folder made" ;;
        esac
        ;;
    esac
    echo "render output ($option, $target): passed"
  done
done
