#!/usr/bin/env bash
# The README's example chart is what scripts/chart-example draws from the demo book: the
# committed docs/chart-example.svg and .txt byte for byte, and the text as the README shows it.
# Usage: chart_example_test.sh SOURCE-DIR LUNAPLAN
set -euo pipefail
source_dir=$1
exe=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$source_dir"/scripts/chart-example "$exe" "$work"
for f in chart-example.svg chart-example.txt; do
  cmp "$work/$f" "$source_dir/docs/$f" ||
    { echo "FAIL: docs/$f is not what scripts/chart-example draws now; run it again"; exit 1; }
done
python3 - "$source_dir/README.md" "$work/chart-example.txt" <<'PY'
import sys
readme = open(sys.argv[1], encoding="utf-8").read()
text = open(sys.argv[2], encoding="utf-8").read()
if "--freq 144\n" + text + "```\n" not in readme:
    sys.exit("FAIL: the README does not show docs/chart-example.txt as it is")
PY
echo "chart example: docs/ and the README are what the demo book draws"
