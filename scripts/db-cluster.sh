#!/usr/bin/env bash
# Three MariaDB servers joined in one Galera cluster, on 127.0.0.1, each in a folder of its own
# under DIR (node1, node2, node3), for trying the program's saves on a cluster.
#   db-cluster.sh start DIR [BASEPORT]
#                     client ports BASEPORT, +1, +2 (default 33060); cluster traffic on +10..+12,
#                     state transfers on +20..+22 and +30..+32. The first start makes node1 the
#                     cluster's first node and lets the others join it (a full copy by
#                     mariabackup, as the server's own user: no daemon of another user that
#                     would have to write into the node's folder).
#                     Writes DIR/nodeN/server.ini (host, port, user, password of a user "circ"
#                     with all rights) for the benchmarks.
#   db-cluster.sh stop DIR
set -euo pipefail
cmd=${1:?command}; dir=${2:?cluster folder}
base=${3:-33060}
as_root=""
[ "$(id -u)" -eq 0 ] && as_root="--user=root"
provider=/usr/lib/galera/libgalera_smm.so
# Reads wait until the node has applied what other nodes committed before them: a workstation
# then finds the number or the row another workstation has just saved on another node.
# CIRC_CLUSTER_SYNC_WAIT=0 starts the nodes without it, to show what it prevents.
sync_wait=${CIRC_CLUSTER_SYNC_WAIT:-1}

sock() { echo "$dir/node$1/mysqld.sock"; }
ping() { mariadb-admin --no-defaults --socket="$(sock "$1")" -uroot ping >/dev/null 2>&1; }
members() { mariadb --no-defaults --socket="$(sock 1)" -uroot -N -e "SHOW STATUS LIKE 'wsrep_cluster_size'" 2>/dev/null | awk '{print $2}'; }

start_node() {
  local n=$1 first=$2
  local d="$dir/node$n" port=$((base + n - 1)) gport=$((base + 9 + n)) ist=$((base + 19 + n)) sst=$((base + 29 + n))
  local peers="127.0.0.1:$((base + 10)),127.0.0.1:$((base + 11)),127.0.0.1:$((base + 12))"
  mkdir -p "$d/tmp"
  if [ ! -d "$d/data/mysql" ]; then
    mariadb-install-db --no-defaults --datadir="$d/data" $as_root \
      --auth-root-authentication-method=socket --skip-test-db >"$d/install.log" 2>&1
  fi
  if ping "$n"; then return 0; fi
  local new=""
  [ "$first" = yes ] && new="--wsrep-new-cluster"
  setsid nohup mariadbd --no-defaults --datadir="$d/data" --socket="$(sock "$n")" --port="$port" \
    --bind-address=127.0.0.1 $as_root --skip-name-resolve --tmpdir="$d/tmp" \
    --pid-file="$d/mysqld.pid" --log-error="$d/server.log" \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
    --innodb-buffer-pool-size=256M --max-connections=500 --max-allowed-packet=256M \
    --innodb-flush-log-at-trx-commit=1 --innodb-doublewrite=1 \
    --binlog-format=ROW --default-storage-engine=InnoDB --innodb-autoinc-lock-mode=2 \
    --wsrep-on=ON --wsrep-provider="$provider" --wsrep-cluster-name=circ_cluster \
    --wsrep-cluster-address="gcomm://$peers" --wsrep-node-name="node$n" \
    --wsrep-node-address="127.0.0.1:$gport" --wsrep-sst-method=mariabackup \
    --wsrep-sst-auth=root: --wsrep-sync-wait=$sync_wait \
    --wsrep-sst-receive-address="127.0.0.1:$sst" \
    --wsrep-provider-options="gmcast.listen_addr=tcp://127.0.0.1:$gport;ist.recv_addr=127.0.0.1:$ist" \
    $new </dev/null >/dev/null 2>&1 &
  for _ in $(seq 1 600); do
    if ping "$n"; then return 0; fi
    sleep 0.1
  done
  echo "node$n did not start; see $d/server.log" >&2
  tail -20 "$d/server.log" >&2 || true
  return 1
}

case "$cmd" in
  start)
    mkdir -p "$dir"
    if [ ! -d "$dir/node1/data/mysql" ]; then
      start_node 1 yes
      mariadb-admin --no-defaults --socket="$(sock 1)" -uroot shutdown
      while [ -f "$dir/node1/mysqld.pid" ]; do sleep 0.1; done
      for n in 2 3; do
        mkdir -p "$dir/node$n/tmp"
        cp -a "$dir/node1/data" "$dir/node$n/data"
      done
    fi
    # node1 starts a new cluster unless another node still holds one (node1 leaves last).
    first=yes
    if ping 2 || ping 3; then first=no; fi
    start_node 1 "$first"
    start_node 2 no
    start_node 3 no
    for _ in $(seq 1 300); do
      [ "$(members)" = 3 ] && break
      sleep 0.1
    done
    # One user for the benchmarks, made on node1 (the cluster copies it to the others).
    if [ ! -f "$dir/password" ]; then
      head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n' >"$dir/password"
      mariadb --no-defaults --socket="$(sock 1)" -uroot -e \
        "CREATE USER 'circ'@'127.0.0.1' IDENTIFIED BY '$(cat "$dir/password")'; GRANT ALL ON *.* TO 'circ'@'127.0.0.1'"
    fi
    for n in 1 2 3; do
      printf '[server]\nhost=127.0.0.1\nport=%s\nuser=circ\npassword=%s\n' $((base + n - 1)) "$(cat "$dir/password")" \
        >"$dir/node$n/server.ini"
    done
    echo "cluster of $(members) nodes on ports $base-$((base + 2))"
    ;;
  stop)
    for n in 3 2 1; do
      if ping "$n"; then mariadb-admin --no-defaults --socket="$(sock "$n")" -uroot shutdown || true; fi
    done
    ;;
  *) echo "unknown command $cmd" >&2; exit 2 ;;
esac
