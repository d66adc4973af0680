# The Debian packages the game and its tests need; sourced by play.sh and test.sh.

# What building and playing the game need. Qt Multimedia brings Qt's sound
# runtime with it: its backends and the PulseAudio client library. Qt's Wayland
# platform serves a Wayland desktop without Xwayland. giflib writes a replay as
# an animated picture.
GRAVITIX_PLAY_PACKAGES=(
  cmake ninja-build g++
  qt6-base-dev qt6-multimedia-dev libgl-dev qt6-wayland libgif-dev
  libsdl2-dev
)

# What the tests need besides: GoogleTest and Google Benchmark, an X server, a
# window manager and the tools that drive and photograph them, a sound server,
# the desktop's validators and launcher, the SVG renderer, the manual page
# formatter, the ELF reader, Python for a socket where a file belongs, a Wayland
# compositor with Xwayland, the libraries the sound and latency tools build on,
# the Noto mono fonts, which fontconfig does not flag as fixed-pitch though
# they are: the help's font test must run with them too; and a private session
# bus with the accessibility bus and pyatspi, to hear the game as a screen
# reader does.
GRAVITIX_TEST_PACKAGES=(
  "${GRAVITIX_PLAY_PACKAGES[@]}"
  libgtest-dev libbenchmark-dev
  xvfb xdotool x11-utils x11-xkb-utils openbox imagemagick
  pulseaudio pulseaudio-utils
  desktop-file-utils appstream libglib2.0-bin librsvg2-bin
  man-db groff-base binutils
  python3
  weston xwayland
  libpulse-dev libx11-dev libxtst-dev libxdamage-dev
  fonts-noto-mono
  python3-pyatspi at-spi2-core dbus
)

# How long an install waits for the package manager while another program,
# such as the automatic updates, is using it.
GRAVITIX_PACKAGE_LOCK_WAIT=${GRAVITIX_PACKAGE_LOCK_WAIT:-900}

# The package manager's locks: the package lists' while they are fetched, and
# dpkg's (and its front end's) while packages are installed.
package_locks=(/var/lib/apt/lists/lock /var/cache/apt/archives/lock /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock)

# True while some program holds one of the locks: /proc/locks lists every lock
# taken, with its file's inode number.
package_manager_busy() {
  local lock inode
  for lock in "${package_locks[@]}"; do
    inode=$(stat -c %i "$lock" 2>/dev/null) || continue
    grep -Eq "[0-9a-f]+:[0-9a-f]+:$inode " /proc/locks 2>/dev/null && return 0
  done
  return 1
}

# Waits, saying so once, until no program holds the package manager's locks.
wait_for_package_manager() {
  package_manager_busy || return 0
  echo "Waiting for another program (the automatic updates?) to finish with the package manager..."
  local end=$((SECONDS + GRAVITIX_PACKAGE_LOCK_WAIT))
  while package_manager_busy; do
    if [ "$SECONDS" -ge "$end" ]; then
      echo "The package manager stayed busy for ${GRAVITIX_PACKAGE_LOCK_WAIT} seconds; try again later." >&2
      return 1
    fi
    sleep 1
  done
}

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
  # apt-get waits for dpkg's lock by itself, when asked to, but not for the
  # package lists' lock; this wait covers both, and apt-get's own covers a
  # program that takes dpkg's lock in between.
  local apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o "DPkg::Lock::Timeout=${GRAVITIX_PACKAGE_LOCK_WAIT}")
  wait_for_package_manager || return 1
  "${apt[@]}" update -q || return 1
  wait_for_package_manager || return 1
  "${apt[@]}" install -y -q --no-install-recommends "${missing[@]}"
}

# Configures a build folder; run every time, so that a changed option takes
# effect in an existing folder (a second configure takes well under a second).
configure() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
}
