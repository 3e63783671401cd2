#!/bin/sh
# Stands in for a test whose tool is not installed. scripts/install-deps.sh
# installs every tool the tests use, so a missing one is a broken set-up and
# fails the run (in CI too); BRINO_ALLOW_MISSING_TOOLS=1 turns the failure
# into a skip on a machine that cannot have the tool.
#   missing_tool.sh TOOL WHAT-IT-CHECKS
if [ "${BRINO_ALLOW_MISSING_TOOLS:-}" = 1 ]; then
  echo "skipped: $1 is not installed, so $2 did not run (BRINO_ALLOW_MISSING_TOOLS=1)"
  exit 77
fi
echo "FAIL: $1 is not installed, so $2 cannot run; scripts/install-deps.sh installs it"
echo "(set BRINO_ALLOW_MISSING_TOOLS=1 to skip instead)"
exit 1
