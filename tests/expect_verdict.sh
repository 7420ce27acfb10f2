#!/bin/sh
# expect_verdict.sh VERDICT [FORBIDDEN] -- COMMAND...: runs COMMAND and passes only when it exits
# 0 and its output (standard output and error together) holds a line matching the extended
# regular expression VERDICT, and none matching FORBIDDEN when that is given and not empty.
# CTest alone cannot ask for both: a pass expression makes it ignore the exit code.
verdict="$1"
shift
forbidden=""
if [ "$1" != "--" ]; then
  forbidden="$1"
  shift
fi
shift
out=$(mktemp) || exit 125
"$@" > "$out" 2>&1
code=$?
cat "$out"
status=0
if [ "$code" -ne 0 ]; then
  echo "expect_verdict: exit code $code, expected 0" >&2
  status=1
fi
if ! grep -Eq -- "$verdict" "$out"; then
  echo "expect_verdict: no line matches: $verdict" >&2
  status=1
fi
if [ -n "$forbidden" ] && grep -Eq -- "$forbidden" "$out"; then
  echo "expect_verdict: a line matches the forbidden: $forbidden" >&2
  status=1
fi
rm -f "$out"
exit $status
