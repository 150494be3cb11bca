#!/bin/sh
# ombrel-today asked to end by SIGTERM, SIGINT or SIGHUP: the page that is looking is told
# that the program ended (the "ended" answer of its long poll), and the program ends with
# 128 + the signal, within a bounded wait.
set -u
program=$1
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/device/Windows"
export OMBREL_HKCU="$work/user.reg" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  XDG_RUNTIME_DIR="$work"
failures=0

for pair in TERM:15 INT:2 HUP:1; do
  signal=${pair%:*} number=${pair#*:}
  "$program" --device-root "$work/device" --listen 127.0.0.1:0 >"$work/out" 2>"$work/err" &
  pid=$!
  url=
  for _ in $(seq 100); do  # its URL, within 10 s
    url=$(grep -o 'http://127\.0\.0\.1:[0-9]*/?token=[0-9a-f]*' "$work/out" | head -n 1)
    [ -n "$url" ] && break
    sleep 0.1
  done
  if [ -z "$url" ]; then
    echo "FAIL $signal: no URL"; cat "$work/err"; failures=$((failures + 1)); kill -9 "$pid"; pid=; continue
  fi
  base=${url%%/\?*}
  token=${url##*token=}
  # The page looks (a first poll makes it known), then waits for news while the signal comes.
  curl -s --max-time 10 "$base/api/state?token=$token&page=p1" >"$work/first"
  revision=$(grep -o '"revision":[0-9]*' "$work/first" | head -n 1 | cut -d: -f2)
  curl -s --max-time 10 "$base/api/state?token=$token&page=p1&since=${revision:-0}&timeout=8000" >"$work/poll" &
  poll=$!
  sleep 0.3
  kill "-$signal" "$pid"
  status=
  for _ in $(seq 100); do  # ends within 10 s
    if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; status=$?; break; fi
    sleep 0.1
  done
  wait "$poll"
  if [ -z "$status" ]; then
    echo "FAIL $signal: still running"; kill -9 "$pid"; failures=$((failures + 1))
  elif [ "$status" -ne $((128 + number)) ]; then
    echo "FAIL $signal: exit status $status"; cat "$work/err"; failures=$((failures + 1))
  fi
  pid=
  if ! grep -q '"how":"signal"' "$work/poll"; then
    echo "FAIL $signal: the page was not told that the program ended"; head -c 400 "$work/poll"; echo
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "all ending signals handled"
exit "$failures"
