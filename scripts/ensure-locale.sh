#!/usr/bin/env bash
# Generates the comma-decimal locale the number tests run under (de_DE.UTF-8), unless
# it exists already. Needs the locales package; uses sudo when not run as root.
set -euo pipefail

if locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
    exit 0
fi
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "Generating locale de_DE.UTF-8"
$sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
