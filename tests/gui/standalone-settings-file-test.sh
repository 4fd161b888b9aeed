#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Standalone application with settings files that are not plain files, in a home of the
# test's own each:
#   fifo          its framework settings file is a FIFO: the window shows all the same, the
#                 log says the file is not read, and the FIFO is still a FIFO after quitting;
#   link-to-fifo  the same through a link;
#   links         its framework settings and the editor's settings are links into a dotfiles
#                 folder: after quitting both are still links, and the editor's settings were
#                 written into the file the link names.
# Run under scripts/with-desktop:
#   scripts/with-desktop tests/gui/standalone-settings-file-test.sh STANDALONE
set -euo pipefail
app=${1:?usage: standalone-settings-file-test.sh STANDALONE}
[ -n "${DISPLAY:-}" ] || { echo "standalone settings file: no X display (use scripts/with-desktop)" >&2; exit 2; }

work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "standalone settings file ($row): $*" >&2; exit 1; }

for row in fifo link-to-fifo links; do
  # A home of the test's own; ALSA's default device is the null device.
  export HOME="$work/$row" XDG_CONFIG_HOME="$work/$row/.config"
  mkdir -p "$XDG_CONFIG_HOME" "$HOME/dotfiles" "$HOME/Documents/Torvel/Settings"
  printf 'pcm.!default {\n  type null\n}\n' >"$HOME/.asoundrc"
  settings="$XDG_CONFIG_HOME/Drivemodeller Cellaro.settings"
  editor_settings="$HOME/Documents/Torvel/Settings/DrivemodellerCellaro.setting"
  case "$row" in
    fifo) mkfifo "$settings" ;;
    link-to-fifo) mkfifo "$HOME/dotfiles/settings.fifo" && ln -s "$HOME/dotfiles/settings.fifo" "$settings" ;;
    links)
      : >"$HOME/dotfiles/cellaro.settings"
      echo "old" >"$HOME/dotfiles/editor.setting"
      ln -s ../dotfiles/cellaro.settings "$settings"
      ln -s ../../../dotfiles/editor.setting "$editor_settings"
      ;;
  esac

  "$app" >"$work/$row.log" 2>&1 &
  pid=$!
  # Up to a minute for the window: a loaded machine is slow, a hang is for ever.
  window=
  for _ in $(seq 600); do
    kill -0 "$pid" 2>/dev/null || fail "the application ended (log: $(cat "$work/$row.log"))"
    window=$(xdotool search --onlyvisible --pid "$pid" --name '^Drivemodeller Cellaro$' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window within a minute (log: $(cat "$work/$row.log"))"

  # An interrupt makes the framework quit as from its menu: the editor closes and saves.
  kill -INT "$pid"
  for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the application did not quit"
  wait "$pid" || true
  pid=

  case "$row" in
    fifo | link-to-fifo)
      grep -q "is not read (a FIFO)" "$work/$row.log" || fail "the log does not say the settings are not read: $(cat "$work/$row.log")"
      [ -p "$settings" ] || fail "the settings FIFO was replaced"
      ;;
    links)
      [ -L "$settings" ] || fail "the framework's settings link was replaced"
      [ -L "$editor_settings" ] || fail "the editor's settings link was replaced"
      grep -q "torvelPluginProperty" "$HOME/dotfiles/editor.setting" || fail "the editor's settings were not written through the link"
      ;;
  esac
  echo "standalone settings file ($row): passed"
done
