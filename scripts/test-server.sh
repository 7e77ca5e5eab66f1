#!/usr/bin/env bash
# The server's scale leg (./test.sh --server): a throwaway PostgreSQL and a 6-node Redis Cluster
# (3 masters, 3 replicas), on 127.0.0.1 only, in a temp folder; the server's API suite against
# them, then the failure drills of tests/server/ServerScaleTest.cpp. Every process started here is
# stopped by its PID on exit, failure included.
# Usage: scripts/test-server.sh            (after a build with -DPB_TESTS=ON)
#        scripts/test-server.sh control STATE_DIR VERB [ARG]   (what the drills call)
set -euo pipefail
cd "$(dirname "$0")/.."
pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)

as_postgres() {
  # From /, which the postgres user may enter: root's working folder (the clone) it may not.
  if [ "$(id -u)" -eq 0 ]; then (cd / && runuser -u postgres -- "$@"); else "$@"; fi
}
pg_start() {  # STATE
  local s=$1
  as_postgres "$pgbin/pg_ctl" -D "$s/pg" -l "$s/sock/pg.log" -w -t 30 \
    -o "-k $s/sock -p $(cat "$s/pg.port") -c listen_addresses=127.0.0.1 -c fsync=off" start >/dev/null
  head -1 "$s/pg/postmaster.pid" >"$s/pg.pid"
}
pg_stop() {  # STATE: fast shutdown of the postmaster it started
  local s=$1 pid
  pid=$(cat "$s/pg.pid" 2>/dev/null || true)
  [ -n "$pid" ] || return 0
  kill -INT "$pid" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  rm -f "$s/pg.pid"
}
master_of() {  # STATE KEY: the port of the master serving KEY's slot
  local s=$1 key=$2 seed slot
  seed=$(head -1 "$s/redis.ports")
  slot=$(redis-cli -h 127.0.0.1 -p "$seed" cluster keyslot "$key")
  redis-cli -h 127.0.0.1 -p "$seed" cluster nodes | awk -v slot="$slot" '
    $3 ~ /master/ && $3 !~ /fail/ { for (i = 9; i <= NF; i++) { n = split($i, r, "-");
      if ((n == 1 && r[1] == slot) || (n == 2 && slot >= r[1] && slot <= r[2])) { split($2, a, "[:@]"); print a[2] } } }' | head -1
}

if [ "${1:-}" = control ]; then
  s=$2 verb=$3
  case "$verb" in
    kill-master-of)  # kill -9 the master of a key's slot
      port=$(master_of "$s" "$4")
      kill -9 "$(cat "$s/redis-$port.pid")"
      echo "$port" ;;
    flush)
      while read -r p; do redis-cli -h 127.0.0.1 -p "$p" flushall >/dev/null 2>&1 || true; done <"$s/redis.ports" ;;
    restart-postgres)
      pg_stop "$s"; sleep "${4:-1}"; pg_start "$s" ;;
    *) echo "test-server.sh: unknown control $verb" >&2; exit 2 ;;
  esac
  exit 0
fi

command -v redis-server >/dev/null && [ -n "$pgbin" ] || scripts/install-deps.sh --server
pgbin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
tests=build/server/pulpblade_server_tests
[ -x "$tests" ] || { echo "test-server.sh: build with -DPB_TESTS=ON first" >&2; exit 1; }

state=$(mktemp -d "${TMPDIR:-/tmp}/pulpblade-scale.XXXXXX")
chmod 755 "$state"
started=$(date +%s)
cleanup() {
  pg_stop "$state"
  for f in "$state"/redis-*.pid; do
    [ -e "$f" ] || continue
    kill -TERM "$(cat "$f")" 2>/dev/null || true
    wait "$(cat "$f")" 2>/dev/null || true
  done
  rm -rf "$state"
}
trap cleanup EXIT

# Free loopback ports, asked of the kernel.
free_ports() {
  python3 -c '
import socket, sys
socks = []
for _ in range(int(sys.argv[1])):
    s = socket.socket(); s.bind(("127.0.0.1", 0)); socks.append(s)
print(" ".join(str(s.getsockname()[1]) for s in socks))' "$1"
}
read -r -a ports <<<"$(free_ports 13)"

mkdir -p "$state/pg" "$state/sock"
[ "$(id -u)" -eq 0 ] && chown postgres "$state/pg" "$state/sock"
echo "${ports[12]}" >"$state/pg.port"
as_postgres "$pgbin/initdb" -D "$state/pg" -A trust -U pb >"$state/initdb.log"
pg_start "$state"
postgres_url="postgresql://pb@127.0.0.1:${ports[12]}/postgres"

: >"$state/redis.ports"
seeds=()
for i in 0 1 2 3 4 5; do
  p=${ports[$i]} bus=${ports[$((i + 6))]}
  mkdir -p "$state/redis-$p"
  redis-server --bind 127.0.0.1 --port "$p" --cluster-enabled yes --cluster-port "$bus" \
    --cluster-config-file "$state/redis-$p/nodes.conf" --cluster-node-timeout 2000 \
    --cluster-require-full-coverage no --dir "$state/redis-$p" --save "" --appendonly no \
    --logfile "$state/redis-$p/log" >/dev/null 2>&1 &
  echo $! >"$state/redis-$p.pid"
  echo "$p" >>"$state/redis.ports"
  seeds+=("127.0.0.1:$p")
done
for p in "${ports[@]:0:6}"; do
  for _ in $(seq 50); do redis-cli -h 127.0.0.1 -p "$p" ping >/dev/null 2>&1 && break; sleep 0.1; done
done
redis-cli --cluster create "${seeds[@]}" --cluster-replicas 1 --cluster-yes >"$state/cluster-create.log"
for _ in $(seq 100); do
  redis-cli -h 127.0.0.1 -p "${ports[0]}" cluster info | grep -q cluster_state:ok && break
  sleep 0.1
done
echo "test-server.sh: PostgreSQL on 127.0.0.1:${ports[12]}, Redis Cluster on ${seeds[*]} ($(($(date +%s) - started)) s)"

export PB_TEST_POSTGRES=$postgres_url
export PB_TEST_REDIS="${seeds[5]},${seeds[4]}"  # two replicas (they outlive the drills): the client finds the rest
export PB_SCALE_CONTROL="$PWD/scripts/test-server.sh control $state"
timeout 240 "$tests" --gtest_brief=1
echo "test-server.sh: the server leg took $(($(date +%s) - started)) s"
