#!/usr/bin/env bash
# Runs the named tests of a test program as an unprivileged user: tests of
# write protection skip themselves as root, who may write anywhere. As root it
# drops to nobody (65534) through setpriv, with a copy of the program and a
# temporary directory that nobody can reach; as anyone else those tests run in
# the ordinary suite already, and this one is skipped (exit 77).
# Fails unless every named test ran and passed.
set -uo pipefail
program=$1; shift
tests=("$@")
if [ "$(id -u)" != 0 ]; then
    echo "not root: ${tests[*]} run unprivileged in the ordinary suite"
    exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
cp "$program" "$scratch/program"
mkdir "$scratch/tmp"
chown 65534:65534 "$scratch/tmp"
filter=$(IFS=:; echo "${tests[*]}")
output=$(cd "$scratch/tmp" && TMPDIR="$scratch/tmp" \
    setpriv --reuid=65534 --regid=65534 --clear-groups "$scratch/program" --gtest_filter="$filter" 2>&1)
status=$?
echo "$output"
[ $status -eq 0 ] || exit 1
for t in "${tests[@]}"; do
    if ! grep -qxF "[       OK ] $t" <<<"$(sed 's/ (.*)$//' <<<"$output")"; then
        echo "$t did not run and pass as an unprivileged user" >&2
        exit 1
    fi
done
if grep -q "SKIPPED" <<<"$output"; then
    echo "a test was skipped as an unprivileged user" >&2
    exit 1
fi
