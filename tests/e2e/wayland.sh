#!/bin/sh
# Starts or stops the private headless Wayland compositor the end-to-end tests share: a sway
# with no screen and no input devices, drawing in software on one 1920 x 1080 output, and a
# wayvnc attached to it whose virtual pointer and keyboard the tests drive.
#   wayland.sh start NAME       launches both and waits until they answer
#   wayland.sh stop NAME        ends what start launched and removes its folder; always succeeds
#   wayland.sh env NAME         prints the compositor's variables, one NAME=value a line
#   wayland.sh run NAME CMD...  runs CMD as the compositor's account, with its variables
# NAME (letters, digits, '.', '_', '-') tells one suite's compositor from another's on the same
# machine. Everything lives in the runtime folder /tmp/qb-wayland-NAME: the Wayland socket
# wayland-1, sway's IPC socket sway.sock, wayvnc's socket vnc.sock, the logs and the pid files.
# A start always launches a compositor of its own: one of the same NAME still running (a suite
# cut short) is stopped first. A stop ends only processes that start launched, known by the
# folder on their command line; a second stop finds none.
#
# sway refuses to run as root, so under root it runs as nobody, in a runtime folder that account
# owns (mode 0700, as a login's would be); root's programs still reach its sockets. Otherwise it
# runs as the caller. A program of the tests connects with
#   XDG_RUNTIME_DIR=/tmp/qb-wayland-NAME WAYLAND_DISPLAY=wayland-1
# and needs no DISPLAY. The pointer is drawn into every picture of the output, so the
# compositor and the programs tested draw it from a cursor theme whose images are transparent:
#   XCURSOR_PATH=/tmp/qb-wayland-NAME/icons XCURSOR_THEME=qb-invisible

action=$1
name=$2
[ $# -ge 2 ] && shift 2

case $name in
'' | *[!A-Za-z0-9._-]*)
  echo "usage: wayland.sh start|stop|env|run NAME [CMD...]  (NAME: letters, digits, . _ -)" >&2
  exit 2
  ;;
esac

dir=/tmp/qb-wayland-$name
socket=wayland-1  # the first name sway takes in an empty runtime folder
icons=$dir/icons
theme=qb-invisible
log=$dir/sway.log
vnclog=$dir/wayvnc.log

if [ "$(id -u)" -eq 0 ]; then
  account=nobody
  group=nogroup
  become="setpriv --reuid=$account --regid=$group --clear-groups"
else
  account=$(id -un)
  group=$(id -gn)
  become=
fi
# A clean environment: nothing of the caller's desktop (DISPLAY, another WAYLAND_DISPLAY, a
# SWAYSOCK) leaks into the compositor or the tools. A prefix, not a function, so that a program
# started in the background is itself the process whose id the pid file keeps.
as_account="$become env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=$dir XDG_RUNTIME_DIR=$dir
  WAYLAND_DISPLAY=$socket SWAYSOCK=$dir/sway.sock XCURSOR_PATH=$icons XCURSOR_THEME=$theme
  LANG=C.UTF-8"

# Whether the process of a pid file runs; one that has ended but waits for its parent (here
# whoever adopted it, who may take a while) counts as ended.
running() {
  state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1)
  [ -n "$state" ] && [ "$state" != Z ]
}

alive() {
  [ -f "$1" ] && running "$(cat "$1")"
}

answers() {
  [ -S "$dir/$socket" ] && [ -S "$dir/vnc.sock" ] &&
    $as_account swaymsg -t get_version >/dev/null 2>&1
}

# Whether the process of a pid file is the one start launched for this folder: its command
# line names the folder (sway's configuration, wayvnc's socket), whatever took over its id.
launched_here() {
  tr '\000' '\n' <"/proc/$(cat "$1")/cmdline" 2>/dev/null | grep -qF "$dir/"
}

# Ends the process of a pid file, when start launched it: politely, then for good.
end() {
  if alive "$1" && launched_here "$1"; then
    pid=$(cat "$1")
    kill "$pid" 2>/dev/null
    tries=0
    while running "$pid" && [ $tries -lt 50 ]; do
      sleep 0.1
      tries=$((tries + 1))
    done
    kill -9 "$pid" 2>/dev/null
  fi
  rm -f "$1"
}

stop() {
  end "$dir/wayvnc.pid"
  end "$dir/sway.pid"
  rm -rf "$dir"
}

# A theme whose every pointer is one transparent pixel: an Xcursor file (little-endian: the
# header, one table entry, one 1 x 1 image chunk of nominal size 24).
write_invisible_theme() {
  mkdir -p "$icons/$theme/cursors"
  printf '[Icon Theme]\nName=%s\n' "$theme" >"$icons/$theme/index.theme"
  printf 'Xcur\020\000\000\000\000\000\001\000\001\000\000\000' >"$icons/$theme/cursors/left_ptr"
  printf '\002\000\375\377\030\000\000\000\034\000\000\000' >>"$icons/$theme/cursors/left_ptr"
  printf '\044\000\000\000\002\000\375\377\030\000\000\000\001\000\000\000' >>"$icons/$theme/cursors/left_ptr"
  printf '\001\000\000\000\001\000\000\000\000\000\000\000\000\000\000\000' >>"$icons/$theme/cursors/left_ptr"
  printf '\000\000\000\000\000\000\000\000' >>"$icons/$theme/cursors/left_ptr"
  for other in default arrow top_left_arrow text xterm hand1 hand2 pointer watch wait \
    crosshair move grabbing not-allowed; do
    ln -s left_ptr "$icons/$theme/cursors/$other"
  done
}

# Waits up to ten seconds for the socket $1 while the process of pid file $2 lives.
wait_for() {
  tries=0
  while [ $tries -lt 100 ]; do
    [ -S "$1" ] && return 0
    alive "$2" || return 1
    sleep 0.1
    tries=$((tries + 1))
  done
  return 1
}

fail() {
  echo "wayland.sh: $1" >&2
  cat "$log" "$vnclog" 2>/dev/null | tail -n 40 >&2
  stop
  exit 1
}

case $action in
start)
  stop
  mkdir -m 0700 "$dir" || exit 1
  # The output of the tests' size, black where no window is; every window of the game floats
  # at its own size without borders, so a window's rectangle is its picture.
  cat >"$dir/config" <<'EOF'
output HEADLESS-1 resolution 1920x1080 position 0 0
default_border none
default_floating_border none
for_window [app_id="qb"] floating enable
focus_on_window_activation focus
xwayland disable
seat * xcursor_theme qb-invisible 24
EOF
  write_invisible_theme
  chown -R "$account:$group" "$dir"
  # Its own session, no terminal and no pipe of ours: the test runner does not wait for it.
  cd /
  $as_account WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    setsid sway -c "$dir/config" </dev/null >"$log" 2>&1 &
  echo $! >"$dir/sway.pid"
  wait_for "$dir/sway.sock" "$dir/sway.pid" && wait_for "$dir/$socket" "$dir/sway.pid" ||
    fail "sway did not come up in $dir"
  # No configuration: no password, the raw encoding, a keyboard with the standard US keymap.
  $as_account setsid wayvnc -u "$dir/vnc.sock" </dev/null >"$vnclog" 2>&1 &
  echo $! >"$dir/wayvnc.pid"
  wait_for "$dir/vnc.sock" "$dir/wayvnc.pid" || fail "wayvnc did not come up in $dir"
  answers || fail "sway does not answer in $dir"
  exit 0
  ;;
stop)
  stop
  exit 0
  ;;
env)
  echo "XDG_RUNTIME_DIR=$dir"
  echo "WAYLAND_DISPLAY=$socket"
  echo "SWAYSOCK=$dir/sway.sock"
  echo "QB_VNC_SOCKET=$dir/vnc.sock"
  echo "XCURSOR_PATH=$icons"
  echo "XCURSOR_THEME=$theme"
  exit 0
  ;;
run)
  [ $# -ge 1 ] || { echo "usage: wayland.sh run NAME CMD..." >&2; exit 2; }
  $as_account "$@"
  exit $?
  ;;
*)
  echo "usage: wayland.sh start|stop|env|run NAME [CMD...]" >&2
  exit 2
  ;;
esac
