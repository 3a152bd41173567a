# Shared by the scripts of this folder. Sourced, not run.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

build_packages=(g++ cmake ninja-build bison)
test_packages=(libgtest-dev libgmock-dev openocd iverilog)

# need PACKAGE...: installs those of the Debian packages that are missing.
need() {
    command -v dpkg-query >/dev/null || return 0 # not Debian: the tools are the user's to bring
    local package missing=() sudo=()
    for package in "$@"; do
        [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    if ((EUID != 0)); then
        command -v sudo >/dev/null || { echo "Run as root, or install these first: ${missing[*]}" >&2 && exit 1; }
        sudo=(sudo)
    fi
    echo "Installing ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive DEBCONF_NOWARNINGS=yes \
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# configure FOLDER [CMAKE OPTION...]
configure() {
    local folder=$1 generator=(-G Ninja)
    shift
    [[ -f $folder/CMakeCache.txt ]] && generator=()
    cmake -S "$root" -B "$folder" "${generator[@]}" --log-level=WARNING "$@" >/dev/null
}

# build_programs FOLDER: the programs and their data, without the tests.
build_programs() {
    need "${build_packages[@]}"
    [[ -f $1/CMakeCache.txt ]] || configure "$1" -DZOLT_TESTS=OFF
    echo "Building in $1"
    cmake --build "$1" -j "$jobs" --target zolt_programs >"$1/build.log" || { cat "$1/build.log" && exit 1; }
}

jobs=${JOBS:-$(nproc)}
