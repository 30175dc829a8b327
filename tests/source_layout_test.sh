#!/usr/bin/env bash
# Every C++ source of the project is laid out as .clang-format says, so that
# a change shows only what it changes. Names the files that are not.
set -euo pipefail
cd "$1"
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git checkout: nothing to check"
  exit 0
fi
format=$(command -v clang-format-14 || command -v clang-format || true)
[ -n "$format" ] || { echo "clang-format is missing: install the Debian package clang-format" >&2; exit 1; }
report=$(mktemp)
trap 'rm -f "$report"' EXIT
# One run over every file; clang-format names each misplaced line.
if ! git ls-files -z '*.cpp' '*.h' | xargs -0 "$format" --dry-run -Werror 2>"$report"; then
  echo "not laid out as .clang-format says (run clang-format -i on these files):" >&2
  grep -o '^[^:]*\.\(cpp\|h\)' "$report" | sort -u | sed 's/^/  /' >&2
  exit 1
fi
rm -f "$report"
echo "every source is laid out as .clang-format says"
