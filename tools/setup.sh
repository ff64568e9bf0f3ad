#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: installs what is missing on a Debian 12
# machine, fetches the pinned artwork packages, configures and builds.
# Usage: source tools/setup.sh; tobbelwerk_setup <build-dir> [extra cmake args...]
set -euo pipefail

TOBBELWERK_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian packages: the compiler and build tools, Qt 6 (widgets and SVG), the
# free fonts the program embeds, Node.js for the artwork packages, the X
# server, window manager and tools of the end-to-end tests, and what speech
# needs.
TOBBELWERK_PACKAGES=(
    cmake g++ make pkg-config ccache clang-format
    qt6-base-dev qt6-svg-dev libgl-dev
    fonts-texgyre fonts-liberation2 fonts-wine
    xvfb openbox xdotool imagemagick x11-utils
    # Reading back written worksheets (text and page renders) in the tests.
    poppler-utils
    # Qt's own buttons and dialogs in Dutch.
    qt6-translations-l10n
    libxdamage-dev libxcb1-dev libfontconfig-dev
    # Theme files: ZIP archives read in memory; the fuzzer of their reader.
    libzip-dev clang-14 libclang-rt-14-dev
    # Installed-file and package checks; the screen-reader and Wayland tests.
    desktop-file-utils appstream dpkg-dev shared-mime-info
    python3-pyatspi at-spi2-core dbus-daemon dbus-bin weston qt6-wayland
    # Speech: the voice and sox make the clips at build time; the player
    # loads libpulse-simple (headers from libpulse-dev); the sound tests run
    # a private PulseAudio server.
    espeak-ng espeak-ng-data sox libpulse-dev pulseaudio pulseaudio-utils
)

tobbelwerk_install_packages() {
    local missing=()
    local pkg
    for pkg in "${TOBBELWERK_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    command -v node >/dev/null 2>&1 || missing+=(nodejs)
    command -v npm >/dev/null 2>&1 || missing+=(npm)
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo -n"
    fi
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

tobbelwerk_install_art_packages() {
    local art="$TOBBELWERK_ROOT/art"
    local stamp="$art/node_modules/.package-lock.json"
    if [ ! -f "$stamp" ] || [ "$art/package-lock.json" -nt "$stamp" ]; then
        (cd "$art" && npm ci --no-audit --no-fund --loglevel=error)
    fi
}

tobbelwerk_build() {
    local build_dir="$1"
    shift
    local jobs
    jobs="$(nproc 2>/dev/null || echo 2)"
    cmake -S "$TOBBELWERK_ROOT" -B "$build_dir" -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
    cmake --build "$build_dir" -j"$jobs"
}

tobbelwerk_setup() {
    tobbelwerk_install_packages
    tobbelwerk_install_art_packages
    tobbelwerk_build "$@"
}
