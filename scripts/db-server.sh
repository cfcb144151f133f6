#!/usr/bin/env bash
# A private MariaDB server in a folder of its own, on 127.0.0.1 with its own port and socket.
#   db-server.sh start DATADIR PORT [fast]
#                                     creates the data folder on first use, starts the server;
#                                     durable (the log flushed at every commit, doublewrite on, a
#                                     file per table) unless "fast" is given: throw-away servers
#                                     of the tests only, where a crash may lose the last commits
#   db-server.sh stop DATADIR         stops it
#   db-server.sh running DATADIR      exit 0 when it answers
# The buffer pool: CIRC_DB_BUFFER_POOL (a size such as 2G or 1536M) when set; else a durable
# server takes a quarter of the machine's memory, at least 512 MB (a site's year of receipt lines
# and the indexes its reports read them by then stay in memory), and a "fast" one 512 MB (the
# throw-away servers of the tests, many of them on one machine at once).
set -euo pipefail
cmd=${1:?command}; dir=${2:?data folder}
sock="$dir/mysqld.sock"
as_root=""
[ "$(id -u)" -eq 0 ] && as_root="--user=root"

ping() { mariadb-admin --no-defaults --socket="$sock" -uroot ping >/dev/null 2>&1; }

case "$cmd" in
  start)
    port=${3:?port}
    durability="--innodb-flush-log-at-trx-commit=1 --innodb-doublewrite=1"
    [ "${4:-}" = fast ] && durability="--innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0"
    # A file per table, MariaDB's default: a dropped schema, an emptied or rebuilt table gives its
    # disk space back. The tests' throw-away servers keep one shared tablespace: their whole run
    # took 6 s (7 %) less so (four runs of ctest each way, 93 s against 101 s on average; every
    # case's schemas are made again, each table a file made and removed otherwise).
    tablespace="--innodb-file-per-table=1"
    [ "${4:-}" = fast ] && tablespace="--innodb-file-per-table=0"
    pool=${CIRC_DB_BUFFER_POOL:-}
    if [ -n "$pool" ]; then
      [[ "$pool" =~ ^[0-9]+[KMG]?$ ]] || { echo "CIRC_DB_BUFFER_POOL=$pool is not a size such as 2G" >&2; exit 2; }
    elif [ "${4:-}" = fast ]; then
      pool=512M
    else
      memory_kb=$(awk '/^MemTotal:/ { print $2 }' /proc/meminfo 2>/dev/null || echo 0)
      pool_mb=$(( ${memory_kb:-0} / 1024 / 4 ))
      [ "$pool_mb" -lt 512 ] && pool_mb=512
      pool=${pool_mb}M
    fi
    # Its own folder for on-disk temporary tables: the shared /tmp gets cleaned under it.
    mkdir -p "$dir" "$dir/tmp"
    if [ ! -d "$dir/data/mysql" ]; then
      # A data folder left half made by a failed install would start as a server nobody can enter:
      # it goes, and the next start installs again.
      if ! mariadb-install-db --no-defaults --datadir="$dir/data" --tmpdir="$dir/tmp" $as_root \
        --auth-root-authentication-method=socket --skip-test-db >"$dir/install.log" 2>&1; then
        rm -rf "$dir/data"
        echo "MariaDB could not be installed; see $dir/install.log" >&2
        tail -5 "$dir/install.log" >&2 || true
        exit 1
      fi
    fi
    if ping; then exit 0; fi
    # Only what this start writes to the log tells whether it gave up.
    logged=$(stat -c %s "$dir/server.log" 2>/dev/null || echo 0)
    setsid nohup mariadbd --no-defaults --datadir="$dir/data" --socket="$sock" --port="$port" \
      --bind-address=127.0.0.1 $as_root --skip-log-bin --skip-name-resolve --tmpdir="$dir/tmp" \
      --pid-file="$dir/mysqld.pid" --log-error="$dir/server.log" \
      --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
      $durability --innodb-buffer-pool-size="$pool" \
      $tablespace --max-connections=2000 --max-prepared-stmt-count=80000 \
      --max-allowed-packet=256M \
      </dev/null >/dev/null 2>&1 &
    for _ in $(seq 1 300); do
      if ping; then exit 0; fi
      # A server that cannot listen on its port (taken meanwhile) ends at once: no use waiting.
      if tail -c +$((logged + 1)) "$dir/server.log" 2>/dev/null | grep -q "\[ERROR\] Aborting"; then break; fi
      sleep 0.1
    done
    echo "MariaDB did not start; see $dir/server.log" >&2
    tail -20 "$dir/server.log" >&2 || true
    exit 1
    ;;
  stop)
    if ping; then mariadb-admin --no-defaults --socket="$sock" -uroot shutdown || true; fi
    ;;
  running)
    ping
    ;;
  *) echo "unknown command $cmd" >&2; exit 2 ;;
esac
