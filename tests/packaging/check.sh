#!/usr/bin/env bash
# Checks of what the install and the Debian package give a user: the manual
# pages, the shell completion, the desktop metadata, the editor's own --help
# and --version, and the package itself.
#   check.sh man|completion|metadata|editor|package BUILD_DIR SOURCE_DIR
set -euo pipefail
what=$1 build=$(cd "$2" && pwd) source=$(cd "$3" && pwd)
cli=$build/src/fretwright-cli
gen=$build/share
fail() { echo "FAIL: $*" >&2; exit 1; }

# The commands fretwright-cli --help lists.
commands() { "$cli" --help | sed -n '/^Commands:/,/^$/p' | awk 'NR > 1 && NF { print $1 }'; }

case $what in
man)
  for page in fretwright fretwright-cli; do
    text=$(MANWIDTH=100 man -l "$gen/man/$page.1" 2>&1) || fail "man -l $page.1: $text"
    grep -q "^NAME" <<<"$text" || fail "$page.1 renders without a NAME section"
    grep -q -- "--version" <<<"$text" || fail "$page.1 does not name --version"
    if grep -q "warning" <<<"$text"; then fail "$page.1 renders with warnings: $text"; fi
  done
  text=$(MANWIDTH=200 man -l "$gen/man/fretwright-cli.1" | col -b)
  n=0
  for c in $(commands); do
    n=$((n + 1))
    grep -q "fretwright-cli $c" <<<"$text" || fail "fretwright-cli.1 does not document '$c'"
    # Every option the command's --help names is in the page.
    for o in $("$cli" "$c" --help | grep -o -- '--[a-z][a-z0-9-]*' | sort -u); do
      grep -q -- "$o" <<<"$text" || fail "fretwright-cli.1 does not name $o of '$c'"
    done
  done
  [ "$n" -ge 5 ] || fail "fretwright-cli --help lists only $n commands"
  for s in "EXIT STATUS" "FILES" "ENVIRONMENT" "FRETWRIGHT_HOME" "Fw400.ini"; do
    grep -q "$s" <<<"$text" || fail "fretwright-cli.1 has no '$s'"
  done
  ;;

completion)
  tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
  touch "$tmp/song.fw4" "$tmp/old.FWT" "$tmp/notes.doc" "$tmp/piece.mid" "$tmp/bank.sf2"
  mkdir "$tmp/folder"
  # Runs the completion for the words given, the last one being completed;
  # prints what it offers, one per line, sorted.
  complete_words() {
    bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _fretwright_cli; printf "%s\n" "${COMPREPLY[@]}" | sort' \
      _ "$gen/bash-completion/fretwright-cli" "$@"
  }
  offered=$(complete_words fretwright-cli "")
  for c in $(commands); do grep -qx "$c" <<<"$offered" || fail "completion does not offer '$c': $offered"; done
  check() {  # expected (space-separated, sorted) then the words
    local expected=$1; shift
    local got; got=$(cd "$tmp" && complete_words "$@" | tr '\n' ' ' | sed 's/ $//')
    [ "$got" = "$expected" ] || fail "completing '$*': expected '$expected', got '$got'"
  }
  check "convert" fretwright-cli con
  check "--page-size" fretwright-cli convert a.fw4 b.pdf --page-s
  check "A4 Letter" fretwright-cli convert a.fw4 b.pdf --page-size ""
  check "0 1 2 3 4" fretwright-cli convert a.tab b.fw4 --mode ""
  check "name search" fretwright-cli chord ""
  check "all medium simple" fretwright-cli chord search --mode ""
  check "--json" fretwright-cli info --j
  # Files of the command's types (in any case) and folders.
  check "folder old.FWT song.fw4" fretwright-cli info ""
  check "folder old.FWT piece.mid song.fw4" fretwright-cli convert ""
  check "bank.sf2 folder" fretwright-cli convert a.fw4 b.wav --soundfont ""
  ;;

metadata)
  desktop-file-validate "$source/src/app/desktop/fretwright.desktop"
  appstreamcli validate --no-net "$gen"/metainfo/*.metainfo.xml
  # The metadata names this version and the score type the desktop entry opens.
  version=$("$cli" --version | awk '{ print $2 }')
  grep -q "release version=\"$version\"" "$gen"/metainfo/*.metainfo.xml || fail "metainfo has no release $version"
  mime=$(sed -n 's/^MimeType=\(.*\);$/\1/p' "$source/src/app/desktop/fretwright.desktop")
  grep -q "<mediatype>$mime</mediatype>" "$gen"/metainfo/*.metainfo.xml || fail "metainfo does not provide $mime"
  ;;

editor)
  # Both answered without a display.
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$build/src/fretwright" --version)
  [ "$out" = "$("$cli" --version | sed 's/fretwright-cli/fretwright/')" ] || fail "fretwright --version: '$out'"
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$build/src/fretwright" --help)
  grep -q "^Usage: fretwright" <<<"$out" || fail "fretwright --help: '$out'"
  ;;

package)
  tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
  (cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" >cpack.log 2>&1) || { cat "$tmp/cpack.log"; fail "cpack"; }
  deb=$(ls "$tmp"/fretwright_*.deb)
  info=$(dpkg-deb -I "$deb")
  for d in fluid-soundfont-gm lilypond-fonts libqt6widgets6 libfluidsynth3 libsndfile1 libasound2 libc6; do
    grep -q "^ Depends:.*$d" <<<"$info" || fail "the package does not depend on $d: $info"
  done
  grep -q "^ Maintainer: " <<<"$info" || fail "no maintainer"
  files=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|')
  for f in /usr/bin/fretwright /usr/bin/fretwright-cli /usr/share/fretwright/fwl/English.fwl \
           /usr/share/fretwright/data/Tunings.dat /usr/share/fretwright/hlp/ \
           /usr/share/applications/fretwright.desktop /usr/share/mime/packages/fretwright.xml \
           /usr/share/icons/hicolor/scalable/apps/fretwright.svg /usr/share/icons/hicolor/48x48/apps/fretwright.png \
           /usr/share/icons/hicolor/256x256/mimetypes/application-x-fretwright-score.png \
           /usr/share/man/man1/fretwright.1.gz /usr/share/man/man1/fretwright-cli.1.gz \
           /usr/share/bash-completion/completions/fretwright-cli /usr/share/metainfo/org.fretwright.Fretwright.metainfo.xml \
           /usr/share/doc/fretwright/copyright /usr/share/doc/fretwright/changelog.Debian.gz; do
    grep -qx -- "$f" <<<"$files" || fail "the package has no $f"
  done
  # Nothing the package manager makes itself (icon and MIME caches).
  if grep -E 'mime\.cache|icon-theme\.cache|mimeinfo\.cache|/mime/(globs|magic)' <<<"$files"; then fail "generated caches in the package"; fi
  # The unpacked programs find their data beside them.
  dpkg-deb -x "$deb" "$tmp/root"
  export FRETWRIGHT_HOME=$tmp/home
  "$tmp/root/usr/bin/fretwright-cli" chord name --tuning 40,45,50,55,59,64 --frets x,3,2,0,1,0 | grep -q "^C" ||
    fail "the packaged fretwright-cli cannot name a C chord"
  ;;

*) fail "unknown check '$what'" ;;
esac
echo "ok: $what"
