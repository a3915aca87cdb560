# Shared by the scripts: what the project needs, what installs it, and the build.
racine=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# Each need is TEST=PACKAGE: TEST tells whether it is there by what the
# programs and libraries need, not by a package name that a Debian release
# may rename: cmd:NAME (a command on the PATH), so:SONAME (a library the
# dynamic linker finds), pc:MODULE (a pkg-config module) or file:GLOB (a
# file). PACKAGE is what installs it; with "|" between names, the first one
# the archive has (Debian 13 renamed many libraries with a "t64").

# Building and running the program (scripts/run), and making its Debian
# package as README's "Installing" does (cpack needs file and dpkg-shlibdeps):
# the native file dialog uses GTK 2 where it is installed, xdpyinfo tells
# whether a display answers.
paquets=(cmd:g++=build-essential cmd:make=build-essential cmd:cmake=cmake cmd:pkg-config=pkg-config
         file:/usr/include/FL/Fl.H=libfltk1.3-dev file:/usr/include/hpdf.h=libhpdf-dev pc:libpng=libpng-dev
         pc:cminpack=libcminpack-dev
         cmd:rsvg-convert=librsvg2-bin "so:libgtk-x11-2.0.so.0=libgtk2.0-0t64|libgtk2.0-0"
         cmd:xdpyinfo=x11-utils cmd:file=file cmd:dpkg-shlibdeps=dpkg-dev)
# Running it without a display: a virtual X server, its fonts, a screenshot.
paquets_sans_ecran=(cmd:Xvfb=xvfb cmd:xdotool=xdotool cmd:import=imagemagick
                    file:/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf=fonts-dejavu-core)
# The tests (scripts/test) need the rest.
paquets_test=(pc:gtest=libgtest-dev cmd:python3=python3 cmd:xauth=xauth cmd:xclip=xclip
              file:/usr/share/i18n/locales/fr_FR=locales
              file:/usr/lib/python3/dist-packages/mpmath/__init__.py=python3-mpmath   # the logistic curves checked against 50-digit arithmetic
              cmd:setfacl=acl                  # setfacl and getfacl: saves keep a file's access control list
              cmd:setpriv=util-linux           # a save run as another user
              cmd:clang++=clang                # clang and libFuzzer's runtime, for the file-reader fuzzers
              "file:/usr/lib/llvm-*/lib/clang/*/lib/*/libclang_rt.fuzzer*.a=libclang-rt-dev"
              pc:benchmark=libbenchmark-dev pc:xcb=libxcb1-dev   # scripts/bench: Google Benchmark, and the X client that times the first frame
              cmd:lintian=lintian cmd:desktop-file-validate=desktop-file-utils cmd:appstreamcli=appstream
              cmd:update-mime-database=shared-mime-info cmd:gio=libglib2.0-bin   # the Debian package and its checks
              cmd:debootstrap=debootstrap      # the package installed and run on Debian 13
              cmd:x86_64-w64-mingw32-g++-posix=g++-mingw-w64-x86-64-posix
              cmd:x86_64-w64-mingw32-windres=binutils-mingw-w64-x86-64
              file:/usr/src/googletest/CMakeLists.txt=googletest cmd:makensis=nsis
              cmd:wine=wine file:/usr/lib/wine/wine64=wine64   # the Windows program: cross-built, tested under Wine, packaged
              cmd:pdftotext=poppler-utils      # the exports read back: PDF text, CSV in a spreadsheet
              file:/usr/lib/libreoffice/program/libsclo.so=libreoffice-calc-nogui)

# present TEST: whether what the test names is on this machine.
present() {
    local genre=${1%%:*} quoi=${1#*:}
    case $genre in
        cmd) command -v "$quoi" >/dev/null 2>&1 ;;
        so) /sbin/ldconfig -p 2>/dev/null | grep -q "^[[:space:]]*$quoi " ;;
        pc) pkg-config --exists "$quoi" 2>/dev/null ;;
        file) compgen -G "$quoi" >/dev/null ;;
        *) echo "unknown kind of need: $1" >&2; return 2 ;;
    esac
}

# manquants NEED...: the packages of the needs that are missing, once each,
# as "|"-separated choices.
manquants() {
    local besoin paquet vus=" "
    for besoin in "$@"; do
        present "${besoin%%=*}" && continue
        paquet=${besoin#*=}
        [[ "$vus" == *" $paquet "* ]] && continue
        vus+="$paquet "
        echo "$paquet"
    done
}

# choisirPaquet A|B|...: the first of the names that the archive can install.
choisirPaquet() {
    local nom
    IFS='|' read -ra noms <<<"$1"
    for nom in "${noms[@]}"; do
        apt-cache policy "$nom" 2>/dev/null | grep -q '^  Candidate: [^(]' && { echo "$nom"; return 0; }
    done
    echo "${noms[-1]}"    # apt then says why it cannot
}

# installer_manquants [NEED...]: installs what is missing; without a need,
# every need of the three lists.
installer_manquants() {
    local voulus=("$@") choix=() paquets_manquants=() p
    [ $# -eq 0 ] && voulus=("${paquets[@]}" "${paquets_sans_ecran[@]}" "${paquets_test[@]}")
    mapfile -t choix < <(manquants "${voulus[@]}")
    [ ${#choix[@]} -eq 0 ] && return 0
    $sudo apt-get update -qq
    for p in "${choix[@]}"; do paquets_manquants+=("$(choisirPaquet "$p")"); done
    echo "Installing: ${paquets_manquants[*]}"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
        "${paquets_manquants[@]}" >/dev/null
}

# construire DIR [cmake options...]
construire() {
    local dossier=$1; shift
    cmake -S "$racine" -B "$racine/$dossier" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$racine/$dossier" -j"$(nproc)"
}
