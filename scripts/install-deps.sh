#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and its tools need, and nothing that is
# already there. Safe to run again and again: with everything present it only checks.
set -euo pipefail

packages=(
  g++ make cmake pkg-config
  libsdl2-dev libx11-dev libwayland-dev libfreetype-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-ipafont-gothic
  gettext locales
  xvfb xdotool x11-utils
  sway wayvnc grim nlohmann-json3-dev
)
# The fuzz targets are built with clang's libFuzzer; only `make fuzz` asks for them.
if [[ "${1:-}" == "--fuzz" ]]; then
  packages+=(clang libclang-rt-14-dev)
fi
# The resource figures on Wayland (`make bench`) follow the compositor's window events and
# drive its input with a small Python helper.
if [[ "${1:-}" == "--bench" ]]; then
  packages+=(python3)
fi
# `make lint` runs clang-tidy and clang-format, both of version 14.
if [[ "${1:-}" == "--lint" ]]; then
  packages+=(clang-tidy-14 clang-format-14)
fi
# `make package` computes the package's dependencies with dpkg-shlibdeps, which finds the
# binaries with file(1).
if [[ "${1:-}" == "--package" ]]; then
  packages+=(dpkg-dev file)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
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
