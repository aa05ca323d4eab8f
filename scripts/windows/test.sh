#!/usr/bin/env bash
# scripts/windows/test.sh BUILD DIST [SHOTS]: the Windows programs under Wine (run by scripts/windows.sh --test).
#  1. the test programs built for Windows (ctest, through Wine): the modules in-process, the emulator and the
#     vktctl result-contract table against vktctl.exe;
#  2. recordings copied by vktctl.exe are byte for byte those of the Linux vktctl, from the Linux vktsim and
#     from vktsim.exe;
#  3. the emulator's hostile list: vktctl.exe leaves no file outside the chosen folder and no name Windows
#     cannot keep;
#  4. Ctrl+C: vktctl.exe stops a copy, exits 130 and keeps the earlier file;
#  5. the window: pictures of the three pages in English and German (SHOTS, default docs/screenshots).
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
export WINEPREFIX=${WINEPREFIX:-$CACHE/wine}
export WINEDEBUG=-all
# No prompts to install Wine's .NET and HTML parts.
export WINEDLLOVERRIDES="mscoree,mshtml="
WORK=$(mktemp -d)
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap cleanup EXIT
log() { printf '== %s: %s\n' "$(date +%T)" "$*"; }
failures=0
check() {  # check TEXT COMMAND...: runs COMMAND, counts a failure
  local what=$1
  shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}

# An X server for everything Wine shows (and the window's pictures), with a window manager.
export DISPLAY=:87
Xvfb $DISPLAY -screen 0 1280x800x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
PIDS+=($!)
sleep 1
openbox >/dev/null 2>&1 &
PIDS+=($!)
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  log "preparing the Wine prefix"
  wineboot -i >/dev/null 2>&1
fi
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

# The Linux programs to compare with.
"$ROOT/scripts/build.sh" vktctl vktsim >/dev/null
LINUX_VKTCTL=$ROOT/build/vktctl
LINUX_VKTSIM=$ROOT/build/vktsim
WIN_VKTCTL=$DIST/vktctl.exe
WIN_VKTSIM=$DIST/vktsim.exe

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
check "vktctl.exe downloads = vktctl downloads (Linux vktsim)" same_downloads linuxsim
log "downloads from vktsim.exe"
start_sim windows-sim wine "$WIN_VKTSIM"
check "vktctl.exe downloads = vktctl downloads (vktsim.exe)" same_downloads windowssim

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

# --- 4. Ctrl+C: Wine hands a SIGINT to the program's console control handler as Ctrl+C.
ctrl_c_keeps_the_earlier_file() {
  local dir=$WORK/ctrlc
  mkdir -p "$dir"
  # The hostile list's 2^32 - 1 page recording (row 8, "00009 A  0:12:09 2,000") falls silent after a few
  # blocks, so the copy is still running when the Ctrl+C comes.
  local name=File9_40960Spls_2000Hz.WAV
  echo earlier >"$dir/$name"
  (cd "$dir" && exec wine "$WIN_VKTCTL" --host 127.0.0.1 --port "$PORT" download 8 --dir . --overwrite) \
    >"$WORK/ctrlc.out" 2>&1 &
  local pid=$!
  sleep 4
  pkill -INT -f "vktctl\.exe --host 127\.0\.0\.1 --port $PORT download 8 " || true  # this copy only
  local rc=0
  wait "$pid" || rc=$?
  echo "     exit $rc: $(tr -d '\r' <"$WORK/ctrlc.out" | tail -n1)"
  [ "$rc" = 130 ] && [ "$(cat "$dir/$name")" = earlier ] && [ "$(ls -A "$dir" | wc -l)" = 1 ]
}
log "Ctrl+C"
check "Ctrl+C stops a copy with exit 130, keeps the earlier file, leaves nothing beside it" \
  ctrl_c_keeps_the_earlier_file

# --- The installer: a silent install into a folder of its own, the programs run from there, the Start-menu
# entries made; the uninstaller leaves neither the folder nor the entries behind.
installer_round_trip() {
  local setup dir menu
  setup=$(ls "$BUILD"/vktlink-*-setup.exe | head -1)
  dir="C:\\vkt-installer-test"
  menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/vktlink"
  wine "$setup" /S "/D=$dir" || return 1
  [ "$(wine "$dir\\vktctl.exe" --version | tr -d '\r')" = "vktctl $(sed -n 's/^project(vktlink VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")" ] || return 1
  [ -f "$menu/vktlink.lnk" ] || return 1
  wine "$dir\\uninstall.exe" /S || return 1
  # The uninstaller finishes in a copy of itself: give it its time.
  for _ in $(seq 50); do [ ! -e "$WINEPREFIX/drive_c/vkt-installer-test" ] && [ ! -e "$menu" ] && return 0; sleep 0.2; done
  return 1
}
log "installer"
check "the installer installs, makes its Start-menu entries, and its uninstaller removes them" installer_round_trip

# --- 5. The window's pictures, through the same code as the buttons (--screenshots).
log "pictures of the window"
mkdir -p "$SHOTS"
# Under Wine the window may stay after its last picture when it has copied a recording (it does not on
# Linux): the pictures are what is checked, and a window that stays is said and closed.
take_pictures() {  # take_pictures LANG FOLDER
  # The copy goes into a folder of the Wine user's documents, so that the folder view shows what it would
  # show on Windows.
  local demo=$WINEPREFIX/drive_c/users/$(id -un)/Documents/$2 shots=$WORK/shots-$1
  rm -rf "$demo"
  mkdir -p "$demo" "$shots"
  (cd "$demo" && exec wine "$DIST/vktlink.exe" --lang "$1" --demo --screenshots "$(winepath -w "$shots")" \
    >"$WORK/window-$1.out" 2>&1) &
  local pid=$! page
  for _ in $(seq 300); do
    [ -f "$shots/recorder.png" ] || ! kill -0 "$pid" 2>/dev/null && break
    sleep 1
  done
  for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 1; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "     vktlink.exe ($1) stayed after its pictures; closed"
    pkill -f "vktlink\.exe --lang $1 --demo" || true
  fi
  wait "$pid" 2>/dev/null || true
  rm -rf "$demo"
  for page in update-software display-copy recorder; do
    [ -s "$shots/$page.png" ] || { echo "     no $page.png: $(tr -d '\r' <"$WORK/window-$1.out" | tail -n3)"; return 1; }
  done
}
check "the window's pictures (en)" take_pictures en Recordings
check "the window's pictures (de)" take_pictures de Aufnahmen
for page in update-software display-copy recorder; do
  [ -f "$WORK/shots-en/$page.png" ] && cp "$WORK/shots-en/$page.png" "$SHOTS/windows-$page.png"
done
[ -f "$WORK/shots-de/recorder.png" ] && cp "$WORK/shots-de/recorder.png" "$SHOTS/windows-recorder-de.png"
ls -l "$SHOTS"/windows-*.png 2>/dev/null || true

if [ $failures -gt 0 ]; then
  log "$failures check(s) failed"
  exit 1
fi
log "all checks passed"
exit 0
}
