#!/usr/bin/env bash
# Every benchmark once, briefly, as a smoke test: each must run to its end
# and print its rows. No figure is checked here; scripts/bench without
# --quick gives the figures.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/bench --quick
