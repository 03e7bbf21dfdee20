# ensure-packages.sh: installs the Debian packages a script needs, when it runs as root, or says
# which to install. Sourced; ensure_packages [--arch ARCH] PACKAGE... (ARCH: a foreign
# architecture to add first, for packages named NAME:ARCH).
ensure_packages() {
    local arch=""
    if [ "${1:-}" = "--arch" ]; then
        arch=$2
        shift 2
    fi
    local missing=() package
    for package in "$@"; do
        dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "These packages are missing. Install them first, then run this command again:"
        [ -z "$arch" ] || echo "  sudo dpkg --add-architecture $arch &&"
        echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}"
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    if [ -n "$arch" ]; then
        dpkg --print-foreign-architectures | grep -qx "$arch" || dpkg --add-architecture "$arch"
    fi
    apt-get update
    apt-get install -y "${missing[@]}"
}

# Node.js with npm: a nodejs that carries its own npm (as NodeSource's does) conflicts with
# Debian's npm package, which is then left out.
ensure_node_npm() {
    ensure_packages nodejs
    command -v npm >/dev/null 2>&1 || ensure_packages npm
}
