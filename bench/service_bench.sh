#!/usr/bin/env bash
# The calculation service under wrk on this machine: the first answer after start, requests per
# second for a one-sash and a two-sash position, p50/p99 latency at half that rate, memory, and
# the engine's in-process sashes per second, on the demo catalogue and on one SCALE times larger.
# Prints one JSON object per catalogue. Run it on a quiet machine (it prints the load average).
# Usage: bench/service_bench.sh BUILD_DIR [SCALE]   (SCALE default 100; 0 skips the large one)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
scale=${2:-100}
cli="$build/src/diravir-cli"
command -v wrk >/dev/null || { echo "wrk is not installed (scripts/deps.sh)" >&2; exit 1; }

work=$(mktemp -d)
server=""
cleanup() {
  [ -n "$server" ] && kill -TERM "$server" 2>/dev/null && wait "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DIRAVIR_REGISTRY="$work/registry.ini" QT_QPA_PLATFORM=offscreen

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
now_ms() { date +%s%3N; }

# wrk posting one document; a fixed delay per request paces each connection when given.
post_script() { # FILE DELAY_MS
  cat >"$work/post.lua" <<LUA
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/json"
local f = io.open("$1", "rb"); wrk.body = f:read("*a"); f:close()
function delay() return $2 end
LUA
}
rate() { sed -n 's/^Requests\/sec: *//p'; }
# wrk --latency prints "50%  1.23ms"; the value in milliseconds.
percentile() { # P
  awk -v p="$1%" '$1 == p { v = $2; if (v ~ /us$/) { sub(/us$/, "", v); v /= 1000 }
                   else if (v ~ /ms$/) { sub(/ms$/, "", v) } else if (v ~ /s$/) { sub(/s$/, "", v); v *= 1000 }
                   printf "%.2f", v }'
}

measure() { # NAME CATALOG_DIR SCALE
  local name=$1 catalog=$2 scale=$3 config="cfg-$1"
  rm -rf "$work/$config"
  mkdir -p "$work/$config/Catalog"
  cp "$root/data/OKFurniture.ini" "$work/$config/Catalog/"
  "$cli" install --config "$config" --root "$work/$config" --catalog-from "$catalog" >/dev/null
  # The catalogue store built once (as an installed configuration has it) before the timed start.
  "$cli" order build "$root/data/orders/ref-01-tt-500x600.json" "$work/warm.kfo370" --config "$config" >/dev/null

  local engine
  engine=$("$cli" bench --scale "$scale" --dir "$work/engine-$scale" 2>/dev/null | python3 -c 'import json,sys; print(json.load(sys.stdin)["sashes_per_second"])' || echo null)

  local port start first
  port=$(free_port)
  start=$(now_ms)
  "$cli" serve --listen "127.0.0.1:$port" --threads 8 --config "$config" 2>"$work/$name.log" &
  server=$!
  until curl -s -o /dev/null -w '%{http_code}' --data-binary "@$root/data/orders/ref-01-tt-500x600.json" \
        "http://127.0.0.1:$port/v1/orders/price" | grep -q 200; do sleep 0.01; done
  first=$(( $(now_ms) - start ))

  local url="http://127.0.0.1:$port/v1/orders/price" one two half p50 p99
  post_script "$root/data/orders/ref-01-tt-500x600.json" 0
  one=$(wrk -t2 -c8 -d10s -s "$work/post.lua" "$url" | rate)
  post_script "$root/data/orders/ref-04-mullion-1400x1500.json" 0
  two=$(wrk -t2 -c8 -d10s -s "$work/post.lua" "$url" | rate)
  # Half the two-sash rate: 4 connections, each waiting 4 / (rate / 2) seconds between requests.
  half=$(python3 -c "print(max(1, round(4000 / ($two / 2))))")
  post_script "$root/data/orders/ref-04-mullion-1400x1500.json" "$half"
  wrk -t2 -c4 -d10s --latency -s "$work/post.lua" "$url" >"$work/half.txt"
  p50=$(percentile 50 <"$work/half.txt")
  p99=$(percentile 99 <"$work/half.txt")
  local rss hwm
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$server/status")
  hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$server/status")
  kill -TERM "$server"; wait "$server" || true; server=""
  printf '{"catalog": "%s", "first_answer_ms": %s, "one_sash_rps": %s, "two_sash_rps": %s, "half_load_rps": %s, "half_load_p50_ms": %s, "half_load_p99_ms": %s, "rss_kb": %s, "peak_rss_kb": %s, "engine_sashes_per_second": %s, "load_average": "%s"}\n' \
    "$name" "$first" "$one" "$two" "$(sed -n 's/^Requests\/sec: *//p' "$work/half.txt")" "$p50" "$p99" "$rss" "$hwm" "$engine" \
    "$(cut -d' ' -f1-3 /proc/loadavg)"
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
measure demo "$root/data/catalog" 1
if [ "$scale" -gt 0 ]; then
  "$cli" gen-catalog --scale "$scale" --to "$work/scaled" >/dev/null
  measure "scale-$scale" "$work/scaled" "$scale"
fi
