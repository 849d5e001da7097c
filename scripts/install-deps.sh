#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs, but only those missing.
set -euo pipefail
PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-tools-dev qt6-translations-l10n qt6-qpa-plugins libgl-dev
  libsqlite3-dev libssl-dev zlib1g-dev libsimpleini-dev libcanberra-dev
  libchm-dev fp-utils
  fonts-liberation2
  libsane-dev libhpdf-dev poppler-utils libpoppler-cpp-dev
  desktop-file-utils appstream man-db bash-completion sqlite3 file
  dpkg-dev lintian
)
# Extra packages named on the command line (e.g. what only the running
# program needs) are installed as well.
PACKAGES+=("$@")
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
