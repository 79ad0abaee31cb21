# The program's own messages in Japanese (po/ja.po), built into ROOT/locale/, where a copy
# looks for them beside its binaries; the file's path is left in QB_JA_CATALOGUE.
find_program(QB_MSGFMT msgfmt REQUIRED)

function(qb_japanese_catalogue root)
  set(catalogue ${root}/locale/ja/LC_MESSAGES/qb.mo)
  add_custom_command(OUTPUT ${catalogue}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${root}/locale/ja/LC_MESSAGES
    COMMAND ${QB_MSGFMT} --check -o ${catalogue} ${CMAKE_SOURCE_DIR}/po/ja.po
    DEPENDS ${CMAKE_SOURCE_DIR}/po/ja.po
    COMMENT "Building the Japanese catalogue of the program's messages")
  set(QB_JA_CATALOGUE ${catalogue} PARENT_SCOPE)
endfunction()
