#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test through CTest: the
# unit, gui, e2e and fuzz tests, and the lint checks over the sources (layering, clang-format,
# clang-tidy, shape tables). Then builds again with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs the same tests there (not the fuzzer, which has both built in, nor the lint checks; the
# window manager runs only where the programs have code of their own for the manager).
#
#   ./test.sh                     both passes (what CI runs)
#   ./test.sh -R tst_viewer_e2e   arguments select tests: that selection runs once, in the first
#   ./test.sh -L unit             build only; KALMORA_SANITIZE=1 runs it in the sanitizer build too
#   KALMORA_SANITIZE=0 ./test.sh  first pass only
#   KALMORA_WERROR=OFF ./test.sh  warnings do not fail the build
set -euo pipefail
KALMORA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$KALMORA_ROOT/cmake/deps.sh"
kalmora_install_deps
build_dir="${KALMORA_BUILD_DIR:-$KALMORA_ROOT/build}"
KALMORA_WERROR="${KALMORA_WERROR:-ON}" kalmora_build "$build_dir"
# On a branch, clang-tidy analyses only the files that the branch's changes since main touched
# (main itself, as CI runs it, is analysed whole, from the machine's cache where it can).
if [ -z "${KALMORA_TIDY_BASE:-}" ] && git -C "$KALMORA_ROOT" rev-parse -q --verify main >/dev/null 2>&1; then
  tidy_base="$(git -C "$KALMORA_ROOT" merge-base HEAD main 2>/dev/null || true)"
  if [ -n "$tidy_base" ] && [ "$tidy_base" != "$(git -C "$KALMORA_ROOT" rev-parse HEAD)" ]; then
    export KALMORA_TIDY_BASE="$tidy_base"
  fi
fi
(cd "$build_dir" && ctest --output-on-failure --timeout 600 "$@")
# What the reliability tests and the fuzzer counted (CTest keeps the output of passing tests in
# its log only).
if grep -q -E 'counts: |^Done [0-9]+ runs' "$build_dir/Testing/Temporary/LastTest.log" 2>/dev/null; then
  echo "== Counts"
  grep -h -o -E 'counts: .*|^Done [0-9]+ runs in [0-9]+ second.*' "$build_dir/Testing/Temporary/LastTest.log" |
    sed -e 's/^counts: /  /' -e 's/^Done /  fuzz_profile_file: /'
fi

sanitize="${KALMORA_SANITIZE:-}"
if [ -z "$sanitize" ]; then
  # A selection is a quick look at a few tests; the whole run checks everything twice.
  if [ $# -gt 0 ]; then sanitize=0; else sanitize=1; fi
fi
if [ "$sanitize" != 0 ]; then
  asan_dir="${KALMORA_ASAN_BUILD_DIR:-$KALMORA_ROOT/build-asan}"
  echo "== The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer ($asan_dir)"
  kalmora_build_sanitized "$asan_dir"
  kalmora_sanitizer_env
  # Every test once; the runs under the other window managers only where the programs have code
  # of their own for the manager (ctest -L other_window_managers in build-asan runs the rest).
  (cd "$asan_dir" && ctest --output-on-failure --timeout 600 -LE 'fuzz|lint|other_window_managers' "$@")
fi
