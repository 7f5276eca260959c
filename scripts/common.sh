# Morvian SPA - helpers sourced by the scripts in this folder (not run on its own).
# Copyright (C) the Morvian SPA authors. SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash

info() { printf '[morvian] %s\n' "$*"; }
warn() { printf '[morvian] WARNING: %s\n' "$*" >&2; }
die()  { printf '[morvian] ERROR: %s\n' "$*" >&2; exit 1; }

# ---------------------------------------------------------------------------
# A private PostgreSQL 15 cluster on loopback, for tests, benchmarks and
# developers. Callers set PG_DIR (a folder the cluster owns completely) and
# call pg_cluster_start; afterwards PG_PORT and MORVIAN_TEST_PG are set.
# ---------------------------------------------------------------------------

PG_BIN="${PG_BIN:-/usr/lib/postgresql/15/bin}"
PG_DBNAME="morvian_test"
PG_ROLE="morvian"

# Run a server-side PostgreSQL program. initdb refuses to run as root, so a
# root caller runs it as the postgres system user.
pg_as_owner() {
  if [[ $(id -u) -eq 0 ]]; then
    (cd "$PG_DIR" && runuser -u postgres -- "$@")
  else
    (cd "$PG_DIR" && "$@")
  fi
}

# psql as the cluster's bootstrap superuser, over loopback TCP.
pg_psql() {
  env -u PGSERVICE -u PGOPTIONS -u PGDATABASE -u PGUSER -u PGHOST -u PGPORT -u PGPASSWORD \
    "$PG_BIN/psql" -X -q -A -t -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$PG_PORT" -U postgres "$@"
}

pg_port_in_use() {
  timeout 2 bash -c "exec 3<>/dev/tcp/127.0.0.1/$1" 2>/dev/null
}

pg_connection_string() {
  printf 'driver=QPSQL;host=127.0.0.1;port=%s;dbname=%s;user=%s' "$PG_PORT" "$PG_DBNAME" "$PG_ROLE"
}

# Makes the folder, runs initdb, starts the server on the first free port
# from ${MORVIAN_PG_PORT:-54329} on, creates the role and the database.
pg_cluster_start() {
  [[ -x "$PG_BIN/initdb" ]] || die "PostgreSQL 15 not found in $PG_BIN (install postgresql-15)"
  : "${PG_DIR:?PG_DIR not set}"

  mkdir -p "$PG_DIR"
  chmod 0700 "$PG_DIR"
  if [[ $(id -u) -eq 0 ]]; then
    getent passwd postgres >/dev/null || die "system user 'postgres' missing (install postgresql-15)"
    chown postgres:postgres "$PG_DIR"
  fi
  pg_as_owner mkdir -p "$PG_DIR/socket"

  info "postgres: initdb in $PG_DIR/data"
  pg_as_owner "$PG_BIN/initdb" -D "$PG_DIR/data" -U postgres --auth=trust \
    --encoding=UTF8 --locale=C.UTF-8 --no-sync >"$PG_DIR/initdb.log" 2>&1 \
    || { cat "$PG_DIR/initdb.log" >&2; die "initdb failed"; }

  cat >>"$PG_DIR/data/postgresql.conf" <<EOF

# --- Morvian SPA test cluster ---
listen_addresses = '127.0.0.1'
unix_socket_directories = '$PG_DIR/socket'
fsync = off
synchronous_commit = off
full_page_writes = off
max_connections = 200
logging_collector = off
EOF

  local port="${MORVIAN_PG_PORT:-54329}" tries=0 started=0
  while [[ $tries -lt 30 ]]; do
    if ! pg_port_in_use "$port"; then
      if pg_as_owner "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -l "$PG_DIR/postgres.log" \
           -o "-p $port" -w -t 60 start >/dev/null; then
        started=1
        break
      fi
      warn "postgres: could not start on port $port, trying the next one"
    fi
    port=$((port + 1))
    tries=$((tries + 1))
  done
  if [[ $started -ne 1 ]]; then
    [[ -f "$PG_DIR/postgres.log" ]] && tail -n 30 "$PG_DIR/postgres.log" >&2
    die "postgres: could not start a server"
  fi
  PG_PORT="$port"
  echo "$PG_PORT" >"$PG_DIR/port"
  info "postgres: running on 127.0.0.1:$PG_PORT"

  pg_psql -d postgres -c "CREATE ROLE $PG_ROLE SUPERUSER LOGIN"
  if ! pg_psql -d postgres -c "CREATE DATABASE $PG_DBNAME OWNER $PG_ROLE TEMPLATE template0 ENCODING 'UTF8' LOCALE_PROVIDER icu ICU_LOCALE 'tr-TR' LOCALE 'C.UTF-8'" 2>"$PG_DIR/createdb.err"; then
    warn "postgres: ICU Turkish collation unavailable ($(tr '\n' ' ' <"$PG_DIR/createdb.err")); using LOCALE 'C.UTF-8' - Turkish ordering and case tests may fail"
    pg_psql -d postgres -c "CREATE DATABASE $PG_DBNAME OWNER $PG_ROLE TEMPLATE template0 ENCODING 'UTF8' LOCALE 'C.UTF-8'"
  fi
  local up
  up="$(pg_psql -d "$PG_DBNAME" -c "SELECT upper('şahin' COLLATE \"default\")")"
  if [[ "$up" == "ŞAHİN" ]]; then
    info "postgres: database $PG_DBNAME with Turkish collation (upper('şahin') = $up)"
  else
    warn "postgres: upper('şahin') gives '$up', not 'ŞAHİN'"
  fi

  MORVIAN_TEST_PG="$(pg_connection_string)"
  export MORVIAN_TEST_PG
}

# Stops the server (if running) and removes PG_DIR. Safe to call twice.
pg_cluster_stop() {
  [[ -n "${PG_DIR:-}" && -d "$PG_DIR" ]] || return 0
  if [[ -f "$PG_DIR/data/postmaster.pid" ]]; then
    pg_as_owner "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -m fast -w -t 30 stop >/dev/null 2>&1 \
      || pg_as_owner "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -m immediate -w -t 30 stop >/dev/null 2>&1 \
      || warn "postgres: could not stop the server in $PG_DIR"
  fi
  rm -rf "$PG_DIR"
}
