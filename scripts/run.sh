#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job (in a sanitizer build with
# QEL_SANITIZE, see common.sh, failing on any report).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
build_all
status=0
"$ROOT/scripts/main_job.sh" || status=$?
sanitizer_reports_check || status=1
exit $status
