#!/bin/sh
# ombrel-today --print-config with an Ombrel.dat that cannot be used: it still prints the
# configuration (from the registry and the defaults) and says on stderr, with the path,
# why the file was not used; a FIFO in its place neither blocks it nor is read.
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/device/Windows"
export OMBREL_HKCU="$work/user.reg" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
dat="$work/device/Windows/Ombrel.dat"
failures=0

check() {  # what, expected part of stderr ("" for none)
  if ! timeout 10 "$program" --device-root "$work/device" --print-config >"$work/out" 2>"$work/err"; then
    echo "FAIL $1: exit status $?"; cat "$work/err"; failures=$((failures + 1)); return
  fi
  if ! grep -q '"groups"' "$work/out"; then
    echo "FAIL $1: no configuration printed"; cat "$work/out"; failures=$((failures + 1))
  fi
  if [ -z "$2" ]; then
    if [ -s "$work/err" ]; then echo "FAIL $1: unexpected stderr"; cat "$work/err"; failures=$((failures + 1)); fi
  elif ! grep -qF "$2" "$work/err"; then
    echo "FAIL $1: stderr lacks \"$2\""; cat "$work/err"; failures=$((failures + 1))
  else
    echo "ok $1: $(cat "$work/err")"
  fi
}

check "missing file" ""
printf 'not a configuration' >"$dat"
check "damaged file" "ombrel-today: $dat is not used: line 1"
printf '\377\376\015\000\012\000O\000m\000b\000r\000e\000l\000\015\000\012\0001\0001\000\015\000\012\000' >"$dat"
check "old version" "ombrel-today: $dat is not used: line 3: version 11 is older than 1200"
rm "$dat" && mkfifo "$dat"
check "FIFO" "ombrel-today: $dat is not used: not a regular file (a FIFO)"
exit $((failures > 0))
