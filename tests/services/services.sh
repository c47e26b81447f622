#!/usr/bin/env bash
# A display and a sound server for the tests and figures that need them, shared through one folder:
#   services.sh start DIR      Xvfb on a display that is free (-displayfd) and PulseAudio with a null
#                              sink "cues" on a socket in DIR; returns once both answer
#   services.sh run DIR CMD... CMD on an Xvfb display of its own, which ends with it (so that tests
#                              that take the keyboard, the pointer or the screen run side by side),
#                              with DISPLAY, PIRUNAMO_TEST_DISPLAY and PULSE_SERVER set for it
#   services.sh stop DIR       stops both and removes DIR
set -euo pipefail
what=$1
dir=$2
shift 2

waitFor() {  # waitFor SECONDS COMMAND...: until COMMAND succeeds
  local tries=$(($1 * 20))
  shift
  until "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.05
  done
}

case $what in
start)
  # The shared display is for what reads DIR/display itself; run gives each command its own.
  [ ! -d "$dir" ] || "$0" stop "$dir"
  mkdir -p -m 700 "$dir"
  # Standard streams go to files, so that CTest does not wait for the servers to end.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" </dev/null >"$dir/xvfb.log" 2>&1 &
  echo $! >"$dir/xvfb.pid"
  XDG_RUNTIME_DIR="$dir" HOME="$dir" pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --realtime=no --high-priority=no --load="module-null-sink sink_name=cues" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$dir/sound-socket" </dev/null >"$dir/pulse.log" 2>&1 &
  echo $! >"$dir/pulse.pid"
  waitFor 10 test -s "$dir/display" || { echo "services.sh: Xvfb did not start; see $dir/xvfb.log" >&2; exit 1; }
  waitFor 10 env PULSE_SERVER="unix:$dir/sound-socket" pactl info ||
    { echo "services.sh: PulseAudio did not start; see $dir/pulse.log" >&2; exit 1; }
  echo "display :$(cat "$dir/display"), sound server unix:$dir/sound-socket"
  ;;
run)
  own=$(mktemp -d)
  # The display goes when this script does, however it ends.
  setpriv --pdeathsig KILL Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$own/display" \
    </dev/null >"$own/xvfb.log" 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$own"' EXIT
  waitFor 10 test -s "$own/display" || { echo "services.sh: Xvfb did not start: $(cat "$own/xvfb.log")" >&2; exit 1; }
  display=:$(cat "$own/display")
  DISPLAY=$display PIRUNAMO_TEST_DISPLAY=$display PULSE_SERVER="unix:$dir/sound-socket" "$@"
  ;;
stop)
  for pid in "$dir"/*.pid; do
    [ -e "$pid" ] && kill "$(cat "$pid")" 2>/dev/null || true
  done
  rm -rf "$dir"
  ;;
*)
  echo "usage: services.sh start|run|stop DIR [COMMAND...]" >&2
  exit 2
  ;;
esac
