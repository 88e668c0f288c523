#!/usr/bin/env bash
# Checks Zandrel's Debian package the way a newcomer meets it: builds the .deb, checks it and
# its desktop entry and AppStream metadata, installs it with apt-get, starts `zandrel` from
# the launcher under Xvfb with an empty home folder, takes a screenshot with F12, quits, and
# removes the package again.
#
#   tools/check_package.sh          in a clean Debian 12 root, so this machine is left as it
#                                   is: FRESH_DEBIAN names the command that runs a command
#                                   in such a root (called as: $FRESH_DEBIAN --root . --
#                                   COMMAND); it is not part of Zandrel
#   tools/check_package.sh --here   on this machine, which it changes (it installs and removes
#                                   the package): for CI, whose machine is a fresh Debian 12;
#                                   as root or with sudo that needs no password
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
fresh_debian=${FRESH_DEBIAN:-}

if [[ "${1:-}" != "--here" ]]; then
  if [[ -z "$fresh_debian" || ! -x "$fresh_debian" ]]; then
    echo "check_package: set FRESH_DEBIAN to a command that runs a command in a clean Debian 12" >&2
    echo "root; or, on a machine you may change (it installs and removes the package), run" >&2
    echo "  tools/check_package.sh --here" >&2
    exit 1
  fi
  cd "$top"
  exec "$fresh_debian" --root . -- tools/check_package.sh --here
fi

if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif sudo -n true 2>/dev/null; then
  as_root=(sudo -n)
else
  echo "check_package: --here installs and removes the package: run it as root or with sudo" >&2
  exit 1
fi

step() { echo "== $*"; }
fail() {
  echo "check_package: $*" >&2
  exit 1
}

work=$(mktemp -d)
x_server=""
program=""
cleanup() {
  [[ -n "$program" ]] && kill "$program" 2>/dev/null || true
  [[ -n "$x_server" ]] && kill "$x_server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$top/scripts/install-deps" --package-check

step "Building the package"
deb=$("$top/scripts/package" | tail -1)
[[ -f "$deb" ]] || fail "no package was built"
# The program's version, which the package's version begins with.
package_version=$(dpkg-deb --field "$deb" Version)
version=${package_version%-*}

step "lintian $(basename "$deb")"
lintian_status=0
# Every tag down to the pedantic ones fails the check, but one: the package is built here, not
# uploaded to Debian, so its first changelog entry has no "intent to package" bug to close.
lintian --fail-on error,warning,info,pedantic --info --pedantic \
  --suppress-tags initial-upload-closes-no-bugs "$deb" >"$work/lintian.log" 2>&1 ||
  lintian_status=$?
grep -v "running with root privileges" "$work/lintian.log" || true
[[ $lintian_status -eq 0 ]] || fail "lintian reports the tags above"

step "Installing it with apt-get"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "$(realpath "$deb")" \
  >"$work/apt-install.log" 2>&1 ||
  { cat "$work/apt-install.log" >&2; fail "apt-get install failed"; }
for command in zandrel zandrel-data; do
  [[ $(command -v "$command") == /usr/bin/$command ]] || fail "$command is not on the PATH"
  [[ -s /usr/share/man/man1/$command.1.gz ]] || fail "no manual page for $command"
done
zandrel-data --help >/dev/null || fail "zandrel-data --help failed"
answer=$(zandrel --version </dev/null) || fail "zandrel --version failed"
[[ $answer == "Zandrel $version" ]] || fail "zandrel --version says \"$answer\", not Zandrel $version"
[[ -s /usr/share/org.zandrel.zandrel/example.csv ]] || fail "no example catalogue"
zandrel-data --version >/dev/null || fail "zandrel-data --version failed"
[[ -s /usr/share/bash-completion/completions/zandrel-data ]] ||
  fail "no bash completion for zandrel-data"

step "Checking the installed desktop entry and AppStream metadata"
# It ends with status 0 on hints, so any line it prints fails the check.
desktop_issues=$(desktop-file-validate /usr/share/applications/org.zandrel.zandrel.desktop 2>&1 || true)
[[ -z "$desktop_issues" ]] || fail "desktop-file-validate reports: $desktop_issues"
# --strict fails on every issue down to the pedantic ones, as lintian does above; --no-net
# because the metadata names no address to fetch and the check runs offline.
appstreamcli validate --pedantic --strict --no-net \
  /usr/share/metainfo/org.zandrel.zandrel.metainfo.xml ||
  fail "appstreamcli reports the issues above"
for size in 16 22 24 32 48 64 128 256; do
  [[ -s /usr/share/icons/hicolor/${size}x${size}/apps/org.zandrel.zandrel.png ]] ||
    fail "no ${size}px icon"
done

step "Starting zandrel under Xvfb with an empty home folder"
home="$work/home"
mkdir -p "$home"
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
x_server=$!
exec 3>&-
for _ in $(seq 100); do
  [[ -s "$work/display" ]] && break
  sleep 0.1
done
[[ -s "$work/display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
display=":$(head -1 "$work/display")"
env -i HOME="$home" PATH=/usr/bin:/bin DISPLAY="$display" zandrel notitle nojoke \
  >"$work/zandrel.log" 2>&1 &
program=$!
title="Zandrel v$version"
window=$(DISPLAY="$display" timeout 20 xdotool search --sync --onlyvisible --name "^${title//./\\.}\$" |
  head -1) || fail "no window appeared: $(cat "$work/zandrel.log")"
folder="$home/.local/share/zandrel"
[[ -d "$folder/data" && -s "$folder/grafx/disk.ima" ]] ||
  fail "the launcher did not make $folder with data/ and grafx/disk.ima"

step "Taking a screenshot with F12"
sleep 1  # the main menu is drawn right after the window appears
DISPLAY="$display" xdotool key --window "$window" F12
for _ in $(seq 100); do
  compgen -G "$folder/screenshots/zandrel-*.png" >/dev/null && break
  sleep 0.1
done
shot=$(compgen -G "$folder/screenshots/zandrel-*.png" | head -1) ||
  fail "F12 left no screenshot in $folder/screenshots: $(cat "$work/zandrel.log")"
# The signature, then IHDR: 640 x 480, 8-bit indexed.
header=$(od -An -tx1 -j0 -N26 "$shot" | tr -d ' \n')
[[ $header == 89504e470d0a1a0a0000000d4948445200000280000001e00803 ]] ||
  fail "$shot is not a 640x480 indexed PNG ($header)"
echo "$shot"

step "Quitting without saving"
DISPLAY="$display" xdotool key --window "$window" ctrl+q
sleep 0.5
DISPLAY="$display" xdotool key --window "$window" ctrl+n
for _ in $(seq 200); do
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
status=0
wait "$program" || status=$?
program=""
[[ $status -eq 0 ]] || fail "zandrel ended with status $status: $(cat "$work/zandrel.log")"

step "Removing the package"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y zandrel \
  >"$work/apt-remove.log" 2>&1 ||
  { cat "$work/apt-remove.log" >&2; fail "apt-get remove failed"; }
if dpkg-query -W -f='${Status}' zandrel 2>/dev/null | grep -q "ok installed"; then
  fail "zandrel is still installed"
fi
for path in /usr/bin/zandrel /usr/bin/zandrel-data /usr/libexec/zandrel /usr/share/org.zandrel.zandrel \
  /usr/share/applications/org.zandrel.zandrel.desktop \
  /usr/share/bash-completion/completions/zandrel-data; do
  [[ ! -e $path ]] || fail "$path is left after removal"
done
[[ -f "$shot" ]] || fail "removing the package touched the user's folder"
echo "check_package: the package builds, installs, starts, takes a screenshot and goes"
