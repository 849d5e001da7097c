#!/usr/bin/env bash
# The desktop entry: accepted by desktop-file-validate without an error or
# a warning, and carrying what the menu shows.
set -euo pipefail
source "$(dirname "$0")/common.sh"
need desktop-file-validate
entry=$DIST/$ZB_APP_ID.desktop

out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate meldet: $out"

value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Type)" = Application ] || fail "Type"
[ "$(value Name)" = "Zahlbord 3" ] || fail "Name: $(value Name)"
[ "$(value Categories)" = "Office;Finance;" ] || fail "Categories: $(value Categories)"
[ "$(value Exec)" = zahlbord ] || fail "Exec: $(value Exec)"
[ "$(value Icon)" = zahlbord ] || fail "Icon: $(value Icon)"
[ "$(value Terminal)" = false ] || fail "Terminal"
[ -n "$(value GenericName)" ] && [ -n "$(value Comment)" ] || fail "GenericName und Comment fehlen"
value Keywords | grep -q "Buchhaltung;" || fail "Keywords: $(value Keywords)"

# A broken copy is refused: the check above is not blind.
broken=$(mktemp --suffix=.desktop)
trap 'rm -f "$broken"' EXIT
sed 's/^Categories=.*/Categories=Office;Finance/; /^Type=/d' "$entry" >"$broken"
if desktop-file-validate "$broken" >/dev/null 2>&1; then
  fail "desktop-file-validate nimmt auch einen Eintrag ohne Type an"
fi
echo "Desktop-Eintrag in Ordnung."
