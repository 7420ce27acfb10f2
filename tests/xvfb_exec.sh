#!/bin/sh
# xvfb_exec.sh [SERVER-ARGS] -- COMMAND...: runs COMMAND under a private X server and exits
# with COMMAND's own status. xvfb-run reports a failure to remove its temporary folder (a race
# with the server's shutdown on a busy machine) as its own exit 5, which hides the status the
# tests check.
server_args="-screen 0 1280x1024x24"
if [ "$1" != "--" ]; then
  server_args="$1"
  shift
fi
shift
status_file=$(mktemp) || exit 125
xvfb-run -a -s "$server_args" sh -c '"$@"; echo $? > "$0"' "$status_file" "$@"
xvfb_status=$?
code=$(cat "$status_file")
rm -f "$status_file"
if [ -z "$code" ]; then
  echo "xvfb_exec: the command did not run (xvfb-run exit $xvfb_status)" >&2
  exit 125
fi
exit "$code"
