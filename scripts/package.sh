#!/usr/bin/env bash
# Builds the Debian package into ./build (or $BUILD_DIR):
# zahlbord_<version>_<arch>.deb, then checks it with lintian.
# Install it with   sudo apt install ./build/zahlbord_*_amd64.deb
# remove it with    sudo apt remove zahlbord
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh "$@"
cd "${BUILD_DIR:-build}"
# The screenshots the package carries are taken from the real windows.
QT_QPA_PLATFORM=offscreen ctest -R '^tst_screenshots$' --output-on-failure
rm -f zahlbord_*.deb
cpack -G DEB
ctest -R '^dist_package$' --output-on-failure
ls -l zahlbord_*.deb
