#!/usr/bin/env bash
# Installs dependencies, builds, and starts rackpilot.
# By default one simulated amplifier listens on 127.0.0.1 so the program can be tried without
# hardware (eqwizard then offers a simulated audio interface as well, which measures the
# loudspeaker through the simulated amplifier's processing); pass --real to start
# rackpilot alone for real amplifiers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
APP=build/app
if [ "${1:-}" != "--real" ] && [ -x build/tools/ampsim/ampsim ]; then
    PORT="${RACKPILOT_DEVICE_PORT:-1001}"
    AUDIO_PORT="${RACKPILOT_SIMULATED_AMP_PORT:-11002}"
    build/tools/ampsim/ampsim --port "$PORT" --announce "${RACKPILOT_UDP_PORT:-11001}" \
        --audio-port "$AUDIO_PORT" &
    SIM=$!
    trap 'kill $SIM 2>/dev/null || true' EXIT
    export RACKPILOT_DEVICE_PORT="$PORT"
    export RACKPILOT_SIMULATED_AUDIO=1  # eqwizard offers the simulated audio interface too
    export RACKPILOT_SIMULATED_AMP_PORT="$AUDIO_PORT"  # which plays through the amplifier
fi
"$APP/rackpilot"
