#!/usr/bin/env bash
# Morvian SPA - set up, build and run every test on SQLite and PostgreSQL.
# Copyright (C) the Morvian SPA authors. SPDX-License-Identifier: GPL-3.0-or-later
#
# Usage: scripts/test.sh [ctest arguments...]     e.g. scripts/test.sh -R members
# Starts a private PostgreSQL 15 cluster on 127.0.0.1 (first free port from
# ${MORVIAN_PG_PORT:-54329}), points the tests at it through MORVIAN_TEST_PG,
# runs ctest offscreen, then stops the cluster and removes it, whatever the
# outcome. The exit status is ctest's.
# Environment: BUILD_DIR, CTEST_PARALLEL_LEVEL (tests at once; default: the cores,
#   as every test has its own database or schema and its own folders),
#   MORVIAN_TEST_TIMEOUT (seconds per test without its own limit, default 900),
#   MORVIAN_ALLOW_NO_TESTS=1 (do not fail when no test is registered).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/common.sh
source "$ROOT/scripts/common.sh"

"$ROOT/scripts/setup.sh" --test

BUILD_DIR="${BUILD_DIR:-build}"
[[ "$BUILD_DIR" = /* ]] || BUILD_DIR="$ROOT/$BUILD_DIR"

PG_DIR="$(mktemp -d "${TMPDIR:-/tmp}/morvian-pgtest.XXXXXX")"
# shellcheck disable=SC2317  # called through trap
cleanup() {
  local rc=$?
  trap - EXIT INT TERM
  info "postgres: stopping and removing $PG_DIR"
  pg_cluster_stop
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

pg_cluster_start

export MORVIAN_TEST_PG
export QT_QPA_PLATFORM=offscreen
info "tests: MORVIAN_TEST_PG=$MORVIAN_TEST_PG"
info "tests: QT_QPA_PLATFORM=$QT_QPA_PLATFORM"

ctest_args=(--test-dir "$BUILD_DIR" --output-on-failure --timeout "${MORVIAN_TEST_TIMEOUT:-900}"
            -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}")
[[ "${MORVIAN_ALLOW_NO_TESTS:-0}" == "1" ]] || ctest_args+=(--no-tests=error)

set +e
ctest "${ctest_args[@]}" "$@"
rc=$?
set -e
info "tests: ctest exited with $rc"
exit "$rc"
