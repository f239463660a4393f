#!/usr/bin/env bash
# Runs a command beside a throwaway PostgreSQL cluster: initdb into a temporary folder, the server
# on a free port of 127.0.0.1 only (no Unix socket), stopped and removed when the command ends,
# also when it fails or is interrupted. The command finds the cluster in DIRAVIR_TEST_PG_URL
# ("postgresql://diravir@127.0.0.1:PORT/postgres"; no password: the cluster trusts local logins).
#   bash scripts/with-postgres.sh ctest --test-dir build -R Registry
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
  bash "$(dirname "$0")/deps.sh" postgresql
  bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
fi

cluster=$(mktemp -d "${TMPDIR:-/tmp}/diravir-pg.XXXXXX")
# The server refuses to run as root: then it runs as nobody, who must own the cluster's folder.
as_server=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$cluster"
  as_server=(runuser -u nobody --)
fi

stop() {
  local rc=$?
  "${as_server[@]}" "$bin/pg_ctl" -D "$cluster/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$cluster"
  exit $rc
}
trap stop EXIT
trap 'exit 130' INT TERM

"${as_server[@]}" "$bin/initdb" -D "$cluster/data" -U diravir --auth=trust -E UTF8 --locale=C.UTF-8 \
  >"$cluster/initdb.log" 2>&1 || { cat "$cluster/initdb.log" >&2; exit 1; }
# PostgreSQL takes no port 0: it is offered a free one, and when another program took that port
# meanwhile the server fails to bind it and is offered the next. Once started it holds its port.
port=
for attempt in 1 2 3 4 5 6 7 8 9 10; do
  candidate=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  log="$cluster/server-$attempt.log"
  if "${as_server[@]}" "$bin/pg_ctl" -D "$cluster/data" -l "$log" -w -t 60 \
       -o "-c listen_addresses=127.0.0.1 -p $candidate -c unix_socket_directories='' -c fsync=off -c max_connections=200" \
       start >/dev/null; then
    port=$candidate
    break
  fi
  grep -q "could not bind\|Address already in use" "$log" || { cat "$log" >&2; exit 1; }
done
[ -n "$port" ] || { echo "no free port for PostgreSQL after 10 tries" >&2; cat "$log" >&2; exit 1; }
echo "PostgreSQL for the tests on 127.0.0.1:$port" >&2

export DIRAVIR_TEST_PG_URL="postgresql://diravir@127.0.0.1:$port/postgres"
"$@"
