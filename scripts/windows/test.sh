#!/usr/bin/env bash
# scripts/windows/test.sh BUILD DIST [SHOTS]: the Windows programs under Wine (run by scripts/windows.sh --test).
#  1. the test programs built for Windows (ctest, through Wine): the modules in-process (the path table
#     included), the emulator and the vktctl result-contract table against vktctl.exe;
#  2. recordings copied by vktctl.exe are byte for byte those of the Linux vktctl, from the Linux vktsim and
#     from vktsim.exe;
#  3. the emulator's hostile list: vktctl.exe leaves no file outside the chosen folder and no name Windows
#     cannot keep;
#  4. folders as Windows users write them (rooted, drive, relative, long, \\?\) for vktctl.exe download;
#  5. one encoding: vktctl.exe's German help and progress line in a file and in Wine's console;
#  6. Ctrl+C: vktctl.exe stops a copy, exits 130 and keeps the earlier file;
#  7. the installer: its shortcuts' working folder, a refused uninstall while the program runs, then a clean one;
#     the checksums beside the packages;
#  8. the window: pictures of the three pages in English and German (SHOTS, default docs/screenshots), started
#     in the program's folder as a shortcut might, copying into the user's Music folder; then 20 runs that
#     each show a WAV preview and close, each of which must end at once.
#
# It cannot harm the machine it runs on: everything it writes is in a folder it made, with a home folder and
# a Wine prefix of its own (the prefix's Documents, Music ... are links into that home); it removes only what
# lies in that folder, ends only the processes it started (by their ids) and takes a free X display.
set -euo pipefail
# The whole script is read before it runs (a braced block), so that editing it during a run changes nothing.
{
BUILD=$(realpath "$1")
DIST=$(realpath "$2")
cd "$(dirname "$0")/../.."
ROOT=$PWD
SHOTS=$(realpath -m "${3:-docs/screenshots}")
CACHE=${VKT_WINDOWS_CACHE:-$HOME/.cache/vktlink-windows}
PREFIX=$CACHE/prefix
VERSION=$(sed -n 's/^project(vktlink VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")

# The Linux programs to compare with (built before the home folder below is set, as for any build here).
"$ROOT/scripts/build.sh" vktctl vktsim >/dev/null
LINUX_VKTCTL=$ROOT/build/vktctl
LINUX_VKTSIM=$ROOT/build/vktsim
WIN_VKTCTL=$DIST/vktctl.exe
WIN_VKTSIM=$DIST/vktsim.exe

WORK=$(realpath "$(mktemp -d "${TMPDIR:-/tmp}/vktlink-wintest.XXXXXX")")
PIDS=()
cleanup() {
  local p
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  # The Wine server of this run's own prefix (never one the caller's environment names), and with it the
  # programs still running in it.
  [ -n "${OWN_PREFIX:-}" ] && WINEPREFIX=$OWN_PREFIX wineserver -k >/dev/null 2>&1 || true
  for p in "${PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
  # rm does not follow the links in the prefix (drive letters, the user's folders).
  rm -rf -- "$WORK"
}
trap cleanup EXIT
log() { printf '== %s: %s\n' "$(date +%T)" "$*"; }
failures=0
check() {  # check TEXT COMMAND...: runs COMMAND, counts a failure
  local what=$1
  shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}
# remove_own PATH...: removes what this run made; refuses anything that is, or leads through a link to,
# a place outside its folder.
remove_own() {
  local p real
  for p in "$@"; do
    real=$(realpath -m -- "$p")
    case "$real" in
      "$WORK"/?*) rm -rf -- "$real" ;;
      *) echo "     refusing to remove $p: it is $real, outside $WORK" >&2; return 1 ;;
    esac
  done
}

# A home of this run's own: Wine links the prefix user's Documents, Music, Desktop ... to folders of the home
# (by the XDG user folders named here), so what the programs and this script do there stays in $WORK.
export HOME=$WORK/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
mkdir -p "$HOME/Documents" "$HOME/Music" "$XDG_CONFIG_HOME"
printf 'XDG_DOCUMENTS_DIR="$HOME/Documents"\nXDG_MUSIC_DIR="$HOME/Music"\n' >"$XDG_CONFIG_HOME/user-dirs.dirs"
OWN_PREFIX=$WORK/wine
export WINEPREFIX=$OWN_PREFIX
export WINEDEBUG=-all
# No prompts to install Wine's .NET and HTML parts.
export WINEDLLOVERRIDES="mscoree,mshtml="

# An X server on a display that is free now (it picks the number itself), with a window manager.
Xvfb -displayfd 3 -screen 0 1280x800x24 -dpi 96 -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
PIDS+=($!)
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; kill -0 "${PIDS[0]}" 2>/dev/null || break; sleep 0.1; done
[ -s "$WORK/display" ] || { echo "no X server could start"; exit 1; }
export DISPLAY=:$(head -n1 "$WORK/display")
openbox >/dev/null 2>&1 &
PIDS+=($!)
log "a Wine prefix of this run's own (display $DISPLAY)"
wineboot -i >/dev/null 2>&1
WINEUSER_DIR=$WINEPREFIX/drive_c/users/$(id -un)
for link in "$WINEUSER_DIR"/*; do
  [ -L "$link" ] || continue
  case "$(realpath -m -- "$link")" in
    "$WORK"/*) ;;
    *) echo "the Wine user's folder $link leads outside $WORK: stopping"; exit 1 ;;
  esac
done
MUSIC=$WINEUSER_DIR/Music
# One Wine server for the whole run, and Wine's own services and desktop, all started here with their output
# closed: started by a program under ctest, they would keep that test's output pipe open, and ctest would
# wait for it as long as they live.
wineserver -p >/dev/null 2>&1 || true
wine cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
# Qt's libraries for the test programs; the offscreen platform, which is not shipped, for the tests.
export WINEPATH="$(winepath -w "$DIST");$(winepath -w "$PREFIX/bin")"
# A qt.conf beside the test programs and the programs they start (Wine's Qt does not take QT_PLUGIN_PATH
# from here): without it, each would stop at "no Qt platform plugin could be initialized" and wait for its
# box to be closed. It also names Qt's own translations, which the package carries.
for conf in "$BUILD/tests/qt.conf" "$BUILD/qt.conf"; do
  printf '[Paths]\r\nPlugins = %s\r\nTranslations = %s\r\n' "$(winepath -w "$PREFIX/plugins" | tr '\\' /)" \
    "$(winepath -w "$DIST/translations" | tr '\\' /)" >"$conf"
done

# --- 1. The test programs.
log "test programs under Wine"
check "ctest (Windows build, under Wine)" env QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 \
  ctest --test-dir "$BUILD" --output-on-failure -j2 -L "unit|e2e"

# start_sim NAME COMMAND...: starts an emulator on a free port, sets PORT.
start_sim() {
  local out=$WORK/$1.out
  "${@:2}" --port 0 >"$out" 2>&1 &
  PIDS+=($!)
  for _ in $(seq 100); do
    PORT=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$out" | head -n1 | tr -d '\r')
    [ -n "$PORT" ] && return 0
    sleep 0.2
  done
  echo "no emulator from ${*:2}: $(cat "$out")"
  return 1
}
vktctl_linux() { LC_ALL=C "$LINUX_VKTCTL" --host 127.0.0.1 --port "$PORT" "$@"; }
vktctl_windows() { LC_ALL=C wine "$WIN_VKTCTL" --host 127.0.0.1 --port "$PORT" "$@"; }

# --- 2. The same bytes from either build.
same_downloads() {  # same_downloads LABEL: every demo row, decoded and raw, by both programs
  local a=$WORK/$1-linux b=$WORK/$1-windows
  mkdir -p "$a" "$b"
  local rows
  rows=$(vktctl_linux list | wc -l)
  for row in $(seq 0 $((rows - 1))); do
    for raw in "" --raw; do
      vktctl_linux download "$row" $raw --dir "$a" --overwrite >/dev/null 2>&1 || return 1
      (cd "$b" && vktctl_windows download "$row" $raw --dir . --overwrite >/dev/null 2>&1) || return 1
    done
  done
  [ "$(ls "$a" | wc -l)" -gt 10 ] && diff -r "$a" "$b"
}
log "downloads from the Linux emulator"
start_sim linux-sim "$LINUX_VKTSIM"
DEMO_PORT=$PORT
check "vktctl.exe downloads = vktctl downloads (Linux vktsim)" same_downloads linuxsim
log "downloads from vktsim.exe"
start_sim windows-sim wine "$WIN_VKTSIM"
check "vktctl.exe downloads = vktctl downloads (vktsim.exe)" same_downloads windowssim

# --- 4. Folders as Windows users write them, each given to --dir from a current folder on the same drive.
folders_as_written() {
  PORT=$DEMO_PORT
  local base=$WORK/paths long
  long=$base/$(printf 'l%.0s' $(seq 120))/$(printf 'm%.0s' $(seq 120))/$(printf 'n%.0s' $(seq 40))
  mkdir -p "$base/cwd" "$base/rooted" "$base/drive" "$base/relative" "$base/slashes" "$base/prefixed" "$long"
  local win rooted drive
  win=$(winepath -w "$base")  # Z:\...
  drive=${win%%\\*}         # the drive of / (winepath itself cuts paths at 260 characters)
  rooted=${win#?:}            # \... on the current folder's drive
  local -a cases=("rooted|$rooted\\rooted" "drive|$win\\drive" "relative|..\\relative"
    "slashes|${rooted//\\//}/slashes" "prefixed|\\\\?\\$win\\prefixed"
    "long|$drive${long//\//\\}")
  local c name dir folder ok=0
  for c in "${cases[@]}"; do
    name=${c%%|*} dir=${c#*|}
    case $name in long) folder=$long ;; *) folder=$base/$name ;; esac
    if (cd "$base/cwd" && vktctl_windows download 0 --dir "$dir" >"$WORK/paths-$name.out" 2>&1) &&
      [ -f "$folder/File1_40960Spls_145500000Hz.WAV" ]; then
      echo "     $name ($dir): saved"
    else
      echo "     $name ($dir): $(tr -d '\r' <"$WORK/paths-$name.out" | tail -n2 | tr '\n' ' ')"
      ok=1
    fi
  done
  [ -z "$(ls -A "$base/cwd")" ] || { echo "     something landed in the current folder"; ok=1; }
  # A long path is about 300 characters: past Windows' old limit of 260.
  echo "     the long folder: $((${#long} + 2)) characters"
  return $ok
}
log "folders as Windows users write them"
check "vktctl.exe download --dir: rooted, drive, relative, forward slashes, \\\\?\\ and long folders" folders_as_written

# --- 5. One encoding, in a file and in Wine's console (a terminal gives the program a console there).
utf8_in_file() {
  local out=$WORK/help-de.txt
  wine "$WIN_VKTCTL" --lang de --help >"$out" 2>&1 || return 1
  iconv -f UTF-8 -t UTF-8 "$out" >/dev/null && grep -q "Empfängers" "$out"
}
utf8_in_console() {
  PORT=$DEMO_PORT
  local out=$WORK/console.txt shown
  mkdir -p "$WORK/console"
  # script gives the program a terminal; Wine makes it a console, written with WriteConsoleW.
  (cd "$WORK/console" && LC_ALL=C.UTF-8 timeout 120 script -qec \
    "wine '$WIN_VKTCTL' --lang de --help; wine '$WIN_VKTCTL' --lang de --host 127.0.0.1 --port $PORT download 0 --dir ." \
    /dev/null </dev/null >"$out" 2>&1) || true
  # What the console showed, without its own control sequences.
  shown=$(sed 's/\x1b\[[0-9;?]*[A-Za-z]//g; s/\x1b[()][A-Z0-9]//g' "$out" | tr -d '\r')
  grep -q "Empfängers" <<<"$shown" || { echo "     no Empfängers: $(grep -a -m1 Empf <<<"$shown")"; return 1; }
  ! grep -q "Ã" <<<"$shown" || { echo "     mixed encodings: $(grep -a -m1 Ã <<<"$shown")"; return 1; }
  # The progress line's erase is done, not printed.
  ! grep -q '\[K' <<<"$shown" || { echo "     a raw line erase: $(grep -a -m1 '\[K' <<<"$shown")"; return 1; }
  [ -f "$WORK/console/File1_40960Spls_145500000Hz.WAV" ]
}
log "encodings"
check "vktctl.exe --lang de --help into a file: UTF-8" utf8_in_file
check "vktctl.exe in Wine's console: umlauts and the progress line shown right" utf8_in_console

# --- 3. The hostile list.
hostile_stays_inside() {
  local root=$WORK/hostile
  mkdir -p "$root/a/b/c"
  local rows
  rows=$(vktctl_linux list | wc -l)
  for row in $(seq 0 $((rows - 1))); do
    for raw in "" --raw; do
      (cd "$root/a/b/c" && timeout 60 wine "$WIN_VKTCTL" --host 127.0.0.1 --port "$PORT" download "$row" $raw \
        --dir . --overwrite >/dev/null 2>&1) || true
    done
  done
  # Everything below the root: the three folders and plain names in the last (which start with "File" and
  # end in an extension, so no device name and no trailing dot).
  local bad
  bad=$(cd "$root" && find . -mindepth 1 | grep -Ev '^\./a(/b(/c)?)?$' |
    grep -Ev '^\./a/b/c/File[0-9]+_[A-Za-z0-9_.-]*Hz\.(WAV|HEX|TXT|BMP)$' || true)
  local files
  files=$(find "$root/a/b/c" -type f | wc -l)
  echo "     $files files, all in the folder"
  [ -z "$bad" ] && [ "$files" -gt 0 ] || { echo "     outside or not portable: $bad"; return 1; }
}
log "hostile list"
start_sim hostile "$LINUX_VKTSIM" --hostile
check "hostile list: nothing outside the folder, every name portable" hostile_stays_inside

# --- 6. Ctrl+C: Wine hands a SIGINT to the program's console control handler as Ctrl+C.
ctrl_c_keeps_the_earlier_file() {
  local dir=$WORK/ctrlc
  mkdir -p "$dir"
  # A first recording of 8 MiB through a 200 kB/s link takes some 40 s: the copy is still running when the
  # Ctrl+C comes.
  start_sim slow "$LINUX_VKTSIM" --wlan 2:200 --first-recording 8192 || return 1
  local name=File1_40960Spls_145500000Hz.WAV
  rm -f "$dir"/*
  echo earlier >"$dir/$name"
  (cd "$dir" && exec wine "$WIN_VKTCTL" --host 127.0.0.1 --port "$PORT" download 0 --dir . --overwrite) \
    >"$WORK/ctrlc.out" 2>&1 &
  local pid=$!  # wine replaces itself with the program: this is its process
  # Once the copy has begun (its temporary file is there), it is interrupted.
  for _ in $(seq 300); do
    [ "$(ls -A "$dir" | wc -l)" -gt 1 ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -INT "$pid" 2>/dev/null || true
  local rc=0
  wait "$pid" || rc=$?
  echo "     exit $rc: $(tr -d '\r' <"$WORK/ctrlc.out" | tail -n1)"
  [ "$rc" = 130 ] && [ "$(cat "$dir/$name")" = earlier ] && [ "$(ls -A "$dir" | wc -l)" = 1 ]
}
log "Ctrl+C"
check "Ctrl+C stops a copy with exit 130, keeps the earlier file, leaves nothing beside it" \
  ctrl_c_keeps_the_earlier_file

# --- 7. The installer: a silent install into a folder of its own, the programs run from there, the Start-menu
# entries made with no working folder inside the program's; the uninstaller refuses while the program runs and
# then leaves neither the folder nor the entries behind.
lnk_working_folder() {  # lnk_working_folder FILE: the shortcut's working folder ("" for none)
  python3 - "$1" <<'PY'
import struct, sys
d = open(sys.argv[1], 'rb').read()
flags = struct.unpack_from('<I', d, 0x14)[0]
pos = 0x4C
if flags & 0x01: pos += 2 + struct.unpack_from('<H', d, pos)[0]   # the target's ID list
if flags & 0x02: pos += struct.unpack_from('<I', d, pos)[0]       # the link info
unicode = flags & 0x80
strings = {}
for bit, name in ((0x04, 'name'), (0x08, 'relative'), (0x10, 'workdir'), (0x20, 'args'), (0x40, 'icon')):
    if flags & bit:
        n = struct.unpack_from('<H', d, pos)[0]
        size = n * 2 if unicode else n
        raw = d[pos + 2:pos + 2 + size]
        strings[name] = raw.decode('utf-16-le' if unicode else 'latin-1')
        pos += 2 + size
print(strings.get('workdir', '').rstrip('\x00'))
PY
}
installer_round_trip() {
  local setup dir unixdir menu wd
  setup=$BUILD/vktlink-$VERSION-setup.exe
  dir="C:\\vkt-installer-test"
  unixdir=$WINEPREFIX/drive_c/vkt-installer-test
  menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/vktlink"
  wine "$setup" /S "/D=$dir" || return 1
  [ "$(wine "$dir\\vktctl.exe" --version | tr -d '\r')" = "vktctl $VERSION" ] || return 1
  [ -f "$menu/vktlink.lnk" ] || return 1
  for lnk in "$menu"/*.lnk; do
    wd=$(lnk_working_folder "$lnk")
    echo "     $(basename "$lnk"): working folder \"$wd\""
    case "${wd,,}" in "${dir,,}"*) echo "     inside the program's folder"; return 1 ;; esac
  done
  # While the emulator runs from the installed folder, the uninstaller removes nothing and says why.
  wine "$dir\\vktsim.exe" --port 0 >"$WORK/installed-sim.out" 2>&1 &
  local sim=$!
  for _ in $(seq 100); do grep -q listening "$WORK/installed-sim.out" && break; sleep 0.2; done
  # _?= runs the uninstaller where it is (not from a copy of itself), so its end is the end of its work.
  local rc=0
  wine "$dir\\uninstall.exe" /S "_?=$dir" || rc=$?
  kill "$sim" 2>/dev/null || true
  wait "$sim" 2>/dev/null || true
  if [ "$rc" = 0 ] || [ ! -f "$unixdir/vktlink.exe" ] || [ ! -f "$unixdir/Qt6Core.dll" ]; then
    echo "     with vktsim.exe running, the uninstaller ended with $rc and left: $(ls "$unixdir" | wc -l) files"
    return 1
  fi
  echo "     with vktsim.exe running: nothing removed, exit $rc"
  wine "$dir\\uninstall.exe" /S || return 1
  # The uninstaller finishes in a copy of itself: give it its time.
  for _ in $(seq 100); do [ ! -e "$unixdir" ] && [ ! -e "$menu" ] && return 0; sleep 0.2; done
  echo "     left behind: $(ls -A "$unixdir" 2>/dev/null | tr '\n' ' ')"
  return 1
}
log "installer"
check "the packages' SHA256SUMS" bash -c "cd '$BUILD' && sha256sum -c SHA256SUMS"
check "the installer: shortcuts outside the program's folder, no removal while it runs, then a clean one" \
  installer_round_trip

# --- 8. The window's pictures, through the same code as the buttons (--screenshots).
log "pictures of the window"
mkdir -p "$SHOTS"
# started_in_program_folder LOG ARGS...: vktlink.exe started in a folder of the program's own (where the
# shortcuts of earlier versions started it); waits for it to end, at most 5 minutes. Sets ENDED_AFTER to the
# seconds from its last picture to its end, or "never" when it stayed (then it is ended here).
started_in_program_folder() {
  local out=$1 shots=$2
  shift 2
  (cd "$DIST/translations" && exec wine "$DIST/vktlink.exe" "$@" --demo --screenshots "$(winepath -w "$shots")" \
    >"$out" 2>&1) &
  local pid=$!
  for _ in $(seq 3000); do
    [ -f "$shots/recorder.png" ] || ! kill -0 "$pid" 2>/dev/null && break
    sleep 0.1
  done
  local t0=$SECONDS
  ENDED_AFTER=never
  for _ in $(seq 300); do
    if ! kill -0 "$pid" 2>/dev/null; then ENDED_AFTER=$((SECONDS - t0)); break; fi
    sleep 0.1
  done
  if [ "$ENDED_AFTER" = never ]; then kill "$pid" 2>/dev/null || true; fi
  wait "$pid" 2>/dev/null || true
}
take_pictures() {  # take_pictures LANG
  local shots=$WORK/shots-$1 before after
  mkdir -p "$shots"
  remove_own "$MUSIC"/* 2>/dev/null || true
  before=$(cd "$DIST" && find . | sort)
  started_in_program_folder "$WORK/window-$1.out" "$shots" --lang "$1"
  after=$(cd "$DIST" && find . | sort)
  [ "$ENDED_AFTER" != never ] || echo "     vktlink.exe ($1) stayed after its pictures; ended"
  for page in update-software display-copy recorder; do
    [ -s "$shots/$page.png" ] || { echo "     no $page.png: $(tr -d '\r' <"$WORK/window-$1.out" | tail -n3)"; return 1; }
  done
  [ "$before" = "$after" ] || { echo "     written beside the program: $(comm -13 <(echo "$before") <(echo "$after"))"; return 1; }
  ls "$MUSIC"/File1_*.WAV >/dev/null 2>&1 || { echo "     the copy is not in the user's Music folder"; return 1; }
  [ "$ENDED_AFTER" != never ]
}
check "the window's pictures (en), the copy in Music, nothing beside the program" take_pictures en
check "the window's pictures (de)" take_pictures de
for page in update-software display-copy recorder; do
  [ -f "$WORK/shots-en/$page.png" ] && cp "$WORK/shots-en/$page.png" "$SHOTS/windows-$page.png"
done
[ -f "$WORK/shots-de/recorder.png" ] && cp "$WORK/shots-de/recorder.png" "$SHOTS/windows-recorder-de.png"
ls -l "$SHOTS"/windows-*.png 2>/dev/null || true

# Each run copies a recording, shows its WAV preview and closes the window; each must end at once.
ends_after_wav_preview() {
  local i slowest=0 stayed=0 shots=$WORK/exit-shots
  for i in $(seq 20); do
    remove_own "$shots" "$MUSIC"/* 2>/dev/null || true
    mkdir -p "$shots"
    started_in_program_folder "$WORK/exit-$i.out" "$shots" --lang en
    if [ "$ENDED_AFTER" = never ]; then
      stayed=$((stayed + 1))
    elif [ "$ENDED_AFTER" -gt "$slowest" ]; then slowest=$ENDED_AFTER; fi
    [ -s "$shots/recorder.png" ] || { echo "     run $i: no preview: $(tr -d '\r' <"$WORK/exit-$i.out" | tail -n2)"; return 1; }
  done
  echo "     20 runs: $stayed stayed; the others ended at most ${slowest}s after their last picture"
  [ "$stayed" = 0 ]
}
check "vktlink.exe ends when its window closes after a WAV preview (20 runs)" ends_after_wav_preview

if [ $failures -gt 0 ]; then
  log "$failures check(s) failed"
  exit 1
fi
log "all checks passed"
exit 0
}
