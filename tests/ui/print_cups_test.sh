#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints through a real CUPS queue: starts a CUPS daemon of its own (configuration, spool, logs
# and socket in a temporary directory, no system daemon involved), adds a queue whose backend
# keeps every job as a file, runs the print_cups_test program against it, and stops the daemon.
# Exits 77 (skipped) when no daemon can be started here.
#   print_cups_test.sh <print_cups_test program>
set -u
program=$1
skip() { echo "SKIP: $*"; exit 77; }

command -v cupsd >/dev/null && command -v lpadmin >/dev/null && command -v lpstat >/dev/null ||
  skip "CUPS (cupsd, lpadmin, lpstat) is not installed"
[ -d /usr/lib/cups/daemon ] || skip "no CUPS server programs in /usr/lib/cups"

tmp=$(mktemp -d -t rw-cups.XXXXXX) || skip "no temporary directory"
pid=""
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT
mkdir -p "$tmp"/{conf,spool,cache,state,log,run,out,bin/backend}
chmod 1777 "$tmp/out"

# The daemon's programs are the system's, apart from the backend directory, which holds the
# test's own "rwspool" backend and the cups-pdf backend.
for d in filter daemon cgi-bin notifier monitor driver; do
  [ -e "/usr/lib/cups/$d" ] && ln -s "/usr/lib/cups/$d" "$tmp/bin/$d"
done
[ -e /usr/lib/cups/backend/cups-pdf ] && ln -s /usr/lib/cups/backend/cups-pdf "$tmp/bin/backend/cups-pdf"
cat > "$tmp/bin/backend/rwspool" <<'BACKEND'
#!/bin/sh
# Keeps each job in the directory of its device URI (rwspool:<dir>) as job-<id>.pdf, with the
# job's title beside it in job-<id>.title.
if [ $# -eq 0 ]; then echo 'direct rwspool "Unknown" "Keep jobs in a directory"'; exit 0; fi
dir=${DEVICE_URI#rwspool:}
out="$dir/job-$1"
printf '%s' "$3" > "$out.title"
if [ $# -ge 6 ]; then cat "$6" > "$out.part"; else cat > "$out.part"; fi || exit 1
mv "$out.part" "$out.pdf"
BACKEND
chmod 700 "$tmp/bin/backend/rwspool"

cat > "$tmp/conf/cupsd.conf" <<CONF
Listen $tmp/run/cups.sock
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat > "$tmp/conf/cups-files.conf" <<CONF
ServerRoot $tmp/conf
RequestRoot $tmp/spool
CacheDir $tmp/cache
StateDir $tmp/state
TempDir $tmp/spool
ErrorLog $tmp/log/error_log
AccessLog $tmp/log/access_log
PageLog $tmp/log/page_log
ServerBin $tmp/bin
DataDir /usr/share/cups
FileDevice No
SystemGroup $(id -gn)
CONF

export CUPS_SERVER=$tmp/run/cups.sock
cupsd -f -c "$tmp/conf/cupsd.conf" -s "$tmp/conf/cups-files.conf" >"$tmp/log/stdout" 2>&1 &
pid=$!
up=""
for _ in $(seq 1 100); do
  if lpstat -r 2>/dev/null | grep -q "is running"; then up=1; break; fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$up" ]; then
  cat "$tmp/log/stdout" "$tmp/log/error_log" 2>/dev/null | tail -5
  skip "the private CUPS daemon did not start"
fi

lpadmin -p RwSpool -E -v "rwspool:$tmp/out" -m raw 2>/dev/null || skip "lpadmin could not add a queue"
lpadmin -d RwSpool
pdfQueue=""
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd
if [ -e "$tmp/bin/backend/cups-pdf" ] && [ -e "$ppd" ]; then
  lpadmin -p CupsPdf -E -v cups-pdf:/ -P "$ppd" 2>/dev/null && pdfQueue=CupsPdf
fi

QT_QPA_PLATFORM=offscreen RINGWALD_CUPS_QUEUE=RwSpool RINGWALD_CUPS_OUT="$tmp/out" \
  RINGWALD_CUPS_PDF=$pdfQueue "$program"
rc=$?
if [ $rc -ne 0 ]; then
  echo "--- cupsd error log"
  tail -20 "$tmp/log/error_log" 2>/dev/null
fi
exit $rc
