#!/usr/bin/env bash
# The bash completion as bash runs it: the script registers itself for both executables, and
# the completion function, given COMP_WORDS and COMP_CWORD as bash sets them, offers the
# subcommands, a subcommand's options, an option's values and the calls of EME.PCH in the
# current directory. With the program, the table is held against it: every option of a
# subcommand's usage lines (SUBCOMMAND --help) is in the table, and the subcommand takes every
# option of the table. Usage: completion_test.sh COMPLETION-SCRIPT [LUNAPLAN]
set -u
script=$1
exe=${2:-}
[[ -z $exe ]] || exe=$(realpath "$exe")
failures=0

# shellcheck source=/dev/null
source "$script"

expect_eq() {
  if [[ $2 != "$3" ]]; then
    echo "FAIL $1: got [$2], want [$3]"
    failures=$((failures + 1))
  fi
}

# Completes the words given, the last being the word under the cursor (maybe empty).
complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _lunaplan
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

for program in lunaplan lunaplan87; do
  expect_eq "registered for $program" "$(complete -p "$program" 2>&1)" \
    "complete -F _lunaplan $program"
done

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
# A station file as the program writes it: CR LF, a heading of three lines, records of three
# lines, personals on some call lines, a call stored twice, text after character 26 unread.
printf 'LUNAPLAN station file\r\nheading two\r\nheading three\r\n' >eme.pch
printf 'QX1AAA ANNA 4 X 9EL\r\n41.71 N\r\n72.73 W\r\n' >>eme.pch
printf 'QX2BBB\r\n52.52 N\r\n13.40 E\r\n' >>eme.pch
printf 'W1ABC/P\r\n40.00 N\r\n70.00 W\r\n' >>eme.pch
printf 'QX1AAA\r\n41.71 N\r\n72.73 W\r\n\032QX9ZZZ\r\n1 N\r\n1 E\r\n' >>eme.pch
touch SCHED.LPD notes.ics

expect_eq "subcommands" "$(complete_words lunaplan '')" \
  "--help --version calendar chart forecast moon next propose stations track windows"
expect_eq "a subcommand" "$(complete_words lunaplan wi)" "windows"
expect_eq "an option" "$(complete_words lunaplan windows --mi)" \
  "--min --min-a --min-b"
expect_eq "options of calendar" "$(complete_words lunaplan87 calendar -)" \
  "--alarm --days --from --help --len --name --no-horizon --output -o"
expect_eq "a call" "$(complete_words lunaplan windows q)" "QX1AAA QX2BBB"
expect_eq "every call, once" "$(complete_words lunaplan moon '')" "QX1AAA QX2BBB W1ABC/P"
expect_eq "the second call" "$(complete_words lunaplan windows --days 3 QX1AAA Q)" \
  "QX1AAA QX2BBB"
expect_eq "no third call" "$(complete_words lunaplan propose QX1AAA QX2BBB '')" ""
expect_eq "no call for a value" "$(complete_words lunaplan windows --days '')" ""
expect_eq "the values of an option" "$(complete_words lunaplan track QX1AAA --doppler e)" "echo"
expect_eq "every value of an option" "$(complete_words lunaplan track QX1AAA --doppler '')" \
  "echo full moon off"
expect_eq "a file for -o" "$(complete_words lunaplan calendar -o no)" "notes.ics"
expect_eq "stations takes many calls" "$(complete_words lunaplan stations QX1AAA QX2BBB W)" \
  "W1ABC/P"
expect_eq "a call list for --import" "$(complete_words lunaplan stations --import no)" "notes.ics"
expect_eq "next takes no call from EME.PCH" "$(complete_words lunaplan next '')" ""
expect_eq "an unknown subcommand" "$(complete_words lunaplan frobnicate '')" ""
rm eme.pch
expect_eq "no station file" "$(complete_words lunaplan windows '')" ""

if [[ -n $exe ]]; then
  for line in "${_lunaplan_subcommands[@]}"; do
    words=($line)
    sub=${words[0]}
    table=" ${words[*]:2} "
    table=${table//=/}
    # The options of the usage lines: from "Usage:" to the first empty line.
    usage=$("$exe" "$sub" --help | sed '/^$/q' | grep -o -e '--[a-z][a-z-]*' -e '\[-o ' | tr -d '[ ')
    [[ -n $usage ]] || { echo "FAIL $sub: no usage lines"; failures=$((failures + 1)); }
    for option in $usage; do
      [[ $table == *" $option "* ]] || {
        echo "FAIL $sub: $option of the usage is not in the completion table"
        failures=$((failures + 1))
      }
    done
    for option in $table; do
      err=$("$exe" "$sub" "$option" 2>&1 >/dev/null)
      [[ $err != *"unknown option"* ]] || {
        echo "FAIL $sub: the completion table offers $option, which it does not take"
        failures=$((failures + 1))
      }
    done
  done
fi

if ((failures)); then
  echo "$failures failed"
  exit 1
fi
echo "completion: all passed"
