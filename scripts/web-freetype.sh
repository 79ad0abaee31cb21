#!/usr/bin/env bash
# Builds FreeType for WebAssembly into PREFIX (a static library and its headers) from Debian's
# own source package of the FreeType the desktop build uses. The source comes through the
# machine's own apt sources: each entry is read as it stands and asked for its source packages
# too (deb-src), in a private apt state of this script's, so the machine's own configuration is
# never touched. Does nothing when PREFIX holds the library already, built with the modules
# below.
set -euo pipefail

prefix=${1:?usage: web-freetype.sh PREFIX}
# The modules the game's one TrueType font is drawn with, in FreeType's own order: its driver
# and tables, the auto-hinter a font without hinting of its own is drawn with, and the
# renderers of outlines. The drivers of every other kind of font are left out: linked in,
# they were most of the program's download and compiling.
modules='FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )'
stamp=$prefix/qb-modules.h
if [[ -f "$prefix/lib/libfreetype.a" && -f $stamp && $(cat "$stamp") == "$modules" ]]; then
  exit 0
fi
rm -rf "$prefix"
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The machine's entries, each also for source packages.
mkdir -p "$work/apt/sources.list.d" "$work/apt/lists/partial" "$work/apt/cache/archives/partial"
eval "$(apt-config shell etc Dir::Etc/d sourcelist Dir::Etc::sourcelist/f \
        parts Dir::Etc::sourceparts/d)"
if [[ -f "$sourcelist" ]]; then
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$sourcelist" >"$work/apt/sources.list"
fi
: >>"$work/apt/sources.list"
shopt -s nullglob
for list in "$parts"/*.list; do
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list" >"$work/apt/sources.list.d/$(basename "$list")"
done
for sources in "$parts"/*.sources; do
  # deb822: a stanza's Types line names deb-src as well.
  sed 's/^Types:\(.*\)\bdeb\b\(.*\)$/Types:\1deb deb-src\2/' "$sources" \
    >"$work/apt/sources.list.d/$(basename "$sources")"
done
apt_private=(-o "Dir::Etc::sourcelist=$work/apt/sources.list"
             -o "Dir::Etc::sourceparts=$work/apt/sources.list.d"
             -o "Dir::State::Lists=$work/apt/lists"
             -o "Dir::Cache=$work/apt/cache"
             -o "Debug::NoLocking=1")
echo "web-freetype: reading the source lists"
apt-get "${apt_private[@]}" update -qq
# The version the desktop build links, when the machine has it; else the newest the lists hold.
version=$(dpkg-query -W -f='${source:Version}' libfreetype6 2>/dev/null || true)
package=freetype
[[ -n "$version" ]] && package="freetype=$version"
(cd "$work" && apt-get "${apt_private[@]}" source -qq "$package")
source_dir=$(find "$work" -maxdepth 1 -type d -name 'freetype-*' | head -n 1)
[[ -n "$source_dir" ]] || { echo "web-freetype: no FreeType source unpacked" >&2; exit 1; }

# Only what the game uses: TrueType outlines, no compressed fonts, no other libraries.
echo "web-freetype: building $(basename "$source_dir") for WebAssembly"
printf '%s\n' "$modules" >"$source_dir/include/freetype/config/ftmodule.h"
emcmake cmake -S "$source_dir" -B "$work/build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" -j "${JOBS:-4}" >"$work/build.log" 2>&1 ||
  { tail -n 40 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" >/dev/null
printf '%s\n' "$modules" >"$stamp"
echo "web-freetype: installed in $prefix"
