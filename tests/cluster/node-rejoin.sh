#!/usr/bin/env bash
# A node of a three-node cluster killed (kill -9) while workstations save on all three, and
# started again by db-cluster.sh: it must catch up by an incremental transfer, the three nodes
# must hold the same rows in every table afterwards, and no save reported stored may be missing
# or stored twice.
#   node-rejoin.sh BUILD_DIR [SECONDS]   (SECONDS of saving, 45 by default; the kill comes at a third)
# Ends 77 (skipped) when the Galera library is not installed. CIRC_KEEP_CLUSTER=1 leaves the
# cluster's folder for a look afterwards.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
seconds=${2:-45}
here=$(cd "$(dirname "$0")" && pwd)
cluster="$here/../../scripts/db-cluster.sh"
[ -f /usr/lib/galera/libgalera_smm.so ] || { echo "no Galera library: skipped"; exit 77; }
stress="$build/bench/stress_saves"
[ -x "$stress" ] || { echo "$stress is not built" >&2; exit 1; }

dir=$(mktemp -d "${TMPDIR:-/tmp}/circ-cluster.XXXXXX")
out="$dir/stress.txt"
stress_pid=""
finish() {
  [ -n "$stress_pid" ] && kill "$stress_pid" 2>/dev/null || true
  "$cluster" stop "$dir" >/dev/null 2>&1 || true
  if [ "${CIRC_KEEP_CLUSTER:-}" = 1 ]; then echo "cluster folder kept: $dir"; else rm -rf "$dir"; fi
}
trap finish EXIT

fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
sql() { mariadb --no-defaults --socket="$dir/node$1/mysqld.sock" -u"$(id -un)" -N -B -e "$2"; }
since() { tail -c +$(($2 + 1)) "$dir/node$1/server.log"; }

# The cluster's password and each node's settings (its server.ini holds the password too) are
# its owner's alone, as the folders that hold them.
owner_only() {
  local f m
  for f in "$dir" "$dir/password" "$dir"/node[123] "$dir"/node[123]/my.cnf "$dir"/node[123]/server.ini; do
    m=$(stat -c %a "$f")
    case "$m" in 600 | 700) ;; *) fail "$f is readable by others ($m) $1" ;; esac
  done
}

"$cluster" start "$dir" free
owner_only "after the first start"
# The first start brought nodes 2 and 3 in by a full transfer.
for n in 2 3; do
  grep -q "Proceeding with SST" "$dir/node$n/server.log" && grep -q "SST succeeded" "$dir/node$n/server.log" ||
    fail "node$n did not join by a full transfer"
done

CIRC_BENCH_KEEP=1 "$stress" --cluster "$dir" --workstations 8 --seconds "$seconds" >"$out" 2>"$dir/stress.err" &
stress_pid=$!
sleep $((seconds / 3))
victim=3
logged=$(stat -c %s "$dir/node$victim/server.log")
kill -9 "$(cat "$dir/node$victim/mysqld.pid")"
echo "node$victim killed"
sleep 3
t0=$(date +%s.%N)
"$cluster" start "$dir"
t1=$(date +%s.%N)
owner_only "after the restart"
# A full transfer streams a copy ("Proceeding with SST"); an incremental one only the writesets
# the node missed (the transfer script then says "Running IST").
how="by neither transfer"
if since $victim "$logged" | grep -q "Running IST"; then
  how="by incremental transfer (IST) of $(since $victim "$logged" | sed -n 's/.*Receiving IST: \([0-9]*\) writesets.*/\1/p' | tail -1) writesets"
fi
if since $victim "$logged" | grep -q "Proceeding with SST"; then how="by full transfer (SST)"; fi
printf 'node%s rejoined %s in %.1f s (started 3 s after the kill)\n' $victim "$how" "$(echo "$t1 - $t0" | bc)"
# Its position came back from its own files: what it missed comes by the incremental transfer.
[ "${how#by incremental}" != "$how" ] || fail "node$victim did not catch up by an incremental transfer"

rc=0
wait "$stress_pid" || rc=$?
stress_pid=""
cat "$out"
[ $rc = 0 ] || fail "stress_saves ended $rc: $(tail -3 "$dir/stress.err")"

# Nothing reported stored missing, nothing doubled (the columns: ... found lost kept).
for kind in "agents" "copy postings" "amendment reasons"; do
  lost=$(awk -v k="$kind" 'index($0, k) == 1 && NF >= 10 { print $(NF - 1) }' "$out")
  [ "$lost" = 0 ] || fail "$kind reported stored but missing: ${lost:-no figure}"
done
grep -q "copies reported posted but missing from the lines: 0" "$out" || fail "copies missing from the lines"
grep -q "doubled: agents 0, copies 0, reasons 0" "$out" || fail "saves stored twice"

schemas=$(sed -n 's/^kept schemas //p' "$out" | tr -d ',')
[ -n "$schemas" ] || fail "stress_saves named no schemas"

# Every node has applied everything before the tables are compared.
for _ in $(seq 1 600); do
  a=$(sql 1 "SHOW STATUS LIKE 'wsrep_last_committed'" | cut -f2)
  b=$(sql 2 "SHOW STATUS LIKE 'wsrep_last_committed'" | cut -f2)
  c=$(sql 3 "SHOW STATUS LIKE 'wsrep_last_committed'" | cut -f2)
  [ "$a" = "$b" ] && [ "$b" = "$c" ] && break
  sleep 0.1
done
tables=0
for s in $schemas; do
  list=$(sql 1 "SELECT GROUP_CONCAT(CONCAT('\`', table_schema, '\`.\`', table_name, '\`') ORDER BY table_name)
                FROM information_schema.tables WHERE table_schema = '$s' AND table_type = 'BASE TABLE'")
  tables=$((tables + $(echo "$list" | tr ',' '\n' | wc -l)))
  for n in 1 2 3; do sql "$n" "CHECKSUM TABLE $list" >"$dir/checksum.$s.$n"; done
  for n in 2 3; do
    if ! cmp -s "$dir/checksum.$s.1" "$dir/checksum.$s.$n"; then
      fail "node$n holds other rows than node1 in $s:"
      diff "$dir/checksum.$s.1" "$dir/checksum.$s.$n" | head -20
    fi
  done
  sql 1 "DROP DATABASE \`$s\`"
done
echo "checksums of $tables tables compared on three nodes"
[ $tables -gt 0 ] || fail "no tables compared"

[ $fails = 0 ] && echo "node rejoin: passed" || echo "node rejoin: $fails failed"
[ $fails = 0 ]
