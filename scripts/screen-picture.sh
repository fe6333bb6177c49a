#!/usr/bin/env bash
# Makes a PNG of a screen capture, the one way every picture of the project
# is made from one, and checks that it shows something.
#
# A capture is a 32-bit bitmap whose fourth byte Windows leaves at 0 where it
# drew no alpha, which is nearly everywhere: kept, that byte makes the picture
# transparent, and a viewer shows white or a checkerboard where the windows
# were. So the alpha goes, always. A picture that is still transparent, or
# that has too few colours or too small an area to be windows with text on
# them, fails, so that the first picture a new user sees cannot silently
# come out blank.
#
# Usage: screen-picture.sh trim   CAPTURE.bmp OUT.png   cut to what differs from the screen's edge
#        screen-picture.sh double CAPTURE.bmp OUT.png   the whole capture, twice the size, pixel for pixel
#        screen-picture.sh check  PICTURE.png           the checks alone
set -euo pipefail

# The fewest colours a picture of windows has: their faces, frames, edges and
# the anti-aliased pixels of their text. A blank or transparent one has a few.
least_colours=64
# The smallest picture that holds a dialog.
least_width=200
least_height=120

usage() {
  echo "usage: screen-picture.sh trim|double CAPTURE.bmp OUT.png | check PICTURE.png" >&2
  exit 2
}

check() {
  local picture=$1 facts
  # Whether an alpha channel is there at all, whether every pixel is opaque,
  # the unique colours and the size, in one read.
  facts=$(identify -format '%A %[opaque] %k %w %h' "$picture") || {
    echo "screen-picture: cannot read $picture" >&2
    return 1
  }
  read -r alpha opaque colours width height <<<"$facts"
  local faults=()
  case $alpha in Undefined | False | false) ;; *) faults+=("it has an alpha channel ($alpha)") ;; esac
  case $opaque in True | true) ;; *) faults+=("some of its pixels are transparent") ;; esac
  [ "$colours" -ge "$least_colours" ] || faults+=("only $colours colours, fewer than $least_colours")
  [ "$width" -ge "$least_width" ] && [ "$height" -ge "$least_height" ] ||
    faults+=("only ${width}x$height, smaller than ${least_width}x$least_height")
  if [ ${#faults[@]} -gt 0 ]; then
    printf 'screen-picture: %s shows no windows:\n' "$picture" >&2
    printf '  %s\n' "${faults[@]}" >&2
    return 1
  fi
}

[ $# -ge 2 ] || usage
mode=$1
case $mode in
  check)
    [ $# -eq 2 ] || usage
    check "$2"
    ;;
  trim | double)
    [ $# -eq 3 ] || usage
    capture=$2
    out=$3
    case $mode in
      trim) shape=(-trim +repage) ;;
      double) shape=(-filter point -resize 200%) ;;
    esac
    mkdir -p "$(dirname "$out")"
    convert "$capture" -alpha off "${shape[@]}" "$out"
    check "$out"
    echo "saved $out"
    ;;
  *) usage ;;
esac
