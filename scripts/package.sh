#!/usr/bin/env bash
# Morvian SPA - build (Release) and make the Debian package.
# Copyright (C) the Morvian SPA authors. SPDX-License-Identifier: GPL-3.0-or-later
#
# Usage: scripts/package.sh
# Writes morvian-spa_VERSION_ARCH.deb into the build folder and prints its
# path. Install it with: sudo apt install ./build/morvian-spa_*.deb
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/common.sh
source "$ROOT/scripts/common.sh"

"$ROOT/scripts/setup.sh" --package

BUILD_DIR="${BUILD_DIR:-build}"
[[ "$BUILD_DIR" = /* ]] || BUILD_DIR="$ROOT/$BUILD_DIR"
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
ls "$BUILD_DIR"/morvian-spa_*.deb
