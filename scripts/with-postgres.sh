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

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"${as_server[@]}" "$bin/initdb" -D "$cluster/data" -U diravir --auth=trust -E UTF8 --locale=C.UTF-8 \
  >"$cluster/initdb.log" 2>&1 || { cat "$cluster/initdb.log" >&2; exit 1; }
"${as_server[@]}" "$bin/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 60 \
  -o "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories='' -c fsync=off -c max_connections=200" \
  start >/dev/null || { cat "$cluster/server.log" >&2; exit 1; }

export DIRAVIR_TEST_PG_URL="postgresql://diravir@127.0.0.1:$port/postgres"
"$@"
