#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite; then runs the store,
# registry, registry window, selection and report list tests a second time on PostgreSQL, beside a
# throwaway server (with-postgres.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DIRAVIR_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh" -DDIRAVIR_BUILD_TESTS=ON
export QT_QPA_PLATFORM=offscreen
status=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" || status=1
echo "== the store, registry, registry window, selection and report list tests on PostgreSQL"
bash "$root/scripts/with-postgres.sh" ctest --test-dir "$build" --output-on-failure -j "$(nproc)" \
  -R '^(TableTest|RegistryCommands|OrderRegistry|RegistryCli|StoreCopy|OrderListFormTest|OrderSelectionFormTest|SelectionOrders|ReportListDlgTest|Answers/ReportGroupPrint)\.' || status=1
exit $status
