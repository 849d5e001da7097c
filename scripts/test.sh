#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh "$@"
export QT_QPA_PLATFORM=offscreen
# No shared XDG_RUNTIME_DIR: each test binary makes its own private HOME and
# runtime folder (tests/support/TestMain.h), and the command-line processes
# it starts inherit them, so binaries running side by side never see each
# other's scratch folders.
cd "${BUILD_DIR:-build}"
ctest --output-on-failure -j"$(nproc)"
