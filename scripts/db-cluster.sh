#!/usr/bin/env bash
# Three MariaDB servers joined in one Galera cluster, on 127.0.0.1, each in a folder of its own
# under DIR (node1, node2, node3), for trying the program's saves on a cluster.
#   db-cluster.sh start DIR [BASEPORT | free]
#                     starts every node that is not running: client ports BASEPORT, +1, +2
#                     (default 33060; "free": ports free now, below those handed to outgoing
#                     connections); cluster traffic on +10..+12, incremental transfers on
#                     +20..+22, full transfers on +30..+32. The ports of the first start are kept
#                     in DIR/base, and later starts use them. The first start makes node1 the
#                     cluster's first node; the others join it by a full transfer (mariabackup, as
#                     the server's own user). A node that was killed gets its last committed
#                     position back from its own files first, so that it catches up by an
#                     incremental transfer of what it missed; when no node runs, the one furthest
#                     on starts the cluster again.
#                     Each node reads only DIR/nodeN/my.cnf; transfer errors land in its server.log.
#                     Writes DIR/nodeN/server.ini (host, port, user, password of a user "circ"
#                     with all rights) for the benchmarks. Both, and DIR/password, are readable by
#                     their owner only.
#   db-cluster.sh stop DIR      stops every node; one still running after CIRC_CLUSTER_STOP_SECONDS
#                     (default 120) is killed (kill -9), and said so on stderr
#   db-cluster.sh status DIR   one line per node: its state in the cluster, or "down"
set -euo pipefail
cmd=${1:?command}; dir=${2:?cluster folder}
base=${3:-33060}
[ -f "$dir/base" ] && base=$(cat "$dir/base")
provider=/usr/lib/galera/libgalera_smm.so
me=$(id -un)
# Reads wait until the node has applied what other nodes committed before them: a workstation
# then finds the number or the row another workstation has just saved on another node.
# CIRC_CLUSTER_SYNC_WAIT=0 starts the nodes without it, to show what it prevents.
sync_wait=${CIRC_CLUSTER_SYNC_WAIT:-1}
umask 077

sock() { echo "$dir/node$1/mysqld.sock"; }
admin() { local n=$1; shift; mariadb --no-defaults --socket="$(sock "$n")" -u"$me" -N "$@"; }
ping() { mariadb-admin --no-defaults --socket="$(sock "$1")" -u"$me" ping >/dev/null 2>&1; }
state() { admin "$1" -e "SHOW STATUS LIKE 'wsrep_local_state_comment'" 2>/dev/null | awk '{print $2}'; }
members() {
  local n
  for n in 1 2 3; do
    if ping "$n"; then admin "$n" -e "SHOW STATUS LIKE 'wsrep_cluster_size'" 2>/dev/null | awk '{print $2}'; return; fi
  done
  echo 0
}
alive() { local p; p=$(cat "$dir/node$1/mysqld.pid" 2>/dev/null) && [ -n "$p" ] && kill -0 "$p" 2>/dev/null; }

# The node's settings in a file of its own: started with --no-defaults the server still hands the
# transfer scripts no option file, and they then read the machine's (whose [mysqld_safe] syslog
# sends their errors to a syslog this machine may not have).
write_settings() {
  local n=$1
  local d="$dir/node$n" port=$((base + n - 1)) gport=$((base + 9 + n)) ist=$((base + 19 + n)) sst=$((base + 29 + n))
  local peers="127.0.0.1:$((base + 10)),127.0.0.1:$((base + 11)),127.0.0.1:$((base + 12))"
  mkdir -p "$d/tmp"
  cat >"$d/my.cnf" <<CNF
[mysqld]
datadir=$d/data
socket=$d/mysqld.sock
port=$port
bind-address=127.0.0.1
user=$me
skip-name-resolve
tmpdir=$d/tmp
pid-file=$d/mysqld.pid
log-error=$d/server.log
character-set-server=utf8mb4
collation-server=utf8mb4_general_ci
innodb-buffer-pool-size=256M
max-connections=500
max-prepared-stmt-count=20000
max-allowed-packet=256M
innodb-flush-log-at-trx-commit=1
innodb-doublewrite=1
binlog-format=ROW
default-storage-engine=InnoDB
innodb-autoinc-lock-mode=2
wsrep-on=ON
wsrep-provider=$provider
wsrep-cluster-name=circ_cluster
wsrep-cluster-address=gcomm://$peers
wsrep-node-name=node$n
wsrep-node-address=127.0.0.1:$gport
wsrep-sst-method=mariabackup
wsrep-sst-auth=$me:
wsrep-sync-wait=$sync_wait
wsrep-sst-receive-address=127.0.0.1:$sst
wsrep-provider-options="gmcast.listen_addr=tcp://127.0.0.1:$gport;ist.recv_addr=127.0.0.1:$ist"

[sst]
# -1: the transfer scripts write to the server's own log, never to syslog.
sst-syslog=-1
sst-log-archive=0
CNF
}

grastate() { echo "$dir/node$1/data/grastate.dat"; }
seqno_of() { sed -n 's/^seqno: *//p' "$(grastate "$1")" 2>/dev/null || true; }

# A node killed (or crashed) leaves seqno -1 in grastate.dat, and would then ask for a full copy.
# Its own InnoDB files know the last position it committed: write that back.
recover_position() {
  local n=$1 g
  g=$(grastate "$n")
  [ -f "$g" ] || return 0
  [ "$(seqno_of "$n")" = "-1" ] || return 0
  local log="$dir/node$n/recover.log"
  rm -f "$log"
  mariadbd --defaults-file="$dir/node$n/my.cnf" --wsrep-recover --log-error="$log" </dev/null >/dev/null 2>&1 || true
  local pos
  pos=$(sed -n 's/.*WSREP: Recovered position: *\([^ ]*\).*/\1/p' "$log" | tail -1)
  local uuid=${pos%:*} seq=${pos##*:}
  if [ -z "$pos" ] || [ "$seq" = "-1" ]; then
    echo "node$n: no position recovered (see $log); it will take a full transfer" >&2
    return 0
  fi
  sed -i -e "s/^uuid: .*/uuid:    $uuid/" -e "s/^seqno: .*/seqno:   $seq/" "$g"
  echo "node$n: recovered position $seq"
}

start_node() {
  local n=$1 first=$2
  local d="$dir/node$n"
  write_settings "$n"
  if ping "$n"; then return 0; fi
  mkdir -p "$d/data"
  if [ "$first" = yes ] && [ ! -d "$d/data/mysql" ]; then
    mariadb-install-db --no-defaults --datadir="$d/data" --user="$me" \
      --auth-root-authentication-method=socket --auth-root-socket-user="$me" --skip-test-db \
      >"$d/install.log" 2>&1
  fi
  recover_position "$n"
  local new=""
  if [ "$first" = yes ]; then
    new="--wsrep-new-cluster"
    [ -f "$(grastate "$n")" ] && sed -i 's/^safe_to_bootstrap: .*/safe_to_bootstrap: 1/' "$(grastate "$n")"
  fi
  # Only what this start writes to the log tells why it failed.
  local logged
  logged=$(stat -c %s "$d/server.log" 2>/dev/null || echo 0)
  setsid nohup mariadbd --defaults-file="$d/my.cnf" $new </dev/null >/dev/null 2>&1 &
  local pid=$!
  # A full transfer takes as long as the copy: wait while the server lives.
  for _ in $(seq 1 6000); do
    if ping "$n" && [ "$(state "$n")" = Synced ]; then return 0; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "node$n did not start; see $d/server.log" >&2
  tail -c +$((logged + 1)) "$d/server.log" | grep -E 'ERROR|WSREP: SST|sst' | tail -20 >&2 || true
  return 1
}

# A first port whose twelve ports of the cluster are all free now.
free_base() {
  local outgoing b off ok
  outgoing=$(cut -f1 /proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || echo 32768)
  for _ in $(seq 1 50); do
    b=$((20000 + RANDOM % (outgoing > 20100 ? outgoing - 20040 : 10000)))
    ok=1
    for off in 0 1 2 10 11 12 20 21 22 30 31 32; do
      if (exec 3<>/dev/tcp/127.0.0.1/$((b + off))) 2>/dev/null; then ok=0; break; fi
    done
    [ $ok = 1 ] && { echo "$b"; return 0; }
  done
  echo "no free ports for the cluster" >&2
  return 1
}

case "$cmd" in
  start)
    mkdir -p "$dir"
    chmod 700 "$dir"
    [ "$base" = free ] && base=$(free_base)
    [ -f "$dir/base" ] || echo "$base" >"$dir/base"
    running=""
    for n in 1 2 3; do if ping "$n"; then running=$n; break; fi; done
    if [ -z "$running" ]; then
      # No cluster to join: the node furthest on starts it again (node1 on the first start).
      first=1
      if [ -f "$(grastate 1)" ] || [ -f "$(grastate 2)" ] || [ -f "$(grastate 3)" ]; then
        best=-2
        for n in 1 2 3; do
          [ -f "$(grastate "$n")" ] || continue
          write_settings "$n"
          recover_position "$n"
          s=$(seqno_of "$n")
          if [ "${s:--1}" -gt "$best" ]; then best=$s; first=$n; fi
        done
      fi
      start_node "$first" yes
      running=$first
    fi
    for n in 1 2 3; do
      [ "$n" = "$running" ] || start_node "$n" no
    done
    # One user for the benchmarks (the cluster copies it to every node).
    if [ ! -f "$dir/password" ]; then
      head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n' >"$dir/password"
      admin "$running" -e \
        "CREATE USER 'circ'@'127.0.0.1' IDENTIFIED BY '$(cat "$dir/password")'; GRANT ALL ON *.* TO 'circ'@'127.0.0.1'"
    fi
    for n in 1 2 3; do
      printf '[server]\nhost=127.0.0.1\nport=%s\nuser=circ\npassword=%s\n' $((base + n - 1)) "$(cat "$dir/password")" \
        >"$dir/node$n/server.ini"
    done
    chmod 600 "$dir/password" "$dir"/node*/server.ini "$dir"/node*/my.cnf
    echo "cluster of $(members) nodes on ports $base-$((base + 2))"
    ;;
  stop)
    # The last node to leave may start the cluster again on its own (safe_to_bootstrap). A node
    # that has not stopped within CIRC_CLUSTER_STOP_SECONDS (a node stuck in a transfer, say) is
    # killed, so that a stop always ends.
    limit=${CIRC_CLUSTER_STOP_SECONDS:-120}
    for n in 3 2 1; do
      if ping "$n"; then admin "$n" -e "SHUTDOWN" || true; fi
      deadline=$((SECONDS + limit))
      while alive "$n"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
          kill -9 "$(cat "$dir/node$n/mysqld.pid")" 2>/dev/null || true
          echo "node $n still running after $limit s: killed" >&2
          while alive "$n"; do sleep 0.1; done
          break
        fi
        sleep 0.1
      done
    done
    ;;
  status)
    for n in 1 2 3; do
      if ping "$n"; then echo "node$n $(state "$n")"; else echo "node$n down"; fi
    done
    ;;
  *) echo "unknown command $cmd" >&2; exit 2 ;;
esac
