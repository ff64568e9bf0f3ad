#!/usr/bin/env bash
# Checks the program as it is installed: installs a built tree into a
# temporary prefix, validates the desktop entry and the AppStream metadata,
# builds the Debian package, checks its file list and unpacks it into a
# temporary root.
# Usage: packaging/check-install.sh BUILD_DIR
set -euo pipefail

build_dir="$(cd "${1:?usage: check-install.sh BUILD_DIR}" && pwd)"
app_id="org.example.Tobbelwerk"
icon_sizes=(16 22 24 32 48 64 128 256)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
    echo "check-install: $*" >&2
    exit 1
}

for tool in desktop-file-validate appstreamcli dpkg-deb cpack; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (tools/setup.sh installs it)"
done

# The icons are made by the build; make sure they are current.
cmake --build "$build_dir" --target tobbelwerk tobbelwerk_icons >/dev/null

# The files every installation must hold, relative to the prefix.
expected=(
    "bin/tobbelwerk"
    "share/applications/$app_id.desktop"
    "share/metainfo/$app_id.metainfo.xml"
    "share/mime/packages/$app_id.xml"
    "share/icons/hicolor/scalable/apps/$app_id.svg"
)
for size in "${icon_sizes[@]}"; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done

echo "-- cmake --install into a temporary prefix"
prefix="$work/prefix"
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
for file in "${expected[@]}"; do
    [ -s "$prefix/$file" ] || fail "not installed: $file"
done
[ -x "$prefix/bin/tobbelwerk" ] || fail "bin/tobbelwerk is not executable"

# Each PNG has the size its folder names.
for size in "${icon_sizes[@]}"; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    # Width and height are the big-endian words at bytes 16 and 20.
    read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "icon ${size}x${size} is ${w}x${h}"
done

echo "-- desktop-file-validate"
desktop-file-validate "$prefix/share/applications/$app_id.desktop"

echo "-- the theme file type"
grep -qx 'MimeType=application/x-spelthema;' "$prefix/share/applications/$app_id.desktop" \
    || fail "the desktop entry does not name application/x-spelthema"
grep -q '^Exec=tobbelwerk %f$' "$prefix/share/applications/$app_id.desktop" \
    || fail "the desktop entry's Exec line does not pass the file (%f)"
if command -v update-mime-database >/dev/null 2>&1; then
    # Build a MIME database from the installed file alone: it must be read
    # without complaint and give the type its glob.
    mime="$work/mime"
    mkdir -p "$mime/packages"
    cp "$prefix/share/mime/packages/$app_id.xml" "$mime/packages/"
    out="$(XDG_DATA_HOME="$work" XDG_DATA_DIRS="$work" update-mime-database "$mime" 2>&1)"
    [ -z "$out" ] || fail "update-mime-database: $out"
    grep -q 'application/x-spelthema:\*\.spelthema' "$mime/globs2" || fail "no glob *.spelthema in the MIME database"
    grep -q 'application/x-spelthema application/zip' "$mime/subclasses" || fail "application/x-spelthema is no kind of application/zip"
fi

echo "-- appstreamcli validate --no-net"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml"

echo "-- cpack -G DEB"
(cd "$work" && cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/package" >/dev/null)
deb="$(find "$work/package" -maxdepth 1 -name 'tobbelwerk_*.deb' | head -n 1)"
[ -n "$deb" ] || fail "cpack made no tobbelwerk_*.deb"
echo "   $(basename "$deb")"

echo "-- package fields"
fields="$(dpkg-deb -f "$deb" Package Maintainer Depends)"
echo "$fields" | sed 's/^/   /'
grep -qx 'Package: tobbelwerk' <<<"$fields" || fail "package name is not tobbelwerk"
grep -qx 'Maintainer: Tobbelwerk-team <tobbelwerk@example.org>' <<<"$fields" || fail "wrong maintainer"
for dep in libqt6widgets6 libqt6svg6 qt6-qpa-plugins qt6-translations-l10n; do
    grep -q "$dep" <<<"$fields" || fail "Depends lacks $dep"
done

echo "-- dpkg-deb -c file list"
listing="$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./||')"
for file in "${expected[@]}"; do
    grep -qx "usr/$file" <<<"$listing" || fail "package lacks /usr/$file"
done
# Nothing outside /usr.
if grep -v -e '^usr/' -e '^$' -e '^\.\?/\?$' <<<"$listing" | grep -q .; then
    fail "package installs outside /usr: $(grep -v -e '^usr/' <<<"$listing" | tr '\n' ' ')"
fi

echo "-- dpkg -x into a temporary root"
root="$work/root"
dpkg-deb -x "$deb" "$root"
for file in "${expected[@]}"; do
    [ -s "$root/usr/$file" ] || fail "unpacked root lacks /usr/$file"
done
desktop-file-validate "$root/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" >/dev/null
# The unpacked program finds all its libraries.
if ldd "$root/usr/bin/tobbelwerk" | grep -q 'not found'; then
    fail "unpacked program misses libraries: $(ldd "$root/usr/bin/tobbelwerk" | grep 'not found')"
fi

echo "installed files and package: OK"
