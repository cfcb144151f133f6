#!/usr/bin/env bash
# db-cluster.sh stop ends even when a node does not stop: a real server of the cluster's layout
# (its socket and pid file where a node's lie) refuses the SHUTDOWN (its user lost the right), so
# it runs on; after CIRC_CLUSTER_STOP_SECONDS the stop kills it and says so.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cluster="$here/../../scripts/db-cluster.sh"
dir=$(mktemp -d "${TMPDIR:-/tmp}/circ-stop.XXXXXX")
me=$(id -un)
pid=""
finish() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
  rm -rf "$dir"
}
trap finish EXIT
fail() { echo "FAIL: $*"; exit 1; }

d="$dir/node3"
mkdir -p "$d/data" "$d/tmp"
mariadb-install-db --no-defaults --datadir="$d/data" --user="$me" --auth-root-authentication-method=socket \
  --auth-root-socket-user="$me" --skip-test-db >"$d/install.log" 2>&1
# Started as db-cluster.sh starts a node: in a session of its own, no child of this script.
(setsid nohup mariadbd --no-defaults --datadir="$d/data" --socket="$d/mysqld.sock" --pid-file="$d/mysqld.pid" \
  --user="$me" --skip-networking --tmpdir="$d/tmp" --log-error="$d/server.log" --innodb-buffer-pool-size=32M \
  </dev/null >/dev/null 2>&1 &)
up=""
for _ in $(seq 1 1200); do
  if mariadb-admin --no-defaults --socket="$d/mysqld.sock" -u"$me" ping >/dev/null 2>&1 && [ -s "$d/mysqld.pid" ]; then
    up=1
    break
  fi
  sleep 0.1
done
[ -n "$up" ] || fail "the server did not start: $(tail -5 "$d/server.log" 2>/dev/null)"
pid=$(cat "$d/mysqld.pid")
sql() { mariadb --no-defaults --socket="$d/mysqld.sock" -u"$me" -N -e "$1"; }
sql "REVOKE SHUTDOWN ON *.* FROM CURRENT_USER()"
sql "SHUTDOWN" 2>/dev/null && fail "the server took a SHUTDOWN its user has no right to"

err="$dir/stop.err"
CIRC_CLUSTER_STOP_SECONDS=2 "$cluster" stop "$dir" 2>"$err" || fail "stop ended $? ($(cat "$err"))"
grep -qx "node 3 still running after 2 s: killed" "$err" || fail "stop said: $(cat "$err")"
kill -0 "$pid" 2>/dev/null && fail "the node still runs"
echo "the node that did not stop was killed after 2 s"
