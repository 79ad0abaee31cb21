# The platform seam, folder by folder, both ways. SDL, Xlib and libwayland are included only in
# src/platform/desktop/: everything else (the platform core, the headless services, the game,
# the replay module and the tools) sees only the platform layer's own types, so the same code
# runs in the window, in qb-replay and in the tests. And src/platform/desktop/ holds nothing
# else: each of its files includes one of those libraries, itself or through one of the
# folder's own headers that does (a header, or else the .cpp of its name), so that code needing
# none of them lives where qb-replay and the tests can have it without SDL. Run as: cmake -DROOT=<tree> -P CheckSeam.cmake
cmake_minimum_required(VERSION 3.25)  # a script sets no policies of its own
if(NOT ROOT)
  message(FATAL_ERROR "CheckSeam.cmake needs -DROOT=<the source tree>")
endif()
set(library_include "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL|X11/|wayland-)")
set(desktop_include "^[ \t]*#[ \t]*include[ \t]*\"(platform/desktop/[^\"]+)\"")
file(GLOB_RECURSE sources "${ROOT}/src/*.cpp" "${ROOT}/src/*.h" "${ROOT}/tools/*.cpp"
     "${ROOT}/tools/*.h")
set(offenders "")
set(desktop "")  # the files of src/platform/desktop/, as paths inside src/
set(reaching "")  # those of them known to include a desktop library
foreach(source IN LISTS sources)
  file(RELATIVE_PATH relative "${ROOT}" "${source}")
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

set(said "")
if(offenders)
  list(JOIN offenders "\n  " listed)
  string(APPEND said "A desktop library included outside src/platform/desktop/:\n  ${listed}\n")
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
