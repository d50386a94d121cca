#!/usr/bin/env bash
# Builds the Debian package from the tested build, checks it and its desktop files, installs it,
# runs the installed program without a display until it is up, ends it, and removes the package.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TABI_BUILD_DIR:-$root/build}"

packages=(dpkg-dev lintian desktop-file-utils appstream)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=300 update -qq
  apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends "${missing[@]}"
fi

"$root/scripts/setup.sh"
(cd "$build" && cpack -G DEB > cpack.log) || { cat "$build/cpack.log"; exit 1; }
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
deb="$build/tabikagami_${version}_amd64.deb"
[ -f "$deb" ] || { echo "no package $deb"; exit 1; }

lintian --fail-on error --suppress-tags image-file-in-usr-lib "$deb"
desktop-file-validate "$root/packaging/io.github.tabikagami.Tabikagami.desktop"
appstreamcli validate --no-net "$root/packaging/io.github.tabikagami.Tabikagami.metainfo.xml"

# dpkg does not wait for another package manager's lock; try again for up to five minutes.
for _ in $(seq 60); do
  dpkg -i "$deb" 2> "$build/dpkg.log" && break
  grep -q "lock" "$build/dpkg.log" || { cat "$build/dpkg.log"; exit 1; }
  sleep 5
done
dpkg-query -W -f='${Status}' tabikagami | grep -q "install ok installed"
trap 'dpkg -r tabikagami > /dev/null 2>&1 || true' EXIT
[ "$(tabikagami --version)" = "tabikagami $version" ]

# Started from another folder through the launcher; a start-up that stops at a message box
# would end with status 1 on the termination request.
cd /
QT_QPA_PLATFORM=offscreen tabikagami 2> /tmp/tabikagami-ci.log &
pid=$!
sleep 5
kill -0 "$pid" || { cat /tmp/tabikagami-ci.log; echo "the installed program ended by itself"; exit 1; }
kill -TERM "$pid"
wait "$pid" || { echo "the installed program ended with status $?"; exit 1; }

dpkg -r tabikagami > /dev/null
[ ! -e /usr/lib/tabikagami ] || { echo "removal left /usr/lib/tabikagami"; exit 1; }
trap - EXIT
echo "package $(basename "$deb"): built, checked, installed, started, ended and removed"
