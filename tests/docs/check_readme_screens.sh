#!/bin/sh
# The screens in README.md and docs/screens/ are what the program shows now.
#   check_readme_screens.sh CAPTURE_SCREENS SOURCE_DIR        the check itself
#   check_readme_screens.sh --stale CAPTURE_SCREENS SOURCE_DIR the check fails on a
#        README whose screen was changed by hand, and the splice mends it
set -u
stale=0
if [ "$1" = "--stale" ]; then stale=1; shift; fi
capture=$1
source=$2
splice=$source/scripts/update_readme_screens.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$capture" "$work/screens" || { echo "capture_screens failed"; exit 1; }

if [ $stale -eq 0 ]; then
  failed=0
  "$splice" --check "$work/screens" "$source/README.md" || failed=1
  if ! diff -ru "$source/docs/screens" "$work/screens"; then
    echo "docs/screens/ is out of date; run 'make screens'"
    failed=1
  fi
  exit $failed
fi

# A README that shows the screens as they are now, then one digit of a
# screen changed by hand: the check must refuse it and the splice mend it.
cp "$source/README.md" "$work/README.md"
"$splice" "$work/screens" "$work/README.md" >/dev/null || { echo "splicing the screens failed"; exit 1; }
"$splice" --check "$work/screens" "$work/README.md" >/dev/null || { echo "fresh README refused"; exit 1; }
cp "$work/README.md" "$work/fresh.md"
sed -i '/^<!-- screen:e12-page1 -->$/,/^<!-- \/screen:e12-page1 -->$/ s/-4\.26%/-4.27%/' "$work/README.md"
cmp -s "$work/README.md" "$work/fresh.md" && { echo "the fixture did not change the README"; exit 1; }
if "$splice" --check "$work/screens" "$work/README.md" >/dev/null 2>&1; then
  echo "a README with a changed screen passed the check"
  exit 1
fi
"$splice" "$work/screens" "$work/README.md" >/dev/null || { echo "splicing the screens failed"; exit 1; }
cmp "$work/README.md" "$work/fresh.md" || { echo "the splice did not restore the screen"; exit 1; }
# A screen with no marker in the README is refused.
printf 'x\n' > "$work/screens/unmarked.txt"
if "$splice" --check "$work/screens" "$work/README.md" >/dev/null 2>&1; then
  echo "a screen without a marker passed the check"
  exit 1
fi
exit 0
