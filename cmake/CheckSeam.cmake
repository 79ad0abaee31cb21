# The platform seam, folder by folder: SDL, Xlib and libwayland are included only in
# src/platform/desktop/. Everything else (the platform core, the headless services, the game,
# the replay module and the tools) sees only the platform layer's own types, so the same code
# runs in the window, in qb-replay and in the tests. Run as: cmake -DROOT=<tree> -P CheckSeam.cmake
if(NOT ROOT)
  message(FATAL_ERROR "CheckSeam.cmake needs -DROOT=<the source tree>")
endif()
file(GLOB_RECURSE sources "${ROOT}/src/*.cpp" "${ROOT}/src/*.h" "${ROOT}/tools/*.cpp"
     "${ROOT}/tools/*.h")
set(offenders "")
foreach(source IN LISTS sources)
  file(RELATIVE_PATH relative "${ROOT}" "${source}")
  if(relative MATCHES "^src/platform/desktop/")
    continue()
  endif()
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL|X11/|wayland-)")
  foreach(line IN LISTS includes)
    string(STRIP "${line}" line)
    list(APPEND offenders "${relative}: ${line}")
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " listed)
  message(FATAL_ERROR "A desktop library included outside src/platform/desktop/:\n  ${listed}")
endif()
