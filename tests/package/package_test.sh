#!/usr/bin/env bash
# The Debian package: built with cpack from the build directory, unpacked with dpkg-deb, its
# executables run, its files and dependencies checked. With --lintian, Debian's lintian
# checks the package and must report no error (warnings are printed).
# Usage: package_test.sh [--lintian] BUILD-DIR VERSION
set -euo pipefail
lintian_too=0
if [ "${1:-}" = "--lintian" ]; then
  lintian_too=1
  shift
fi
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
arch=$(dpkg --print-architecture)
deb="$work/lunaplan_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work")"

if [ $lintian_too -eq 1 ]; then
  # lintian says E: for an error, W: for a warning; it exits non-zero on errors.
  report=$(lintian --tag-display-limit 0 "$deb" 2>&1) || true
  [ -n "$report" ] && echo "$report"
  if grep -q '^E:' <<<"$report"; then fail "lintian reports errors"; fi
  echo "lintian: no errors"
  exit 0
fi

[ "$(dpkg-deb -f "$deb" Package)" = lunaplan ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
# Hamlib too, which neither executable links: track loads it when it starts. The C++ runtime
# and ERFA are linked into the executables, so nothing depends on their shared libraries (a
# sanitized build keeps the shared C++ runtime, below).
for lib in libc6 libncursesw6 libhamlib; do
  grep -q "$lib" <<<"$depends" || fail "no dependency on $lib: $depends"
done
grep -q liberfa <<<"$depends" && fail "a dependency on ERFA, which is linked in: $depends"

# The description names every subcommand the program's help lists.
description=$(dpkg-deb -f "$deb" Description)
subcommands=$("$build/lunaplan" --help | sed -n -E 's/^(Usage:)? +lunaplan ([a-z]+) .*/\2/p')
[ "$(wc -w <<<"$subcommands")" -ge 7 ] || fail "the help lists only: $subcommands"
for sub in $subcommands; do
  grep -qw -- "$sub" <<<"$description" || fail "the description does not name $sub"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
for file in usr/bin/lunaplan usr/bin/lunaplan87 usr/share/man/man1/lunaplan.1.gz \
  usr/share/man/man1/lunaplan87.1.gz usr/share/bash-completion/completions/lunaplan \
  usr/share/bash-completion/completions/lunaplan87 usr/share/doc/lunaplan/copyright \
  usr/share/doc/lunaplan/changelog.gz usr/share/lunaplan/skymap.bin; do
  [ -f "$root/$file" ] || fail "$file not in the package"
done
for program in lunaplan lunaplan87; do
  needed=$(readelf -d "$root/usr/bin/$program" | grep NEEDED) || fail "readelf $program"
  grep -q libhamlib <<<"$needed" && fail "$program links Hamlib: $needed"
  # ncursesw is loaded by the full-screen book when it starts, so the subcommands start without.
  grep -q libncursesw <<<"$needed" && fail "$program links ncursesw: $needed"
  grep -q liberfa <<<"$needed" && fail "$program needs the shared ERFA: $needed"
  # A sanitized build keeps the shared runtime, whose allocation functions the sanitizers replace.
  if ! grep -q libasan <<<"$needed"; then
    grep -Eq 'libstdc\+\+|libgcc_s' <<<"$needed" && fail "$program needs the shared C++ runtime: $needed"
  fi
  out=$("$root/usr/bin/$program" --version) || fail "$program --version exits $?"
  grep -q "$version" <<<"$out" || fail "$program --version says: $out"
done
cmp -s "$root/usr/share/lunaplan/skymap.bin" "$(dirname "$0")/../../data/skymap.bin" ||
  fail "the packaged sky map differs from data/skymap.bin"
grep -q '^License: GPL-2+' "$root/usr/share/doc/lunaplan/copyright" || fail "the copyright's licence"
grep -q '^License: BSD-3-Clause' "$root/usr/share/doc/lunaplan/copyright" ||
  fail "the copyright does not give the licence of ERFA, linked into the executables"
grep -q 'HEALPix collaboration' "$root/usr/share/doc/lunaplan/copyright" ||
  fail "the copyright does not name HEALPix, linked into the executables"
# Read whole, not through a pipe that grep -q closes early: the page is larger than a pipe
# holds, and gzip's SIGPIPE would fail the pipeline.
man_page=$(gzip -dc "$root/usr/share/man/man1/lunaplan.1.gz") || fail "the manual page does not unpack"
grep -q '^\.TH' <<<"$man_page" || fail "the manual page"
bash -c "source '$root/usr/share/bash-completion/completions/lunaplan' && complete -p lunaplan" \
  >/dev/null || fail "the completion does not load"
echo "package: $(basename "$deb") holds what it should"
