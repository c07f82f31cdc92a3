#!/usr/bin/env bash
# The Debian package made by cpack from this build: its name, control fields and contents, the
# desktop entry, AppStream data and man page in it, and an install and a removal by dpkg into a
# folder of the test's own (this machine's system is never touched).
source "$(dirname "$0")/lib.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

version=$("$MIRELO_EXE" --version)
version=${version#mirelo }
arch=$(dpkg --print-architecture)
cpack -G DEB --config "$MIRELO_BUILD_DIR/CPackConfig.cmake" -B "$dir/out" >"$dir/cpack.log" 2>&1 ||
  { cat "$dir/cpack.log" >&2; fail "cpack did not make the package"; }
deb="$dir/out/mirelo_${version}_$arch.deb"
[ -f "$deb" ] || fail "no mirelo_${version}_$arch.deb, but: $(ls "$dir/out")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = mirelo ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
# Found by dpkg-shlibdeps, with the least versions the program's symbols need.
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libsdl2-2.0-0 \
  libfreetype6 libfontconfig1 libxcb1; do
  field Depends | tr ',' '\n' | grep -q "^ *$lib\( (>= [0-9][^)]*)\)\?\$" ||
    fail "Depends lacks $lib: $(field Depends)"
done

dpkg-deb -c "$deb" >"$dir/list"
paths=$(awk '{print $6}' "$dir/list")
must=(./usr/bin/mirelo ./usr/share/applications/mirelo.desktop
  ./usr/share/metainfo/org.mirelo.Mirelo.metainfo.xml ./usr/share/man/man1/mirelo.1.gz)
for sound in hour minute tick alarm; do must+=("./usr/share/mirelo/sounds/$sound.wav"); done
for size in 16 22 24 32 48 64 128 256; do
  must+=("./usr/share/icons/hicolor/${size}x$size/apps/mirelo.png")
done
# The whole manual, whatever files it has.
while IFS= read -r page; do must+=("./usr/share/mirelo/${page#./}"); done < \
  <(cd "$(dirname "$0")/../../resources/manual" && find . -type f)
for path in "${must[@]}"; do
  grep -qxF "$path" <<<"$paths" || fail "the package lacks $path"
done
# The sound module, where the program looks for it; the program itself loads SDL only through it.
module=$(grep -xE '\./usr/lib/(.+/)?mirelo/libmirelo_sdl\.so' <<<"$paths") ||
  fail "the package lacks the sound module"
grep -v '^\./usr/' <<<"$paths" | grep -v '^\./$' && fail "files outside /usr"
awk '$2 != "root/root"' "$dir/list" | grep . && fail "files not owned by root"
awk '$1 !~ /^(drwxr-xr-x|-rw-r--r--)$/ && $6 != "./usr/bin/mirelo"' "$dir/list" | grep . &&
  fail "files with unusual modes"
grep -q '^-rwxr-xr-x .* \./usr/bin/mirelo$' "$dir/list" || fail "the program is not executable"

dpkg-deb -x "$deb" "$dir/x"
readelf -S "$dir/x/usr/bin/mirelo" | grep -q '\.debug_' && fail "the program is not stripped"
readelf -d "$dir/x/usr/bin/mirelo" | grep -q 'NEEDED.*libSDL2' && fail "the program links SDL2 at exec"
readelf --dyn-syms -W "$dir/x/$module" | grep -qw mirelo_sdl_module || fail "$module has no table"
desktop-file-validate "$dir/x/usr/share/applications/mirelo.desktop" ||
  fail "the desktop entry is not valid"
metainfo="$dir/x/usr/share/metainfo/org.mirelo.Mirelo.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >"$dir/appstream.log" 2>&1 ||
  { cat "$dir/appstream.log" >&2; fail "appstreamcli does not accept the metainfo"; }
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
zcat "$dir/x/usr/share/man/man1/mirelo.1.gz" | grep -q "^\.TH MIRELO 1 .*\"Mirelo $version\"" ||
  fail "the man page is not of mirelo $version"
warnings=$(man --warnings -l "$dir/x/usr/share/man/man1/mirelo.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the man page: $warnings"
# The package's papers: its copyright in Debian's machine-readable form, naming the holder, and
# the changelog of this version; the AppStream data's screenshots are the manual's pictures.
doc="$dir/x/usr/share/doc/mirelo"
head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in Debian's machine-readable form"
grep -q '^Copyright: .*[^ ]' "$doc/copyright" || fail "the copyright file names no holder"
zcat "$doc/changelog.gz" | head -n 1 | grep -q "^mirelo ($version) " ||
  fail "the changelog does not start with mirelo $version: $(zcat "$doc/changelog.gz" | head -n 1)"
for tag in '<developer id=' '<developer_name>' '<url type="homepage">' '<screenshot type="default">'; do
  grep -qF "$tag" "$metainfo" || fail "the metainfo has no $tag"
done
# Each as "WIDTHxHEIGHT pictures/NAME.png", the size it declares and its picture in the manual.
shots=$(sed -n 's|.*<image[^>]* width="\([0-9]*\)" height="\([0-9]*\)">[^<]*/\(pictures/[^<]*\)</image>.*|\1x\2 \3|p' \
  "$metainfo")
[ "$(wc -l <<<"$shots")" -eq "$(grep -c '<image' "$metainfo")" ] && [ -n "$shots" ] ||
  fail "the metainfo's screenshots are not the manual's pictures with their sizes"
while read -r size shot; do
  [ -f "$dir/x/usr/share/mirelo/$shot" ] || fail "the metainfo shows $shot, which the manual lacks"
  got=$(identify -format %wx%h "$dir/x/usr/share/mirelo/$shot")
  [ "$got" = "$size" ] || fail "the metainfo gives $shot as $size, but it is $got"
done <<<"$shots"
# lintian, Debian's own checker: neither errors nor warnings (its status is 0 only when it ran).
status=0
lintian --fail-on error,warning "$deb" >"$dir/lintian.log" 2>&1 || status=$?
[ $status -eq 0 ] || { cat "$dir/lintian.log" >&2; fail "lintian: status $status"; }
for size in 16 256; do
  got=$(identify -format '%m %wx%h' "$dir/x/usr/share/icons/hicolor/${size}x$size/apps/mirelo.png")
  [ "$got" = "PNG ${size}x$size" ] || fail "the ${size}x$size icon is $got"
done

# dpkg into a root of the test's own: the program runs from there, and a removal leaves nothing.
root="$dir/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
force=--force-depends # the libraries are this machine's, not in the test's dpkg database
[ "$(id -u)" = 0 ] || force+=,not-root
dpkg --root="$root" "$force" -i "$deb" >"$dir/dpkg.log" 2>&1 ||
  { cat "$dir/dpkg.log" >&2; fail "dpkg -i failed"; }
[ "$("$root/usr/bin/mirelo" --version)" = "mirelo $version" ] || fail "the installed program"
dpkg --root="$root" --remove mirelo >"$dir/dpkg.log" 2>&1 ||
  { cat "$dir/dpkg.log" >&2; fail "dpkg --remove failed"; }
left=$(cd "$root" && find . -mindepth 1 -path ./var -prune -o -print) # ./var: dpkg's own records
[ -z "$left" ] || fail "left after removal: $left"
echo "package test passed"
