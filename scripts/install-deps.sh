#!/usr/bin/env bash
# Installs every system package the build, the programs and the tests need (Debian).
set -euo pipefail
PKGS=(qt6-base-dev qt6-serialport-dev libfftw3-dev libsndfile1-dev libsamplerate0-dev zlib1g-dev
      portaudio19-dev libjack-jackd2-dev libasound2-dev cmake ninja-build pkg-config g++
      libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth socat jackd2 fonts-wqy-microhei
      imagemagick xdotool x11-apps locales)
missing=()
for p in "${PKGS[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
