# Read by ctest with the window tests it discovered (tests/CMakeLists.txt generates the
# variables above the include): gives each test its display, round robin, on X11 and on
# Wayland alike. A test needs its display's server (the fixture starts it, with the first test
# that needs it, and stops it after the last) and holds the display's lock while it runs, so
# that the tests of one display take turns at its pointer and keyboard focus while the displays
# run side by side.
set(index 0)
foreach(test IN LISTS qb_e2e_x11)
  math(EXPR display "${index} % ${QB_E2E_DISPLAYS} + 1")
  set_tests_properties("${test}" PROPERTIES
    FIXTURES_REQUIRED xserver-${display} RESOURCE_LOCK xserver-${display}
    ENVIRONMENT "${QB_E2E_COMMON};QB_E2E_XVFB=${QB_E2E_XVFB_FOLDERS}${display}")
  math(EXPR index "${index} + 1")
endforeach()

set(index 0)
foreach(test IN LISTS qb_e2e_wayland)
  math(EXPR display "${index} % ${QB_E2E_DISPLAYS} + 1")
  set(name ${QB_WAYLAND_NAME}-${display})
  set(runtime /tmp/qb-wayland-${name})
  set_tests_properties("${test}" PROPERTIES
    FIXTURES_REQUIRED wayland-${display} RESOURCE_LOCK wayland-${display}
    ENVIRONMENT "${QB_E2E_COMMON};QB_WAYLAND_NAME=${name};XDG_RUNTIME_DIR=${runtime};WAYLAND_DISPLAY=wayland-1;XCURSOR_PATH=${runtime}/icons;XCURSOR_THEME=qb-invisible;QB_GAME_PRELOAD=${QB_GAME_PRELOAD}")
  math(EXPR index "${index} + 1")
endforeach()
