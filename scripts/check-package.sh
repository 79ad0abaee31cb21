#!/usr/bin/env bash
# check-package.sh: builds the Debian package and tries it as a new player would, on a fresh
# Debian 12 (run it there as root, in a throwaway machine or root: it installs and removes
# packages and adds an account):
# the package installs with apt, passes lintian, desktop-file-validate and appstreamcli, and the
# installed game runs from an ordinary account's PATH, opens its window under Xvfb, takes a
# click, closes when its window is asked to close, and leaves its save file in that account's
# data folder.
set -euo pipefail
cd "$(dirname "$0")/.."
step() { printf '\n== %s\n' "$*"; }

export DEBIAN_FRONTEND=noninteractive
installed() { dpkg-query -W -f '${Package}\n' | sort; }
installed >/tmp/qb-before-build

step "make package"
make package >/tmp/qb-package.log 2>&1 || { tail -40 /tmp/qb-package.log; exit 1; }
ls build/qb_*.deb

# Asks a window to close as its close box does (the WM_DELETE_WINDOW message), since there is
# no window manager to do it.
cat >/tmp/wm-close.c <<'C'
#include <X11/Xlib.h>
#include <stdlib.h>
int main(int argc, char **argv) {
  Display *d = XOpenDisplay(NULL);
  if (!d || argc != 2) return 1;
  Window w = strtoul(argv[1], NULL, 0);
  XEvent e = {0};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSendEvent(d, w, False, NoEventMask, &e);
  XCloseDisplay(d);
  return 0;
}
C
cc -o /usr/local/bin/wm-close /tmp/wm-close.c -lX11

step "everything the build installed removed again, then apt-get install ./build/qb_*.deb"
# So that the package's own dependencies, and nothing the build left, bring what it needs.
comm -13 /tmp/qb-before-build <(installed) >/tmp/qb-build-packages
apt-get purge -y -qq $(cat /tmp/qb-build-packages) >/dev/null
echo "removed $(wc -l </tmp/qb-build-packages) packages"
apt-get install -y -q ./build/qb_*.deb 2>&1 | grep -E "^(Setting up|The following NEW)|newly installed" || true

step "the checkers"
apt-get install -y -qq --no-install-recommends lintian desktop-file-utils appstream xvfb \
  xdotool x11-utils >/dev/null
# Each checker's complaint fails the check (set -e does not reach a command tested with &&).
lintian --fail-on error,warning build/qb_*.deb || { echo "lintian: tags above"; exit 1; }
echo "lintian: no tags"
desktop-file-validate /usr/share/applications/qb.desktop
echo "desktop-file-validate: passed"
appstreamcli validate --no-net /usr/share/metainfo/qb.metainfo.xml

step "as a player: qb from the PATH, in a window"
id player >/dev/null 2>&1 || useradd -m -s /bin/bash player
su - player -c 'command -v qb && qb --version'
Xvfb :90 -screen 0 1024x768x24 -nolisten tcp >/tmp/qb-xvfb.log 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1
su - player -c '
  set -e
  export DISPLAY=:90 SDL_AUDIODRIVER=dummy
  qb 2>/tmp/qb-player.log &
  game=$!
  for i in $(seq 50); do
    w=$(xdotool search --pid $game 2>/dev/null | head -1) && [ -n "$w" ] && break
    sleep 0.1
  done
  [ -n "$w" ] || { echo "no window"; cat /tmp/qb-player.log; exit 1; }
  echo "window $w: $(xprop -id $w WM_CLASS WM_NAME | tr "\n" " ")"
  xprop -id $w _NET_WM_ICON | head -c 60; echo
  sleep 1
  xdotool mousemove --window $w 100 100 click 1
  sleep 1
  wm-close $w
  for i in $(seq 50); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
  if kill -0 $game 2>/dev/null; then echo "the game did not close"; exit 1; fi
  wait $game && echo "the game closed with status 0"
  printf "saved: %s\n" "$(ls ~/.local/share/qb/dat/my.dat) holds $(tr -d "\r" <~/.local/share/qb/dat/my.dat)"
'
