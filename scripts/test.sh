#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
build_all
cd "$BUILD_DIR"
ctest --output-on-failure -j"$(nproc)" --timeout 900
