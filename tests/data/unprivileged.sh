#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program as an unprivileged user (nobody) when the suite runs as root, so that file
# permissions bind it; as anyone else it runs as is.
#   unprivileged.sh <program> [arguments...]
set -euo pipefail
if [ "$(id -u)" -eq 0 ]; then
  exec setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"
fi
exec "$@"
