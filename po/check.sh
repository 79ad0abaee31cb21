#!/bin/sh
# Every message the program passes through Tr() has its Japanese in po/ja.po: a message
# added or reworded without its translation fails here, instead of showing up in English.
set -e
src=${1:-.}
pot=$(mktemp)
trap 'rm -f "$pot"' EXIT
# shellcheck disable=SC2046
xgettext --from-code=UTF-8 -k -kTr --language=C++ --no-location -o "$pot" \
  $(grep -rl 'Tr(' "$src/src" "$src/tools" --include='*.cpp') 2>/dev/null
sed -i 's/charset=CHARSET/charset=UTF-8/' "$pot"
msgcmp "$src/po/ja.po" "$pot"
