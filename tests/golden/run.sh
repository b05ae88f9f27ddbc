#!/usr/bin/env bash
# Plays every script in SCRIPTS on the headless host and compares what each
# run leaves byte for byte with its folder in EXPECTED: standard output (the
# dumps with their sound logs, advice and reviews), standard error, the exit
# status, the
# screenshots and the store file. A script's first line names its seed
# ("# seed N"); scripts named review_*.txt run as `quintroce --review FILE`.
#
#   run.sh QUINTROCE SCRIPTS EXPECTED WORK           compare
#   run.sh QUINTROCE SCRIPTS EXPECTED WORK --update  write EXPECTED anew
#
# Expected outputs are only ever written from a build of main, never from a
# branch whose behaviour is meant to stay the same.
set -uo pipefail
program=$(realpath "$1") scripts=$(realpath "$2") expected=$(realpath -m "$3") work=$(realpath -m "$4")
mode=${5:-compare}
rm -rf "$work"
mkdir -p "$work/cache"
failed=0
for script in "$scripts"/*.txt; do
    name=$(basename "$script" .txt)
    out=$work/$name/out home=$work/$name/home
    mkdir -p "$out" "$home/config" "$home/runtime"
    chmod 700 "$home/runtime"
    seed=$(sed -n '1s/^# seed \([0-9]*\).*/\1/p' "$script")
    if [[ $name == review_* ]]; then
        args=(--review "$script")
    else
        args=(--headless --seed "$seed" --script "$script")
    fi
    # The advisor's table is solved once and shared by every run.
    (cd "$out" && HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/runtime \
        XDG_CACHE_HOME=$work/cache SDL_AUDIODRIVER=dummy "$program" "${args[@]}" >stdout.txt 2>stderr.txt
     echo $? >status)
    [ -f "$home/config/quintroce/registry.reg" ] && cp "$home/config/quintroce/registry.reg" "$out/"
    if [ "$mode" = --update ]; then
        rm -rf "${expected:?}/$name"
        mkdir -p "$expected/$name"
        cp "$out"/* "$expected/$name/"
    elif ! diff -r "$expected/$name" "$out" >"$work/$name/diff.txt"; then
        echo "golden: $name differs from $expected/$name:" >&2
        head -c 2000 "$work/$name/diff.txt" >&2
        echo >&2
        failed=1
    fi
done
exit $failed
