#!/usr/bin/env bash
# The Windows build under Wine, a second implementation of Win32 that none of
# us wrote. First the resource script compiled by windres against rescomp.
# Then a whole game of fixed taps on one seed, played from outside by the
# test driver, must show the same sheet and dice after every tap as the
# headless host's dumps of the same taps on the same seed. After the game:
# the statistics in Wine's registry, a second start bringing the game
# forward, About and the Hall of Fame opened and closed by keys, the
# advisor's table kept under %LOCALAPPDATA%, and Escape ending with status 0.
# The driver's screenshots are kept in build-windows/wine (fonts differ, so
# they are not compared).
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/packages.sh

ensure_packages "${BUILD_PACKAGES[@]}" g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 xvfb jq python3

# The headless host of the packaged build (as 50-desktop), and the Windows
# build. The sound effects and the art that both compile come from the same
# generators.
build=build-package
mkdir -p "$build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON > "$build/configure.log" || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target quintroce
JOBS="${JOBS:-$(nproc)}" scripts/windows > /dev/null
game=$PWD/$build/quintroce
out=$PWD/build-windows/wine
rm -rf "$out"
mkdir -p "$out"

scratch=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -z "${WINEPREFIX:-}" ] || wineserver -k 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

failures=0
fail() {
  echo "80-windows: $*" >&2
  failures=$((failures + 1))
}

# The resource script compiles to the same resources with windres as with
# rescomp (but for how each writes a control's class).
x86_64-w64-mingw32-windres -I build-windows/generated/art -I build-windows/generated/sounds -O res \
  resources/quintroce.rc "$scratch/quintroce.res"
python3 scripts/test.d/windows/compare_resources.py "$scratch/quintroce.res" "$build/generated/resources.cpp" \
  > "$scratch/resources.txt" || { cat "$scratch/resources.txt" >&2; fail "windres and rescomp compile the script differently"; }

seed=25
high=1000  # above any score the taps make: no celebration, whose timing is the wall clock's

# The taps: a new game, then in each of the fifteen turns two dice rolled
# again, then two more, and the next row in sheet order scored.
taps=(1025)
for row in 1006 1007 1008 1009 1010 1011 1013 1014 1015 1016 1017 1018 1019 1020 1021; do
  taps+=(1000 1002 1005 1001 1004 1005 "$row" 1005)
done

# The headless host: a dump after every tap.
mkdir -p "$scratch/config/quintroce" "$scratch/runtime" "$scratch/cache" "$scratch/dumps"
chmod 700 "$scratch/runtime"
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE]\n"HighScore"=dword:%08x\n' $high \
  > "$scratch/config/quintroce/registry.reg"
{
  echo "dump $scratch/dumps/0.json"
  for i in "${!taps[@]}"; do
    echo "tap ${taps[$i]}"
    echo "dump $scratch/dumps/$((i + 1)).json"
  done
  echo "advise"  # solves the advisor's table and keeps it in the cache
} > "$scratch/headless.txt"
XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch/runtime XDG_CACHE_HOME=$scratch/cache \
  "$game" --headless --seed $seed --script "$scratch/headless.txt" > "$scratch/headless.out"
sheet='[.windows[] | select(.text == "QuintroCE!") | .children[] | select(.id >= 1000 and .id <= 1023)
  | {id, check: (.check // 0), visible, text}] | sort_by(.id) | .[]'
for i in $(seq 0 ${#taps[@]}); do
  echo "step $i"
  jq -c "$sheet" "$scratch/dumps/$i.json"
done > "$scratch/headless-sheet.txt"
statistics='.store["HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE"] | {HighScore, GamesPlayed, HighestLeftSide, HighestRightSide}'
jq -c "$statistics" "$scratch/dumps/${#taps[@]}.json" > "$scratch/headless-store.txt"

# Wine in a prefix of its own, on a display of its own, without network.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$scratch/display" 2> "$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { cat "$scratch/xvfb.log"; echo "80-windows: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$scratch/display")
export WINEPREFIX=$scratch/prefix WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko installer, and no sound device: ALSA with an empty
# configuration knows none.
export WINEDLLOVERRIDES="mscoree,mshtml="
: > "$scratch/no-sound.conf"
export ALSA_CONFIG_PATH=$scratch/no-sound.conf
PATH=/usr/lib/wine:$PATH
wine64 wineboot --init > "$scratch/wineboot.log" 2>&1 || { cat "$scratch/wineboot.log"; exit 1; }
cp build-windows/quintroce.exe build-windows/quintroce-driver.exe "$scratch/"

winpath() { echo "Z:${1//\//\\}"; }
{
  echo "setregistry HighScore $high"
  echo "start --seed $seed"
  echo "read"
  for i in "${!taps[@]}"; do
    echo "tap ${taps[$i]}"
    echo "read"
  done
  echo "screenshot $(winpath "$out/sheet.bmp")"
  for name in HighScore GamesPlayed HighestLeftSide HighestRightSide; do echo "registry $name"; done
  echo "second --seed $seed"
  echo "key F1"
  echo "appear About QuintroCE"
  echo "screenshot $(winpath "$out/about.bmp")"
  # Escape in About is its Cancel, the High Score button: the Hall of Fame
  # opens; Escape there closes it, and About with it.
  echo "key Escape"
  echo "appear QuintroCE! Hall of Fame"
  echo "screenshot $(winpath "$out/hall-of-fame.bmp")"
  echo "text QuintroCE! Hall of Fame 1035"
  echo "key Escape"
  echo "vanish QuintroCE! Hall of Fame"
  echo "vanish About QuintroCE"
  # The advisor strip's first paint solves the table and keeps it under
  # %LOCALAPPDATA%.
  echo "key H"
  echo "appear Advisor"
  echo "update Advisor"
  echo "key Escape"
  echo "exit"
  echo "registry SoundOff"
} > "$scratch/driver.txt"
(cd "$scratch" && wine64 quintroce-driver.exe "$(winpath "$scratch/driver.txt")") \
  > "$scratch/driver.out" 2> "$scratch/driver.err" || { cat "$scratch/driver.err" >&2; fail "the driver failed"; }
tr -d '\r' < "$scratch/driver.out" > "$out/driver.txt"

# Every read, in the headless form: the steps numbered, each sorted by id.
grep '^{"id"' "$out/driver.txt" |
  jq -c --slurp --argjson per 24 '. as $all | range(0; length / $per) as $step
    | "step \($step)", ($all[$step * $per:($step + 1) * $per] | sort_by(.id) | .[] | tojson)' -r \
  > "$scratch/wine-sheet.txt"
if ! diff -u "$scratch/headless-sheet.txt" "$scratch/wine-sheet.txt" > "$out/sheet.diff"; then
  fail "the sheet under Wine differs from the headless host's (first lines of $out/sheet.diff):"
  head -20 "$out/sheet.diff" >&2
fi
jq -e '.. | objects | select(.id? == 1005) | .text == "Tap Play Button"' "$scratch/dumps/${#taps[@]}.json" > /dev/null ||
  fail "the taps did not play the game to its end"

# The statistics in Wine's registry: the same as the headless host's store.
jq -c --slurp 'add | {HighScore, GamesPlayed, HighestLeftSide, HighestRightSide}' \
  <(grep -E '^\{"(HighScore|GamesPlayed|HighestLeftSide|HighestRightSide)"' "$out/driver.txt") > "$scratch/wine-store.txt"
diff -u "$scratch/headless-store.txt" "$scratch/wine-store.txt" ||
  fail "the statistics in Wine's registry differ from the headless host's"
jq -e '.GamesPlayed == 1 and .HighScore == '$high "$scratch/wine-store.txt" > /dev/null ||
  fail "Wine's registry does not hold one game played and the preset best score"

expect() {  # LINE WHAT: the driver printed exactly LINE
  grep -qxF "$1" "$out/driver.txt" || fail "$2 (expected $1)"
}
expect '{"second": 0, "raised": true}' "a second start did not end with 0 and bring the game forward"
expect '{"window": "QuintroCE! Hall of Fame", "id": 1035, "text": "'$high'"}' "the Hall of Fame did not show the best score"
expect '{"exit": 0}' "Escape did not end the game with status 0"
expect '{"SoundOff": 0}' "the exit path did not save the sound setting"

# The same table as the headless host's, solved by the same code built by
# another compiler for another system, to the byte.
tables=("$WINEPREFIX"/drive_c/users/*/AppData/Local/QuintroCE/advisor-table)
if [ ! -f "${tables[0]}" ]; then
  fail "the advisor kept no table under %LOCALAPPDATA%"
elif ! cmp -s "${tables[0]}" "$scratch/cache/quintroce/advisor-table"; then
  fail "the advisor's table under Wine differs from the headless host's"
fi

if ((failures)); then
  echo "80-windows: $failures failure(s); the driver's output and screenshots are in $out" >&2
  exit 1
fi
echo "80-windows: the game under Wine matched the headless host over ${#taps[@]} taps"
