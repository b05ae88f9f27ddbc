#!/usr/bin/env bash
# The real desktop window: the game on the SDL2 host inside Xvfb, played with
# real pointer and key input through the X server (xdotool). Checks that the
# window shows, pixel for pixel at scale 3, what the headless host's
# screenshot shows of the same state; that its title follows the active
# window and its class is the desktop entry's StartupWMClass; that taps on
# About and its Daily button start the daily game; that a second
# start raises it and ends with 0; that a window manager's close runs the
# exit path; that without a sound device the game says so once and plays
# silently; and, under a click-to-focus window manager (openbox) with another
# window active, that the click which brings the game to the front acts.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/packages.sh

ensure_packages "${BUILD_PACKAGES[@]}" libx11-dev xvfb xdotool x11-apps jq openbox

# The packaged build (as scripts/package configures it): after 40-package
# there is nothing left to compile.
build=build-package
mkdir -p "$build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DQUINTROCE_DEBIAN_PACKAGE=ON \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON > "$build/configure.log" || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target quintroce
g++ -std=c++20 -O2 -Wall -Wextra -o "$build/desktop_probe" scripts/test.d/desktop/desktop_probe.cpp -lX11 -lpng
game=$PWD/$build/quintroce
probe=$PWD/$build/desktop_probe
scale=3

scratch=$(mktemp -d)
background=()
cleanup() {
  local pid
  for pid in "${background[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT

failures=0
fail() {
  echo "50-desktop: $*" >&2
  failures=$((failures + 1))
}

# A display of our own, large enough for the screen at scale 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$scratch/display" 2> "$scratch/xvfb.log" &
background+=($!)
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { cat "$scratch/xvfb.log"; echo "50-desktop: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$scratch/display")

# Private settings and runtime directories; no sound device, whatever the
# machine has: ALSA with an empty configuration knows no device.
export XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch/runtime XDG_CACHE_HOME=$scratch/cache XDG_DATA_HOME=$scratch/data
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
: > "$scratch/no-sound.conf"
export SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=$scratch/no-sound.conf
seed=11

headless() {
  XDG_CONFIG_HOME=$scratch/headless XDG_RUNTIME_DIR=$scratch/headless XDG_CACHE_HOME=$scratch/cache XDG_DATA_HOME=$scratch/headless "$game" --headless --seed $seed --script "$1"
}
mkdir -p "$scratch/headless"
chmod 700 "$scratch/headless"

# Where the controls are, from the headless host: the main window before
# and after New game.
cat > "$scratch/layout.txt" <<SCRIPT
dump $scratch/main.json
tap 1025
dump $scratch/game.json
SCRIPT
headless "$scratch/layout.txt"
centre() {  # DUMP ID -> "X Y", as `tap` finds it
  jq -r --argjson id "$2" 'first(.. | objects | select(.id? == $id)) | .rect
    | "\(((.[0] + .[2]) / 2) | floor) \(((.[1] + .[3]) / 2) | floor)"' "$1"
}

# The same input on the headless host, with a screenshot of each state.
cat > "$scratch/reference.txt" <<SCRIPT
tap 1025
tap 1001
tap 1005
tap 1006
tap 1005
screenshot $scratch/played.png
key F1
screenshot $scratch/about.png
key Return
screenshot $scratch/back.png
tap 1029
dump $scratch/about.json
tap 1041
screenshot $scratch/daily.png
SCRIPT
headless "$scratch/reference.txt"
cat > "$scratch/started.txt" <<SCRIPT
tap 1025
screenshot $scratch/started.png
SCRIPT
headless "$scratch/started.txt"

# The game in the desktop window.
"$game" --seed $seed --scale $scale --record "$scratch/desktop.txt" > "$scratch/game.out" 2> "$scratch/game.err" &
game_pid=$!
background+=($game_pid)
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^QuintroCE!$' | head -1) ||
  { cat "$scratch/game.err"; echo "50-desktop: the game's window did not show" >&2; exit 1; }

capture() { xwd -id "$window" -silent > "$1"; }
# Until the picture has stood still for 0.6 s: the animation has ended.
settle() {
  local still=0
  capture "$scratch/a.xwd"
  for _ in $(seq 100); do
    sleep 0.2
    capture "$scratch/b.xwd"
    if cmp -s "$scratch/a.xwd" "$scratch/b.xwd"; then
      still=$((still + 1))
      ((still < 3)) || return 0
    else
      still=0
      mv "$scratch/b.xwd" "$scratch/a.xwd"
    fi
  done
  fail "the window did not settle"
}
click() {  # DUMP ID: a real click on the control's centre, through the X server
  local x y
  read -r x y <<< "$(centre "$1" "$2")"
  xdotool mousemove --window "$window" $((x * scale + 1)) $((y * scale + 1)) click 1
  settle
}
expect_title() {
  local title
  for _ in $(seq 20); do
    title=$(xdotool getwindowname "$window")
    [ "$title" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the window's title is '$title', not '$1'"
}
expect_picture() {  # NAME: the window shows the headless screenshot NAME.png
  capture "$scratch/$1.xwd"
  "$probe" compare "$scratch/$1.xwd" "$scratch/$1.png" $scale || fail "the window differs from the headless $1 screen"
}

settle
expect_title "QuintroCE!"
wm_class=$(sed -n 's/^StartupWMClass=//p' packaging/org.quintroce.QuintroCE.desktop)
[ "$("$probe" class "$window")" = "$wm_class $wm_class" ] ||
  fail "the window's class is '$("$probe" class "$window")', the desktop entry says '$wm_class'"

click "$scratch/main.json" 1025  # New game
click "$scratch/game.json" 1001  # a die
click "$scratch/game.json" 1005  # Play: roll it
click "$scratch/game.json" 1006  # Ones
click "$scratch/game.json" 1005  # Play: score it
expect_picture played
xdotool key F1                   # About
settle
expect_title "About QuintroCE"
expect_picture about
xdotool key Return               # its default button, Close
settle
expect_title "QuintroCE!"
expect_picture back
click "$scratch/game.json" 1029   # About, by a tap
expect_title "About QuintroCE"
click "$scratch/about.json" 1041  # its Daily button: today's daily game, on the date's dice
expect_title "QuintroCE!"
expect_picture daily

# A second start raises the first window over one that covers it, says so,
# and ends with 0 without a window or a word about sound.
"$probe" cover "$window" > "$scratch/cover" &
background+=($!)
for _ in $(seq 50); do [ -s "$scratch/cover" ] && break; sleep 0.1; done
cover=$(cat "$scratch/cover")
"$probe" above "$cover" "$window" || fail "the covering window is not above the game"
if "$game" --scale 2 > "$scratch/second.out" 2> "$scratch/second.err"; then
  expected="quintroce: already running: brought the running game's window to the front; the options of this start were not applied"
  [ "$(cat "$scratch/second.err")" = "$expected" ] || fail "the second start said: $(cat "$scratch/second.err")"
  raised=no
  for _ in $(seq 50); do
    "$probe" above "$window" "$cover" && { raised=yes; break; }
    sleep 0.1
  done
  [ $raised = yes ] || fail "the second start did not raise the game's window"
else
  fail "the second start ended with $?: $(cat "$scratch/second.err")"
fi
[ "$(xdotool search --onlyvisible --name '^QuintroCE!$' | wc -l)" = 1 ] || fail "the second start showed a window"

# The window manager's close: the exit path stores the settings, status 0.
"$probe" close "$window"
ended=no
for _ in $(seq 100); do
  kill -0 $game_pid 2>/dev/null || { ended=yes; break; }
  sleep 0.1
done
if [ $ended = yes ]; then
  status=0
  wait $game_pid || status=$?
  [ $status = 0 ] || fail "after the window manager's close the game ended with $status"
  grep -q '"SoundOff"=dword:' "$XDG_CONFIG_HOME/quintroce/registry.reg" 2>/dev/null ||
    fail "the exit path did not store SoundOff"
  grep -q '"GameInProgress"="G2;' "$XDG_CONFIG_HOME/quintroce/registry.reg" 2>/dev/null ||
    fail "the exit path did not keep the daily game in progress"
else
  fail "the game did not end after the window manager's close"
fi

# Without a sound device: one line, nothing of the audio library's own.
err=$(cat "$scratch/game.err")
[[ "$err" =~ ^"quintroce: no sound device ("[^$'\n']+"); playing silently"$ ]] || fail "the game said on stderr: $err"

# The recording of the desktop run says that its dice may differ, and
# replays on the headless host to the same picture.
head -1 "$scratch/desktop.txt" | grep -q "^# Replay: quintroce --seed $seed --utc-start [0-9TZ:-]* --script .*the dice may differ" ||
  fail "the recording's first line is: $(head -1 "$scratch/desktop.txt")"
{ grep -v '^close$' "$scratch/desktop.txt"; echo "screenshot $scratch/replayed.png"; } > "$scratch/replay.txt"
headless "$scratch/replay.txt"
"$probe" compare "$scratch/daily.xwd" "$scratch/replayed.png" $scale || fail "the headless replay of the recording differs"

# Under a click-to-focus window manager that passes the click on (openbox,
# with Debian's configuration): with another window active, one click on
# the New-game triangle brings the game to the front and starts a game.
XDG_CONFIG_HOME=$scratch/openbox openbox --sm-disable --startup "touch $scratch/wm-ready" \
  > "$scratch/openbox.log" 2>&1 &
background+=($!)
for _ in $(seq 100); do [ -e "$scratch/wm-ready" ] && break; sleep 0.1; done
[ -e "$scratch/wm-ready" ] || { cat "$scratch/openbox.log"; echo "50-desktop: openbox did not start" >&2; exit 1; }
# A store of its own: the first game's, kept at its close, would come back.
mkdir -p "$scratch/wm-config"
XDG_CONFIG_HOME=$scratch/wm-config "$game" --seed $seed --scale $scale > "$scratch/wm-game.out" 2> "$scratch/wm-game.err" &
game_pid=$!
background+=($game_pid)
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^QuintroCE!$' | head -1) ||
  { cat "$scratch/wm-game.err"; echo "50-desktop: the game's window did not show under openbox" >&2; exit 1; }
settle
# Another window, clear of the game's (which openbox centres), takes the focus.
xlogo -geometry 100x100+1170+10 2> "$scratch/xlogo.err" &
background+=($!)
other=$(timeout 20 xdotool search --sync --onlyvisible --class '^xlogo$' | head -1)
xdotool windowactivate --sync "$other"
[ "$(xdotool getactivewindow)" = "$other" ] || fail "openbox did not activate the other window"
click "$scratch/main.json" 1025  # New game, one click
[ "$(xdotool getactivewindow)" = "$window" ] || fail "the click did not bring the game to the front"
expect_picture started
kill $game_pid 2>/dev/null || true

if ((failures)); then
  echo "50-desktop: $failures check(s) failed" >&2
  exit 1
fi
echo "50-desktop: the desktop window plays as the headless host does"
