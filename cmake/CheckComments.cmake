# The comments of the build's own files keep their form: a comment starts "# " (or is a line
# of "#" alone, or a bracket comment). A formatter for another language once ran over
# CMakeLists.txt and glued its comments to the "#" and spaced out its words ("#qb-- watch :",
# "- fwrapv"); this check fails on the first sign of that, and .clang-format-ignore keeps the
# formatters that read it away from these files. Run as: cmake -DROOT=<tree> -P CheckComments.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "CheckComments.cmake needs -DROOT=<the source tree>")
endif()
file(GLOB_RECURSE files "${ROOT}/CMakeLists.txt" "${ROOT}/*.cmake")
set(glued "")
foreach(file IN LISTS files)
  file(RELATIVE_PATH relative "${ROOT}" "${file}")
  # The build folders, and the breach the suite plants to see this check fail (run on its
  # own, with that folder as the tree).
  if(relative MATCHES "^build" OR relative MATCHES "^tests/comments-breach/")
    continue()
  endif()
  # Line by line, a line's own ";" kept apart from CMake's list separator.
  file(READ "${file}" text)
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*#[^ \t#[]")
      string(STRIP "${line}" line)
      list(APPEND glued "${relative}:${number}: ${line}")
    endif()
  endforeach()
endforeach()
if(glued)
  list(JOIN glued "\n  " listed)
  string(REPLACE "<semicolon>" ";" listed "${listed}")
  message(FATAL_ERROR "Comments that have lost the space after their \"#\":\n  ${listed}\n")
endif()
