#!/usr/bin/env bash
# web.sh [FOLDER]: the page's cost in Debian's chromium against the floor (bench/web-cost.js),
# and the bytes of a first visit by how a server sends them: plain, or the gzip or brotli copy
# beside each file. FOLDER is the built page (build-web, make web-build); it is copied, with the
# floor's page beside it, so that the built folder stays the page's alone.
set -euo pipefail
me=web.sh
root=$(cd "$(dirname "$0")/.." && pwd)
folder=$(realpath "${1:-$root/build-web}")
[[ -f $folder/qb.wasm ]] || { echo "$me: no page built in $folder (make web-build)" >&2; exit 1; }
[[ -f $root/tests/web/node_modules/playwright-core/package.json ]] ||
  { echo "$me: no playwright-core (bash scripts/install-deps.sh --web)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$folder" "$work/page"

# The floor: the start picture, decoded once, put into a canvas enlarged as the game's is, nine
# times a second, and the same mark at its first picture as the game's page makes.
cat >"$work/page/floor.html" <<'PAGE'
<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>floor</title>
<style>html,body{margin:0;height:100%;background:#000}body{display:flex;align-items:center;justify-content:center}canvas{image-rendering:pixelated}</style>
</head><body><canvas id="picture" width="1024" height="768"></canvas><script>
const shown = document.getElementById('picture').getContext('2d', {alpha: false});
shown.imageSmoothingEnabled = false;
const picture = document.createElement('canvas');
picture.width = 512;
picture.height = 384;
const context = picture.getContext('2d', {alpha: false});
fetch('cg/00.bmp').then((r) => r.blob()).then(createImageBitmap).then((bitmap) => {
  context.drawImage(bitmap, 0, 0);
  const pixels = context.getImageData(0, 0, 512, 384);
  const draw = () => {
    context.putImageData(pixels, 0, 0);
    shown.drawImage(picture, 0, 0, 1024, 768);
  };
  draw();
  performance.mark('qb-first-frame');
  setInterval(draw, 1000 / 9);
});
</script></body></html>
PAGE

node "$root/bench/web-cost.js" "$work/page"

# A first visit fetches the page, its script and style, the program and the game's data in
# one file.
cd "$folder"
files=(index.html qb-page.js qb-page.css qb.js qb.wasm qb.pack)
plain=0 gz=0 br=0
for f in "${files[@]}"; do
  n=$(wc -c <"$f")
  plain=$((plain + n))
  gz=$((gz + $( [[ -f $f.gz ]] && wc -c <"$f.gz" || echo "$n")))
  br=$((br + $( [[ -f $f.br ]] && wc -c <"$f.br" || echo "$n")))
done
font=$(wc -c <fonts/qb.ttf)
echo
echo "A first visit, ${#files[@]} files: $plain bytes plain, $gz with the gzip copies, $br with the brotli ones (the cut font alone: $font bytes plain)."
