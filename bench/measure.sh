# What the resource scripts measure a running program by, from /proc; sourced, not run.

# CPU time of every thread of a process so far, in nanoseconds.
cpu_ns() {
  local total=0 t
  for t in /proc/"$1"/task/*/schedstat; do
    read -r run _ <"$t" && total=$((total + run))
  done
  echo "$total"
}

rss_kb() { awk '/^VmRSS:/ { print $2 }' /proc/"$1"/status; }
peak_kb() { awk '/^VmHWM:/ { print $2 }' /proc/"$1"/status; }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# CPU over $idle_seconds of the process $pid (after two seconds to settle), in percent of one
# core, into cpu_pct; its resident memory at the end into rss, its peak so far into peak.
idle() {
  sleep 2
  local before after
  before=$(cpu_ns "$pid")
  sleep "$idle_seconds"
  after=$(cpu_ns "$pid")
  cpu_pct=$(awk -v a="$before" -v b="$after" -v s="$idle_seconds" 'BEGIN { printf "%.2f", (b - a) / (s * 1e7) }')
  rss=$(rss_kb "$pid")
  peak=$(peak_kb "$pid")
}
