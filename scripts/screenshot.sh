#!/usr/bin/env bash
# Starts rackpilot under Xvfb with two listed devices (one answered by the amplifier simulator on
# an ephemeral loopback port) in a temporary program folder, and saves a PNG of the screen in
# English and in Chinese. For people to look at, not a test.
#   scripts/screenshot.sh [OUTPUT_FOLDER]   (default build/screenshots)
# Then a picture of every window and page of both programs, as the reachability sweep opens
# them, at 1366x768 in English and Chinese, into build/review/.
set -euo pipefail
cd "$(dirname "$0")/.."
OUT="${1:-build/screenshots}"
APP=build/app
for tool in "$APP/rackpilot" build/tools/ampsim/ampsim build/tools/sessionseed/sessionseed; do
    [ -x "$tool" ] || { echo "missing $tool: build first (scripts/build.sh)" >&2; exit 1; }
done
for cmd in Xvfb import; do
    command -v "$cmd" >/dev/null || { echo "missing $cmd (xvfb, imagemagick)" >&2; exit 1; }
done
mkdir -p "$OUT"
WORK="$(mktemp -d)"
PIDS=()
cleanup() {
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$WORK"
}
trap cleanup EXIT

build/tools/ampsim/ampsim --port 0 >"$WORK/ampsim.log" &
PIDS+=($!)
for _ in $(seq 50); do
    grep -q "listening on" "$WORK/ampsim.log" 2>/dev/null && break
    sleep 0.1
done
PORT="$(sed -n 's/.*listening on 127.0.0.1:\([0-9]*\).*/\1/p' "$WORK/ampsim.log")"
[ -n "$PORT" ] || { echo "the simulator did not start" >&2; exit 1; }

DISPLAY_NUM=99
while [ -e "/tmp/.X11-unix/X$DISPLAY_NUM" ]; do DISPLAY_NUM=$((DISPLAY_NUM + 1)); done
Xvfb ":$DISPLAY_NUM" -screen 0 1400x860x24 -nolisten tcp >/dev/null 2>&1 &
PIDS+=($!)
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$DISPLAY_NUM" ] && break; sleep 0.1; done

shoot() {  # language index, file name
    local home="$WORK/home$1"
    mkdir -p "$home/data"
    cp "$APP/RackLanguages.ini" "$home/"
    cp "$APP/data/sysdata.bin" "$home/data/"
    build/tools/sessionseed/sessionseed "$home" "$1" "127.0.0.1=STAGE LEFT" "127.0.0.2=FILL RIGHT"
    DISPLAY=":$DISPLAY_NUM" RACKPILOT_HOME="$home" RACKPILOT_DEVICE_PORT="$PORT" \
        QT_QPA_PLATFORM=xcb "$APP/rackpilot" >"$WORK/rackpilot$1.log" 2>&1 &
    local pid=$!
    PIDS+=($pid)
    sleep 5  # start-up form (2 s), then the main window
    DISPLAY=":$DISPLAY_NUM" import -window root "$OUT/$2"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "saved $OUT/$2"
}
shoot 0 mainwindow-en.png
shoot 1 mainwindow-zh.png

# Every window, page, panel and dialog of both programs as the reachability sweep opens them, at
# 1366x768 in English and Chinese: build/review/<test>-<screen>-<n>-<window>.png.
REVIEW="$(pwd)/build/review"
rm -rf "$REVIEW"
mkdir -p "$REVIEW"
for bin in build/rackpilot/app/rackpilot_app_sweep_tests build/eqwizard/app/eqwizard_app_sweep_tests; do
    [ -x "$bin" ] || { echo "missing $bin: build first (scripts/build.sh)" >&2; exit 1; }
    REVIEW_DIR="$REVIEW" TEST_SCREEN=1366x768 QT_QPA_PLATFORM=offscreen "$bin" >/dev/null 2>&1 ||
        echo "note: $bin reported problems (run it alone to see them)" >&2
done
echo "saved $(ls "$REVIEW" | wc -l) pictures in $REVIEW"
