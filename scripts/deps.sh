#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when one is missing
# (python3-pyftpdlib: the FTP server the upload tests start on 127.0.0.1; postgresql: the server
# that scripts/with-postgres.sh starts for the store tests; libqt6sql6-psql: Qt's driver for it, for
# registries shared by several seats); packages named as
# arguments are needed too (scripts/fuzz.sh asks for clang); libxlsxwriter-dev writes the
# spreadsheets, qt6-svg-dev the SVG sketches, python3-openpyxl and python3-lxml read them back in
# the tests.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config qt6-base-dev libqt6sql6-sqlite libsqlite3-dev libgl-dev
          pxlib-dev libcurl4-openssl-dev libgtest-dev libbenchmark-dev fonts-dejavu-core
          qt6-translations-l10n poppler-utils python3-pyftpdlib
          libqt6sql6-psql postgresql qt6-svg-dev libxlsxwriter-dev python3-openpyxl python3-lxml "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
