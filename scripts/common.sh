# Shared by ./run, ./test and bench/run. Source it from the top of the repository.

fail() {
    echo "quenzal: $*" >&2
    exit 1
}

missing_packages() {
    local package
    for package in $(sed 's/#.*//' packages.txt); do
        [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || echo "$package"
    done
}

install_missing_packages() {
    command -v dpkg-query >/dev/null || fail "this is not Debian; install the equivalents of packages.txt and use CMake directly."
    local missing sudo=()
    mapfile -t missing < <(missing_packages)
    ((${#missing[@]})) || return 0
    if ((EUID != 0)); then
        command -v sudo >/dev/null || fail "install these packages as root: ${missing[*]}"
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}" >&2
    local log
    log=$(mktemp -t quenzal-install.XXXXXX)
    if ! { "${sudo[@]}" apt-get update -qq &&
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
        fail "could not install ${missing[*]}: $(grep -m1 -E '^E:' "$log" || tail -n 1 "$log") (the whole output is in $log)"
    fi
    rm -f "$log"
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    [[ -f build/$preset/build.ninja ]] || cmake --preset "$preset" --log-level=WARNING >&2
    cmake --build "build/$preset" --parallel "$(nproc)" ${1:+--target "$@"} >&2
}
