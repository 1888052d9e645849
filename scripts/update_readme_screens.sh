#!/usr/bin/env bash
# Puts the screens that capture_screens wrote into README.md: everything
# between <!-- screen:NAME --> and <!-- /screen:NAME --> becomes the text of
# SCREENS/NAME.txt inside a ``` fence.
#
#   update_readme_screens.sh SCREENS [README]          rewrite README (default README.md)
#   update_readme_screens.sh --check SCREENS [README]  only compare; exit 1 and show
#                                                      the difference when README is stale
#
# Fails on a marker without its end marker, on a marker whose screen file is
# missing, and on a screen file that no marker uses.
set -euo pipefail

check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 [--check] SCREENS [README]" >&2
  exit 2
fi
screens=$1
readme=${2:-README.md}
[ -d "$screens" ] || { echo "$0: no folder $screens" >&2; exit 1; }
[ -f "$readme" ] || { echo "$0: no file $readme" >&2; exit 1; }

spliced=$(mktemp)
used=$(mktemp)
trap 'rm -f "$spliced" "$used"' EXIT

awk -v screens="$screens" -v used="$used" '
  function fail(message) { print FILENAME ":" FNR ": " message > "/dev/stderr"; failed = 1; exit 1 }
  inside == "" && match($0, /^<!-- screen:[A-Za-z0-9_-]+ -->$/) {
    name = substr($0, 13, length($0) - 16)
    file = screens "/" name ".txt"
    if ((getline line < file) < 0) fail("no screen " file " for marker " name)
    print
    print "```text"
    print line
    while ((getline line < file) > 0) print line
    close(file)
    print "```"
    print name >> used
    inside = name
    next
  }
  inside != "" {
    if ($0 == "<!-- /screen:" inside " -->") { print; inside = "" }
    else if ($0 ~ /^<!-- \/?screen:/) fail("marker inside screen " inside)
    next
  }
  /^<!-- \/screen:/ { fail("end marker without its start") }
  { print }
  END {
    if (!failed && inside != "") {
      print FILENAME ": screen " inside " has no end marker" > "/dev/stderr"
      exit 1
    }
  }
' "$readme" > "$spliced"

status=0
for file in "$screens"/*.txt; do
  [ -e "$file" ] || continue
  name=$(basename "$file" .txt)
  if ! grep -qx -- "$name" "$used"; then
    echo "$0: screen $name is not shown in $readme (no <!-- screen:$name --> marker)" >&2
    status=1
  fi
done

if [ $check -eq 1 ]; then
  if ! diff -u --label "$readme" --label "$readme as the program shows it now" "$readme" "$spliced"; then
    echo "$0: the screens in $readme are out of date; run 'make screens'" >&2
    status=1
  fi
elif [ $status -eq 0 ] && ! cmp -s "$readme" "$spliced"; then
  cat "$spliced" > "$readme"
  echo "updated the screens in $readme"
fi
exit $status
