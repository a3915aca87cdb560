# Shared by scripts/run and scripts/test: the packages the project needs and the build.
racine=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# Building and running the program (scripts/run): the native file dialog
# uses GTK 2 where it is installed, xdpyinfo tells whether a display answers.
paquets=(build-essential cmake pkg-config libfltk1.3-dev libhpdf-dev libpng-dev libcminpack-dev librsvg2-bin
         libgtk2.0-0 x11-utils)
# Running it without a display: a virtual X server, its fonts, a screenshot.
paquets_sans_ecran=(xvfb xdotool imagemagick fonts-dejavu-core)
# The tests (scripts/test) need the rest.
paquets_test=(libgtest-dev python3 xauth xclip locales
              python3-mpmath        # the logistic curves checked against 50-digit arithmetic
              acl                   # setfacl and getfacl: saves keep a file's access control list
         clang libclang-rt-dev     # clang and libFuzzer's runtime, for the file-reader fuzzers
         libbenchmark-dev libxcb1-dev     # scripts/bench: Google Benchmark, and the X client that times the first frame
         file dpkg-dev lintian desktop-file-utils appstream
         shared-mime-info libglib2.0-bin    # the Debian package and its checks
         g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest nsis
         wine wine64               # the Windows program: cross-built, tested under Wine, packaged
         poppler-utils libreoffice-calc-nogui)   # the exports read back: PDF text, CSV in a spreadsheet

# installer_manquants [PACKAGE...]: installs those that are missing; without
# a name, every package of the three lists.
installer_manquants() {
    local voulus=("$@") manquants=()
    [ $# -eq 0 ] && voulus=("${paquets[@]}" "${paquets_sans_ecran[@]}" "${paquets_test[@]}")
    for p in "${voulus[@]}"; do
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
