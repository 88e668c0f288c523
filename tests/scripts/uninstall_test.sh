#!/usr/bin/env bash
# scripts/uninstall after `cmake --install`: under the prefix ~/.local, which already holds
# folders and files of other programs and the user's Zandrel folder, an install (made twice,
# as an update would) works, and the uninstall leaves the home folder exactly as it was
# before; a prefix the install made is taken away whole; a missing or doctored record
# removes nothing.
#   uninstall_test.sh <build folder> <scripts/uninstall>
set -uo pipefail
build=$1
uninstall=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

install_into() {
  if ! cmake --install "$build" --prefix "$1" >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    fail "the install under $1 failed"
  fi
}

# Every path under a folder with its type and, for a file, its contents' checksum.
listing() {
  (cd "$1" && find . -printf '%y %p\n' | sort &&
    find . -type f -exec md5sum {} + | sort -k 2)
}

export HOME=$work/home XDG_DATA_HOME=
prefix=$HOME/.local
mkdir -p "$prefix/bin" "$prefix/share/man" "$prefix/share/applications" \
  "$HOME/.local/share/zandrel/data" "$HOME/.local/share/zandrel/grafx"
echo "another program's entry" >"$prefix/share/applications/other.desktop"
echo "the user's catalogue" >"$HOME/.local/share/zandrel/data/program.dat"
echo "the user's picture" >"$HOME/.local/share/zandrel/grafx/disk.ima"
listing "$HOME" >"$work/before"

install_into "$prefix"
version=$("$prefix/bin/zandrel" --version 2>&1)
[[ $version == "Zandrel "* ]] || fail "the installed zandrel --version printed: $version"
# The installed launcher starts the installed program, which a wrong option ends at once.
"$prefix/bin/zandrel" NOTITLE </dev/null >"$work/run.log" 2>&1
grep -q "Invalid parameter." "$work/run.log" ||
  fail "the installed program did not start: $(cat "$work/run.log")"
install_into "$prefix"

if ! "$uninstall" "$prefix" >"$work/uninstall.log" 2>&1; then
  fail "the uninstall failed: $(cat "$work/uninstall.log")"
fi
listing "$HOME" >"$work/after"
diff -u "$work/before" "$work/after" >"$work/left" ||
  fail "the home folder is not as it was before the install:"$'\n'"$(cat "$work/left")"

mkdir "$work/fresh"
install_into "$work/fresh/prefix"
"$uninstall" "$work/fresh/prefix" >/dev/null 2>&1 || fail "the uninstall of a new prefix failed"
[[ ! -e $work/fresh/prefix ]] ||
  fail "a prefix the install made was left: $(find "$work/fresh/prefix")"

if "$uninstall" "$work/fresh/prefix" >"$work/missing.log" 2>&1; then
  fail "an uninstall without an install succeeded"
fi
grep -q "install-record" "$work/missing.log" ||
  fail "an uninstall without an install did not say why: $(cat "$work/missing.log")"

install_into "$work/doctored"
echo "../outside" >>"$work/doctored/share/org.zandrel.zandrel/install-record"
if "$uninstall" "$work/doctored" >"$work/doctored.log" 2>&1; then
  fail "an uninstall whose record names a path outside the prefix succeeded"
fi
[[ -x $work/doctored/bin/zandrel ]] || fail "an untrusted record still had files removed"

[[ $failures -eq 0 ]] && echo "uninstall: the prefix is left as the install found it"
exit $((failures > 0))
