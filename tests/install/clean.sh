#!/usr/bin/env bash
# make clean's script: a build folder goes whole, what a player left in one under an older
# version stays (and is named), and the player's own folders are never touched.
#   tests/install/clean.sh SOURCE_DIR
set -euo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "clean: $*" >&2; exit 1; }

# A build as the build makes it, and the player's data home beside it.
mkdir -p "$work/build/cg" "$work/build/dat" "$work/build/CMakeFiles/x" "$work/home/qb/dat"
touch "$work/build/qb" "$work/build/qb-build-tree.txt" "$work/build/dat/1.wav" "$work/build/CMakeFiles/x/y"
printf '5\r\n' >"$work/home/qb/dat/my.dat"
printf 'record' >"$work/home/qb/きろく5.txt"
# An older build, played from: its player's files in the tree itself.
mkdir -p "$work/old/dat" "$work/old/replays" "$work/old/CMakeFiles"
touch "$work/old/qb" "$work/old/dat/1.wav" "$work/old/CMakeFiles/z"
printf '3\r\n' >"$work/old/dat/my.dat"
printf 'r' >"$work/old/きろく3.txt"
printf 's' >"$work/old/replays/a.script"
printf 'volume=40\n' >"$work/old/settings.ini"

bash "$src/scripts/clean.sh" "$work/build" "$work/old" "$work/none" 2>"$work/said"

[[ ! -e $work/build ]] || fail "the build folder is still there"
[[ $(cat "$work/home/qb/dat/my.dat") == $'5\r' && -f $work/home/qb/きろく5.txt ]] ||
  fail "the player's data home was touched"
for kept in dat/my.dat きろく3.txt replays/a.script settings.ini; do
  [[ -f $work/old/$kept ]] || fail "the older build's $kept is gone"
  grep -qF "$work/old/${kept%%/a.script}" "$work/said" || fail "$kept is not named: $(cat "$work/said")"
done
for gone in qb dat/1.wav CMakeFiles; do
  [[ ! -e $work/old/$gone ]] || fail "the older build's $gone is still there"
done
echo "clean: ok"
