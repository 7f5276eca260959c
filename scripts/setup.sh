#!/usr/bin/env bash
# Morvian SPA - shared set-up: install the Debian 12 packages, configure and build.
# Copyright (C) the Morvian SPA authors. SPDX-License-Identifier: GPL-3.0-or-later
#
# Usage: scripts/setup.sh [--test] [--no-build] [--packages-only] [--target NAME]
#   --test           also install what the tests need (PostgreSQL 15, the desktop tools)
#   --package        also install what the Debian package is made with
#   --postgres       install only what the PostgreSQL helpers need (with --packages-only)
#   --packages-only  install packages, do not configure or build
#   --no-build       install packages and configure, do not build
#   --target NAME    build only this target when it exists (else everything)
# Environment:
#   BUILD_DIR                build folder (default: build, relative to the repository)
#   CMAKE_BUILD_TYPE         default Release
#   MORVIAN_SKIP_APT=1       never call apt-get (packages are your business)
#   MORVIAN_CMAKE_ARGS       extra arguments for the configure step
#   CMAKE_BUILD_PARALLEL_LEVEL  build jobs (default: ninja's own choice)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/common.sh
source "$ROOT/scripts/common.sh"

want_test=0
want_package=0
want_pg_only=0
packages_only=0
no_build=0
target=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --test) want_test=1 ;;
    --package) want_package=1 ;;
    --postgres) want_pg_only=1 ;;
    --packages-only) packages_only=1 ;;
    --no-build) no_build=1 ;;
    --target) target="${2:?--target needs a name}"; shift ;;
    --target=*) target="${1#--target=}" ;;
    -h|--help) awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "${BASH_SOURCE[0]}"; exit 0 ;;
    *) die "setup.sh: unknown option '$1'" ;;
  esac
  shift
done

# What the program needs to build and run.
BUILD_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-qpa-plugins
  libqt6sql6-sqlite libqt6sql6-psql
  libgl-dev libsodium-dev libsqlite3-dev libpq-dev libcurl4-openssl-dev libxlsxwriter-dev libbenchmark-dev
  fonts-dejavu-core xvfb x11vnc xdotool qt6-translations-l10n
  qt6-multimedia-dev
  # Member photos from a camera: Qt 6.4 Multimedia runs on GStreamer, whose
  # camera source and device monitor (v4l2) are in the "good" plugins.
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # The manual page is written from the program's --help.
  help2man
)
# What the tests (and benchmarks) need in addition.
# The desktop tools check the installed desktop entry and metadata.
TEST_PACKAGES=(postgresql-15 desktop-file-utils appstream poppler-utils)
# The Debian package's library dependencies come from dpkg-shlibdeps.
PACKAGE_PACKAGES=(dpkg-dev)

packages=()
if [[ $want_pg_only -eq 1 ]]; then
  packages=("${TEST_PACKAGES[@]}")
else
  packages=("${BUILD_PACKAGES[@]}")
  [[ $want_test -eq 1 ]] && packages+=("${TEST_PACKAGES[@]}")
  [[ $want_package -eq 1 ]] && packages+=("${PACKAGE_PACKAGES[@]}")
fi

install_packages() {
  local missing=() p status
  for p in "$@"; do
    status="$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)"
    [[ "$status" == "installed" ]] || missing+=("$p")
  done
  if [[ ${#missing[@]} -eq 0 ]]; then
    info "packages: all ${#} already installed"
    return 0
  fi
  if [[ "${MORVIAN_SKIP_APT:-0}" == "1" ]]; then
    warn "packages missing but MORVIAN_SKIP_APT=1: ${missing[*]}"
    return 0
  fi
  info "packages: installing ${missing[*]}"
  local -a as_root=()
  if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null 2>&1 || die "need root or sudo to install: ${missing[*]}"
    as_root=(sudo)
  fi
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}

command -v dpkg-query >/dev/null 2>&1 || die "this set-up expects Debian 12 (dpkg-query not found)"
install_packages "${packages[@]}"
[[ $packages_only -eq 1 ]] && exit 0

BUILD_DIR="${BUILD_DIR:-build}"
[[ "$BUILD_DIR" = /* ]] || BUILD_DIR="$ROOT/$BUILD_DIR"

# An existing build folder made with another generator cannot be reused.
if [[ -f "$BUILD_DIR/CMakeCache.txt" ]] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$BUILD_DIR/CMakeCache.txt"; then
  die "$BUILD_DIR was configured with another generator; remove it (rm -rf '$BUILD_DIR') and run again"
fi

info "configure: $BUILD_DIR (${CMAKE_BUILD_TYPE:-Release})"
# shellcheck disable=SC2086
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-Release}" ${MORVIAN_CMAKE_ARGS:-}
[[ $no_build -eq 1 ]] && exit 0

if [[ -n "$target" ]] && cmake --build "$BUILD_DIR" --target help 2>/dev/null | grep -q "^${target}:"; then
  info "build: target $target"
  cmake --build "$BUILD_DIR" --target "$target"
else
  info "build: everything"
  cmake --build "$BUILD_DIR"
fi
