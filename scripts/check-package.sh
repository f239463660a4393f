#!/usr/bin/env bash
# Builds the Debian package from a build folder, unpacks it with dpkg -x into a temporary folder
# and runs the demo from there as a fresh machine would: no configuration registered, nothing of
# the source tree in reach. Checks the declared dependencies too.
# Usage: scripts/check-package.sh BUILD_DIR
set -euo pipefail
if ! command -v dpkg-deb >/dev/null; then
  # Under CI everything is installed: a missing tool there is a broken setup, not a skip.
  [ -n "${CI:-}" ] && { echo "dpkg-deb not found"; exit 1; }
  echo "dpkg-deb not found: skipped"
  exit 77
fi
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  exit 1
fi
deb=$(ls "$work"/out/diravir_*.deb)
depends=$(dpkg-deb --field "$deb" Depends)
for needed in libqt6widgets6 libqt6sql6-sqlite qt6-translations-l10n pxlib1 libcurl4; do
  grep -q "$needed" <<<"$depends" || { echo "Depends lacks $needed: $depends"; exit 1; }
done
dpkg -x "$deb" "$work/root"
for file in usr/bin/diravir usr/bin/diravir-cli usr/share/diravir/catalog/FrnArt.csv usr/share/diravir/OKFurniture.ini usr/share/diravir/reports/reports.csv \
            usr/share/applications/diravir.desktop usr/share/icons/hicolor/scalable/apps/diravir.svg; do
  [ -e "$work/root/$file" ] || { echo "the package lacks $file"; exit 1; }
done

mkdir -p "$work/home"
cd "$work"
out=$(env -i HOME="$work/home" PATH=/usr/bin:/bin LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
      "$work/root/usr/bin/diravir-cli" demo 2>&1) || { echo "$out" | tail -20; exit 1; }
grep -q "Заказов: 8, с ошибками: 0" <<<"$out" || { echo "$out" | tail -20; exit 1; }
echo "$deb: $(du -k "$deb" | cut -f1) KB; Depends: $depends"
