#!/usr/bin/env bash
# Starts (setup) or stops (cleanup) the one private MariaDB server of a test run and writes
# what the tests need to reach it into INFO (an INI file). The password is made up per run.
#   test-server.sh setup INFO [memory]   "memory": the data folder in /dev/shm when it has room
#                                         (the test run: schema changes then wait for no disk)
#   test-server.sh cleanup INFO
set -euo pipefail
cmd=${1:?setup|cleanup}; info=${2:?info file}; where=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
server="$here/../../scripts/db-server.sh"
case "$cmd" in
  setup)
    if [ -f "$info" ]; then
      old=$(sed -n 's/^dir=//p' "$info")
      [ -n "$old" ] && "$server" stop "$old" >/dev/null 2>&1 || true
      [ -n "$old" ] && rm -rf "$old"
    fi
    root=/tmp
    if [ "$where" = memory ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
      # Every table a test run makes or empties costs a few syncs, which on a shared disk under
      # load take a second each; in memory they cost nothing. The run's data stays well below 1 GB.
      avail=$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')
      [ "${avail:-0}" -gt $((4 * 1024 * 1024)) ] && root=/dev/shm
    fi
    dir=$(mktemp -d "$root/circ-test-db.XXXXXX")
    started=""
    # Below the ports handed to outgoing connections, which come and go by the thousand.
    outgoing=$(cut -f1 /proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || echo 32768)
    span=$(( outgoing > 22000 ? outgoing - 20000 : 20000 ))
    for _ in $(seq 1 20); do
      port=$(( 20000 + (RANDOM * 32768 + RANDOM) % span ))
      if ! (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; then
        # The run's data is thrown away afterwards: the fast, non-durable settings do.
        if "$server" start "$dir" "$port" fast; then started=1; break; fi
      fi
    done
    [ -n "$started" ] || { echo "could not start the test server" >&2; exit 1; }
    pw=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)
    mariadb --no-defaults --socket="$dir/mysqld.sock" -uroot <<SQL
CREATE USER 'circ_test'@'127.0.0.1' IDENTIFIED BY '$pw';
GRANT ALL PRIVILEGES ON *.* TO 'circ_test'@'127.0.0.1' WITH GRANT OPTION;
SQL
    umask 077
    cat >"$info" <<INI
[server]
dir=$dir
host=127.0.0.1
port=$port
socket=$dir/mysqld.sock
user=circ_test
password=$pw
INI
    ;;
  cleanup)
    [ -f "$info" ] || exit 0
    dir=$(sed -n 's/^dir=//p' "$info")
    [ -n "$dir" ] && "$server" stop "$dir" || true
    [ -n "$dir" ] && rm -rf "$dir"
    rm -f "$info"
    ;;
esac
