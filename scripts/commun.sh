# Shared by scripts/run and scripts/test: the packages the project needs and the build.
racine=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

paquets=(build-essential cmake pkg-config libfltk1.3-dev libhpdf-dev libpng-dev libgtest-dev python3
         xvfb xauth x11-utils xdotool xclip imagemagick fonts-dejavu-core locales
         acl                       # setfacl and getfacl: saves keep a file's access control list
         clang libclang-rt-dev     # clang and libFuzzer's runtime, for the file-reader fuzzers
         libbenchmark-dev libxcb1-dev     # scripts/bench: Google Benchmark, and the X client that times the first frame
         librsvg2-bin file dpkg-dev lintian desktop-file-utils appstream
         shared-mime-info libglib2.0-bin    # the icons, the Debian package and its checks
         g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest nsis
         wine wine64)              # the Windows program: cross-built, tested under Wine, packaged
# Only scripts/test reads the exports back: the PDF with poppler's tools, the
# CSV with the spreadsheet a lab would open it in.
paquets_tests=(poppler-utils libreoffice-calc-nogui)

installer_manquants() {
    local manquants=()
    for p in "${paquets[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' \
            || manquants+=("$p")
    done
    [ ${#manquants[@]} -eq 0 ] && return 0
    echo "Installing: ${manquants[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
        "${manquants[@]}" >/dev/null
}

# construire DIR [cmake options...]
construire() {
    local dossier=$1; shift
    cmake -S "$racine" -B "$racine/$dossier" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$racine/$dossier" -j"$(nproc)"
}
