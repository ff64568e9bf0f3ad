#!/usr/bin/env bash
# Builds Tobbelwerk for 64-bit Windows on a Debian 12 machine, and tests it
# under wine:
#   - installs what it needs (mingw-w64, wine, NSIS, ...) from Debian;
#   - builds Qt 6.4.2 (qtbase and qtsvg, only the modules the program uses)
#     and libzip for Windows into a cache folder outside the project, once;
#   - builds the program's build-time picture tool for this machine, then
#     the program and its libraries' tests for Windows;
#   - runs those tests under wine;
#   - gathers the program with the DLLs and plug-ins it needs, and makes the
#     installer (Tobbelwerk-setup.exe, NSIS) and a portable zip.
#
# Usage: packaging/windows/build.sh [--tests-only] [--no-tests] [--cache-ready]
#   --tests-only  build and run the tests under wine, without the installer,
#                 the zip and the smoke test (what CI runs)
#   --no-tests    skip the tests and the smoke test under wine
#   --cache-ready only answer (exit 0 or 1) whether Qt and libzip for Windows
#                 are in the cache already
# Environment:
#   TOBBELWERK_WIN_CACHE  the cache folder (default ~/.cache/tobbelwerk-windows)
#   TOBBELWERK_WIN_BUILD  the build folder (default build-windows)
#   TOBBELWERK_QTSVG_GIT  a git copy of Qt Svg's source, used when Debian's
#                         source package cannot be had (tag v6.4.2)
#   TOBBELWERK_ESPEAK_GIT the same for espeak-ng (tag 1.51), the voice
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
HERE="$ROOT/packaging/windows"
CACHE="${TOBBELWERK_WIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tobbelwerk-windows}"
OUT="${TOBBELWERK_WIN_BUILD:-$ROOT/build-windows}"
QT_VERSION=6.4.2
PREFIX="$CACHE/qt-$QT_VERSION-mingw64"
JOBS="$(nproc 2>/dev/null || echo 2)"
MINGW=x86_64-w64-mingw32
MINGW_DLL_DIRS=(/usr/$MINGW/lib /usr/lib/gcc/$MINGW/12-posix)

tests=yes
program=yes
only_ask=no
for arg in "$@"; do
    case "$arg" in
        --tests-only) program=no ;;
        --no-tests) tests=no ;;
        --cache-ready) only_ask=yes ;;
        *) echo "usage: $0 [--tests-only] [--no-tests] [--cache-ready]" >&2; exit 2 ;;
    esac
done

say() { printf '== %s ==\n' "$*"; }
stamp() { date +%s; }
started="$(stamp)"
took() { echo "   ($(($(stamp) - $1)) s)"; }

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        env DEBIAN_FRONTEND=noninteractive "$@"
    else
        sudo -n env DEBIAN_FRONTEND=noninteractive "$@"
    fi
}

# --- what the machine needs -------------------------------------------------
WINDOWS_PACKAGES=(
    mingw-w64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev
    wine wine64 nsis zip ninja-build dpkg-dev xz-utils git
    # the smoke test: a real X server, a window manager, clicks, screenshots
    xvfb openbox xdotool imagemagick x11-utils poppler-utils
)

install_packages() {
    # The Linux build's own packages (Qt for the build-time tools, espeak-ng
    # and sox for the clips, the artwork packages).
    # shellcheck source=../../tools/setup.sh
    source "$ROOT/tools/setup.sh"
    tobbelwerk_install_packages
    tobbelwerk_install_art_packages
    local missing=() pkg
    for pkg in "${WINDOWS_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    # Qt's and libzip's sources come from Debian's source packages.
    local sources=/etc/apt/sources.list.d/tobbelwerk-src.sources
    local update=no
    if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
        echo "Adding Debian's source packages to apt ($sources)"
        printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' |
            as_root tee "$sources" >/dev/null
        update=yes
    fi
    if [ ${#missing[@]} -gt 0 ] || [ $update = yes ]; then
        as_root apt-get update -qq
    fi
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# --- sources -------------------------------------------------------------------
# Debian's source package of $1, unpacked into $CACHE/src; prints the folder.
debian_source() {
    local package="$1" pattern="$2"
    mkdir -p "$CACHE/src"
    local dir
    dir="$(find "$CACHE/src" -maxdepth 1 -type d -name "$pattern" | head -n1)"
    if [ -z "$dir" ]; then
        (cd "$CACHE/src" && apt-get source -qq --download-only "$package" >/dev/null 2>&1) || return 1
        local tarball
        tarball="$(find "$CACHE/src" -maxdepth 1 -name "${package}_*.orig.tar.*" | head -n1)"
        [ -n "$tarball" ] || return 1
        tar -C "$CACHE/src" -xf "$tarball"
        dir="$(find "$CACHE/src" -maxdepth 1 -type d -name "$pattern" | head -n1)"
    fi
    [ -n "$dir" ] && echo "$dir"
}

qtsvg_source() {
    local dir="$CACHE/src/qtsvg-everywhere-src-$QT_VERSION"
    if [ -d "$dir" ]; then
        echo "$dir"
        return 0
    fi
    if debian_source qt6-svg "qtsvg-everywhere-src-$QT_VERSION"; then
        return 0
    fi
    # Debian's archive may lack the source files; a git copy of Qt Svg's
    # public repository then gives the same tag.
    local git="${TOBBELWERK_QTSVG_GIT:-/work/.mirror/qt+qtsvg/repo}"
    if [ -d "$git" ] && git --git-dir="$git" rev-parse -q --verify "v$QT_VERSION^{commit}" >/dev/null; then
        mkdir -p "$dir"
        git --git-dir="$git" archive "v$QT_VERSION" | tar -C "$dir" -xf -
        echo "$dir"
        return 0
    fi
    echo "Qt Svg $QT_VERSION's source is not available: neither Debian's source package qt6-svg nor a git" >&2
    echo "copy of its repository (set TOBBELWERK_QTSVG_GIT to one that has the tag v$QT_VERSION)." >&2
    return 1
}

# --- Qt, libzip ------------------------------------------------------------------
# The toolchain file is copied into the cache: Qt's own toolchain file, which
# the program's build uses, names it by its path.
toolchain() {
    mkdir -p "$CACHE"
    cmp -s "$HERE/mingw-toolchain.cmake" "$CACHE/mingw-toolchain.cmake" ||
        cp "$HERE/mingw-toolchain.cmake" "$CACHE/mingw-toolchain.cmake"
    echo "$CACHE/mingw-toolchain.cmake"
}

# Qt's features: the program draws with widgets, prints, reads SVG, PNG and
# JPEG; no network, SQL, D-Bus, OpenGL or Vulkan. Debian's Qt source has no
# bundled SQLite and no wintab, hence no SQL and no tablet events.
QT_OPTIONS=(
    -release -shared -opensource -confirm-license -nomake examples -nomake tests
    -xplatform win32-g++ -qt-host-path /usr
    -no-feature-sql -no-feature-tabletevent -no-feature-network -no-feature-concurrent -no-feature-xml
    -no-dbus -no-opengl -no-feature-vulkan
    -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre
)

build_qt() {
    export TOBBELWERK_WIN_PREFIX="$PREFIX"
    local wanted="${QT_OPTIONS[*]}" t
    local base_stamp="$PREFIX/.tobbelwerk-qtbase-options"
    if [ -f "$base_stamp" ] && [ "$(cat "$base_stamp")" = "$wanted" ] &&
        [ -f "$PREFIX/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" ]; then
        echo "   qtbase $QT_VERSION for Windows: in the cache ($PREFIX)"
    else
        t="$(stamp)"
        local qtbase toolchain_file
        qtbase="$(debian_source qt6-base "qtbase-everywhere-src-$QT_VERSION")"
        toolchain_file="$(toolchain)"
        rm -rf "$CACHE/build-qtbase" "$PREFIX"
        mkdir -p "$CACHE/build-qtbase"
        (
            cd "$CACHE/build-qtbase"
            "$qtbase/configure" -prefix "$PREFIX" "${QT_OPTIONS[@]}" -- \
                -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" \
                -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >configure.log 2>&1 ||
                { tail -n 40 configure.log; exit 1; }
            cmake --build . --parallel "$JOBS" >build.log 2>&1 || { tail -n 40 build.log; exit 1; }
            cmake --install . >install.log 2>&1
        )
        echo "$wanted" >"$base_stamp"
        echo "   qtbase built $(took "$t")"
    fi
    if [ -f "$PREFIX/lib/cmake/Qt6Svg/Qt6SvgConfig.cmake" ]; then
        echo "   qtsvg $QT_VERSION for Windows: in the cache"
    else
        t="$(stamp)"
        local qtsvg
        qtsvg="$(qtsvg_source)"
        rm -rf "$CACHE/build-qtsvg"
        mkdir -p "$CACHE/build-qtsvg"
        (
            cd "$CACHE/build-qtsvg"
            "$PREFIX/bin/qt-configure-module" "$qtsvg" -- -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
                >configure.log 2>&1 || { tail -n 40 configure.log; exit 1; }
            cmake --build . --parallel "$JOBS" >build.log 2>&1 || { tail -n 40 build.log; exit 1; }
            cmake --install . >install.log 2>&1
        )
        echo "   qtsvg built $(took "$t")"
    fi
    echo "$wanted" >"$PREFIX/.tobbelwerk-qt-options"
}

build_libzip() {
    if [ -f "$PREFIX/lib/pkgconfig/libzip.pc" ] && [ -f "$PREFIX/bin/libzip.dll" ]; then
        echo "   libzip for Windows: in the cache"
        return 0
    fi
    local t source
    t="$(stamp)"
    source="$(debian_source libzip 'libzip-[0-9]*')"
    rm -rf "$CACHE/build-libzip"
    cmake -S "$source" -B "$CACHE/build-libzip" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$(toolchain)" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=ON \
        -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_OPENSSL=OFF -DENABLE_GNUTLS=OFF \
        -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=ON \
        -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF >/dev/null
    cmake --build "$CACHE/build-libzip" --target install >/dev/null
    echo "   libzip built $(took "$t")"
}

# --- the program -------------------------------------------------------------------
build_host_tools() {
    local t
    t="$(stamp)"
    cmake -S "$ROOT" -B "$OUT/host" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$OUT/host" --target tobbelwerk-artc -j"$JOBS" >/dev/null
    echo "   picture tool for this machine $(took "$t")"
}

configure_windows() {
    export TOBBELWERK_WIN_PREFIX="$PREFIX"
    export WINEPREFIX="$OUT/wine"
    export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig"
    cmake -S "$ROOT" -B "$OUT/windows" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$PREFIX/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DQT_CHAINLOAD_TOOLCHAIN_FILE="$(toolchain)" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DTOBBELWERK_HOST_ARTC="$OUT/host/art/tobbelwerk-artc" \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$HERE/wine-run.sh" \
        -DTOBBELWERK_WERROR="${TOBBELWERK_WERROR:-OFF}" >/dev/null
}

wine_ready() {
    # The first start of wine makes its prefix (a minute); done once here so
    # that no test's time limit pays for it.
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "   making the wine prefix $WINEPREFIX"
        WINEDEBUG=-all wineboot --init >/dev/null 2>&1 || true
        wineserver -w || true
    fi
}

# The voice for a teacher's own words: espeak-ng for Windows with its Dutch
# data, from Debian's source or a git copy of its public repository; put in
# a folder espeak-ng beside the program (and beside the tests, whose voice
# test speaks through it).
build_voice() {
    local espeak_git="${TOBBELWERK_ESPEAK_GIT:-/work/.mirror/espeak-ng+espeak-ng/repo}"
    [ -d "$espeak_git" ] && export TOBBELWERK_ESPEAK_GIT="$espeak_git"
    "$HERE/build-espeak.sh" "$CACHE" "$1" >"$OUT/espeak.log" 2>&1 || {
        echo "   no espeak-ng for Windows (see $OUT/espeak.log): the program has the recorded voice only"
        return 0
    }
}

run_tests() {
    local t
    t="$(stamp)"
    build_voice "$OUT/windows"
    wine_ready
    (cd "$OUT/windows" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -L windows)
    wineserver -k >/dev/null 2>&1 || true
    echo "   tests under wine $(took "$t")"
}

# The DLLs a Windows file imports that are not Windows' own, found in the
# prefix or mingw-w64's runtime, copied beside it; again for what they import.
copy_dlls() {
    local target_dir="$1"
    shift
    local queue=("$@") seen=" " file dll
    while [ ${#queue[@]} -gt 0 ]; do
        file="${queue[0]}"
        queue=("${queue[@]:1}")
        while read -r dll; do
            [ -n "$dll" ] || continue
            case "$seen" in *" ${dll,,} "*) continue ;; esac
            seen+="${dll,,} "
            local found=""
            for dir in "$PREFIX/bin" "${MINGW_DLL_DIRS[@]}"; do
                if [ -f "$dir/$dll" ]; then
                    found="$dir/$dll"
                    break
                fi
            done
            if [ -n "$found" ]; then
                cp -u "$found" "$target_dir/"
                queue+=("$target_dir/$dll")
            fi
        done < <($MINGW-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
    done
}

stage_program() {
    local stage="$OUT/Tobbelwerk"
    rm -rf "$stage"
    mkdir -p "$stage"/{platforms,imageformats,iconengines,translations}
    cp "$OUT/windows/tobbelwerk.exe" "$stage/"
    $MINGW-strip "$stage/tobbelwerk.exe"
    # The offscreen platform: --werkblad draws its PDF without a window.
    cp "$PREFIX/plugins/platforms/"{qwindows,qoffscreen}.dll "$stage/platforms/"
    cp "$PREFIX/plugins/imageformats/"{qsvg,qjpeg,qico}.dll "$stage/imageformats/"
    cp "$PREFIX/plugins/iconengines/qsvgicon.dll" "$stage/iconengines/"
    copy_dlls "$stage" "$stage/tobbelwerk.exe" "$stage"/platforms/*.dll "$stage"/imageformats/*.dll \
        "$stage"/iconengines/*.dll
    # Qt's own buttons and dialogs in Dutch (the same files as on Linux).
    cp /usr/share/qt6/translations/qtbase_nl.qm "$stage/translations/"
    printf '[Paths]\nPrefix=.\nPlugins=.\nTranslations=translations\n' >"$stage/qt.conf"
    build_voice "$stage"
    cp "$ROOT/NOTICE" "$stage/NOTICE.txt"
    find "$stage" -name '*.dll' -exec $MINGW-strip --strip-unneeded {} +
}

make_installer() {
    local version
    version="$(sed -n 's/^project(Tobbelwerk VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")"
    # The uninstaller removes exactly these files and then the folders, if
    # empty, deepest first.
    local files="$OUT/uninstall-files.nsh"
    (
        cd "$OUT/Tobbelwerk"
        find . -type f | sed 's|^\./||' | sort | while read -r f; do
            printf 'Delete "$INSTDIR\\%s"\n' "${f//\//\\}"
        done
        find . -mindepth 1 -type d | sed 's|^\./||' | sort -r | while read -r d; do
            printf 'RMDir "$INSTDIR\\%s"\n' "${d//\//\\}"
        done
    ) >"$files"
    makensis -V2 -DVERSION="$version" -DSTAGE="$OUT/Tobbelwerk" -DICON="$OUT/windows/src/tobbelwerk.ico" \
        -DFILES="$files" -DOUTFILE="$OUT/Tobbelwerk-setup.exe" "$HERE/tobbelwerk.nsi"
    rm -f "$OUT/Tobbelwerk-$version-portable.zip"
    # The portable zip: the same folder, to unpack anywhere (a USB stick)
    # and start tobbelwerk.exe from; nothing is installed.
    (cd "$OUT" && zip -qr9 "Tobbelwerk-$version-portable.zip" Tobbelwerk)
    ls -l "$OUT/Tobbelwerk-setup.exe" "$OUT/Tobbelwerk-$version-portable.zip"
}

# --- the run ---------------------------------------------------------------------------
if [ $only_ask = yes ]; then
    [ -f "$PREFIX/.tobbelwerk-qt-options" ] && [ "$(cat "$PREFIX/.tobbelwerk-qt-options")" = "${QT_OPTIONS[*]}" ] &&
        [ -f "$PREFIX/lib/cmake/Qt6Svg/Qt6SvgConfig.cmake" ] && [ -f "$PREFIX/lib/pkgconfig/libzip.pc" ]
    exit
fi
say "packages"
install_packages
say "Qt $QT_VERSION and libzip for Windows (cache: $CACHE)"
build_qt
build_libzip
say "the build-time picture tool for this machine"
build_host_tools
say "Tobbelwerk for Windows ($OUT/windows)"
configure_windows
t="$(stamp)"
if [ $program = yes ]; then
    cmake --build "$OUT/windows" -j"$JOBS"
else
    cmake --build "$OUT/windows" -j"$JOBS" --target windows-tests
fi
echo "   built $(took "$t")"
if [ $tests = yes ]; then
    say "the libraries' tests under wine"
    run_tests
fi
if [ $program = yes ]; then
    say "installer and portable zip"
    stage_program
    make_installer
    if [ $tests = yes ]; then
        say "the installed program under wine on a real X server"
        t="$(stamp)"
        "$HERE/smoke.sh" "$OUT" "$OUT/shots"
        echo "   smoke test $(took "$t")"
    fi
fi
say "done $(took "$started")"
