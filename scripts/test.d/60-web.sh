#!/usr/bin/env bash
# The web build and its browser test: builds the site (scripts/web), installs
# puppeteer-core and Lighthouse from the committed lockfile into
# web/node_modules, and plays the game in headless Chromium against the
# headless host of build/: online, installed and offline, served as
# web/serve.mjs serves it, and under Lighthouse's mobile preset.
set -euo pipefail
source scripts/lib/packages.sh
ensure_packages chromium nodejs
# npm comes with some builds of nodejs; Debian packages it on its own.
command -v npm >/dev/null || ensure_packages npm
scripts/web
(cd web && npm ci --no-audit --no-fund --loglevel=error)
(cd web && node test/browser_test.mjs ../build-web/site ../build/quintroce)
