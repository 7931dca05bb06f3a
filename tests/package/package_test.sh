#!/usr/bin/env bash
# Builds the Debian package from a built tree into a folder of its own and
# checks what it holds, its control fields and lintian's verdict.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
debs=("$out"/zozizeroza_*_*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: no package named zozizeroza_<version>_<arch>.deb"; exit 1; }
deb=${debs[0]}

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in \
  ./usr/bin/Zozizeroza ./usr/bin/Dezezerezi ./usr/bin/unitsim ./usr/bin/zozi-collect \
  ./usr/share/doc/zozizeroza/Zozizeroza.html ./usr/share/doc/zozizeroza/Dezezerezi.html \
  ./usr/share/doc/zozizeroza/copyright ./usr/share/doc/zozizeroza/changelog.gz \
  ./usr/share/applications/zozizeroza.desktop ./usr/share/applications/dezezerezi.desktop \
  ./usr/share/icons/hicolor/scalable/apps/zozizeroza.svg ./usr/share/icons/hicolor/scalable/apps/dezezerezi.svg \
  ./usr/share/icons/hicolor/48x48/apps/zozizeroza.png ./usr/share/icons/hicolor/256x256/apps/dezezerezi.png \
  ./usr/share/man/man1/unitsim.1.gz ./usr/share/man/man1/Zozizeroza.1.gz ./usr/share/man/man1/Dezezerezi.1.gz \
  ./usr/share/man/man1/zozi-collect.1.gz
do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
# Nothing outside /usr: the user's data folder and settings are not the package's.
if grep -v '^\./usr/' <<<"$contents" | grep -qv '^\./$'; then fail "files outside /usr: $(grep -v '^\./usr/' <<<"$contents" | tr '\n' ' ')"; fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zozizeroza ] || fail "Package is '$(field Package)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
[[ "$deb" == *"_$(field Version)_$(field Architecture).deb" ]] || fail "file name $deb does not carry version and architecture"
for library in libqt6core6 libqt6widgets6 libqt6serialport6 libqt6printsupport6 libqt6svg6 libxlsxwriter libpq5; do
  grep -q "$library" <<<"$(field Depends)" || fail "Depends lacks $library: $(field Depends)"
done
grep -q 'dialout' <<<"$(field Description)" || fail "the description does not name the dialout group"

# The desktop entries start the installed programs and show their icons.
entry() { dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/applications/$1"; }
grep -qx 'Exec=Zozizeroza' <<<"$(entry zozizeroza.desktop)" || fail "zozizeroza.desktop does not start Zozizeroza"
grep -qx 'Icon=zozizeroza' <<<"$(entry zozizeroza.desktop)" || fail "zozizeroza.desktop names no icon"
grep -qx 'MimeType=inode/directory;' <<<"$(entry dezezerezi.desktop)" || fail "dezezerezi.desktop is not offered for folders"

lintian --fail-on error --tag-display-limit 0 "$deb" >"$out/lintian.log" 2>&1 || fail "lintian: $(grep '^E:' "$out/lintian.log" | tr '\n' ' ')"

if [ "$failures" -gt 0 ]; then
  echo "0 passed, $failures failed"
  exit 1
fi
echo "package $(basename "$deb"): contents, control fields and lintian checked"
