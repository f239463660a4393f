#!/usr/bin/env bash
# Three `diravir-cli serve` instances behind HAProxy (docs/service-haproxy.cfg) on free ports of
# 127.0.0.1: a fixed number of price requests, one instance stopped with SIGTERM in the middle.
# Passes when every request is answered with 200 but at most those in flight on the stopped
# instance, and the other instances carry the rest. Everything started is stopped on any exit.
# Usage: scripts/check-service-haproxy.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cli="$build/src/diravir-cli"
command -v haproxy >/dev/null || { echo "haproxy is not installed (scripts/deps.sh)"; exit 77; }

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

export DIRAVIR_REGISTRY="$work/registry.ini" QT_QPA_PLATFORM=offscreen
mkdir -p "$work/root/Catalog"
cp "$root/data/OKFurniture.ini" "$work/root/Catalog/"
"$cli" install --config "Демо" --root "$work/root" --catalog-from "$root/data/catalog" --default >/dev/null

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
healthy() { curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$1/v1/health" | grep -q 200; }

ports=()
for i in 1 2 3; do
  port=$(free_port)
  "$cli" serve --listen "127.0.0.1:$port" 2>"$work/serve-$i.log" &
  pids+=($!)
  ports+=("$port")
done
for port in "${ports[@]}"; do
  for _ in $(seq 300); do healthy "$port" && break; sleep 0.1; done
  healthy "$port" || { echo "instance on $port did not come up"; cat "$work"/serve-*.log; exit 1; }
done

front=$(free_port)
sed -e "s/127.0.0.1:8080/127.0.0.1:$front/" -e "s/127.0.0.1:8081/127.0.0.1:${ports[0]}/" \
    -e "s/127.0.0.1:8082/127.0.0.1:${ports[1]}/" -e "s/127.0.0.1:8083/127.0.0.1:${ports[2]}/" \
    "$root/docs/service-haproxy.cfg" >"$work/haproxy.cfg"
haproxy -q -db -f "$work/haproxy.cfg" &
pids+=($!)
for _ in $(seq 100); do healthy "$front" && break; sleep 0.1; done

# 600 requests, four at a time; each prints its status.
total=600
order="$root/data/orders/ref-04-mullion-1400x1500.json"
seq "$total" | xargs -P 4 -I{} curl -s -o /dev/null -w '%{http_code}\n' --max-time 20 \
  -H 'Content-Type: application/json' --data-binary "@$order" "http://127.0.0.1:$front/v1/orders/price" \
  >"$work/statuses" &
load=$!
while [ "$(wc -l <"$work/statuses")" -lt $((total / 2)) ]; do sleep 0.05; done
kill -TERM "${pids[1]}"
stopped_at=$(wc -l <"$work/statuses")
wait "$load" || true
wait "${pids[1]}" && stop_code=0 || stop_code=$?

answered=$(grep -c '^200$' "$work/statuses" || true)
failed=$((total - answered))
# What the stopped instance still answered after the stop: its requests in flight then.
in_flight=$(awk '/Остановка/ {seen=1; next} seen && / ms$/ {n++} END {print n+0}' "$work/serve-2.log")
after=$(awk -v from="$stopped_at" 'NR > from && $1 == 200 {n++} END {print n+0}' "$work/statuses")
echo "requests $total, answered $answered, failed $failed; the stopped instance (exit $stop_code) finished $in_flight in flight;" \
     "$after answered after the stop by the others"
[ "$stop_code" -eq 0 ] || { echo "the stopped instance did not end cleanly"; exit 1; }
[ "$failed" -le 4 ] || { echo "more requests failed than were in flight"; exit 1; }
[ "$after" -gt 0 ] || { echo "the load did not go on"; exit 1; }
