#!/usr/bin/env bash
# Writes the pictures of the windows, dialogs and sketches into a folder for a person to look at:
#   bash scripts/shots.sh DIR [FILTER]
# FILTER picks shots by name as --gtest_filter does (default every shot, "Shots.*"). The shots are
# the DIRAVIR_SHOT bodies of the test folders (tests/support/shots.h); the build must be made
# with tests (bash scripts/build.sh -DDIRAVIR_BUILD_TESTS=ON).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DIRAVIR_BUILD_DIR:-$root/build}
dir=$(realpath -m "${1:?usage: scripts/shots.sh DIR [FILTER]}")
filter=${2:-Shots.*}
mkdir -p "$dir"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} DIRAVIR_SHOTS_DIR="$dir"
status=0
for exe in "$build"/tests/test_*; do
    [ -f "$exe" ] && [ -x "$exe" ] || continue
    "$exe" --gtest_filter="$filter" --gtest_brief=1 || status=1
done
echo "Pictures in $dir"
exit $status
