#!/usr/bin/env bash
# Checks that the lines a change touches are formatted as .clang-format says. Only changed
# lines are looked at, so a file nobody touched (or the untouched lines of a touched one)
# never fails the check.
#
# Usage: scripts/check-format.sh [BASE]
#   BASE: the commit the change starts from. Default: $LS_FORMAT_BASE, else the merge base
#   with origin/main when HEAD is ahead of it, else the parent of HEAD (a fresh clone checks
#   its last commit). Uncommitted changes count as part of the change.
# To format what the check complains about: git clang-format BASE
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v git-clang-format >/dev/null 2>&1; then
  echo "check-format: git-clang-format is missing (scripts/install-deps.sh installs clang-format)" >&2
  exit 1
fi

base="${1:-${LS_FORMAT_BASE:-}}"
if [ -z "$base" ]; then
  if git rev-parse -q --verify origin/main >/dev/null &&
     [ "$(git merge-base HEAD origin/main)" != "$(git rev-parse HEAD)" ]; then
    base="$(git merge-base HEAD origin/main)"
  elif git rev-parse -q --verify HEAD~1 >/dev/null; then
    base="HEAD~1"
  else
    echo "check-format: no earlier commit to compare with; nothing to check"
    exit 0
  fi
fi

out="$(git clang-format --binary "$(command -v clang-format)" --diff --extensions h,cpp "$base" -- \
  src tests bench fuzz 2>&1)" || { echo "$out" >&2; exit 1; }
case "$out" in
  ""|"no modified files to format"|"clang-format did not modify any files")
    echo "check-format: the changed lines since $(git rev-parse --short "$base") are formatted"
    ;;
  *)
    echo "$out"
    echo "check-format: the lines above, changed since $(git rev-parse --short "$base"), are not formatted;" \
         "run: git clang-format $(git rev-parse --short "$base")" >&2
    exit 1
    ;;
esac
