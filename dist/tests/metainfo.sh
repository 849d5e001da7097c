#!/usr/bin/env bash
# The AppStream data: accepted by appstreamcli (without network), German
# summary, the launchable is our desktop entry, and the release named there
# is the version of the build and of the package's changelog.
set -euo pipefail
source "$(dirname "$0")/common.sh"
need appstreamcli
meta=$DIST/$ZB_APP_ID.metainfo.xml

appstreamcli validate --no-net "$meta" || fail "appstreamcli validate"

grep -q "<id>$ZB_APP_ID</id>" "$meta" || fail "id"
grep -q "<launchable type=\"desktop-id\">$ZB_APP_ID.desktop</launchable>" "$meta" || fail "launchable"
grep -q "<summary>Einnahmen und Ausgaben" "$meta" || fail "summary"
grep -q "<metadata_license>CC0-1.0</metadata_license>" "$meta" || fail "metadata_license"
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$meta" | head -n1)
[ "$release" = "$ZB_VERSION" ] || fail "Release $release, gebaut wird $ZB_VERSION"
changelog=$(sed -n '1s/^zahlbord (\([^)]*\)).*/\1/p' "$DIST/debian/changelog")
[ "$changelog" = "$ZB_VERSION" ] || fail "changelog nennt $changelog, gebaut wird $ZB_VERSION"
count=$(grep -c "<screenshot[ >]" "$meta" || true)
[ "$count" -ge 2 ] || fail "Bildschirmfotos fehlen"
echo "AppStream-Daten in Ordnung."
