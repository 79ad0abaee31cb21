#!/bin/bash
# Replays every scenario of tests/replay/scenarios with two builds of qb-replay and compares all
# they leave: a dump and a shot after every few lines, standard output and error, the exit
# status and the files the game wrote. A change that should change no behaviour (a move of
# files, a rename) must leave nothing to tell apart:
#
#   scripts/compare-replays.sh OLD/qb-replay NEW/qb-replay [EVERY]
#
# Each build plays in a copy of its own build folder's cg/ and dat/, from the count of runs the
# scenario tests start with. EVERY (3 by default) is how many lines go between two looks.
set -euo pipefail
if [ $# -lt 2 ]; then
  sed -n '2,9p' "$0" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")/.." && pwd)
scenarios=$here/tests/replay/scenarios
every=${3:-3}
work=$(mktemp -d "${TMPDIR:-/tmp}/qb-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The scenario's script with a dump and a shot after every EVERY-th command.
looked_at() {
  awk -v every="$every" -v name="$1" '
    { print }
    /^[ \t]*(#|$)/ { next }
    /^[ \t]*close/ { next }
    { n++; if (n % every == 0) { print "dump"; printf "shot shots/%s-%04d.bmp\n", name, n } }
  ' "$scenarios/$1.script"
}

play() {  # play BINARY SIDE
  local binary side=$2 out
  binary=$(readlink -f "$1")
  for script in "$scenarios"/*.script; do
    local name
    name=$(basename "$script" .script)
    out=$work/$side/$name
    mkdir -p "$out/dir" "$out/shots"
    cp -r "$(dirname "$binary")/cg" "$(dirname "$binary")/dat" "$out/dir/"
    printf '5\r\n' > "$out/dir/dat/my.dat"
    looked_at "$name" > "$work/$name.script"
    local status=0
    (cd "$out" && "$binary" --dir "$out/dir" --draws "$scenarios/$name.draws" \
       --script "$work/$name.script" > stdout 2> stderr) || status=$?
    echo "$status" > "$out/status"
    # The pictures and sounds read are the build's, not the replay's doing; the lock holds the
    # process's id.
    rm -rf "$out/dir/cg"
    if [ -f "$out/dir/dat/qb.lock" ]; then echo "a pid" > "$out/dir/dat/qb.lock"; fi
    sed -i "s#$out#OUT#g" "$out/stderr"
  done
}

play "$1" old
play "$2" new
shots=$(find "$work/new" -name '*.bmp' | wc -l)
dumps=$(cat "$work"/new/*/stdout | wc -l)
if diff -r "$work/old" "$work/new"; then
  echo "the same: $(ls "$scenarios"/*.script | wc -l) scenarios, $dumps dumps, $shots shots, every status, output and file"
else
  echo "the two builds differ (above)" >&2
  exit 1
fi
