#!/usr/bin/env bash
# `cmake --install` under the prefix ~/.local, whose share/zandrel is the user's own Zandrel
# folder: the install leaves the user's picture as it is and lists nothing of that folder in
# its manifest, the installed launcher copies the shipped picture only into a folder that has
# none, and a prefix inside the user's folder is refused before anything is written.
#   install_prefix_test.sh <build folder>
set -uo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

export HOME=$work/home XDG_DATA_HOME=
folder=$HOME/.local/share/zandrel
mkdir -p "$folder/grafx"
echo "the user's own picture" >"$folder/grafx/disk.ima"

if ! cmake --install "$build" --prefix "$HOME/.local" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  fail "the install under ~/.local failed"
fi
[[ $(cat "$folder/grafx/disk.ima") == "the user's own picture" ]] ||
  fail "the install changed the user's picture"
if grep -q "^$folder/" "$build/install_manifest.txt"; then
  fail "the manifest lists files of the user's folder: $(grep "^$folder/" "$build/install_manifest.txt")"
fi
shipped=$HOME/.local/share/org.zandrel.zandrel
[[ -s $shipped/grafx/disk.ima && -s $shipped/example.csv ]] ||
  fail "the shipped picture and example catalogue are not in $shipped"

# The launcher makes the folder before it starts the program, which a wrong option ends at
# once without a display.
"$HOME/.local/bin/zandrel" NOTITLE </dev/null >/dev/null 2>&1
[[ $(cat "$folder/grafx/disk.ima") == "the user's own picture" ]] ||
  fail "the installed launcher replaced the user's picture"
XDG_DATA_HOME=$work/fresh "$HOME/.local/bin/zandrel" NOTITLE </dev/null >/dev/null 2>&1
cmp -s "$shipped/grafx/disk.ima" "$work/fresh/zandrel/grafx/disk.ima" ||
  fail "the installed launcher did not copy the shipped picture into a new folder"

inside=$folder/usr
if cmake --install "$build" --prefix "$inside" >"$work/refused.log" 2>&1; then
  fail "an install with its prefix inside the user's folder went ahead"
fi
grep -q "is inside your" "$work/refused.log" ||
  fail "the refused install did not say why: $(cat "$work/refused.log")"
[[ ! -e $inside ]] || fail "the refused install wrote $inside"

[[ $failures -eq 0 ]] && echo "install under ~/.local: the user's folder is left alone"
exit $((failures > 0))
