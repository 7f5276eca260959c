#!/usr/bin/env bash
# Morvian SPA - install packages, build (Release) and start the program.
# Copyright (C) the Morvian SPA authors. SPDX-License-Identifier: GPL-3.0-or-later
#
# Usage: scripts/run.sh [program arguments...]   e.g. scripts/run.sh --home ~/spa-demo
# Every argument goes to the program unchanged (see: scripts/run.sh --help).
# Without --home the data folder is $MORVIAN_HOME, else ~/.local/share/morvian-spa.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/common.sh
source "$ROOT/scripts/common.sh"

"$ROOT/scripts/setup.sh" --target morvian-spa

BUILD_DIR="${BUILD_DIR:-build}"
[[ "$BUILD_DIR" = /* ]] || BUILD_DIR="$ROOT/$BUILD_DIR"
BIN="$BUILD_DIR/app/morvian-spa"
[[ -x "$BIN" ]] || die "the build did not produce $BIN"

info "starting $BIN $*"
exec "$BIN" "$@"
