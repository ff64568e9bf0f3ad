#!/usr/bin/env bash
# The program's voice on Windows: cross-builds the espeak-ng command-line
# program for 64-bit Windows and gathers it with the data Dutch needs.
#
#   build-espeak.sh CACHE OUT
#
# CACHE keeps the source and the build between runs (a finished build is
# reused); OUT receives espeak-ng/espeak-ng.exe and espeak-ng/espeak-ng-data/,
# laid out as the program looks for them beside tobbelwerk.exe.
#
# The source is Debian's (apt-get source, which needs a deb-src entry). Where
# the archive cannot deliver it, the same release is cloned from the public
# repository (TOBBELWERK_ESPEAK_GIT: a local bare copy of it to take it from).
#
# Only what writing a WAV file needs is built: no sound output (pcaudiolib),
# no sonic, no MBROLA, no asynchronous mode. The program is linked
# statically, so that no MinGW DLL has to be shipped beside it. The data are
# Debian's host package espeak-ng-data: the compiled files have the same
# byte layout on 64-bit Windows (little-endian, the same sizes), and the
# release is the same as the program's.
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "gebruik: $0 CACHE UITVOER" >&2
    exit 2
fi
cache=$(realpath -m "$1")
out=$(realpath -m "$2")
host=x86_64-w64-mingw32
release=1.51
data_from=/usr/lib/x86_64-linux-gnu/espeak-ng-data
mkdir -p "$cache" "$out"

need=()
command -v "$host-gcc-posix" >/dev/null || need+=(gcc-mingw-w64-x86-64-posix)
command -v autoreconf >/dev/null || need+=(autoconf)
command -v automake >/dev/null || need+=(automake)
command -v libtoolize >/dev/null || need+=(libtool)
command -v make >/dev/null || need+=(make)
[[ -f $data_from/phondata ]] || need+=(espeak-ng-data)
if [[ ${#need[@]} -gt 0 ]]; then
    echo "build-espeak: installeren: ${need[*]}"
    sudo_cmd=()
    [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get install -y "${need[@]}"
fi

# --- the source -------------------------------------------------------------
src="$cache/espeak-ng-src"
if [[ ! -f $src/configure.ac ]]; then
    rm -rf "$src" "$cache/apt-espeak"
    mkdir -p "$cache/apt-espeak"
    if (cd "$cache/apt-espeak" && apt-get source espeak-ng); then
        unpacked=$(find "$cache/apt-espeak" -mindepth 1 -maxdepth 1 -type d -name 'espeak-ng-*' | head -n 1)
        mv "$unpacked" "$src"
    else
        echo "build-espeak: apt-get source lukte niet; de bron komt uit de repository van espeak-ng" >&2
        if [[ -n ${TOBBELWERK_ESPEAK_GIT:-} ]]; then
            # A local copy of the repository: only the release's files the
            # program is built from (the extra dictionaries are left out).
            mkdir -p "$src"
            git --git-dir="$TOBBELWERK_ESPEAK_GIT" archive "$release" -- . ':!dictsource/extra' | tar -x -C "$src"
        else
            git clone --quiet --depth 1 --branch "$release" https://github.com/espeak-ng/espeak-ng.git "$src"
        fi
    fi
fi

# --- the build ---------------------------------------------------------------
exe="$src/src/espeak-ng.exe"
# -static: the C runtime pieces and winpthread go into the program.
# LIBESPEAK_NG_EXPORT: the program is linked with the library itself, not
# with its DLL, so its calls must not go through DLL imports.
# PLATFORM_WINDOWS (empty, as the library's own header defines it): the
# command-line program tests it to make its standard output binary, but
# does not define it itself.
options=(--host="$host" CC="$host-gcc-posix" CXX="$host-g++-posix"
    CFLAGS="-O2 -DLIBESPEAK_NG_EXPORT -DPLATFORM_WINDOWS=" LDFLAGS="-static"
    --disable-shared --enable-static
    --without-pcaudiolib --without-sonic --without-mbrola --without-async
    --without-speechplayer
    --without-extdict-ru --without-extdict-cmn --without-extdict-yue)
stamp="$cache/espeak-ng-configured"
if [[ ! -f $exe || ! -f $stamp || $(cat "$stamp") != "${options[*]}" ]]; then
    (
        cd "$src"
        [[ -x configure ]] || ./autogen.sh
        rm -f "$stamp" "$exe"
        ./configure "${options[@]}"
        make clean >/dev/null
        echo "${options[*]}" >"$stamp"
        # Only the program: the data would be compiled by running it, which
        # the build machine cannot do.
        make -j"$(nproc)" src/espeak-ng.exe
    )
fi
"$host-strip" -o "$cache/espeak-ng.exe" "$exe"

# --- what goes beside tobbelwerk.exe -----------------------------------------
target="$out/espeak-ng"
rm -rf "$target"
mkdir -p "$target/espeak-ng-data/lang/gmw"
cp "$cache/espeak-ng.exe" "$target/espeak-ng.exe"
for file in phondata phonindex phontab intonations nl_dict; do
    cp "$data_from/$file" "$target/espeak-ng-data/$file"
done
cp "$data_from/lang/gmw/nl" "$target/espeak-ng-data/lang/gmw/nl"
# espeak-ng's licence travels with it.
cp "$src/COPYING" "$target/COPYING.txt"
echo "build-espeak: $(du -sh "$target" | cut -f1) in $target"
