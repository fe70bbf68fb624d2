#!/usr/bin/env bash
# Compares the look of the two programs between two revisions, pixel for pixel: the viewer on the
# default project and with its menu open, the maker as it starts and with a photo open
# (tests/e2e/screens/take_screens.cpp takes them, with the programs' clock fixed). For a change
# that must not change what the programs show (moving code, renaming, a new layer).
#
# Usage: tools/compare_screens.sh BEFORE [AFTER]
#   BEFORE, AFTER  revisions; without AFTER, the programs of this work tree's build folder
#                  (KALMORA_BUILD_DIR, default build), built first.
# Each revision's two programs are built in a temporary worktree; take_screens comes from this work
# tree's build. Prints, for each screenshot, the number of pixels that differ; exit status 1 when
# any differs. The screenshots and the differences stay in the folder it prints.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
before="${1:?usage: tools/compare_screens.sh BEFORE [AFTER]}"
after="${2:-}"
build="${KALMORA_BUILD_DIR:-$root/build}"
work="$(mktemp -d /tmp/kalmora-screens-XXXXXX)"
trees=()
cleanup() {
  local tree
  for tree in "${trees[@]}"; do git -C "$root" worktree remove --force "$tree" >/dev/null 2>&1 || true; done
}
trap cleanup EXIT

# Builds revision $1's programs in a worktree under $work/$2; prints their application folder.
build_revision() {
  local tree="$work/$2-src"
  trees+=("$tree")
  git -C "$root" worktree add --detach "$tree" "$1" >/dev/null 2>&1
  cmake -S "$tree" -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$tree/build" --target KALMORAV KALMORAM >/dev/null
}

cmake --build "$build" --target take_screens >/dev/null
build_revision "$before" before
before_programs="$work/before-src/build/app"
if [ -n "$after" ]; then
  build_revision "$after" after
  after_programs="$work/after-src/build/app"
else
  cmake --build "$build" --target KALMORAV KALMORAM >/dev/null
  after_programs="$build/app"
fi

KALMORA_E2E_PROGRAMS="$before_programs" "$build/tests/e2e/harness/take_screens" "$work/before" >/dev/null
KALMORA_E2E_PROGRAMS="$after_programs" "$build/tests/e2e/harness/take_screens" "$work/after" >/dev/null

status=0
for shot in "$work"/before/*.png; do
  name="$(basename "$shot")"
  # compare prints the count of differing pixels on standard error, and exits 1 when there are any.
  differing="$(compare -metric AE "$shot" "$work/after/$name" "$work/diff-$name" 2>&1 || true)"
  echo "$name: $differing pixels differ"
  [ "$differing" = "0" ] || status=1
done
echo "screenshots in $work"
exit $status
