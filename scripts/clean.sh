#!/usr/bin/env bash
# Removes the build folders, and nothing a player made in them. The game played from a build
# tree keeps its player's files in the player's own folders, but a build played before it did
# kept them in the tree itself: such files (the count of runs, the play records, the
# recordings, the settings) are left where they are, with the folders that hold them, and
# named, so that a clean never costs a save.
#   scripts/clean.sh FOLDER...
set -euo pipefail

players_files() {
  local dir=$1
  find "$dir" -maxdepth 1 -type f \( -name 'きろく*.txt' -o -name settings.ini \) -print
  [[ -d $dir/dat ]] && find "$dir/dat" -maxdepth 1 -type f \( -name my.dat -o -name 'my.dat.unreadable*' \) -print
  [[ -d $dir/replays ]] && echo "$dir/replays"
  return 0
}

for dir in "$@"; do
  [[ -d $dir ]] || continue
  mapfile -t keep < <(players_files "$dir")
  if [[ ${#keep[@]} -eq 0 ]]; then
    rm -rf -- "$dir"
    continue
  fi
  # Everything but the player's files and the folders on their way.
  while IFS= read -r -d '' entry; do
    kept=0
    for k in "${keep[@]}"; do
      if [[ $entry == "$k" || $k == "$entry"/* || $entry == "$k"/* ]]; then kept=1; break; fi
    done
    [[ $kept -eq 1 ]] || rm -rf -- "$entry"
  done < <(find "$dir" -mindepth 1 -maxdepth 2 -print0 | sort -rz)
  echo "clean: kept the player's files left in $dir by an older build:" >&2
  printf '  %s\n' "${keep[@]}" >&2
done
