# Shared set-up for ./run and ./test: Debian packages, configure, build.
# Sourced, not executed; the caller runs under `set -euo pipefail`.

TG_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TG_JOBS="${TG_JOBS:-2}"

# Everything a fresh Debian 12 needs to build, test and run the workbench, the CLI,
# the benchmarks and the fuzz targets.
TG_PACKAGES=(
    cmake g++ make ninja-build mold pkg-config ccache
    qt6-base-dev qt6-image-formats-plugins libqt6svg6 qt6-svg-dev qt6-l10n-tools qt6-translations-l10n
    poppler-utils
    libimagequant-dev
    xvfb xauth fonts-dejavu-core
    libcli11-dev nlohmann-json3-dev libpugixml-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libcadical-dev
    clang-14 libclang-rt-14-dev clang-format
)

tg_say() { printf '%s\n' "$*" >&2; }

tg_install_packages() {
    local missing=() pkg status
    for pkg in "${TG_PACKAGES[@]}"; do
        status="$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)"
        [[ "$status" == installed ]] || missing+=("$pkg")
    done
    if ((${#missing[@]} == 0)); then
        return 0
    fi

    tg_say "Installing missing Debian packages: ${missing[*]}"
    if ! command -v apt-get >/dev/null; then
        tg_say "apt-get is not available; install these packages by hand: ${missing[*]}"
        return 1
    fi
    local sudo=()
    if ((EUID != 0)); then
        if ! command -v sudo >/dev/null; then
            tg_say "Installing packages needs root, and sudo is not available."
            tg_say "Run as root once, or install by hand: apt-get install ${missing[*]}"
            return 1
        fi
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update || return 1
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}" || return 1
}

# tg_build <build dir> [extra cmake arguments...]
# CI builds with warnings as errors; the explicit OFF keeps a tree that CI once used from
# staying strict for a local run. Each step checks its own status because callers test the
# result in an `if`, where `set -e` does not apply.
tg_build() {
    local dir="$1"
    shift
    local werror=OFF
    [[ "${CI:-}" == true ]] && werror=ON
    # Ninja: a tree configured with another generator before is configured afresh (ccache keeps
    # the objects, so that costs little).
    if [[ -f "$dir/CMakeCache.txt" ]] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
        rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
    fi
    # -g1: line tables and function names, enough for every backtrace and a third less to
    # compile than full debug information.
    cmake -S "$TG_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DTG_WERROR="$werror" "$@" || return 1
    # TG_TARGET builds just that target (the workbench for ./run); otherwise everything.
    cmake --build "$dir" -j"$TG_JOBS" ${TG_TARGET:+--target "$TG_TARGET"} || return 1
}

# tg_check_format: every tracked C++ file is as clang-format (with the tree's .clang-format)
# would write it. Outside a git checkout, every C++ file below the source folders.
tg_check_format() {
    local files=()
    if git -C "$TG_ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        mapfile -t files < <(git -C "$TG_ROOT" ls-files '*.cpp' '*.h')
    else
        mapfile -t files < <(cd "$TG_ROOT" && find src cli tests bench fuzz -name '*.cpp' -o -name '*.h')
    fi
    ((${#files[@]} == 0)) && return 0
    (cd "$TG_ROOT" && clang-format --dry-run --Werror "${files[@]}") || {
        tg_say "Some files are not formatted: run clang-format -i on the files named above."
        return 1
    }
}
