#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prepares a private Ardour 7 home in DIR for the editor cycles in Ardour's GUI: copies of the
# built VST3 and LV2 bundles and of the X error counter, Ardour's configuration with the dummy
# backend shown, the VST3 scan cache, and a session DIR/session/xc.ardour with the LV2 and the
# VST3 on the first insert of two tracks fed by the dummy backend's first input. Then
#   DIR/run-ardour.sh LOGDIR      (on a desktop; counter lines go to LOGDIR/xerrors.log)
# starts the GUI on the session in the foreground, the counter preloaded. The first start asks
# for the audio system: choose "None (Dummy)" and Start; later starts remember it.
#   tools/xerrcount/ardour-setup.sh DIR [BUILD]
set -euo pipefail
dir=${1:?usage: ardour-setup.sh DIR [BUILD]}
build=${2:-$(cd "$(dirname "$0")/../.." && pwd)/build}
artefacts="$build/formats/DrivemodellerCellaro_artefacts/Release"
home="$dir/home"
mkdir -p "$home/.vst3" "$home/.lv2" "$home/config/ardour7" "$home/data" "$dir/bin"
cp -a "$artefacts/VST3/Drivemodeller Cellaro.vst3" "$home/.vst3/"
cp -a "$artefacts/LV2/Drivemodeller Cellaro.lv2" "$home/.lv2/"
cp "$build/bin/XErrorCount.so" "$dir/bin/"
touch "$home/config/ardour7/.a7" # no first-run wizard
cat >"$home/config/ardour7/config" <<CONFIG
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="plugin-path-vst3" value="$home/.vst3"/>
  </Config>
</Ardour>
CONFIG
cat >"$dir/env.sh" <<ENV
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" XDG_DATA_HOME="$home/data"
export LV2_PATH="$home/.lv2" VST3_PATH="$home/.vst3" LD_LIBRARY_PATH=/usr/lib/ardour7
ENV
# Ardour's own VST3 scan fails here: fill its cache the way it would.
(. "$dir/env.sh" && /usr/lib/ardour7/ardour-vst3-scanner "$home/.vst3/Drivemodeller Cellaro.vst3") >"$dir/vst3-scan.log" 2>&1

cat >"$dir/create.lua" <<LUA
local backend = AudioEngine:set_backend("None (Dummy)", "", "")
backend:set_device_name("Sine Wave 1K, 1/3 Oct")
backend:set_sample_rate(48000)
backend:set_buffer_size(256)
if AudioEngine:start(false) ~= 0 then print("XC-ERROR engine") os.exit(1) end
if not create_session("$dir/session", "xc", 48000) then print("XC-ERROR create") os.exit(1) end
local ids = { LV2 = "http://plugins.example.com/torvel/drivemodeller-cellaro", VST3 = "Drivemodeller Cellaro" }
local types = { LV2 = ARDOUR.PluginType.LV2, VST3 = ARDOUR.PluginType.VST3 }
for _, f in ipairs({"LV2", "VST3"}) do
  local t = Session:new_audio_track(1, 2, nil, 1, "Guitar " .. f, ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front()
  local proc = ARDOUR.LuaAPI.new_plugin(Session, ids[f], types[f], "")
  if proc:isnil() then print("XC-ERROR no plugin " .. f) os.exit(1) end
  t:add_processor_by_index(proc, 0, nil, true)
  t:input():audio(0):connect("system:capture_1")
  t:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
end
Session:save_state("", false, false, false, false, false)
print("XC-SAVED")
close_session()
LUA
# ardour7-lua crashes now and then on its own: retry.
for _ in 1 2 3 4 5; do
  rm -rf "$dir/session"
  (. "$dir/env.sh" && timeout 300 ardour7-lua "$dir/create.lua") >"$dir/create.log" 2>&1 || true
  grep -q '^XC-SAVED' "$dir/create.log" && break
done
grep -q '^XC-SAVED' "$dir/create.log" || { tail "$dir/create.log"; exit 1; }

cat >"$dir/run-ardour.sh" <<'RUN'
#!/usr/bin/env bash
# run-ardour.sh LOGDIR: Ardour's GUI on the session, the X error counter preloaded (COUNTER
# names another build of it).
set -u
here=$(cd "$(dirname "$0")" && pwd)
logs=${1:?usage: run-ardour.sh LOGDIR}
mkdir -p "$logs"
. "$here/env.sh"
# What /usr/bin/ardour sets before it starts the binary.
export GTK_PATH=/etc/ardour7:/usr/lib/ardour7 ARDOUR_DATA_PATH=/usr/share/ardour7 ARDOUR_CONFIG_PATH=/etc/ardour7 \
  ARDOUR_DLL_PATH=/usr/lib/ardour7 VAMP_PATH=/usr/lib/ardour7/vamp UBUNTU_MENUPROXY="" ARDOUR_SELF=ardour
export XERRCOUNT_LOG="$logs/xerrors.log"
LD_PRELOAD=${COUNTER:-$here/bin/XErrorCount.so} exec /usr/lib/ardour7/ardour-7.3.0~ds0 \
  "$here/session/xc.ardour" >"$logs/ardour.log" 2>&1
RUN
chmod +x "$dir/run-ardour.sh"
echo "ready: $dir/run-ardour.sh LOGDIR"
