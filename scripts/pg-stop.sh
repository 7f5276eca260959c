#!/usr/bin/env bash
# Morvian SPA - stop the cluster that scripts/pg-start.sh started and delete it.
# Copyright (C) the Morvian SPA authors. SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/common.sh
source "$ROOT/scripts/common.sh"

PG_DIR="${MORVIAN_PG_DIR:-${TMPDIR:-/tmp}/morvian-pg-dev-$(id -u)}"
if [[ ! -d "$PG_DIR" ]]; then
  info "postgres: nothing to stop ($PG_DIR does not exist)"
  exit 0
fi
[[ -d "$PG_DIR/data" ]] || die "$PG_DIR does not look like a cluster made by pg-start.sh; not touching it"
pg_cluster_stop
info "postgres: stopped, $PG_DIR removed"
echo "unset MORVIAN_TEST_PG"
