#!/usr/bin/env bash
# Builds one libFuzzer target with clang and runs it from its committed seeds:
#   bash scripts/fuzz.sh TARGET [SECONDS]      (TARGET: order_reader, selection_reader,
#                                               typed_stream, expr, paradox_table, csv_import,
#                                               column_snapshot, order_json, settings_file)
# The seeds in fuzz/corpus/TARGET are only read; what the run adds goes to
# $DIRAVIR_FUZZ_WORK/TARGET (default /tmp/diravir-fuzz), a crash, leak or hang there too as
# crash-*, leak-* or timeout-*. SECONDS defaults to 600; the run ends with libFuzzer's final
# statistics (executions, coverage "cov:" and "ft:"). Runs niced: the machine stays usable.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS]}
seconds=${2:-600}
seeds=$root/fuzz/corpus/$target
[ -d "$seeds" ] || { echo "No seeds for $target in $seeds" >&2; exit 2; }
build=${DIRAVIR_FUZZ_BUILD_DIR:-$root/build-fuzz}
work=${DIRAVIR_FUZZ_WORK:-/tmp/diravir-fuzz}/$target
bash "$root/scripts/deps.sh" clang
[ -f "$build/CMakeCache.txt" ] ||
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DDIRAVIR_BUILD_FUZZ=ON -DDIRAVIR_BUILD_TESTS=OFF >/dev/null
nice -n 10 cmake --build "$build" --target "fuzz_$target"
mkdir -p "$work/corpus"
cd "$work"
exec nice -n 10 "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="$work/" "$work/corpus" "$seeds"
