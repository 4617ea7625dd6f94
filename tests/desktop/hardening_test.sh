#!/usr/bin/env bash
# The Release build hardened as Debian hardens its packages: hardening-check finds the program position-independent,
# its stack protected, _FORTIFY_SOURCE's checked functions, read-only relocations and immediate binding. What else a
# release's hardening-check looks for (control-flow and branch protection, stack clash) it cannot find even in
# Debian's own ls, or reports as unknown on this architecture: not asked.
#   hardening_test.sh <hardening-check> <program>
set -uo pipefail
source "$(dirname "$0")/../checks.sh"
hardening_check=$1 program=$2
# One line for each protection missing, as lintian's tag and the file; nothing for one found.
missing=$("$hardening_check" --lintian "$program")
require "hardening-check read the program" test $? -eq 0
for protection in pie stackprotector fortify-functions relro bindnow; do
    check "$protection" found "$(grep -qx "no-$protection:.*" <<<"$missing" && echo missing || echo found)"
done
finish_checks
