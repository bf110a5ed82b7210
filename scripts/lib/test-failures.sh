# shellcheck shell=bash
# Sourced by scripts/test: the failed tests of a ctest log, each with its first failed check, for
# the summary at the end (the log itself is thousands of lines long).
#
#   collect_test_failures PRESET LOG   appends "PRESET|TEST|file:line: message" to test_failures
#                                      and the log's path to failed_logs
#   first_failure LOG TEST             prints TEST's first "file:line: message", or nothing

first_failure() {  # first_failure LOG TEST: "file:line: message" of TEST's first failed check
  awk -v test="$2" '
    index($0, "[ RUN      ] " test) == 1 && length($0) == length("[ RUN      ] " test) { on = 1; next }
    on && /: Failure$/ {
      where = $0; sub(/: Failure$/, "", where); message = ""
      for (n = 0; n < 4 && (getline line) > 0 && line != "" && line !~ /^\[/; n++) {
        gsub(/^ +| +$/, "", line)
        message = message (n ? " / " : "") line
      }
      print where ": " message; exit
    }
    on && /^\[  (FAILED|     OK) \]/ { exit }' "$1"
}

collect_test_failures() {  # collect_test_failures PRESET LOG: each test ctest lists as failed
  local preset="$1" log="$2" name line
  failed_logs+=("build/test-logs/ctest-$preset.log")
  while read -r name; do
    [[ -n "$name" ]] || continue
    line="$(first_failure "$log" "$name")"
    test_failures+=("$preset|$name|${line:-no failed check printed: it crashed or timed out (see the log)}")
  done < <(sed -n '/The following tests FAILED:/,$p' "$log" | sed -nE 's/^[[:space:]]*[0-9]+ - (.*) \([^()]*\)$/\1/p')
}
