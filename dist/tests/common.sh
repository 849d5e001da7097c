# Shared by the installation tests: failing with a message, and the tools.
fail() {
  echo "FEHLER: $*" >&2
  exit 1
}
need() {
  command -v "$1" >/dev/null || fail "$1 fehlt (scripts/install-deps.sh installiert es)"
}
: "${ZB_SOURCE_DIR:?}" "${ZB_BUILD_DIR:?}" "${ZB_APP_ID:?}" "${ZB_VERSION:?}"
DIST=$ZB_SOURCE_DIR/dist
