#!/usr/bin/env bash
# Renders the application icon (dist/icons/zahlbord.svg) into the PNG sizes
# of the hicolor theme (dist/icons/hicolor/NxN/apps/zahlbord.png). The PNGs
# are committed; run this after changing the SVG. Needs rsvg-convert
# (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh librsvg2-bin
for size in 16 22 24 32 48 64 128 256 512; do
  out="dist/icons/hicolor/${size}x${size}/apps"
  mkdir -p "$out"
  rsvg-convert --width "$size" --height "$size" --format png \
    --output "$out/zahlbord.png" dist/icons/zahlbord.svg
done
