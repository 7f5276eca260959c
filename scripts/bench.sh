#!/usr/bin/env bash
# Morvian SPA - build and run every benchmark program under build/bench/.
# Copyright (C) the Morvian SPA authors. SPDX-License-Identifier: GPL-3.0-or-later
#
# Usage: scripts/bench.sh [Google Benchmark arguments...]
#        e.g. scripts/bench.sh --benchmark_filter=Members --benchmark_repetitions=3
# Like test.sh it starts a private PostgreSQL cluster, sets MORVIAN_TEST_PG,
# and removes the cluster afterwards. The exit status is that of the first
# benchmark program that failed, else 0.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/common.sh
source "$ROOT/scripts/common.sh"

"$ROOT/scripts/setup.sh" --test

BUILD_DIR="${BUILD_DIR:-build}"
[[ "$BUILD_DIR" = /* ]] || BUILD_DIR="$ROOT/$BUILD_DIR"

mapfile -t benches < <(find "$BUILD_DIR/bench" -maxdepth 2 -type f -perm -u+x ! -name '*.so*' 2>/dev/null | sort)
[[ ${#benches[@]} -gt 0 ]] || die "no benchmark programs under $BUILD_DIR/bench (is libbenchmark-dev installed?)"

PG_DIR="$(mktemp -d "${TMPDIR:-/tmp}/morvian-pgbench.XXXXXX")"
# shellcheck disable=SC2317  # called through trap
cleanup() {
  local rc=$?
  trap - EXIT INT TERM
  pg_cluster_stop
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

pg_cluster_start
export MORVIAN_TEST_PG QT_QPA_PLATFORM=offscreen

rc=0
for b in "${benches[@]}"; do
  info "bench: $b"
  set +e
  "$b" "$@"
  r=$?
  set -e
  [[ $r -eq 0 || $rc -ne 0 ]] || rc=$r
done
exit "$rc"
