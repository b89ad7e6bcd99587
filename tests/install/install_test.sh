#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# install_test.sh CHECK BUILD_DIR: one check of the installed program (see CMakeLists.txt).
set -euo pipefail
check=$1
build=$2
scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
source=$(sed -n 's/^ringwald_SOURCE_DIR:STATIC=//p' "$build/CMakeCache.txt")
bindir=$(sed -n 's/^RINGWALD_INSTALL_BINDIR:STRING=//p' "$build/CMakeCache.txt")

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
need() {
  command -v "$1" >/dev/null || { echo "$1 is not installed: skipped"; exit 77; }
}
install_tree() {
  cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
}

case $check in
  version)
    # Both programs answer without a display and without touching a league.
    for program in ringwald-cli ringwald; do
      [ -x "$build/bin/$program" ] || continue
      out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$scratch" \
            "$build/bin/$program" --version) || fail "$program --version exited with $?"
      [ "$(head -n 1 <<<"$out")" = "$program $version" ] ||
        fail "$program --version printed '$out', not '$program $version' first"
      grep -q "GPL-3.0-or-later" <<<"$out" || fail "$program --version does not name the licence"
    done
    if [ -x "$build/bin/ringwald" ]; then
      # Without a display: a sentence that names the terminal program, and 1.
      status=0
      err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$scratch" \
            "$build/bin/ringwald" 2>&1 >/dev/null) || status=$?
      [ "$status" -eq 1 ] || fail "ringwald without a display exited with $status: $err"
      grep -q "no display" <<<"$err" && grep -q "ringwald-cli" <<<"$err" ||
        fail "ringwald without a display said: $err"
      ! grep -q "Reinstalling" <<<"$err" || fail "ringwald without a display blames the install: $err"
      # An option it does not take is refused before any league is made.
      status=0
      err=$(env -u DISPLAY QT_QPA_PLATFORM=offscreen HOME="$scratch" "$build/bin/ringwald" --dta x 2>&1) ||
        status=$?
      [ "$status" -eq 2 ] && grep -q -- "--dta" <<<"$err" || fail "ringwald --dta: status $status: $err"
    fi
    [ -z "$(ls -A "$scratch")" ] || fail "--version wrote into HOME: $(ls -A "$scratch")"
    grep -q "ringwald $version" "$source/packaging/generated/ringwald-cli.1" ||
      fail "the manual page does not carry $version"
    ;;
  tree)
    install_tree
    cd "$scratch/prefix"
    for f in "$bindir/ringwald-cli" share/man/man1/ringwald-cli.1.gz \
             share/bash-completion/completions/ringwald-cli share/ringwald/roster/HEAVY/HEAVY.DAT \
             share/ringwald/roster/FLY/FLY.RAT share/ringwald/roster-sources/heavy.toml \
             share/doc/ringwald/copyright share/doc/ringwald/changelog.gz; do
      [ -f "$f" ] || fail "$f is not installed"
    done
    if [ -x "$build/bin/ringwald" ]; then
      for f in "$bindir/ringwald" share/man/man1/ringwald.1.gz share/ringwald/help/index.html \
               share/applications/org.ringwald.Ringwald.desktop \
               share/metainfo/org.ringwald.Ringwald.metainfo.xml \
               share/icons/hicolor/scalable/apps/ringwald.svg \
               share/icons/hicolor/48x48/apps/ringwald.png \
               share/icons/hicolor/256x256/apps/ringwald.png; do
        [ -f "$f" ] || fail "$f is not installed"
      done
    fi
    # Nothing of a league is shipped: no histories, no build leftovers.
    stray=$(find share/ringwald/roster -type f ! -name '*.DAT' ! -name '*.RAT')
    [ -z "$stray" ] || fail "the shipped roster holds more than division files: $stray"
    ;;
  league)
    # The installed tree run by an ordinary user with a new HOME: the first run makes his league
    # from the shipped roster, a bout posts into it, stats show it, and the prefix stays as it was.
    install_tree
    chmod 755 "$scratch"
    home=$scratch/home
    mkdir -p "$home"
    as_user=()
    if [ "$(id -u)" -eq 0 ]; then
      need setpriv
      chown 65534:65534 "$home"
      as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    fi
    run() {
      env -i PATH=/usr/bin:/bin HOME="$home" LC_ALL=C.UTF-8 TZ=UTC "${as_user[@]}" \
        "$scratch/prefix/$bindir/ringwald-cli" "$@"
    }
    snapshot() {
      (cd "$scratch/prefix" && find . -printf '%p %m %s\n' | sort && find . -type f -exec md5sum {} + | sort)
    }
    before=$(snapshot)
    run boxers heavy >"$scratch/boxers.txt" || fail "boxers heavy failed in a new HOME"
    league=$home/.local/share/ringwald
    [ -f "$league/HEAVY/HEAVY.DAT" ] || fail "the first run did not seed $league"
    if [ ${#as_user[@]} -gt 0 ]; then
      [ "$(stat -c %u "$league/HEAVY/HEAVY.DAT")" = 65534 ] || fail "the league is not the user's own"
    fi
    grep -q BORYSENKO "$scratch/boxers.txt" || fail "the seeded league lists no BORYSENKO"
    run fight --division heavy --rounds 3 --seed 1 BORYSENKO KENMAN >"$scratch/fight.txt" ||
      fail "the bout failed: $(cat "$scratch/fight.txt")"
    run stats heavy --json >"$scratch/stats.json" || fail "stats failed"
    python3 - "$scratch/stats.json" <<'PY' || fail "stats do not show the bout"
import json, sys
boxers = json.load(open(sys.argv[1]))["boxers"]
fought = sum(b["wins"] + b["losses"] + b["draws"] for b in boxers if b["boxer"]["name"].startswith(("BORYSENKO", "KENMAN")))
sys.exit(0 if fought == 2 and sum(b["wins"] + b["losses"] + b["draws"] for b in boxers) == 2 else 1)
PY
    run record --division heavy BORYSENKO | grep -q KENMAN || fail "BORYSENKO's record does not show the bout"
    # The installed roster sources are what roster update merges by default: nothing to change
    # in a league just made from them, and his bout kept.
    run roster update >"$scratch/update.txt" 2>&1 || fail "roster update failed: $(cat "$scratch/update.txt")"
    run record --division heavy BORYSENKO | grep -q KENMAN || fail "roster update lost the bout"
    [ "$before" = "$(snapshot)" ] || fail "the installed tree changed: $(diff <(echo "$before") <(snapshot))"
    if [ -x "$scratch/prefix/$bindir/ringwald" ]; then
      env -i PATH=/usr/bin:/bin HOME="$home" "${as_user[@]}" "$scratch/prefix/$bindir/ringwald" --version |
        grep -qx "ringwald $version" || fail "the installed ringwald --version"
    fi
    ;;
  validators)
    need desktop-file-validate
    need appstreamcli
    install_tree
    share=$scratch/prefix/share
    [ -f "$share/applications/org.ringwald.Ringwald.desktop" ] || { echo "no desktop program: skipped"; exit 77; }
    desktop-file-validate "$share/applications/org.ringwald.Ringwald.desktop"
    appstreamcli validate --no-net --pedantic "$share/metainfo/org.ringwald.Ringwald.metainfo.xml"
    grep -qx "Icon=ringwald" "$share/applications/org.ringwald.Ringwald.desktop"
    for page in "$share"/man/man1/*.1.gz; do
      zcat "$page" | grep -A1 '^\.SH NAME' | tail -n 1 | grep -q ' \\- [A-Z]' || fail "$page: NAME has no description"
      for section in DESCRIPTION ENVIRONMENT FILES "EXIT STATUS"; do
        zcat "$page" | grep -qx "\.SH $section" || fail "$page has no $section"
      done
    done
    if command -v groff >/dev/null; then
      for page in "$share"/man/man1/*.1.gz; do
        warnings=$(zcat "$page" | groff -man -ww -z 2>&1)
        [ -z "$warnings" ] || fail "$page: $warnings"
      done
    fi
    ;;
  completion)
    # The completion offers the commands, the subcommands and an option's choices.
    completion=$source/packaging/generated/ringwald-cli.bash
    complete_words() {
      bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _ringwald_cli
               printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$@"
    }
    [ "$(complete_words ringwald-cli fi)" = fight ] || fail "'fi' does not complete to fight"
    [ "$(complete_words ringwald-cli roster b)" = build ] || fail "'roster b' does not complete to build"
    [ "$(complete_words ringwald-cli stats heavy --sort k)" = "$(printf 'kos\nkopct')" ] ||
      fail "stats --sort does not offer its choices: $(complete_words ringwald-cli stats heavy --sort k)"
    complete_words ringwald-cli fight --di | grep -qx -- --division || fail "fight --di does not complete"
    [ "$(complete_words ringwald-cli fight --division jrw)" = jrwelterweight ] ||
      fail "--division does not offer the divisions: $(complete_words ringwald-cli fight --division jrw)"
    [ "$(complete_words ringwald-cli stats fly)" = flyweight ] || fail "stats does not offer the divisions"
    [ "$(complete_words ringwald-cli fight --rounds 1)" = "$(printf '10\n12\n15')" ] ||
      fail "--rounds does not offer the lengths: $(complete_words ringwald-cli fight --rounds 1)"
    touch "$scratch/league-1991.rwl"
    [ "$(complete_words ringwald-cli backup "$scratch/league-19")" = "$scratch/league-1991.rwl" ] ||
      fail "backup does not complete a path: $(complete_words ringwald-cli backup "$scratch/league-19")"
    ;;
  package)
    need cpack
    need dpkg-deb
    need dpkg-shlibdeps
    (cd "$build" && cpack -G DEB -B "$scratch/deb" >"$scratch/cpack.log" 2>&1) ||
      { cat "$scratch/cpack.log"; fail "cpack -G DEB failed"; }
    deb=$(ls "$scratch"/deb/*.deb)
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    grep -q "libc6" <<<"$depends" || fail "the dependencies do not come from shlibdeps: $depends"
    if [ -x "$build/bin/ringwald" ]; then
      grep -q "libqt6widgets6" <<<"$depends" || fail "the Qt libraries are not among the dependencies"
    fi
    contents=$(dpkg-deb -c "$deb")
    grep -q "usr/share/ringwald/roster/HEAVY/HEAVY.DAT" <<<"$contents" || fail "the roster is not packaged"
    grep -q "usr/$bindir/ringwald-cli" <<<"$contents" || fail "ringwald-cli is not packaged"
    grep -q "usr/share/doc/ringwald/copyright" <<<"$contents" || fail "the copyright file is not packaged"
    if command -v lintian >/dev/null; then
      # Debian's checks of a package: not one error or warning, pedantic ones included.
      if ! lintian --pedantic --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1; then
        cat "$scratch/lintian.log"
        fail "lintian finds errors or warnings in the package (above)"
      fi
    else
      echo "lintian is not installed: the package is not checked by it"
    fi
    ;;
  *)
    fail "unknown check $check"
    ;;
esac
echo "install.$check: ok"
