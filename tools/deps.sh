# The Debian packages the game and its tests need; sourced by play.sh and test.sh.
GRAVITIX_PACKAGES=(
  cmake ninja-build g++
  qt6-base-dev qt6-multimedia-dev libgl-dev
  libgtest-dev libbenchmark-dev
  xvfb xdotool x11-utils x11-xkb-utils openbox imagemagick
  desktop-file-utils appstream pulseaudio pulseaudio-utils
)

# Installs whatever is missing; does nothing, quickly, when all is there.
ensure_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "These Debian packages are missing: ${missing[*]}" >&2
      echo "Install them as root, then run this again:" >&2
      echo "  apt-get install -y ${missing[*]}" >&2
      return 1
    fi
    as_root=(sudo)
  fi
  "${as_root[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Configures a build folder; run every time, so that a changed option takes
# effect in an existing folder (a second configure takes well under a second).
configure() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
}
