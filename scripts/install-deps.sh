#!/usr/bin/env bash
# Installs the Debian packages the program and its tests need, when any is missing.
set -euo pipefail
pkgs=(g++ cmake ninja-build pkg-config qt6-base-dev libqt6sql6-odbc qt6-serialport-dev unixodbc-dev odbc-mariadb
      mariadb-server mariadb-client mariadb-backup socat libxlsxwriter-dev libsodium-dev googletest libgtest-dev unzip
      fonts-smc-manjari  # a font with the Malayalam script, for the names in the windows
      libcups2-dev cups-client cups-daemon libicu-dev)
# mariadb-backup and socat: the full copy a node of a cluster (scripts/db-cluster.sh) joins with;
# socat also lays the serial line between the SMS window and the tests' modem stand-in.
# libcups2-dev: the spooler prints through CUPS's own library; cups-client (lpadmin, lpstat) sets
# up the printer queues, cups-daemon runs them (and the tests' private scheduler).
# libicu-dev: what the printer's character table lacks is transliterated into Latin letters.
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# The server package must not start a system-wide server of its own.
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
