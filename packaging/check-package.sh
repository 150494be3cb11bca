#!/usr/bin/env bash
# check-package.sh BUILD_DIR: makes the Debian package of a built tree and checks it as a
# user would meet it: lintian finds no error, the desktop entries and systemd units are
# valid, every program and man page is there, and the programs unpacked from it run:
# ombrel on its simulated receiver with nothing else to do, ombrel-today with the item
# library from the package's library folder.
set -euo pipefail
build=$(cd "$1" && pwd)
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/packages/ombrel_*.deb | head -n 1)
echo "== lintian $deb"
lintian --fail-on error --tag-display-limit 0 "$deb"

work=$(mktemp -d)
ombrel_pid=""
cleanup() {
  if [ -n "$ombrel_pid" ]; then kill "$ombrel_pid" 2>/dev/null || true; wait "$ombrel_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
root="$work/root"
dpkg-deb -x "$deb" "$root"

echo "== desktop entries and systemd units"
for entry in "$root"/usr/share/applications/*.desktop; do desktop-file-validate "$entry"; done
for unit in "$root"/usr/lib/systemd/system/ombrel.service "$root"/usr/lib/systemd/user/ombrel.service; do
  # Checked as a system unit, with ExecStart pointing at the unpacked program.
  mkdir -p "$work/unit" && sed "s#/usr/bin/ombrel#$root/usr/bin/ombrel#" "$unit" >"$work/unit/ombrel.service"
  problems=$(systemd-analyze verify --man=no "$work/unit/ombrel.service" 2>&1 || true)
  [ -z "$problems" ] || { echo "$unit: $problems" >&2; exit 1; }
done

echo "== programs and man pages"
for program in ombrel ombrel-today ombrel-sim ombrel-ctl ombrel-decode setuplauncher; do
  "$root/usr/bin/$program" --help >/dev/null
  zcat "$root/usr/share/man/man1/$program.1.gz" | grep -q '^\.SH "EXIT STATUS"' ||
    { echo "the man page of $program has no EXIT STATUS" >&2; exit 1; }
done

export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
unset OMBREL_PORT_COM3 OMBREL_PORT_COM1 OMBREL_HKCU OMBREL_DEVICE_ROOT OMBREL_DEVICE_ID

echo "== ombrel-today loads the item library of the package"
"$root/usr/bin/ombrel-today" --print-config >"$work/config.json"
grep -q '"groups"' "$work/config.json"

echo "== ombrel runs on its simulated receiver"
"$root/usr/bin/ombrel" --listen 127.0.0.1:0 >"$work/ombrel.out" 2>&1 &
ombrel_pid=$!
for _ in $(seq 300); do
  grep -q 'user interface at http' "$work/ombrel.out" && break
  kill -0 "$ombrel_pid" 2>/dev/null || break
  sleep 0.1
done
cat "$work/ombrel.out"
grep -q "simulated receiver: $root/usr/bin/ombrel-sim board" "$work/ombrel.out"
grep -q 'user interface at http://127.0.0.1:' "$work/ombrel.out"
echo "package checked: $deb"
