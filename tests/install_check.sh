#!/usr/bin/env bash
# Installs the build into a temporary prefix and starts the installed program
# headless on a fresh data folder: the files land where a desktop expects
# them, validate with Debian's desktop tools, and the program finds its
# shared files beside its bin folder rather than in the build folder.
# Usage: install_check.sh BUILD_DIR
set -euo pipefail
build="${1:?build folder}"
work="$(mktemp -d "${TMPDIR:-/tmp}/morvian-install.XXXXXX")"
pid=""
cleanup() {
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }

for f in bin/morvian-spa \
         share/applications/org.morvian.MorvianSPA.desktop \
         share/metainfo/org.morvian.MorvianSPA.metainfo.xml \
         share/icons/hicolor/scalable/apps/morvian-spa.svg \
         share/icons/hicolor/48x48/apps/morvian-spa.png \
         share/icons/hicolor/256x256/apps/morvian-spa.png \
         share/man/man1/morvian-spa.1 \
         share/doc/morvian-spa/README.md \
         "share/morvian-spa/FR3/Standart Liste.FR3" \
         share/morvian-spa/FR3/UYEKART.FR3 \
         share/morvian-spa/translations/en.tsv; do
  [[ -f "$prefix/$f" ]] || fail "not installed: $f"
done
echo "installed files: ok"

command -v desktop-file-validate >/dev/null || fail "desktop-file-validate missing (package desktop-file-utils)"
command -v appstreamcli >/dev/null || fail "appstreamcli missing (package appstream)"
desktop-file-validate "$prefix/share/applications/org.morvian.MorvianSPA.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/org.morvian.MorvianSPA.metainfo.xml" || fail "AppStream metadata"
grep -q "^\.SH" "$prefix/share/man/man1/morvian-spa.1" || fail "manual page has no sections"
grep -q -- "--home" "$prefix/share/man/man1/morvian-spa.1" || fail "manual page lacks the options"
echo "desktop entry, metadata and manual page: ok"

export QT_QPA_PLATFORM=offscreen
unset MORVIAN_SHARE_DIR MORVIAN_HOME
"$prefix/bin/morvian-spa" --version | grep -q "^morvian-spa " || fail "--version"

# A design only the installed share folder holds reaches the data folder.
cp "$prefix/share/morvian-spa/FR3/Standart Liste.FR3" "$prefix/share/morvian-spa/FR3/KURULUM.FR3"
home="$work/home"
"$prefix/bin/morvian-spa" --home "$home" >"$work/desk.log" 2>&1 &
pid=$!
for _ in $(seq 1 100); do
  [[ -f "$home/DB/MORVIAN.sqlite" && -f "$home/Database.ini" ]] && break
  kill -0 "$pid" 2>/dev/null || { cat "$work/desk.log"; fail "the desk stopped while starting"; }
  sleep 0.2
done
[[ -f "$home/DB/MORVIAN.sqlite" ]] || fail "the desk made no database in 20 s"
sleep 2
kill -0 "$pid" 2>/dev/null || { cat "$work/desk.log"; fail "the desk stopped after starting"; }
kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""
echo "desk started on a fresh data folder: ok"

"$prefix/bin/morvian-spa" --home "$home" --job report --design MISSING.FR3 --out "$work/x.pdf" >/dev/null 2>&1 || true
[[ -f "$home/FR3/KURULUM.FR3" ]] || fail "the installed share folder's design was not copied into the data folder"
[[ -f "$home/FR3/UYEKART.FR3" ]] || fail "the shipped designs were not copied into the data folder"
echo "shared files found in the installed share folder: ok"
