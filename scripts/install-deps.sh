#!/usr/bin/env bash
# Installs every system package the build, the programs and the tests need (Debian), and
# generates the de_DE.UTF-8 locale the number and text tests run under.
set -euo pipefail
PKGS=(qt6-base-dev qt6-serialport-dev libfftw3-dev libsndfile1-dev zlib1g-dev
      portaudio19-dev libjack-jackd2-dev libasound2-dev cmake ninja-build pkg-config g++
      libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth socat jackd2 fonts-wqy-microhei
      imagemagick xdotool x11-apps locales
      qt6-translations-l10n  # Qt's own dialog buttons in Chinese
      clang libclang-rt-dev  # the fuzz targets scripts/sanitize.sh builds (libFuzzer)
      drc)  # drc: the open reference tools/aeqquality compares against (no test needs it)
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
missing=()
for p in "${PKGS[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
    grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null ||
        echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen
fi
