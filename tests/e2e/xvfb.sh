#!/bin/sh
# Starts or stops an Xvfb of the end-to-end tests' own, in a folder that belongs to it.
#   xvfb.sh start FOLDER   launches Xvfb on a display the system finds free (-displayfd) and
#                          waits until it answers; FOLDER/display then holds its number (57),
#                          FOLDER/pid its process
#   xvfb.sh stop FOLDER    ends the Xvfb that start launched there, and only that; always
#                          succeeds
# The server is known by its process id and the time the process started, both kept in the
# folder when it was launched: a server this script did not start is never used, nor stopped,
# whatever display it answers on. A start over a folder whose server still runs (a suite cut
# short) stops that one first.

action=$1
folder=$2
if [ -z "$folder" ] || { [ "$action" != start ] && [ "$action" != stop ]; }; then
  echo "usage: xvfb.sh start|stop FOLDER" >&2
  exit 2
fi
pidfile=$folder/pid
numberfile=$folder/display
logfile=$folder/xvfb.log

# The start time of a process, in clock ticks since the boot: with its id, it names one
# process, never one that took over the id later.
started() {
  sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f20
}

# Whether the server of the pid file still runs; a process that has ended but waits for its
# parent counts as ended.
ours() {
  [ -f "$pidfile" ] || return 1
  read -r pid since <"$pidfile" || return 1
  state=$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | cut -c1)
  [ -n "$state" ] && [ "$state" != Z ] && [ "$(started "$pid")" = "$since" ]
}

stop() {
  if ours; then
    kill "$pid" 2>/dev/null
    tries=0
    while ours && [ $tries -lt 50 ]; do
      sleep 0.1
      tries=$((tries + 1))
    done
    ours && kill -9 "$pid" 2>/dev/null
  fi
  rm -f "$pidfile" "$numberfile"
}

case $action in
start)
  mkdir -p "$folder" || exit 1
  stop
  # Its own session, no terminal and no pipe of ours: the test runner does not wait for it.
  # It writes its display's number to descriptor 3 once it takes connections.
  setsid Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp \
    </dev/null >"$logfile" 2>&1 3>"$numberfile" &
  pid=$!
  # The pid is its own at once (setsid runs in its place), and so is its start time.
  echo "$pid $(started "$pid")" >"$pidfile"
  tries=0
  while [ $tries -lt 100 ]; do
    number=$(cat "$numberfile" 2>/dev/null)
    if [ -n "$number" ] && xdpyinfo -display ":$number" >/dev/null 2>&1; then
      echo "xvfb.sh: Xvfb $pid answers on :$number"
      exit 0
    fi
    ours || break
    sleep 0.1
    tries=$((tries + 1))
  done
  echo "xvfb.sh: Xvfb did not come up (its folder: $folder)" >&2
  cat "$logfile" >&2
  stop
  exit 1
  ;;
stop)
  stop
  exit 0
  ;;
esac
