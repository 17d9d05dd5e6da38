#!/usr/bin/env bash
# Generates the comma-decimal locale the number tests run under (de_DE.UTF-8), unless
# it exists already, and lists it in /etc/locale.gen: locale-gen (which the locales
# package runs whenever it is installed or upgraded) rebuilds the locale archive from
# that list alone and would drop it otherwise. Needs the locales package; uses sudo
# when not run as root.
set -euo pipefail

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
if [ -f /etc/locale.gen ] && ! grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen; then
    echo 'de_DE.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
fi
if locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
    exit 0
fi
echo "Generating locale de_DE.UTF-8"
$sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
