#!/usr/bin/env bash
# The order of the steps of scripts/demo and .ci/run on a fresh machine, with every script they
# call replaced by one that notes its call: CI installs before anything else runs (the check of
# the folders needs python3, which a fresh machine lacks), and the demo installs only what the
# programs need, builds only the two executables and says how to list schedules before the
# book starts. Usage: scripts_test.sh SOURCE-DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
mkdir -p "$work/scripts" "$work/.ci" "$work/build-programs"
cp "$source_dir/scripts/demo" "$work/scripts/"
cp "$source_dir/.ci/run" "$work/.ci/"
cp -r "$source_dir/demo" "$work/"
for stub in install-deps build check-layers test fuzz demo-dates build-programs/lunaplan; do
  path="$work/scripts/$stub"
  [ "$stub" = build-programs/lunaplan ] && path="$work/$stub"
  printf '#!/usr/bin/env bash\necho "%s $*" >>"%s/calls"\n' "$(basename "$stub")" "$work" >"$path"
  chmod +x "$path"
done
# demo-dates makes the demo folder as the real one does.
printf '#!/usr/bin/env bash\necho "demo-dates" >>"%s/calls"\n' "$work" >"$work/scripts/demo-dates"

"$work/.ci/run" >/dev/null
[ "$(head -1 "$work/calls")" = "install-deps " ] || fail ".ci/run begins with: $(head -1 "$work/calls")"
rm "$work/calls"

out=$("$work/scripts/demo" </dev/null)
want=$'install-deps --program\nbuild --programs\ndemo-dates\nlunaplan '
[ "$(cat "$work/calls")" = "$want" ] || fail "demo calls: $(cat "$work/calls")"
grep -q "press Up" <<<"$out" || fail "the demo does not say how to list schedules: $out"
[ -f "$work/run/demo/SCHED.LPD" ] || fail "the demo book was not copied"
echo "scripts: CI installs first; the demo builds the programs only and says how to start"
