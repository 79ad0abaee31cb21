#!/bin/sh
# finish.sh FOLDER: the list of the data the page fetches (files.json), and beside every file
# the page fetches a gzip and a brotli copy, which a server may send to a browser that takes
# them. Copies older than their file are made again; none is made where it would not be
# smaller.
set -eu
cd "$1"
data=$(find cg dat locale fonts -type f ! -name '*.gz' ! -name '*.br' ! -name my.dat | LC_ALL=C sort)
{
  printf '{"files": ['
  sep=''
  for f in $data; do printf '%s"%s"' "$sep" "$f"; sep=', '; done
  printf ']}\n'
} >files.json.new
mv files.json.new files.json
for f in index.html qb-page.js qb-page.css qb.js qb.wasm files.json $data; do
  for kind in gz br; do
    [ "$f.$kind" -nt "$f" ] && continue
    rm -f "$f.$kind"
    if [ $kind = gz ]; then gzip -9 -n -c "$f" >"$f.$kind.new"; else brotli -q 11 -c "$f" >"$f.$kind.new"; fi
    if [ "$(wc -c <"$f.$kind.new")" -lt "$(wc -c <"$f")" ]; then mv "$f.$kind.new" "$f.$kind"; else rm -f "$f.$kind.new"; fi
  done
done
