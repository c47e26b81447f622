#!/bin/sh
# The program's answers that need no display: each row runs pirunamo with DISPLAY unset and checks
# its exit status and the first line it prints on standard error; then the width of --help.
#   command_line.sh PIRUNAMO FOLDER
set -u
exe=$1
dir=$2
mkdir -p "$dir"
printf 'load\n' >"$dir/no_draw.scn"
printf 'draws 0.1\nload\nset direction 3\n' >"$dir/with_set.scn"
failed=0
row() {  # row STATUS MESSAGE ARGS...
  want_status=$1 want=$2
  shift 2
  said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$exe" "$@" 2>&1 >/dev/null | head -1)
  status=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$exe" "$@" >/dev/null 2>&1; echo $?)
  if [ "$status" != "$want_status" ] || [ "$said" != "$want" ]; then
    echo "FAIL: pirunamo $*: status $status, said '$said'; wanted $want_status, '$want'"
    failed=1
  fi
}
row 2 "pirunamo: cannot read '$dir/missing.scn': No such file or directory" --replay "$dir/missing.scn"
row 2 "pirunamo: cannot read '$dir': Is a directory" --replay "$dir"
row 2 "pirunamo: cannot replay $dir/no_draw.scn: line 1: no draw queued" --replay "$dir/no_draw.scn"
row 2 "pirunamo: cannot replay $dir/with_set.scn: line 3: a recording holds no 'set'" --replay "$dir/with_set.scn"
row 2 "pirunamo: --record and --replay cannot be used together" --record "$dir/a" --replay "$dir/b"
row 2 "pirunamo: unknown option '--bogus' (try --help)" --bogus
row 2 "pirunamo: unknown option '-x' (try --help)" -x
row 2 "pirunamo: unknown option '--bogus' (try --help)" --bogus=1
row 2 "pirunamo: option '--record' needs a file (try --help)" --record
row 2 "pirunamo: option '--replay' needs a file (try --help)" --replay=
row 2 "pirunamo: option '--help' takes no value (try --help)" --help=yes
row 2 "pirunamo: unexpected argument 'extra' (try --help)" extra
printf 'draws 0.1\nload\ndump\n# {not json\n' >"$dir/not_json.scn"
row 2 "pirunamo: cannot replay $dir/not_json.scn: line 4: the recorded state is not a JSON object" --replay "$dir/not_json.scn"
{ printf 'draws 0.1\nload\ndump\n# {"a":'; yes '[' | head -n 200000 | tr -d '\n'; yes ']' | head -n 200000 | tr -d '\n'; echo '}'; } >"$dir/deep.scn"
row 2 "pirunamo: cannot replay $dir/deep.scn: line 4: the recorded state is nested too deeply" --replay "$dir/deep.scn"
printf 'draws 0.1\nload\ndump\n' >"$dir/good.scn"
row 2 "pirunamo: no display to open the game window on (DISPLAY is not set)" --replay "$dir/good.scn"
# A FIFO is read once, as it plays: what comes before its `load` is checked before any window, after
# the wait for its writer is said; a device that never ends a line is refused within the reader's limit.
row 2 "pirunamo: cannot replay /dev/zero: line 1: line longer than 1048576 bytes" --replay /dev/zero
rm -f "$dir/game.fifo" && mkfifo "$dir/game.fifo"
(sleep 0.5; cat "$dir/good.scn" >"$dir/game.fifo") &
said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$exe" --replay "$dir/game.fifo" 2>&1 >/dev/null)
want="pirunamo: waiting for a writer on '$dir/game.fifo'
pirunamo: no display to open the game window on (DISPLAY is not set)"
if [ "$said" != "$want" ]; then
  echo "FAIL: pirunamo --replay FIFO said '$said'"
  failed=1
fi
# Every line of --help fits 80 columns: counted in bytes, which are never fewer than the columns.
env -u DISPLAY "$exe" --help >"$dir/help.txt"
wide=$(LC_ALL=C awk 'length > 80' "$dir/help.txt")
if [ ! -s "$dir/help.txt" ] || [ -n "$wide" ]; then
  echo "FAIL: pirunamo --help has lines over 80 columns:"
  echo "$wide"
  failed=1
fi

# --record never writes over what is there, and says so before it looks for a display.
rm -rf "$dir/rec" && mkdir -p "$dir/rec/folder"
printf 'mine\n' >"$dir/rec/mine.txt"
ln -s mine.txt "$dir/rec/link"
ln -s nowhere "$dir/rec/dangling"
row 2 "pirunamo: will not record over the existing file '$dir/rec/mine.txt'; name a new file" --record "$dir/rec/mine.txt"
row 2 "pirunamo: will not record over the existing symbolic link '$dir/rec/link'; name a new file" --record "$dir/rec/link"
row 2 "pirunamo: will not record over the existing symbolic link '$dir/rec/dangling'; name a new file" --record "$dir/rec/dangling"
row 2 "pirunamo: will not record over the existing folder '$dir/rec/folder'; name a new file" --record "$dir/rec/folder"
row 2 "pirunamo: --record and --replay cannot be used together" --record "$dir/rec/mine.txt" --replay "$dir/good.scn"
if [ "$(cat "$dir/rec/mine.txt")" != mine ] || [ -e "$dir/rec/nowhere" ]; then
  echo "FAIL: --record changed what was there"
  failed=1
fi
# A new path passes, and is not created by a game that never starts; a device is written through.
row 2 "pirunamo: no display to open the game window on (DISPLAY is not set)" --record "$dir/rec/new.scn"
row 2 "pirunamo: no display to open the game window on (DISPLAY is not set)" --record /dev/null
mkfifo "$dir/rec/fifo"
row 2 "pirunamo: cannot record to '$dir/rec/fifo': no reader has the FIFO open; start the reader first" --record "$dir/rec/fifo"
exec 3<>"$dir/rec/fifo"  # a reader, for as long as the rows below run
row 2 "pirunamo: no display to open the game window on (DISPLAY is not set)" --record "$dir/rec/fifo"
exec 3<&-
if [ -e "$dir/rec/new.scn" ]; then
  echo "FAIL: --record created its file with no game to record"
  failed=1
fi
exit $failed
