#!/usr/bin/env bash
# Starts one program offscreen, waits until its window has chosen the language
# (the settings file appears), asks it to end like a session logout would, and
# checks that it closed cleanly and stored its settings.
set -u
exe=$1
cfg=$(mktemp -d)
trap 'rm -rf "$cfg"' EXIT
export XDG_CONFIG_HOME=$cfg QT_QPA_PLATFORM=offscreen
"$exe" >"$cfg/out.log" 2>&1 &
pid=$!
ini="$cfg/QIRO/QIRO.ini"
for _ in $(seq 1 600); do
  [ -s "$ini" ] && break
  kill -0 $pid 2>/dev/null || { echo "program ended early"; cat "$cfg/out.log"; exit 1; }
  sleep 0.1
done
[ -s "$ini" ] || { echo "window never came up"; kill -9 $pid; exit 1; }
kill -TERM $pid
wait $pid
rc=$?
[ $rc -eq 0 ] || { echo "exit code $rc"; cat "$cfg/out.log"; exit 1; }
grep -q 'CurLang=PolskiPL' "$ini" || { echo "language not stored"; cat "$ini"; exit 1; }
grep -q 'ComPort1.Port=' "$ini" || { echo "port settings not stored"; cat "$ini"; exit 1; }
echo "ok: $exe"
