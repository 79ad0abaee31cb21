#!/usr/bin/env bash
# install.sh BUILD SOURCE: cmake --install of the build into a fresh prefix, then the installed
# qb-replay plays a recorded run against the installed data, in a scratch copy of its own, and
# must give the recorded dumps and leave the player's files and the prefix as they were.
set -euo pipefail
build=$1
source=$2
scenarios=$source/tests/replay/scenarios
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install.sh: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/qb bin/qb-replay share/qb/cg/00.bmp share/qb/dat/name.dat \
         share/applications/qb.desktop share/icons/hicolor/scalable/apps/qb.svg \
         share/icons/hicolor/16x16/apps/qb.png share/icons/hicolor/256x256/apps/qb.png \
         share/metainfo/qb.metainfo.xml share/man/man6/qb.6.gz; do
  [[ -e $prefix/$f ]] || fail "the install lacks $f"
done
[[ ! -e $prefix/share/qb/dat/my.dat ]] || fail "the install ships a save file"
[[ ! -e $prefix/qb && ! -e $prefix/cg ]] || fail "the install left a portable folder in the prefix"
before=$(cd "$prefix" && find . -type f -printf '%p %s %T@\n' | sort)

# A player who has played seven runs, in a data home of the test's own, and a recording of a
# session that started from five: the installed replay plays it in a scratch copy of the
# installed data from five (kept, and said where, with --keep), and leaves the player's files
# alone.
home=$work/home
mkdir -p "$home/qb/dat" "$work/tmp"
printf '7\r\n' >"$home/qb/dat/my.dat"
{ echo "# the count of runs at the start (dat/my.dat): 5"; cat "$scenarios/clear.script"; } >"$work/clear.script"
XDG_DATA_HOME=$home TMPDIR=$work/tmp "$prefix/bin/qb-replay" --keep --draws "$scenarios/clear.draws" \
  --script "$work/clear.script" >"$work/out" 2>"$work/err" || fail "qb-replay: $(cat "$work/err")"
cmp -s "$work/out" "$scenarios/clear.expected" || fail "the installed replay's dumps differ from clear.expected"
[[ $(cat "$home/qb/dat/my.dat") == $'7\r' ]] || fail "my.dat in the data home holds $(cat "$home/qb/dat/my.dat")"
[[ $(find "$home" -type f | wc -l) -eq 1 ]] || fail "the replay wrote into the data home"
scratch=$(find "$work/tmp" -mindepth 1 -maxdepth 1 -type d)
[[ -n $scratch ]] && grep -qF "$scratch" "$work/err" || fail "the scratch copy is not named: $(cat "$work/err")"
[[ $(cat "$scratch/dat/my.dat") == $'6\r' ]] || fail "my.dat in the scratch copy holds $(cat "$scratch/dat/my.dat")"
[[ -f $scratch/きろく6.txt ]] || fail "no play record in the scratch copy"
after=$(cd "$prefix" && find . -type f -printf '%p %s %T@\n' | sort)
[[ $before == "$after" ]] || fail "the replay wrote into the installed prefix"

# A script from standard input that names no count starts from 0, without an error, and makes
# no player's folder.
fresh=$work/fresh
: >"$work/no-draws"
XDG_DATA_HOME=$fresh TMPDIR=$work/tmp "$prefix/bin/qb-replay" --draws "$work/no-draws" >"$work/out" \
  2>"$work/err" <<<$'dump\nclose' || fail "first start: $(cat "$work/err")"
grep -q '"playCount": 0' "$work/out" || fail "a script without a count does not count from 0"
grep -q '"errors": \[\]' "$work/out" || fail "a script without a count reports an error: $(cat "$work/out")"
[[ ! -e $fresh ]] || fail "the replay made a player's folder"

# The program's own answers, without a display.
"$prefix/bin/qb" --version | grep -q '^qb [0-9]' || fail "qb --version"
XDG_DATA_HOME=$home "$prefix/bin/qb" --help | grep -qF "$home/qb" || fail "qb --help does not name the data home"
status=0
"$prefix/bin/qb" --no-such-option >/dev/null 2>"$work/err" || status=$?
[[ $status -eq 2 ]] || fail "an unknown option exits with $status, not 2"
grep -q "no-such-option" "$work/err" || fail "an unknown option is not named"
[[ $(wc -l <"$work/err") -eq 1 ]] && grep -qF "qb --help" "$work/err" ||
  fail "an unknown option is not one line pointing to --help: $(cat "$work/err")"
# qb --records shows the data home's play records in the terminal's encoding, and leaves them.
printf 'KESTRELL \x83v\x83\x8c\x81[\x89\xf1\x90\x94 7\r\n' >"$home/qb/きろく7.txt"
before=$(md5sum "$home/qb/きろく7.txt")
XDG_DATA_HOME=$home LANG=C.UTF-8 "$prefix/bin/qb" --records >"$work/out" 2>"$work/err" ||
  fail "qb --records: $(cat "$work/err")"
grep -qF "KESTRELL プレー回数 7" "$work/out" || fail "qb --records shows: $(cat "$work/out")"
[[ $(md5sum "$home/qb/きろく7.txt") == "$before" ]] || fail "qb --records changed the record"
echo "install.sh: the installed layout replays in a scratch copy and leaves the data home alone"
