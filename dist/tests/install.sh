#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR (prefix /usr, as the package
# does) and checks it: exactly the files the program needs, then the
# installed programs themselves, started from there with an empty home.
set -euo pipefail
source "$(dirname "$0")/common.sh"
need cmake
need sqlite3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root=$tmp/root
DESTDIR=$root cmake --install "$ZB_BUILD_DIR" --prefix /usr >"$tmp/install.log" 2>&1 ||
  { cat "$tmp/install.log" >&2; fail "cmake --install"; }

# ------------------------------------------------------------ file list
expected=$tmp/expected
{
  echo usr/bin/zahlbord
  echo usr/bin/zahlbord-cli
  echo usr/share/zahlbord/Konvix.chm
  echo usr/share/zahlbord/screenshots/hauptfenster.png
  echo usr/share/zahlbord/screenshots/buchen.png
  echo "usr/share/applications/$ZB_APP_ID.desktop"
  echo "usr/share/metainfo/$ZB_APP_ID.metainfo.xml"
  for size in 16 22 24 32 48 64 128 256 512; do
    echo "usr/share/icons/hicolor/${size}x${size}/apps/zahlbord.png"
  done
  echo usr/share/icons/hicolor/scalable/apps/zahlbord.svg
  echo usr/share/man/man1/zahlbord.1.gz
  echo usr/share/man/man1/zahlbord-cli.1.gz
  echo usr/share/bash-completion/completions/zahlbord-cli
  echo usr/share/doc/zahlbord/changelog.gz
  echo usr/share/doc/zahlbord/copyright
} | sort >"$expected"
(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$tmp/actual"
diff -u "$expected" "$tmp/actual" >&2 || fail "installierte Dateien weichen ab (- fehlt, + zu viel)"

# What the files refer to is there: the desktop entry's program and icon,
# the AppStream launchable and screenshots, Qt's German texts.
entry=$root/usr/share/applications/$ZB_APP_ID.desktop
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
[ -x "$root/usr/bin/$exec_name" ] || fail "Exec=$exec_name ist nicht installiert"
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -f "$root/usr/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "Icon=$icon ist nicht installiert"
meta=$root/usr/share/metainfo/$ZB_APP_ID.metainfo.xml
for shot in $(sed -n 's|.*<image[^>]*>.*/\([^/<]*\)</image>.*|\1|p' "$meta"); do
  [ -s "$root/usr/share/zahlbord/screenshots/$shot" ] || fail "Bildschirmfoto $shot fehlt"
done
for size in 16 48 512; do
  file "$root/usr/share/icons/hicolor/${size}x${size}/apps/zahlbord.png" | grep -q "$size x $size" ||
    fail "Symbol ${size}x${size} hat nicht diese Größe"
done
qt_translations=$(/usr/lib/qt6/bin/qtpaths6 --query QT_INSTALL_TRANSLATIONS 2>/dev/null ||
  echo /usr/share/qt6/translations)
[ -f "$qt_translations/qtbase_de.qm" ] || fail "qtbase_de.qm fehlt in $qt_translations (qt6-translations-l10n)"

# Manual pages: readable, and man finds nothing to warn about.
for page in zahlbord zahlbord-cli; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l \
    "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null) || fail "man $page"
  [ -z "$warnings" ] || fail "man $page warnt: $warnings"
done

# The command line links neither the scanner library nor libharu.
if ldd "$root/usr/bin/zahlbord-cli" | grep -E 'libsane|libhpdf'; then
  fail "zahlbord-cli ist mit SANE oder libharu gebunden"
fi
if ldd "$root/usr/bin/zahlbord" "$root/usr/bin/zahlbord-cli" | grep 'not found'; then
  fail "Bibliotheken fehlen"
fi

# ------------------------------------------------------------ running it
# An empty home with private XDG folders; no settings, no database.
home=$tmp/home
mkdir -p "$home" "$tmp/runtime"
chmod 700 "$tmp/runtime"
run() {
  env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$tmp/runtime" \
    QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 "$@"
}

[ "$(run "$root/usr/bin/zahlbord" --version)" = "zahlbord $ZB_VERSION" ] || fail "zahlbord --version"
[ "$(run "$root/usr/bin/zahlbord-cli" --version)" = "zahlbord-cli $ZB_VERSION" ] || fail "zahlbord-cli --version"
run "$root/usr/bin/zahlbord-cli" --help | grep -q "^Aufruf:" || fail "zahlbord-cli --help"

# The program starts, finds its help file and reaches the book page. The
# only box allowed is the one about a missing printer (test machines have
# none).
rc=0
run timeout 120 "$root/usr/bin/zahlbord" --selbsttest >"$tmp/out" 2>"$tmp/err" || rc=$?
cat "$tmp/out" "$tmp/err"
[ "$rc" -eq 0 ] || fail "zahlbord --selbsttest endete mit $rc"
grep -qx "Startseite: Frame_Verwaltung" "$tmp/out" || fail "die Seite der Zahlborde wurde nicht gezeigt"
if grep "^Meldung:" "$tmp/err" | grep -v "^Meldung: Es wurde kein Drucker gefunden!"; then
  fail "unerwartete Meldung beim Start"
fi
db="$home/Documents/Zahlbord 3/Konvix.dbs"
[ -f "$db" ] || fail "keine Datenbank angelegt: $db"
[ -f "$home/.config/Zahlbord 3/Konvix.ini" ] || fail "keine Einstellungsdatei angelegt"

# The command line reads the database the program made.
run "$root/usr/bin/zahlbord-cli" info >"$tmp/info" || fail "zahlbord-cli info"
cat "$tmp/info"
grep -qx "Datenbank: $db" "$tmp/info" || fail "info nennt eine andere Datenbank"
grep -qx "Zahlborde: 0" "$tmp/info" || fail "info: Zahlborde"

# A book (its name stored in Windows-1252, as the program stores texts) is
# listed by info and offered by the bash completion.
sqlite3 "$db" "INSERT INTO tab_buecher (Buch_ID, Bezeichnung, Startjahr)
               VALUES ('RB00000001', CAST(X'4C6164656E20536368E4666572' AS TEXT), '2025'),
                      ('RB00000002', 'Beratung', '2024')"
run "$root/usr/bin/zahlbord-cli" info >"$tmp/info" || fail "zahlbord-cli info"
grep -qx "  Laden Schäfer (ab 2025): 0 Buchungen" "$tmp/info" || { cat "$tmp/info"; fail "info listet das Zahlbord nicht"; }

completion=/usr/share/bash-completion/bash_completion
[ -f "$completion" ] || fail "bash-completion fehlt"
complete_words() {
  # $1: the command line up to the cursor
  run bash -c '
    source "$1"; source "$2"
    # bash makes "=" a word of its own.
    line=${3//=/ = }
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$3; COMP_POINT=${#3}
    _zahlbord_cli
    printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" \
    "$root/usr/share/bash-completion/completions/zahlbord-cli" "$1"
}
# The completion calls zahlbord-cli by the name typed; the installed one
# comes first in PATH.
run() {
  env -i PATH="$root/usr/bin:/usr/bin:/bin" HOME="$home" XDG_RUNTIME_DIR="$tmp/runtime" \
    QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 "$@"
}
check_completion() {
  local got
  got=$(complete_words "$1" | sort | tr '\n' ' ')
  [ "$got" = "$2" ] || fail "Ergänzung von \"$1\": \"$got\", erwartet \"$2\""
}
check_completion "zahlbord-cli " "--help --hilfe --version chart datev euer export import info kontoauszug rechnung report sichern ustva "
check_completion "zahlbord-cli rechnung --" "--datei --daten --pdf --sperre-uebernehmen "
check_completion "zahlbord-cli rep" "report "
check_completion "zahlbord-cli rec" "rechnung "
check_completion "zahlbord-cli report a" "ausfuehrlich "
check_completion "zahlbord-cli export --buch " "Beratung Laden\\ Schäfer "
check_completion "zahlbord-cli export --buch L" "Laden\\ Schäfer "
check_completion "zahlbord-cli export --buch=B" "Beratung "
check_completion "zahlbord-cli export --buch Beratung --" "--csv --daten --jahr --passwort-fd --sperre-uebernehmen "
check_completion "zahlbord-cli sichern --" "--daten --dokumente --sperre-uebernehmen --ziel "
check_completion "zahlbord-cli report ausfuehrlich --s" "--sortieren --sperre-uebernehmen --steuer "
check_completion "zahlbord-cli report vereinfacht --s" "--sperre-uebernehmen --steuer "
check_completion "zahlbord-cli ustva --p" "--passwort-fd --pdf "
check_completion "zahlbord-cli euer --b" "--buch --buchungen "
echo "Installation in Ordnung."
