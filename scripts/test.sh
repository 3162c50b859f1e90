#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; with QEL_SANITIZE=address or thread
# (see common.sh), every test of the sanitizer build, failing on any report.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
build_all
cd "$BUILD_DIR"
status=0
ctest --output-on-failure -j"$(nproc)" --timeout 900 || status=$?
sanitizer_reports_check || status=1
exit $status
