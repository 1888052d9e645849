#!/bin/sh
# The manual page must format without a single warning: groff -man -ww -z
# prints nothing for it. Exit 77 (skipped) when groff is not installed.
page=$1
if ! command -v groff >/dev/null 2>&1; then
  echo "groff is not installed (scripts/setup.sh installs groff-base); skipped"
  exit 77
fi
[ -f "$page" ] || { echo "no manual page $page"; exit 1; }
report=$(LC_ALL=C.UTF-8 groff -man -ww -z "$page" 2>&1)
status=$?
if [ $status -ne 0 ] || [ -n "$report" ]; then
  echo "groff -man -ww -z $page (exit $status):"
  echo "$report"
  exit 1
fi
