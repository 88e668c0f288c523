#!/usr/bin/env bash
# scripts/install-deps against stand-ins for id, sudo, dpkg-query, apt-cache, apt-get and
# sleep: what the user is told, what runs with administrator rights, and in which order.
#   install_deps_test.sh <path to scripts/install-deps>
# The stand-ins' bodies are written out literally, to expand when they run.
# shellcheck disable=SC2016
set -uo pipefail
install_deps=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stubs=$work/stubs
mkdir -p "$stubs"

stub() {  # name, body
  printf '#!/usr/bin/env bash\n%s\n' "$2" >"$stubs/$1"
  chmod +x "$stubs/$1"
}
stub id 'echo "$STUB_UID"'
stub dpkg-query 'exit 1'  # nothing is installed
stub sleep 'exit 0'
# sudo works without a password only when STUB_SUDO is nopasswd; a call without -n is a
# password prompt.
stub sudo '
if [[ "$1" != -n ]]; then echo "PROMPT" >>"$STUB_LOG"; exit 1; fi
shift
[[ "$STUB_SUDO" == nopasswd ]] || { echo "sudo: a password is required" >&2; exit 1; }
[[ "$1" == true ]] && exit 0
echo "sudo $*" >>"$STUB_LOG"
exec env "$@"'
stub apt-cache '
shift
for package in "$@"; do
  echo "$package:"
  if [[ -e "$STUB_DIR/lists" ]]; then echo "  Candidate: 1.0"; else echo "  Candidate: (none)"; fi
  # A long version table, as a package with many versions has: a reader that stops early
  # breaks the pipe before it ends.
  for version in {1..5000}; do echo "     1.$version 500"; done
done'
stub apt-get '
echo "apt-get $* [DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-}]" >>"$STUB_LOG"
case " $* " in
  *" update "*)
    if [[ "$STUB_UPDATE" == locked-once && ! -e "$STUB_DIR/locked" ]]; then
      touch "$STUB_DIR/locked"
      echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 42" >&2
      exit 100
    fi
    [[ "$STUB_UPDATE" == fail ]] && { echo "E: Failed to fetch" >&2; exit 100; }
    touch "$STUB_DIR/lists" ;;
esac
exit 0'

failures=0
# Runs install-deps with the given stand-in settings in a fresh state; leaves its output in
# $output, its status in $status and the logged calls in $calls.
run() {  # uid sudo update lists(empty|known)
  local state=$work/state
  rm -rf "$state" && mkdir -p "$state"
  [[ "$4" == known ]] && touch "$state/lists"
  output=$(env -u DEBIAN_FRONTEND PATH="$stubs:$PATH" STUB_UID="$1" STUB_SUDO="$2" \
    STUB_UPDATE="$3" STUB_DIR="$state" STUB_LOG="$state/log" "$install_deps" </dev/null 2>&1)
  status=$?
  calls=$(cat "$state/log" 2>/dev/null)
}
expect() {  # case name, condition text, result of the condition
  if [[ "$3" != 0 ]]; then
    echo "FAIL $1: $2"
    printf '  output:\n%s\n  calls:\n%s\n' "$output" "$calls"
    failures=$((failures + 1))
  fi
}
has() { [[ "$1" == *"$2"* ]]; echo $?; }
lacks() { [[ "$1" != *"$2"* ]]; echo $?; }

name="user without sudo rights"
run 1000 refuse ok known
expect "$name" "status 1" "$([[ $status -eq 1 ]]; echo $?)"
expect "$name" "names the packages and the command" "$(has "$output" "  apt-get install cmake g++")"
expect "$name" "asks an administrator" "$(has "$output" "Ask an administrator")"
expect "$name" "no password prompt" "$(lacks "$calls" PROMPT)"
expect "$name" "nothing run" "$(lacks "$calls" apt-get)"
expect "$name" "does not claim to install" "$(lacks "$output" "Installing")"

name="passwordless sudo, package lists known"
run 1000 nopasswd ok known
expect "$name" "status 0" "$([[ $status -eq 0 ]]; echo $?)"
expect "$name" "installs through sudo with the front end kept" \
  "$(has "$calls" "sudo DEBIAN_FRONTEND=noninteractive apt-get")"
expect "$name" "the front end reaches apt-get" "$(has "$calls" "[DEBIAN_FRONTEND=noninteractive]")"
expect "$name" "waits for dpkg's lock" "$(has "$calls" "DPkg::Lock::Timeout=")"
expect "$name" "no needless update" "$(lacks "$calls" " update ")"

name="root, empty package lists"
run 0 refuse ok empty
expect "$name" "status 0" "$([[ $status -eq 0 ]]; echo $?)"
expect "$name" "updates before the first install" \
  "$(first=$(head -1 <<<"$calls"); has "$first" " update ")"
expect "$name" "one install only" "$([[ $(grep -c " install " <<<"$calls") -eq 1 ]]; echo $?)"
expect "$name" "the front end reaches apt-get" "$(has "$calls" "[DEBIAN_FRONTEND=noninteractive]")"

name="root, package lists locked by another package manager"
run 0 refuse locked-once empty
expect "$name" "status 0 after waiting" "$([[ $status -eq 0 ]]; echo $?)"
expect "$name" "says it waits" "$(has "$output" "Waiting for another package manager")"
expect "$name" "updates twice" "$([[ $(grep -c " update " <<<"$calls") -eq 2 ]]; echo $?)"

name="root, apt-get update fails"
run 0 refuse fail empty
expect "$name" "status 1" "$([[ $status -eq 1 ]]; echo $?)"
expect "$name" "says the update failed" "$(has "$output" "apt-get update failed")"
expect "$name" "shows apt-get's reason" "$(has "$output" "E: Failed to fetch")"
expect "$name" "no install tried" "$(lacks "$calls" " install ")"

[[ $failures -eq 0 ]] && echo "install-deps: all cases passed"
exit $((failures > 0))
