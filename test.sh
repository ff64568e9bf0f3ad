#!/usr/bin/env bash
# Installs what is missing, builds and runs every test with CTest.
# TOBBELWERK_BUILD_DIR picks another build folder; extra CMake options may be
# passed in TOBBELWERK_CMAKE_ARGS (CI makes warnings errors this way).
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
build_dir="${TOBBELWERK_BUILD_DIR:-$PWD/build}"
# shellcheck disable=SC2086
tobbelwerk_setup "$build_dir" ${TOBBELWERK_CMAKE_ARGS:-}
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure -j2 "$@"
