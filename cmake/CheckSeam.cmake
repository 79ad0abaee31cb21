# The platform seam, folder by folder, both ways. SDL, Xlib and libwayland are included only in
# src/platform/desktop/: everything else (the platform core, the headless services, the game,
# the replay module and the tools) sees only the platform layer's own types, so the same code
# runs in the window, in qb-replay and in the tests. And src/platform/desktop/ holds nothing
# else: each of its files includes one of those libraries, itself or through one of the
# folder's own headers that does (a header, or else the .cpp of its name), so that code needing
# none of them lives where qb-replay and the tests can have it without SDL. The same for the
# browser: emscripten's headers only in src/platform/web/, and neither of the two platform
# folders includes the other, nor anything of the game the other's headers.
#
# And the folders' includes run one way: the entry and its modes (watch/) -> shell/ -> replay/
# -> platform/, with game/, view/ and storage/ holding the form's methods by concern and seeing
# of shell/ only the form's declaration. The rules are the table direction_rules below.
#
# Run as: cmake -DROOT=<tree> -P CheckSeam.cmake
cmake_minimum_required(VERSION 3.25)  # a script sets no policies of its own
if(NOT ROOT)
  message(FATAL_ERROR "CheckSeam.cmake needs -DROOT=<the source tree>")
endif()
set(library_include "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL|X11/|wayland-)")
set(browser_include "^[ \t]*#[ \t]*include[ \t]*[<\"]emscripten")
set(desktop_include "^[ \t]*#[ \t]*include[ \t]*\"(platform/desktop/[^\"]+)\"")
file(GLOB_RECURSE sources "${ROOT}/src/*.cpp" "${ROOT}/src/*.h" "${ROOT}/tools/*.cpp"
     "${ROOT}/tools/*.h")
set(offenders "")
set(browser_offenders "")
set(desktop "")  # the files of src/platform/desktop/, as paths inside src/
set(reaching "")  # those of them known to include a desktop library
foreach(source IN LISTS sources)
  file(RELATIVE_PATH relative "${ROOT}" "${source}")
  if(NOT relative MATCHES "^src/platform/web/")
    file(STRINGS "${source}" browser REGEX "${browser_include}")
    foreach(line IN LISTS browser)
      string(STRIP "${line}" line)
      list(APPEND browser_offenders "${relative}: ${line}")
    endforeach()
  endif()
  file(STRINGS "${source}" includes REGEX "${library_include}")
  if(relative MATCHES "^src/(platform/desktop/.*)")
    set(inside "${CMAKE_MATCH_1}")
    list(APPEND desktop "${inside}")
    if(includes)
      list(APPEND reaching "${inside}")
    endif()
    # The folder's own headers it includes, for the second pass.
    file(STRINGS "${source}" own REGEX "${desktop_include}")
    string(MAKE_C_IDENTIFIER "${inside}" key)
    set(own_${key} "")
    foreach(line IN LISTS own)
      string(REGEX MATCH "${desktop_include}" ignored "${line}")
      list(APPEND own_${key} "${CMAKE_MATCH_1}")
    endforeach()
    continue()
  endif()
  foreach(line IN LISTS includes)
    string(STRIP "${line}" line)
    list(APPEND offenders "${relative}: ${line}")
  endforeach()
endforeach()

# A file reaches a desktop library through a header of the folder that does, however deep:
# passes until no more are found.
set(found TRUE)
while(found)
  set(found FALSE)
  foreach(inside IN LISTS desktop)
    if(inside IN_LIST reaching)
      continue()
    endif()
    string(MAKE_C_IDENTIFIER "${inside}" key)
    foreach(header IN LISTS own_${key})
      if(header IN_LIST reaching)
        list(APPEND reaching "${inside}")
        set(found TRUE)
        break()
      endif()
    endforeach()
  endforeach()
endwhile()
# A header that keeps SDL out of what it declares is at home beside the .cpp that uses SDL for
# it (WaveFile.h before SDL's wave reader): it is judged by that file.
set(strays "")
foreach(inside IN LISTS desktop)
  string(REGEX REPLACE "\\.h$" ".cpp" implementation "${inside}")
  if(NOT inside IN_LIST reaching AND NOT implementation IN_LIST reaching)
    list(APPEND strays "src/${inside}")
  endif()
endforeach()

# The folders' direction, four entries a rule: the files it judges (their path in the tree),
# the includes it refuses among theirs, those it lets through all the same (or "" for none),
# and what it says.
set(direction_rules
  "^src/(game|view|storage)/" "^(shell|watch)/" "^shell/(TForm1|Unit1)\\.h$"
  "Below shell/, game/, view/ and storage/ include of shell/ only the form's declaration (shell/TForm1.h, shell/Unit1.h), and nothing of the program's modes"
  "^src/replay/" "^(shell|game|view|storage|watch)/|^platform/(headless|desktop)/" ""
  "replay/ is the session format alone: it includes nothing of shell/, game/, view/, storage/, watch/, nor the headless services or the desktop"
  "^src/platform/" "^(shell|game|view|storage|replay|watch)/" ""
  "The platform includes nothing of the game above it"
  "^src/shell/" "^watch/" ""
  "shell/ includes nothing of the program's modes above it (watch/)"
  "^src/platform/web/" "^platform/desktop/" ""
  "The browser's platform includes nothing of the desktop's"
  "^src/(platform/(core|headless|desktop)|shell|game|view|storage|replay|watch)/" "^platform/web/" ""
  "Only the browser's platform and the page's entry include of src/platform/web/")
set(quoted_include "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
set(direction_said "")
list(LENGTH direction_rules rule_entries)
math(EXPR last_rule "${rule_entries} - 1")
foreach(at RANGE 0 ${last_rule} 4)
  math(EXPR at_refused "${at} + 1")
  math(EXPR at_allowed "${at} + 2")
  math(EXPR at_why "${at} + 3")
  list(GET direction_rules ${at} judged)
  list(GET direction_rules ${at_refused} refused)
  list(GET direction_rules ${at_allowed} allowed)
  list(GET direction_rules ${at_why} why)
  set(breaches "")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative "${ROOT}" "${source}")
    if(NOT relative MATCHES "${judged}")
      continue()
    endif()
    file(STRINGS "${source}" includes REGEX "${quoted_include}")
    foreach(line IN LISTS includes)
      string(REGEX MATCH "${quoted_include}" ignored "${line}")
      set(included "${CMAKE_MATCH_1}")
      if(included MATCHES "${refused}" AND (allowed STREQUAL "" OR NOT included MATCHES "${allowed}"))
        string(STRIP "${line}" line)
        list(APPEND breaches "${relative}: ${line}")
      endif()
    endforeach()
  endforeach()
  if(breaches)
    list(JOIN breaches "\n  " listed)
    string(APPEND direction_said "${why}:\n  ${listed}\n")
  endif()
endforeach()

set(said "${direction_said}")
if(offenders)
  list(JOIN offenders "\n  " listed)
  string(APPEND said "A desktop library included outside src/platform/desktop/:\n  ${listed}\n")
endif()
if(browser_offenders)
  list(JOIN browser_offenders "\n  " listed)
  string(APPEND said "emscripten included outside src/platform/web/:\n  ${listed}\n")
endif()
if(strays)
  list(JOIN strays "\n  " listed)
  string(APPEND said "In src/platform/desktop/ but including neither SDL, Xlib nor libwayland, "
         "itself or through a header of the folder that does (code that needs none of them "
         "belongs in src/platform/core/):\n  ${listed}\n")
endif()
if(said)
  message(FATAL_ERROR "${said}")
endif()
