#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; with QEL_SANITIZE=address or thread
# (see common.sh), builds what the tests labelled so need and runs those, failing on any
# sanitizer report.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
# A sanitizer run builds only what the tests of its label run (cmake/TestLabels.cmake).
if [ -n "$QEL_SANITIZE" ]; then
    build_all "qel_tests_$QEL_SANITIZE"
else
    build_all
fi
cd "$BUILD_DIR"
status=0
# A sanitizer run takes the tests of its label (cmake/TestLabels.cmake); the plain run all.
# As many tests at once as the CPUs this process may use (nproc honours taskset).
labels=()
[ -n "$QEL_SANITIZE" ] && labels=(-L "^$QEL_SANITIZE\$")
ctest --output-on-failure -j"$(nproc)" --timeout 900 "${labels[@]}" || status=$?
sanitizer_reports_check || status=1
exit $status
