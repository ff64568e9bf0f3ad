#!/usr/bin/env bash
# Installs what is missing, builds and starts Tobbelwerk.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
tobbelwerk_setup "$PWD/build"
exec "$PWD/build/tobbelwerk" "$@"
