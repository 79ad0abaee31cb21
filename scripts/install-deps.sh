#!/usr/bin/env bash
# Installs the Debian packages the game needs (and with an option, what its tests and tools
# need too), and nothing that is already there. Safe to run again and again: with everything present it only checks.
set -euo pipefail

# What the game needs to be built and played (`make run`): the compiler and build tools, the
# headers of SDL2, Xlib, libwayland, FreeType and fontconfig, the font the game's Japanese is
# drawn in, and gettext for the catalogue of its messages.
packages=(
  g++ make cmake pkg-config
  libsdl2-dev libx11-dev libwayland-dev libfreetype-dev libfontconfig-dev
  fonts-ipafont-gothic
  gettext
)
# The suite (`make test`) adds GoogleTest, the locales it makes a Japanese locale from, an X
# server and its tools for the tests in a real window, and a headless Wayland compositor
# with its tools for the same on Wayland.
test_packages=(
  libgtest-dev libgmock-dev
  locales
  xvfb xdotool x11-utils
  sway wayvnc grim nlohmann-json3-dev
)
web=0
for flag in "$@"; do
  case "$flag" in
    --test) packages+=("${test_packages[@]}") ;;
    # The benchmarks (`make bench`, `make soak`) are Google Benchmark's, and the resource figures
    # run the game in the suite's X server and compositor; on Wayland they follow the
    # compositor's window events and drive its input with a small Python helper; on X11 they
    # count a real sound server too, private to the run: PulseAudio, and PipeWire with its
    # session manager and a session bus.
    --bench) packages+=("${test_packages[@]}" libbenchmark-dev python3 pulseaudio pulseaudio-utils
                        pipewire pipewire-bin wireplumber dbus-daemon) ;;
    # The fuzz targets are built with clang's libFuzzer.
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    # `make lint` runs clang-tidy and clang-format, both of version 14, over every source a
    # build compiles, the tests' and the benchmarks' among them.
    --lint) packages+=("${test_packages[@]}" libbenchmark-dev clang-tidy-14 clang-format-14) ;;
    # `make package` computes the package's dependencies with dpkg-shlibdeps, which finds the
    # binaries with file(1).
    --package) packages+=(dpkg-dev file) ;;
    # The browser's build (`make web`, and `make test`, which tests it): Debian's emscripten,
    # the tools that cut the font, compress the page's files and fetch FreeType's source
    # package, the browser, and node's package manager for the page's tests; a node and npm of
    # another origin than Debian's (installed by hand) serve as well.
    --web) packages+=(emscripten python3 python3-fonttools brotli gzip fontconfig dpkg-dev
                      xz-utils chromium)
           command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)
           web=1 ;;
    *) echo "install-deps: unknown option $flag (--test, --bench, --fuzz, --lint, --package, --web)" >&2
       exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

# After the packages, what the browser's build makes of them: FreeType for WebAssembly from
# Debian's source package, and the page's test driver from npm, as locked.
web_parts() {
  [[ $web == 1 ]] || return 0
  local root
  root=$(cd "$(dirname "$0")/.." && pwd)
  bash "$root/scripts/web-freetype.sh" "$root/build-web-deps/freetype"
  local stamp=$root/tests/web/node_modules/.qb-installed-lock
  # A stamp of the lock it was installed from, kept inside node_modules: a folder half gone
  # or installed from another lock is installed again.
  if ! cmp -s "$root/tests/web/package-lock.json" "$stamp" ||
     [[ ! -f $root/tests/web/node_modules/playwright-core/package.json ]]; then
    (cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$root/tests/web/package-lock.json" "$stamp"
  fi
}

if [[ ${#missing[@]} -eq 0 ]]; then
  web_parts
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# Another install (a package manager's own, or a second checkout's set-up) may hold dpkg's lock
# for a while: wait for it rather than fail.
wait_for_lock=(-o DPkg::Lock::Timeout=600)
"${as_root[@]}" apt-get "${wait_for_lock[@]}" update -qq
"${as_root[@]}" apt-get "${wait_for_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
web_parts
