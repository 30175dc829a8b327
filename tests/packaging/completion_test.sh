#!/usr/bin/env bash
# The bash completion of ziwei-cli offers the subcommands, the options of each
# and the words of the enumerated options; it names every option the
# program's --help shows; and the words it offers are the ones the program
# accepts and names in its own error messages.
#   completion_test.sh COMPLETION_FILE ZIWEI_CLI
set -uo pipefail
completion=$1 cli=$2
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# shellcheck disable=SC1090
source "$completion" || { echo "FAIL: cannot source $completion" >&2; exit 1; }

# The words offered for the command line "$@", the last word being the one
# completed.
offered() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _ziwei_cli
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

# Each case: the words typed (the last one being completed) | the words offered.
while IFS='|' read -r typed expected; do
  read -ra words <<<"$typed"
  [[ -z $typed || $typed == *' ' ]] && words+=("")
  got=$(offered ziwei-cli "${words[@]}")
  [ "$got" = "$expected" ] || fail "'ziwei-cli $typed' offered '$got', expected '$expected'"
done <<'CASES'
|--help --version chart date hours people place timeline
ch|chart
-|--help --version
chart --ta|--target --target-clock --target-dst --target-hour --target-hour-item --target-leap --target-longitude --target-lunar --target-place --target-solar-time --target-tz
chart --plate |earth heaven
chart --type d|day decade
chart --format |html json pdf png sheet svg text
chart --encoding |big5 utf-8
chart --script |simplified traditional
chart --solar-time |mean none true
chart --dst o|off on
chart --target-solar-time m|mean
chart --target-dst |off on
people add --solar-time t|true
people edit 1 --dst |off on
chart --gender f|female
chart --hour 夜|夜子
chart --target-hour 辰|辰
chart --birth |
chart --birth 1984-2-2 --ge|--gender
chart --with-gender f|female
chart --with-late-zi |next-day same-day
timeline --format |json sheet text
hours --plate |earth heaven
date --|--from --help --leap --lunar --to
date --from |
people l|list
people list --format |json text
people list --sort |changed name
people add --gender f|female
people show 1 --|--db --format --help
CASES

# File names after --output.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
touch "$tmp/chart-one.htm"
got=$(offered ziwei-cli chart --output "$tmp/chart-")
[ "$got" = "$tmp/chart-one.htm" ] || fail "--output offered '$got'"

# Every option of every subcommand's --help is offered.
subcommands=$("$cli" --help | sed -n '/^Subcommands:/,/^$/p' | awk 'NR > 1 && NF { print $1 }')
[ -n "$subcommands" ] || fail "no subcommands in ziwei-cli --help"
# (and of the commands within a subcommand, such as people add).
check_options() {
  local options option nested
  options=$(offered ziwei-cli "$@" --)
  for option in $("$cli" "$@" --help | grep -oE '^ +(-[a-z],)?--[a-z-]+' | sed 's/.*--/--/'); do
    [[ " $options " == *" $option "* ]] || fail "ziwei-cli $*: $option is in --help but not offered"
  done
  for nested in $("$cli" "$@" --help | sed -n '/^Subcommands:/,/^$/p' | awk 'NR > 1 && NF { print $1 }'); do
    [[ " $(offered ziwei-cli "$@" "") " == *" $nested "* ]] || fail "ziwei-cli $*: $nested is not offered"
    check_options "$@" "$nested"
  done
}
for sub in $subcommands; do
  check_options "$sub"
done

# A book with person 1, for the people commands below.
book=$tmp/people.sqlite
"$cli" people add --db "$book" --name 甲 --birth 1984-2-2 --hour 辰 --gender female >/dev/null ||
  fail "cannot make a people book to try the values with"

# The offered values are accepted, and the values each option's error message
# names are offered.
while read -r key sub option words; do
  [ "$key" = values ] || continue
  # The rest of a command line that the option's value alone can spoil.
  case $sub in
    chart) args=(chart --birth 1984-2-2) ;;
    timeline) args=(timeline --birth 1984-2-2) ;;
    hours) args=(hours --birth 1984-2-2) ;;
    people/add) args=(people add --db "$book" --name 甲 --birth 1984-2-2) ;;
    people/edit | people/show) args=(people "${sub#people/}" 1 --db "$book") ;;
    people/*) args=(people "${sub#people/}" --db "$book") ;;
    *) fail "no command line to try the values of $sub with"; continue ;;
  esac
  clock=(--clock 12:00 --tz Asia/Shanghai --longitude 116.4)
  if [[ $sub == chart || $sub == timeline || $sub == people/add ]]; then
    case $option in
      --hour) ;;
      --solar-time | --dst) args+=("${clock[@]}") ;;
      *) args+=(--hour 辰) ;;
    esac
    [ "$option" = --gender ] || args+=(--gender female)
  fi
  [[ $sub == people/edit && ($option == --solar-time || $option == --dst) ]] && args+=("${clock[@]}")
  [[ $sub == hours && $option != --gender ]] && args+=(--gender female)
  # A partner's birth whole but for the option tried.
  case $option in
    --with-hour) args+=(--with-birth 1986-1-1 --with-gender female) ;;
    --with-gender) args+=(--with-birth 1986-1-1 --with-hour 辰) ;;
    --with-solar-time | --with-dst) args+=(--with-birth 1986-1-1 --with-gender female "${clock[@]/#--/--with-}") ;;
    --with-*) args+=(--with-birth 1986-1-1 --with-hour 辰 --with-gender female) ;;
  esac
  [[ $option == --target-* ]] && args+=(--type hour --target 2020-3-3)
  [[ $option == --target-solar-time || $option == --target-dst ]] && args+=("${clock[@]/#--/--target-}")
  for word in $words; do
    err=$("$cli" "${args[@]}" "$option" "$word" 2>&1 >/dev/null)
    [[ $err != *"$option "?"$word"?" is not"* ]] || fail "offered $option $word is refused: $err"
  done
  err=$("$cli" "${args[@]}" "$option" no-such-word 2>&1 >/dev/null)
  [[ $err == *"$option "?"no-such-word"?" is not"* ]] || fail "$option no-such-word was not refused: $err"
  if [[ $err == *"is not valid: give "* ]]; then
    named=${err#*give }
    named=${named%% (*}
    named=${named//,/ }
    named=${named// or / }
    for word in $named; do
      [[ " $words " == *" $word "* ]] || fail "$option: the error names '$word', which is not offered"
    done
  fi
done <<<"$_ziwei_cli_table"

[ "$failures" -eq 0 ] || exit 1
echo "completion offers the subcommands, options and values"
