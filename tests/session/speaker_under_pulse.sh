#!/usr/bin/env bash
# Runs the speaker's tests against a private PulseAudio server on a null sink, whose
# monitor is recorded as 44 100 Hz mono 16-bit samples into a file that the tests read.
# Usage: speaker_under_pulse.sh SPEAKER_TEST [GTEST OPTIONS]
# Exits with 77 (skipped) when pulseaudio or parec is missing.
set -euo pipefail

tests=$1
shift
for tool in pulseaudio parec pactl; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool (packages pulseaudio, pulseaudio-utils) is not installed"; exit 77; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

wait_for() {
  local tries
  for tries in $(seq 400); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

mkdir -p "$work/pulse" "$work/home" && mkdir -m 700 "$work/run"
printf 'autospawn = no\n' >"$work/client.conf"
export PULSE_CLIENTCONFIG=$work/client.conf PULSE_SERVER=unix:$work/pulse/native
HOME=$work/home XDG_RUNTIME_DIR=$work/pulse pulseaudio --daemonize=no -n --exit-idle-time=-1 \
  --load="module-null-sink sink_name=nowhere" \
  --load="module-native-protocol-unix socket=$work/pulse/native auth-anonymous=1" >"$work/pulse.log" 2>&1 &
pids+=($!)
wait_for eval 'pactl info >/dev/null 2>&1' || { echo "the sound server did not start: $(cat "$work/pulse.log")" >&2; exit 1; }
parec -d nowhere.monitor --raw --format=s16le --rate=44100 --channels=1 --latency-msec=10 >"$work/recording.raw" 2>"$work/parec.log" &
pids+=($!)
wait_for test -s "$work/recording.raw" || { echo "nothing is recorded: $(cat "$work/parec.log")" >&2; exit 1; }

env HOME="$work/home" XDG_RUNTIME_DIR="$work/run" GRAVITIX_RECORDING="$work/recording.raw" "$tests" "$@"
