#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What Orca, the screen reader, says while the main window is worked from the
# keyboard alone: the program and Orca run on a virtual X display with their
# own session bus and accessibility bus, xdotool presses the keys, and Orca's
# debug file gives, under each key, the lines it spoke.
#   scripts/orca-speech.sh [KEY...]
# KEY is an xdotool key name (Tab, shift+Tab, Down, F10, KP_Enter...); "wait"
# waits two seconds more; "refocus" gives the main window the X focus, as a
# window manager does when a dialog closes (Xvfb has none). Without keys it walks the main window: every stop of
# Tab, a change of each list and number, Where Am I, the menus and "Sobre".
# It needs a desktop session's parts, which the tests do not use:
#   scripts/install-packages.sh orca speech-dispatcher espeak-ng at-spi2-core dbus-x11 xdotool xvfb
# ORCA_DEBUG=FILE keeps Orca's whole debug output there.
set -euo pipefail
cd "$(dirname "$0")/.."

program=${BUILD_DIR:-build}/app/zunro-programmer
for command in Xvfb orca dbus-run-session xdotool speech-dispatcher; do
    if ! command -v "$command" >/dev/null; then
        echo "orca-speech.sh: $command is missing; see the packages at the top of this script" >&2
        exit 1
    fi
done
[ -x "$program" ] || scripts/build.sh build --target zunro-programmer >/dev/null

if (($# == 0)); then
    set -- \
        Tab Tab Tab space Tab Tab Up Down Tab Down Up Tab Tab Tab Down Up Tab End Tab Up Tab Tab Page_Up Home \
        KP_Enter Tab space Tab Tab Tab Tab shift+Tab shift+Tab \
        F10 Down Down Escape Escape F10 Left Return wait Escape refocus
fi

home=$(mktemp -d)
display_number=$((90 + RANDOM % 100))
cleanup() {
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$home"
}
trap cleanup EXIT

# Speech goes to a null sound device, so speech-dispatcher never waits on a
# sound card that the machine may not have.
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$home/.asoundrc"
mkdir -p "$home/.config/speech-dispatcher"
sed -e 's/^#* *AudioOutputMethod .*/AudioOutputMethod "alsa"/' /etc/speech-dispatcher/speechd.conf \
    >"$home/.config/speech-dispatcher/speechd.conf"
grep -q '^AudioOutputMethod' "$home/.config/speech-dispatcher/speechd.conf" \
    || echo 'AudioOutputMethod "alsa"' >>"$home/.config/speech-dispatcher/speechd.conf"

Xvfb ":$display_number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display_number"
for _ in $(seq 50); do
    xdotool getmouselocation >/dev/null 2>&1 && break
    sleep 0.1
done

debug=${ORCA_DEBUG:-$home/orca.debug}
keys=$(printf '%s\n' "$@")
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_RUNTIME_DIR="$home/run" PROGRAM="$program" DEBUG="$debug" KEYS="$keys" LANG=C.UTF-8
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# A session bus of its own: Orca, the accessibility bus and the program meet
# there and nowhere else.
dbus-run-session -- bash -s 2>/dev/null <<'SESSION'
set -euo pipefail
gsettings set org.gnome.desktop.interface toolkit-accessibility true 2>/dev/null || true
orca --replace --debug-file "$DEBUG" >/dev/null 2>&1 &
orca_pid=$!
# Orca is ready once it has settled its speech.
for _ in $(seq 100); do
    grep -q "SPEECH OUTPUT" "$DEBUG" 2>/dev/null && break
    sleep 0.2
done
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 "$PROGRAM" >/dev/null 2>&1 &
program_pid=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name "Controladora de Repetidora" 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.2
done
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 3

# Each key with the time it was pressed; Orca's debug lines carry the time
# they were written, so what it said is put under the key before it.
presses=$HOME/presses
: >"$presses"
while IFS= read -r key; do
    [ -n "$key" ] || continue
    printf '%s\t%s\n' "$(date +%H:%M:%S.%6N)" "$key" >>"$presses"
    case "$key" in
    wait) ;;
    refocus) xdotool windowfocus "$window" >/dev/null 2>&1 || true ;;
    *) xdotool key --clearmodifiers "$key" >/dev/null 2>&1 ;;
    esac
    sleep 2
done <<<"$KEYS"
sleep 3
kill "$program_pid" "$orca_pid" 2>/dev/null || true
wait 2>/dev/null || true

python3 - "$presses" "$DEBUG" <<'MERGE'
import re, sys
presses = [line.rstrip("\n").split("\t") for line in open(sys.argv[1], encoding="utf-8") if line.strip()]
start = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*)$")
end = re.compile(r"' ?\[?\{'.*\}\]?$")
heard = {}
when, words = None, []
for line in open(sys.argv[2], encoding="utf-8", errors="replace"):
    line = line.rstrip("\n")
    if when is None:
        m = start.match(line)
        if not m:
            continue
        when, line = m.group(1), m.group(2)
    # An utterance may span lines: its text ends before the voice's settings.
    m = end.search(line)
    words.append(line[:m.start()] if m else line)
    if not m:
        continue
    text = " / ".join(w.strip() for w in words if w.strip())
    if text:
        under = -1
        for i, (pressed, _) in enumerate(presses):
            if pressed <= when:
                under = i
        heard.setdefault(under, []).append(text)
    when, words = None, []
print("(the window opens)")
for line in heard.get(-1, []):
    print("  " + line)
for i, (_, key) in enumerate(presses):
    print("[" + key + "]")
    for line in heard.get(i, []):
        print("  " + line)
MERGE
SESSION
