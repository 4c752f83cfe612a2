#!/usr/bin/env bash
# The man page renders without a single warning from groff or man.
# usage: man_page_test.sh PAGE
set -euo pipefail
source "$(dirname "$0")/checks.sh"
export LC_ALL=C.UTF-8
expect_equal "groff warnings" "" "$(groff -man -ww -z "$1" 2>&1)"
expect_equal "man warnings" "" "$(MANWIDTH=80 man --warnings -l "$1" 2>&1 >/dev/null)"
expect_equal "section headings" "NAME
SYNOPSIS
DESCRIPTION
MODES
OPTIONS
EXIT STATUS
ENVIRONMENT
FILES
EXAMPLES
SEE ALSO" "$(MANWIDTH=80 man -l "$1" 2>/dev/null | grep -E '^[A-Z][A-Z ]+$')"
