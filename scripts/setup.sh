#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks for building and testing (only what is missing).
set -euo pipefail
pkgs=(cmake g++ make libgtest-dev libgmock-dev tmux locales libpng-dev libsdl2-dev unifont
      clang libclang-rt-14-dev python3 xvfb x11-apps xdotool hp2xx)
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
