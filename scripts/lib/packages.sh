# Sourced by the set-up scripts: ensure_packages PKG... installs, with
# apt-get (through sudo when not root), the Debian packages that are missing.
ensure_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
    --no-install-recommends "${missing[@]}"
}

# What a build of the game and its tests needs: the tools, the libraries'
# development files, the fonts the tests draw with and fonttools, which cuts
# the subsets of the fonts that the layer embeds. Each script that builds them
# asks for these, and for its own on top.
BUILD_PACKAGES=(cmake g++ make pkg-config libsdl2-dev libfreetype-dev libpng-dev libgtest-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation fonttools)
