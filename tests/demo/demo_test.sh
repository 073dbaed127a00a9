#!/usr/bin/env bash
# The demo book as scripts/demo prepares it: every schedule falls in the coming week at a
# time when the Moon is up at both of its stations, so next lists them all with their
# elevations. Usage: demo_test.sh SOURCE-DIR LUNAPLAN
set -euo pipefail
source_dir=$1
exe=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source_dir"/demo/* "$work"/
export LUNAPLAN_NOW=2027-03-10T17:45
"$source_dir"/scripts/demo-dates "$work" "$exe"
cd "$work"
[ -z "$(ls -A | grep -v -e SCHED.LPD -e INDEX.LPD -e EME.PCH)" ] || { echo "FAIL: left $(ls -A)"; exit 1; }
book=$(grep -c . SCHED.LPD)
listed=$("$exe" next --tsv | tail -n +2)
[ "$(grep -c . <<<"$listed")" -eq "$book" ] || { echo "FAIL: next lists"; echo "$listed"; exit 1; }
# The elevations of both stations (the columns el_a and el_b) are up.
awk -F'\t' '{ if ($8 + 0 < 5 || $9 + 0 < 5 || $8 == "-" || $9 == "-") { print "FAIL: " $0; bad = 1 } }
            END { exit bad }' <<<"$listed"
grep -q $'\r$' SCHED.LPD || { echo "FAIL: the book lost its CR LF"; exit 1; }
echo "demo: $book schedules in the coming week with the Moon up"
