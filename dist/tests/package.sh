#!/usr/bin/env bash
# The Debian package that scripts/package.sh built into the build folder:
# lintian finds no error, the dependencies came from dpkg-shlibdeps, and the
# package holds the changelog and copyright. Skipped (77) without a package.
set -euo pipefail
source "$(dirname "$0")/common.sh"
deb=$ZB_BUILD_DIR/zahlbord_${ZB_VERSION}_$(dpkg --print-architecture).deb
if [ ! -f "$deb" ]; then
  echo "Kein Paket gebaut (bash scripts/package.sh); übersprungen."
  exit 77
fi
need lintian
need dpkg-deb

depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
for dep in libqt6widgets6 libqt6core6 libsqlite3-0 qt6-translations-l10n qt6-qpa-plugins; do
  grep -q "$dep" <<<"$depends" || fail "Abhängigkeit $dep fehlt"
done
[ -n "$(dpkg-deb --field "$deb" Maintainer)" ] || fail "Maintainer fehlt"
contents=$(dpkg-deb --contents "$deb")
for f in ./usr/share/doc/zahlbord/changelog.gz ./usr/share/doc/zahlbord/copyright ./usr/bin/zahlbord \
  ./usr/bin/zahlbord-cli ./usr/share/zahlbord/Konvix.chm; do
  grep -q " $f\$" <<<"$contents" || fail "$f fehlt im Paket"
done

# lintian: errors fail, warnings are listed.
out=$(lintian --no-tag-display-limit "$deb" 2>&1) || true
echo "$out"
if grep -q "^E: " <<<"$out"; then
  fail "lintian meldet Fehler"
fi
echo "Paket in Ordnung."
