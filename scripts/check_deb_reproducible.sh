#!/usr/bin/env bash
# Builds the Debian package of the last commit twice with `make deb-package`,
# each in a fresh clone in a folder of its own (of different names and
# lengths), side by side, and fails unless the two packages are the same,
# byte for byte; on a difference it names the parts and files that differ.
# Then checks the package's control fields: dependencies from the build (the
# shared C++ runtime, libpng; libchafa only recommended) and a long description
# in the control file's form.
#   check_deb_reproducible.sh [JOBS]
set -euo pipefail

jobs=${1:-$(nproc)}
top=$(git rev-parse --show-toplevel)
commit=$(git -C "$top" rev-parse HEAD)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Each clone finds the commit's date itself, as a run of `make deb` does.
unset SOURCE_DATE_EPOCH
half=$(( jobs > 1 ? jobs / 2 : 1 ))
pids=()
for folder in one the-second-clone; do
  git clone -q --shared --no-checkout "$top" "$scratch/$folder"
  git -C "$scratch/$folder" checkout -q --detach "$commit"
  make -C "$scratch/$folder" deb-package JOBS=$half > "$scratch/$folder.log" 2>&1 &
  pids+=($!)
done
for i in 0 1; do
  if ! wait "${pids[$i]}"; then
    folder=$([ "$i" -eq 0 ] && echo one || echo the-second-clone)
    tail -40 "$scratch/$folder.log" >&2
    echo "deb: make deb-package failed in a fresh clone of $commit" >&2
    exit 1
  fi
done

a=$(ls "$scratch"/one/ohmwise_*.deb)
b=$(ls "$scratch"/the-second-clone/ohmwise_*.deb)
if ! cmp -s "$a" "$b"; then
  echo "deb: two builds of $commit differ:" >&2
  for part in a b; do
    deb=$([ $part = a ] && echo "$a" || echo "$b")
    mkdir -p "$scratch/$part"
    (cd "$scratch/$part" && ar x "$deb")
    dpkg-deb -R "$deb" "$scratch/$part/tree"
    dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time > "$scratch/$part/listing"
  done
  for member in debian-binary control.tar.* data.tar.*; do
    name=$(cd "$scratch/a" && ls $member 2>/dev/null || true)
    [ -n "$name" ] && ! cmp -s "$scratch/a/$name" "$scratch/b/$name" && echo "  the archive member $name" >&2
  done
  diff "$scratch/a/listing" "$scratch/b/listing" >&2 || true
  (cd "$scratch/a/tree" && find . -type f | sort) | while read -r f; do
    cmp -s "$scratch/a/tree/$f" "$scratch/b/tree/$f" || echo "  the file $f" >&2
  done
  exit 1
fi
echo "deb: two builds of $commit in different folders are the same: $(basename "$a"), $(stat -c %s "$a") bytes, sha256 $(sha256sum "$a" | cut -c1-16)..."

# The control fields.
field() { dpkg-deb -f "$a" "$1"; }
failed=0
fail() { echo "deb: $*" >&2; failed=1; }
depends=$(field Depends)
recommends=$(field Recommends)
case ", $depends," in *", libstdc++6 ("*) ;; *) fail "Depends lacks the shared C++ runtime libstdc++6: $depends" ;; esac
case ", $depends," in *", libpng16-16 ("*) ;; *) fail "Depends lacks libpng16-16: $depends" ;; esac
case "$depends" in *libchafa*) fail "libchafa is a Depends: $depends" ;; esac
case ", $recommends," in *", libchafa0 ("*) ;; *) fail "Recommends lacks libchafa0: $recommends" ;; esac
# The long description: every line after one space, never two (which apt
# shows as preformatted), and a blank line written as " .".
dpkg-deb -I "$a" control | awk '
  /^Description:/ { inside = 1; next }
  inside && /^[^ ]/ { inside = 0 }
  inside && !/^ [^ ]/ { bad = 1; print "deb: a line of the long description is not a plain line: \"" $0 "\"" > "/dev/stderr" }
  inside { lines++ }
  END { if (lines < 3 || bad) exit 1 }' || fail "the long description is not in the control file's form"
# The package holds the program and what goes under usr/share (its manual
# page, documents, completions, lintian overrides): no libraries, headers or
# test programs of the build.
files=$(dpkg-deb -c "$a" | awk '$1 !~ /^d/ { print $6 }')
echo "$files" | grep -qx './usr/bin/ohmwise' || fail "the package lacks usr/bin/ohmwise"
stray=$(echo "$files" | grep -vx './usr/bin/ohmwise' | grep -v '^\./usr/share/' || true)
[ -z "$stray" ] || fail "files in the package beside the program and usr/share: $stray"
[ $failed -eq 0 ] || exit 1
echo "deb: Depends: $depends; Recommends: $recommends"
