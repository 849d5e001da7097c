#!/usr/bin/env bash
# Installs what is missing, builds and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
# gio and the gvfs backends mount a data directory on a network share.
bash scripts/install-deps.sh libglib2.0-bin gvfs-backends
bash scripts/build.sh
exec "${BUILD_DIR:-build}/zahlbord"
