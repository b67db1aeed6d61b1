#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed programs as a new user would:
# --version and --help without a display, then rackpilot offscreen with an empty home (and once
# more with an empty RACKPILOT_HOME), closed by the preloaded close agent; the exit saves the
# session project into the user folder, and nothing is written into the install.
#   installtest.sh CMAKE BUILD_DIR CLOSEAGENT VERSION APP_ID
set -euo pipefail
CMAKE="$1" BUILD="$2" AGENT="$3" VERSION="$4" APP_ID="$5"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

PREFIX="$WORK/prefix"
"$CMAKE" --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" || {
    cat "$WORK/install.log" >&2; fail "cmake --install failed"; }
for f in bin/rackpilot libexec/rackpilot/Bin/eqwizard share/rackpilot/RackLanguages.ini \
         share/rackpilot/data/sysdata.bin "share/applications/$APP_ID.desktop" \
         "share/metainfo/$APP_ID.metainfo.xml" "share/icons/hicolor/scalable/apps/$APP_ID.svg"; do
    [ -f "$PREFIX/$f" ] || fail "missing $f"
done

if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$PREFIX/share/metainfo/$APP_ID.metainfo.xml" >"$WORK/as.log" 2>&1 ||
        { cat "$WORK/as.log" >&2; fail "metainfo does not validate"; }
fi
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$PREFIX/share/applications/$APP_ID.desktop" || fail "desktop entry"
fi

# No display and no platform plugin: a window would abort the program.
for prog in bin/rackpilot libexec/rackpilot/Bin/eqwizard; do
    name="$(basename "$prog")"
    out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$PREFIX/$prog" --version)" ||
        fail "$name --version exited $?"
    [ "$out" = "$name $VERSION" ] || fail "$name --version printed '$out'"
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$PREFIX/$prog" --help |
        grep -q -- "--version" || fail "$name --help"
done

# A new user: empty home, private runtime folder, read-only install.
HOMEDIR="$WORK/home"
RUNDIR="$WORK/run"
mkdir -p "$HOMEDIR" "$RUNDIR"
chmod 700 "$RUNDIR"
chmod -R a-w "$PREFIX"
find "$PREFIX" | sort >"$WORK/before"
# A sanitizer build needs its runtime loaded ahead of the agent, and keeps its options.
PRELOAD="$AGENT"
ASAN_LIB="$(ldd "$PREFIX/bin/rackpilot" | awk '/libasan/ {print $3}')"
[ -z "$ASAN_LIB" ] || PRELOAD="$ASAN_LIB:$AGENT"
SANITIZER_ENV=()
for v in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    [ -z "${!v:-}" ] || SANITIZER_ENV+=("$v=${!v}")
done

# Starts the installed rackpilot, lets the agent close it, and checks the saved user files.
run_and_close() {  # user folder expected, then extra environment
    local userdir="$1" status=0
    shift
    # The preload goes to rackpilot alone: timeout itself hangs with a sanitizer runtime in it.
    env -i PATH="$PATH" HOME="$HOMEDIR" XDG_RUNTIME_DIR="$RUNDIR" QT_QPA_PLATFORM=offscreen \
        "${SANITIZER_ENV[@]}" "$@" \
        timeout 60 env LD_PRELOAD="$PRELOAD" "$PREFIX/bin/rackpilot" >"$WORK/run.log" 2>&1 ||
        status=$?
    cat "$WORK/run.log"
    [ "$status" -eq 0 ] || fail "rackpilot exited $status"
    grep -q "closeagent: closing" "$WORK/run.log" || fail "the main window never showed"
    for f in tmpPrj.prj tmpPrj.grp AEQ/Sessions Preset Project Backup FIR; do
        [ -e "$userdir/$f" ] || fail "missing $userdir/$f"
    done
    [ "$(stat -c %a "$userdir/tmpPrj.prj")" = 600 ] || fail "tmpPrj.prj is not private"
}
run_and_close "$HOMEDIR/.local/share/rackpilot"
# An empty RACKPILOT_HOME takes the user's files; the shipped data still come from the install.
mkdir "$WORK/emptyhome"
run_and_close "$WORK/emptyhome" RACKPILOT_HOME="$WORK/emptyhome"
chmod -R u+w "$PREFIX"
find "$PREFIX" | sort | cmp -s - "$WORK/before" || fail "the program wrote into the install"
echo "install test passed"
