#!/usr/bin/env bash
# The Debian package: builds it with CPack, has Debian's checker (lintian)
# find no error or warning in it, unpacks it into a scratch root (dpkg-deb
# -x) and checks from there that every file is where the desktop looks for
# it, that the metainfo, the desktop entry and the manual page are valid,
# that the README names the package's dependencies, and that the packaged
# game starts and plays a scripted game.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/packages.sh

ensure_packages appstream desktop-file-utils groff-base file lintian

deb=$(scripts/package | tail -1)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
dpkg-deb -x "$deb" "$root"

failures=0
fail() {
  echo "40-package: $*" >&2
  failures=$((failures + 1))
}
expect_file() { [ -f "$root/$1" ] || fail "missing /$1"; }

# Debian's checker: no error and no warning (the overrides the package
# ships give their reasons).
lintian --fail-on error,warning --no-tag-display-limit "$deb" > "$scratch/lintian.out" 2>&1 ||
  fail "lintian finds fault with the package: $(cat "$scratch/lintian.out")"
if grep -q '^[EW]: ' "$scratch/lintian.out"; then fail "lintian says: $(grep '^[EW]: ' "$scratch/lintian.out")"; fi

# The package's dependencies come from dpkg-shlibdeps.
depends=$(dpkg-deb -f "$deb" Depends)
# The C++ runtime is linked into the program and its host module, FreeType
# into the program (which then needs the Brotli decoder FreeType calls).
for lib in libc6 libsdl2-2.0-0 libpng16-16 libbrotli1; do
  [[ "$depends" == *"$lib "* || "$depends" == *"$lib," || "$depends" == *"$lib" ]] || fail "Depends lacks $lib: $depends"
done
[[ "$depends" != *libfreetype* ]] || fail "the package depends on the FreeType it links in: $depends"
# The README's Installing section names each of them (in backquotes), and
# nothing more.
installing=$(sed -n '/^## Installing/,/^## In /p' README.md)
named=$(grep -o '`z\?lib[^`]*`' <<< "$installing" | tr -d '`' | sort -u)
packages=$(tr ',' '\n' <<< "$depends" | sed 's/^ *//; s/ .*//' | sort -u)
[ "$named" = "$packages" ] || fail "the README names the dependencies '$(echo $named)', the package has '$(echo $packages)'"

# Nothing outside /usr, and only the files a game installs.
while read -r path; do
  case "$path" in
    ./usr/games/quintroce | ./usr/lib/* | ./usr/share/applications/* | ./usr/share/metainfo/* | \
      ./usr/share/icons/hicolor/* | ./usr/share/man/man6/* | ./usr/share/doc/quintroce/* | \
      ./usr/share/quintroce/* | ./usr/share/lintian/overrides/quintroce) ;;
    *) fail "unexpected file in the package: $path" ;;
  esac
done < <(cd "$root" && find . -type f)

# The executable, where Debian puts games, and the desktop entry that starts it.
[ -x "$root/usr/games/quintroce" ] || fail "/usr/games/quintroce is not executable"
desktop=usr/share/applications/org.quintroce.QuintroCE.desktop
expect_file "$desktop"
desktop-file-validate "$root/$desktop" || fail "the desktop entry does not validate"
entry() { sed -n "s/^$1=//p" "$root/$desktop"; }
[ "$(entry Name)" = QuintroCE ] || fail "desktop entry Name is '$(entry Name)'"
[ "$(entry Categories)" = "Game;BoardGame;" ] || fail "desktop entry Categories is '$(entry Categories)'"
[ -n "$(entry Comment)" ] || fail "desktop entry has no Comment"
[ "$(entry StartupWMClass)" = quintroce ] || fail "desktop entry StartupWMClass is '$(entry StartupWMClass)'"
[ -x "$root/usr/games/$(entry Exec | cut -d' ' -f1)" ] || fail "desktop entry Exec '$(entry Exec)' is not in /usr/games"

# The icon the entry names, at every size of the theme.
icon=$(entry Icon)
for size in 16 32 48 64 128 256; do
  png=usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
  expect_file "$png"
  [ -f "$root/$png" ] && { file "$root/$png" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" ||
    fail "$png is not a $size x $size RGBA PNG: $(file -b "$root/$png")"; }
done

# The software centre's metainfo, naming the desktop entry and the homepage.
metainfo=usr/share/metainfo/org.quintroce.QuintroCE.metainfo.xml
expect_file "$metainfo"
appstreamcli validate --no-net "$root/$metainfo" || fail "the metainfo does not validate"
grep -q "<launchable type=\"desktop-id\">${desktop##*/}</launchable>" "$root/$metainfo" ||
  fail "the metainfo does not launch ${desktop##*/}"
grep -q '<url type="homepage">http://www.quintroce.org/</url>' "$root/$metainfo" || fail "the metainfo lacks the homepage"
expect_file usr/share/quintroce/screenshot.png

# The manual page, section 6, with the sections a reader looks for.
man_page=usr/share/man/man6/quintroce.6.gz
expect_file "$man_page"
if [ -f "$root/$man_page" ]; then
  warnings=$(zcat "$root/$man_page" | groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "the manual page has groff warnings: $warnings"
  for section in OPTIONS KEYS "AUTOMATION SCRIPTS" FILES ENVIRONMENT "EXIT STATUS"; do
    zcat "$root/$man_page" | grep -q "^\.SH \"*$section\"*$" || fail "the manual page lacks $section"
  done
  zcat "$root/$man_page" | grep -q "/usr/share/doc/quintroce/automation.md" || fail "the manual page points elsewhere"
fi
expect_file usr/share/doc/quintroce/copyright
expect_file usr/share/doc/quintroce/automation.md
# The changelog's latest entry is of this version.
expect_file usr/share/doc/quintroce/changelog.gz
[ "$(zcat "$root/usr/share/doc/quintroce/changelog.gz" 2>/dev/null | head -1 | cut -d' ' -f1-2)" = \
  "quintroce ($(dpkg-deb -f "$deb" Version))" ] || fail "the changelog's latest entry is not of the package's version"

# The packaged game runs from the scratch root.
version=$("$root/usr/games/quintroce" --version) || fail "quintroce --version failed"
[ "$version" = "quintroce 1.04" ] || fail "quintroce --version says '$version'"

home=$scratch/home
mkdir -p "$home/config" "$home/runtime"
chmod 700 "$home/runtime"
cat > "$scratch/game.txt" <<SCRIPT
tap 1025
tap 1006
tap 1005
dump $scratch/dump.json
SCRIPT
if XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/runtime XDG_CACHE_HOME=$home/cache XDG_DATA_HOME=$home/data \
  "$root/usr/games/quintroce" --headless --seed 7 --script "$scratch/game.txt"; then
  # After New game, a tap on Ones and Play, the row holds its score.
  grep -q '"text": *"Ones\\t[0-9]*"' "$scratch/dump.json" || fail "the scripted game did not score Ones"
else
  fail "the packaged game did not run its script (status $?)"
fi

# The desktop host too, on SDL's offscreen driver: whatever it needs beside
# the executable (a host module, say) is found in the scratch root.
cat > "$scratch/desktop.txt" <<SCRIPT
tap 1025
dump $scratch/desktop.json
SCRIPT
if SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/runtime \
  XDG_CACHE_HOME=$home/cache XDG_DATA_HOME=$home/data "$root/usr/games/quintroce" --seed 7 --script "$scratch/desktop.txt"; then
  grep -q '"text": *"QuintroCE!"' "$scratch/desktop.json" || fail "the desktop run did not show the main window"
else
  fail "the packaged game did not run on the desktop host (status $?)"
fi

if ((failures)); then
  echo "40-package: $failures check(s) failed" >&2
  exit 1
fi
echo "40-package: $(basename "$deb") is good (Depends: $depends)"
