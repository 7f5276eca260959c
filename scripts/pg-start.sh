#!/usr/bin/env bash
# Morvian SPA - keep a private PostgreSQL 15 cluster running while you iterate.
# Copyright (C) the Morvian SPA authors. SPDX-License-Identifier: GPL-3.0-or-later
#
# Usage: eval "$(scripts/pg-start.sh)"   (or run it and paste the export line)
#        scripts/pg-stop.sh         stops it and deletes its folder
# The cluster lives in ${MORVIAN_PG_DIR:-/tmp/morvian-pg-dev-$UID}, listens on
# 127.0.0.1 only (first free port from ${MORVIAN_PG_PORT:-54329}), trust auth,
# role "morvian" and database "morvian_test" with the ICU Turkish collation.
# Running it again while the cluster is up only prints the line again.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/common.sh
source "$ROOT/scripts/common.sh"

# Progress goes to stderr, so that  eval "$(scripts/pg-start.sh)"  works.
exec 3>&1 1>&2

PG_DIR="${MORVIAN_PG_DIR:-${TMPDIR:-/tmp}/morvian-pg-dev-$(id -u)}"

if [[ -f "$PG_DIR/port" && -f "$PG_DIR/data/postmaster.pid" ]] \
   && pg_as_owner "$PG_BIN/pg_ctl" -D "$PG_DIR/data" status >/dev/null 2>&1; then
  PG_PORT="$(cat "$PG_DIR/port")"
  info "postgres: already running in $PG_DIR"
else
  "$ROOT/scripts/setup.sh" --postgres --packages-only 3>&-
  # A folder left by a crash or a reboot: start afresh.
  if [[ -d "$PG_DIR" ]]; then
    warn "postgres: removing stale $PG_DIR"
    pg_cluster_stop
  fi
  pg_cluster_start 3>&-   # the server must not keep the output pipe open
fi

echo "# Log: $PG_DIR/postgres.log   Stop with: $ROOT/scripts/pg-stop.sh" >&3
echo "export MORVIAN_TEST_PG='$(pg_connection_string)'" >&3
