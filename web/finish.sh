#!/bin/sh
# finish.sh FOLDER: the game's data for the page in one file (qb.pack), and beside every file
# the page fetches a gzip and a brotli copy, which a server may send to a browser that takes
# them. Copies older than their file are made again; none is made where it would not be
# smaller.
#
# One file, not one request for each picture and sound: a browser asks a server for a few
# files at a time, and the game's first frame would wait on rounds of them. qb.pack is a line
# "QBPACK 1", one line "SIZE NAME" for each file, an empty line, then the files' bytes one
# after the other in that order. The files stay beside it as they are, for qb-replay.js.
set -eu
cd "$1"
data=$(find cg dat locale fonts -type f ! -name '*.gz' ! -name '*.br' ! -name my.dat | LC_ALL=C sort)
{
  echo 'QBPACK 1'
  for f in $data; do echo "$(wc -c <"$f") $f"; done
  echo
  for f in $data; do cat "$f"; done
} >qb.pack.new
if cmp -s qb.pack.new qb.pack; then rm qb.pack.new; else mv qb.pack.new qb.pack; fi
# What an earlier build fetched one by one and the page fetches no more.
find cg dat locale fonts \( -name '*.gz' -o -name '*.br' \) -delete
rm -f files.json files.json.gz files.json.br
for f in index.html qb-page.js qb-page.css qb.js qb.wasm qb.pack; do
  for kind in gz br; do
    [ "$f.$kind" -nt "$f" ] && continue
    rm -f "$f.$kind"
    if [ $kind = gz ]; then gzip -9 -n -c "$f" >"$f.$kind.new"; else brotli -q 11 -c "$f" >"$f.$kind.new"; fi
    if [ "$(wc -c <"$f.$kind.new")" -lt "$(wc -c <"$f")" ]; then mv "$f.$kind.new" "$f.$kind"; else rm -f "$f.$kind.new"; fi
  done
done
