#!/bin/sh
# Starts or stops the X server the end-to-end tests share.
#   xvfb.sh start :57   launches Xvfb on that display and waits until it answers
#   xvfb.sh stop :57    ends the Xvfb this script started there; always succeeds
# Both may be run twice: a second start finds the server running, a second stop finds none.

action=$1
display=${2:-:57}
number=${display#:}
pidfile=/tmp/qb-e2e-xvfb-$number.pid
logfile=/tmp/qb-e2e-xvfb-$number.log

answers() {
  xdpyinfo -display "$display" >/dev/null 2>&1
}

running() {
  [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null
}

case $action in
start)
  if running && answers; then
    exit 0
  fi
  if answers; then
    echo "xvfb.sh: an X server already answers on $display; the tests use it" >&2
    exit 0
  fi
  rm -f "$pidfile"
  # Its own session, no terminal and no pipe of ours: the test runner does not wait for it.
  setsid Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp </dev/null >"$logfile" 2>&1 &
  echo $! >"$pidfile"
  tries=0
  while [ $tries -lt 100 ]; do
    if answers; then
      exit 0
    fi
    if ! running; then
      break
    fi
    sleep 0.1
    tries=$((tries + 1))
  done
  echo "xvfb.sh: Xvfb did not come up on $display" >&2
  cat "$logfile" >&2
  if running; then
    kill -9 "$(cat "$pidfile")" 2>/dev/null
  fi
  rm -f "$pidfile"
  exit 1
  ;;
stop)
  if running; then
    pid=$(cat "$pidfile")
    kill "$pid" 2>/dev/null
    tries=0
    while kill -0 "$pid" 2>/dev/null && [ $tries -lt 50 ]; do
      sleep 0.1
      tries=$((tries + 1))
    done
    kill -9 "$pid" 2>/dev/null
  fi
  rm -f "$pidfile"
  exit 0
  ;;
*)
  echo "usage: xvfb.sh start|stop :DISPLAY" >&2
  exit 2
  ;;
esac
