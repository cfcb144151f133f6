#!/usr/bin/env bash
# The three-node cluster the cluster tests of a run share: started (setup) in a folder of its own
# on free ports, its folder written into INFO for the tests (CIRC_TEST_CLUSTER names INFO), and
# stopped and removed (cleanup). Ends 77 (skipped) without the Galera library.
#   cluster-fixture.sh setup INFO | cleanup INFO
set -euo pipefail
cmd=${1:?setup|cleanup}; info=${2:?info file}
cluster="$(cd "$(dirname "$0")" && pwd)/../../scripts/db-cluster.sh"
case "$cmd" in
  setup)
    [ -f /usr/lib/galera/libgalera_smm.so ] || { echo "no Galera library: skipped"; exit 77; }
    if [ -f "$info" ]; then
      old=$(sed -n 's/^dir=//p' "$info")
      [ -n "$old" ] && { "$cluster" stop "$old" >/dev/null 2>&1 || true; rm -rf "$old"; }
    fi
    dir=$(mktemp -d "${TMPDIR:-/tmp}/circ-test-cluster.XXXXXX")
    "$cluster" start "$dir" free
    umask 077
    printf '[cluster]\ndir=%s\n' "$dir" >"$info"
    ;;
  cleanup)
    [ -f "$info" ] || exit 0
    dir=$(sed -n 's/^dir=//p' "$info")
    [ -n "$dir" ] && { "$cluster" stop "$dir" || true; rm -rf "$dir"; }
    rm -f "$info"
    ;;
esac
