#!/usr/bin/env bash
# The end-to-end tests' desktops, as tests/e2e/desktops.txt lists them.
# Usage:
#   e2e-desktops.sh labels                 the desktops' labels, one a line
#   e2e-desktops.sh run LABEL COMMAND...   makes the desktop's Wine prefix if
#       need be, then runs COMMAND in it on a virtual display of that desktop
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
table=$root/tests/e2e/desktops.txt

rows() { grep -vE '^[[:space:]]*(#|$)' "$table"; }

case ${1:-} in
  labels)
    rows | awk '{ print $1 }'
    ;;
  run)
    [ $# -ge 3 ] || { echo "usage: e2e-desktops.sh run LABEL COMMAND..." >&2; exit 2; }
    label=$2
    shift 2
    row=$(rows | awk -v label="$label" '$1 == label')
    [ -n "$row" ] || { echo "e2e-desktops: no desktop labelled $label in $table" >&2; exit 2; }
    read -r _ _ prefix dpi screen monitors <<<"$row"
    options=(test)
    [ "$dpi" = 96 ] || options+=(--dpi "$dpi")
    [ "$monitors" = - ] || options+=(--xinerama)
    "$root/scripts/wine-prefix.sh" "$root/build/wine/$prefix" "${options[@]}"
    export WINEPREFIX=$root/build/wine/$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    export VOSTREL_SCREEN=$screen
    if [ "$monitors" = - ]; then unset VOSTREL_MONITORS; else export VOSTREL_MONITORS=$monitors; fi
    exec "$root/scripts/with-display.sh" "$@"
    ;;
  *)
    echo "usage: e2e-desktops.sh labels | run LABEL COMMAND..." >&2
    exit 2
    ;;
esac
