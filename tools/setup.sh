#!/usr/bin/env bash
# Installs the Debian packages that Halvex needs to build, run and test
# (with the argument "fuzz": those of the fuzz targets).
# Idempotent: packages already present are skipped, and when everything is
# there the script prints nothing.
set -euo pipefail

PACKAGES=(
    # build
    build-essential cmake ninja-build ccache pkg-config
    # GUI framework and OpenGL
    qt6-base-dev libqt6opengl6-dev libgl-dev libglu1-mesa-dev
    # libraries
    zlib1g-dev libzip-dev libpcre2-dev libjpeg-dev libcurl4-openssl-dev
    nlohmann-json3-dev libespeak-ng-dev
    # the SQLite file of OurAirports' data that the build turns into its tables
    libsqlite3-dev
    # fonts and shipped data
    fonts-dejavu-core fonts-liberation2 xplanet-images
    # tests and benchmarks
    googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
    libgeographiclib-dev libpugixml-dev shared-mime-info zip unzip
    # a window manager for the display tests run beside one, and xprop that
    # tells when it is up (tools/with-test-display)
    openbox x11-utils
    # test data fetching (npm pack)
    nodejs npm
)

# "tools/setup.sh fuzz" installs what the fuzz targets need instead: clang
# and its runtime libraries, libFuzzer among them (./build.sh fuzz).
if [[ "${1:-}" == fuzz ]]; then
    PACKAGES=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
# node may come from elsewhere than Debian (a machine image's own build); accept it then.
if command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1; then
    filtered=()
    for p in "${missing[@]}"; do
        [[ "$p" == nodejs || "$p" == npm ]] || filtered+=("$p")
    done
    missing=("${filtered[@]}")
fi
[[ ${#missing[@]} -eq 0 ]] && exit 0

SUDO=""
[[ $(id -u) -eq 0 ]] || SUDO="sudo"
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
