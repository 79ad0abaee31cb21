#!/usr/bin/env bash
# replay-node.sh NATIVE WEB_FOLDER SCENARIOS: qb-replay.js under node gives what the native
# qb-replay gives, byte for byte: every scenario (with a shot after each dump, so the pictures
# are compared too) and the driver's refusals, their standard output, standard error, exit
# status and every file they leave. Both run in the same folder, one after the other, so
# that even the paths in their messages agree.
set -uo pipefail

native=$(realpath "$1")
web=$(realpath "$2")
scenarios=$(realpath "$3")
node=${NODE:-node}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
cases=0

# A fresh copy of the game's data in $work/play, with the save file $save (five runs).
save='5'
fresh() {
  rm -rf "$work/play"
  mkdir -p "$work/play"
  cp -r "$web/cg" "$web/dat" "$work/play/"
  printf '%s\r\n' "$save" >"$work/play/dat/my.dat"
}

# Everything a run left: the files of the folder played in (the lock by its name only: it
# holds a process id) and of the shots, then the run's output, errors and status.
leftovers() {
  (cd "$work" && find play shots -type f | LC_ALL=C sort | while read -r f; do
    if [[ "$f" == */qb.lock ]]; then echo "$f (a lock)"; else echo "$f $(sha256sum <"$f")"; fi
  done)
  echo "status $1"
  echo "--- out"; cat "$work/out"
  echo "--- err"; cat "$work/err"
}

# compare NAME ARGS...: the native driver and the web one with ARGS, from fresh folders.
compare() {
  local name=$1
  shift
  cases=$((cases + 1))
  for which in native web; do
    fresh
    rm -rf "$work/shots"
    mkdir -p "$work/shots"
    local status
    if [[ $which == native ]]; then
      (cd "$work" && "$native" "$@" >"$work/out" 2>"$work/err" <"$work/stdin")
    else
      (cd "$work" && "$node" "$web/qb-replay.js" "$@" >"$work/out" 2>"$work/err" <"$work/stdin")
    fi
    status=$?
    leftovers "$status" >"$work/$which.txt"
  done
  if ! cmp -s "$work/native.txt" "$work/web.txt"; then
    echo "DIFFERENT: $name"
    diff "$work/native.txt" "$work/web.txt" | head -n 20
    failures=$((failures + 1))
  fi
}

: >"$work/stdin"
for script in "$scenarios"/*.script; do
  name=$(basename "$script" .script)
  # A shot after every dump, numbered, into the shots folder.
  awk -v dir="$work/shots" '{ print } /^dump/ { n++; print "shot " dir "/" n ".bmp" }' \
    "$script" >"$work/$name.script"
  compare "$name" --dir "$work/play" --draws "$scenarios/$name.draws" --script "$work/$name.script"
done

# The refusals and the other ways a run ends.
printf 'click 1 1\nbogus 3\n' >"$work/malformed.script"
printf 'frame\nclose\n' >"$work/short.script"
printf 'frame\nshot %s/play/dat/my.dat\nclose\n' "$work" >"$work/overwrite.script"
printf 'frame\nshot %s/missing/s.bmp\nclick 1 1\nclose\n' "$work" >"$work/unwritable.script"
printf '' >"$work/none.draws"
first=$(ls "$scenarios"/*.draws | head -n 1)
compare "a malformed line" --dir "$work/play" --draws "$first" --script "$work/malformed.script"
compare "out of draws" --dir "$work/play" --draws "$work/none.draws" \
  --script "$scenarios/clear.script"
compare "a shot over the save file" --dir "$work/play" --draws "$first" \
  --script "$work/overwrite.script"
compare "a shot that cannot be written" --dir "$work/play" --draws "$first" \
  --script "$work/unwritable.script"
compare "a missing draws file" --dir "$work/play" --draws "$work/missing.draws" \
  --script "$work/short.script"
compare "a folder that is not there" --dir "$work/nowhere" --draws "$first" \
  --script "$work/short.script"
# A save file that holds no number: said, and kept aside at the next save, never lost.
save='abc'
compare "a damaged save file" --dir "$work/play" --draws "$first" --script "$work/short.script"
save='5'
compare "an unknown option" --dir "$work/play" --bogus
compare "--help" --help
cp "$work/short.script" "$work/stdin"
compare "the script on standard input" --dir "$work/play" --draws "$first"
: >"$work/stdin"

echo "$((cases - failures)) passed, $failures failed"
[[ $failures -eq 0 ]]
