#!/usr/bin/env bash
# The README's installation without a package: the build that scripts/play
# makes, afresh in a build directory of this stage's own, then exactly the
# README's `cmake --install` line, run where that directory is `build` and
# with HOME a scratch directory, so that ~/.local lies there. Checks that the
# program lands in bin/ with the desktop's files beside it, and that the
# installed program starts and shows its window.
set -euo pipefail
cd "$(dirname "$0")/../.."

failures=0
fail() {
  echo "45-install: $*" >&2
  failures=$((failures + 1))
}

line=$(sed -n 's/^    \(cmake --install build .*\)$/\1/p' README.md | head -1)
[[ "$line" == *"~/.local"* ]] || { echo "45-install: the README gives no cmake --install line into ~/.local" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Afresh: what an earlier build left in the directory would hide a file
# that scripts/play's build does not make.
build=build-install
rm -rf "$build"
QUINTROCE_BUILD=$build scripts/play --version > "$scratch/version" ||
  { echo "45-install: scripts/play did not build and start the game" >&2; exit 1; }

mkdir -p "$scratch/work" "$scratch/home"
ln -s "$PWD/$build" "$scratch/work/build"
(cd "$scratch/work" && HOME=$scratch/home bash -c "$line") > "$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log" >&2; fail "'$line' failed"; }

prefix=$scratch/home/.local
expect_file() { [ -f "$prefix/$1" ] || fail "missing ~/.local/$1"; }
[ -x "$prefix/bin/quintroce" ] || fail "~/.local/bin/quintroce is not there"
[ ! -e "$prefix/games" ] || fail "an install that is no package put something in games/"
expect_file share/applications/org.quintroce.QuintroCE.desktop
expect_file share/metainfo/org.quintroce.QuintroCE.metainfo.xml
for size in 16 32 48 64 128 256; do expect_file share/icons/hicolor/${size}x${size}/apps/quintroce.png; done
expect_file share/man/man6/quintroce.6.gz
expect_file share/doc/quintroce/changelog.gz
expect_file share/doc/quintroce/copyright

# The installed program, its host module found from where it was installed.
if [ -x "$prefix/bin/quintroce" ]; then
  [ "$("$prefix/bin/quintroce" --version)" = "$(tail -1 "$scratch/version")" ] || fail "the installed program's --version differs"
  export XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch/runtime XDG_CACHE_HOME=$scratch/cache XDG_DATA_HOME=$scratch/data
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  printf 'tap 1025\ndump %s\n' "$scratch/desktop.json" > "$scratch/desktop.txt"
  if SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$prefix/bin/quintroce" --seed 7 --script "$scratch/desktop.txt"; then
    grep -q '"text": *"QuintroCE!"' "$scratch/desktop.json" || fail "the installed program did not show its window"
  else
    fail "the installed program did not run on the desktop host (status $?)"
  fi
fi

if ((failures)); then
  echo "45-install: $failures check(s) failed" >&2
  exit 1
fi
echo "45-install: '$line' installs the game that scripts/play builds"
