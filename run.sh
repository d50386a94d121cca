#!/usr/bin/env bash
# Builds the viewer and its data where needed, then starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/setup.sh" viewer
exec "${TABI_BUILD_DIR:-$root/build}/app/tabikagami"
