#!/usr/bin/env bash
# The picture that `make run` saves on a machine without a display: the
# demonstration run on this desktop, its capture made a PNG by the recipe of
# every picture made from a screen capture, which fails on one that shows no
# windows (transparent, blank, or too small).
# Usage: demo_picture.sh WINE DEMO_EXE OUTPUT_STEM PROJECT_DIR
set -euo pipefail
wine=$1
demo=$2
stem=$3
root=$4
rm -f "$stem.bmp" "$stem.png"
"$wine" "$demo" "$stem.bmp"
"$root/scripts/screen-picture.sh" trim "$stem.bmp" "$stem.png"
