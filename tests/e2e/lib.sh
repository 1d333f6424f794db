# Sourced by the end-to-end scripts: runs the real vellicor.exe under Wine on the display that
# the test command started, reads its windows back with the probe and drives it with xdotool.
# Usage: source lib.sh BUILD_DIR.
#
# Every wait ends at the limit of its kind below: what passing runs need here under load, with a
# margin. E2E_WAIT_LOG=FILE appends how long each wait took to FILE, to measure them again. Once
# a check of a scenario has failed, its later waits look once and do not wait: the program is
# then not where the scenario expects it, and waiting would only add up the limits.

set -uo pipefail
build=$(cd "$1" && pwd)
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$top/scripts/wine_env.sh"
source "$top/tests/e2e/wait_log.sh"
exe="$build/vellicor.exe"
probe_exe="$build/probe.exe"
work=$(mktemp -d)
program_pid=""
trap 'stop_program; rm -rf "$work"' EXIT
xset r off

# A start under Wine took over 10 s once in CI, with every core busy with other tests.
readonly show_limit=30 # a window or box to show after the step that brings it
readonly gone_limit=15 # a box to go after its answer
readonly exit_limit=30 # the program to end after its last step

# Failures are kept in a file, so that a check inside $(...) counts too.
: >"$work/failures"
scenario_start=0

fail() {
    echo "FAIL: $*" >&2
    echo "$*" >>"$work/failures"
}

failure_count() {
    wc -l <"$work/failures"
}

# Starts a scenario: prints its title; its waits are cut once one of its checks fails.
scenario() {
    echo "== $*"
    scenario_start=$(failure_count)
}

# Prints how long a wait of limit $1 may take: $1, or 0 once the scenario has failed.
limit() {
    if [ "$(failure_count)" -gt "$scenario_start" ]; then
        echo 0
    else
        echo "$1"
    fi
}

# Runs the command until it succeeds, for at most $2 seconds (see limit), logged as kind $1.
retry() {
    local kind=$1 seconds start=$EPOCHREALTIME
    seconds=$(limit "$2")
    shift 2
    local deadline=$((${start%.*} + seconds))
    until "$@"; do
        if [ "${EPOCHREALTIME%.*}" -ge "$deadline" ]; then
            log_wait "$kind-timeout" "$start" "$@"
            return 1
        fi
        sleep 0.2
    done
    log_wait "$kind" "$start" "$@"
}

# Makes a run folder holding data/ with the shipped files, minus those named, and init.txt
# with the given text.
make_run_folder() {
    local init=$1
    shift
    rm -rf "$work/run"
    mkdir -p "$work/run/data"
    cp "$top"/data/*.bmp "$work/run/data/" 2>/dev/null || true
    local missing
    for missing in "$@"; do
        rm -f "$work/run/data/$missing"
    done
    printf '%b' "$init" >"$work/run/data/init.txt"
}

# Starts the program in the run folder.
start_program() {
    rm -f "$work/exit"
    (
        cd "$work/run" || exit 1
        wine "$exe" >"$work/program.log" 2>&1 </dev/null
        echo $? >"$work/exit.tmp"
        mv "$work/exit.tmp" "$work/exit"
    ) &
    program_pid=$!
}

# Starts the program inside Wine's virtual desktop $1 of size $2 (WxH), where display modes
# really change; each scenario takes a desktop of its own name. The probe launches the program
# there and hands its exit code back.
start_program_in_desktop() {
    rm -f "$work/exit"
    (
        cd "$work/run" || exit 1
        wine explorer "/desktop=$1,$2" "$probe_exe" run "$exe" >"$work/exit.tmp" 2>"$work/program.log" </dev/null
        mv "$work/exit.tmp" "$work/exit"
    ) &
    program_pid=$!
}

# Waits for the program to end (exit_limit); prints its exit code, or "timeout" and ends it.
wait_exit() {
    if retry exit "$exit_limit" test -s "$work/exit"; then
        wait "$program_pid" 2>/dev/null
        program_pid=""
        tr -d '\r' <"$work/exit"
        return 0
    fi
    echo "timeout"
    stop_program
    return 1
}

# Says where the program is, for a failure's message: ended with its code, or still running,
# with the last lines of what Wine printed for it.
program_state() {
    if [ -s "$work/exit" ]; then
        printf 'the program had ended with code %s' "$(tr -d '\r' <"$work/exit")"
    else
        printf 'the program was still running'
    fi
    [ -s "$work/program.log" ] && printf '; its log ends: %s' "$(tail -n 3 "$work/program.log" | tr '\n' ' ')"
}

stop_program() {
    if [ -n "$program_pid" ]; then
        kill "$program_pid" 2>/dev/null
        # The exe itself is a Wine process; end it by name within this prefix only.
        wine taskkill /f /im vellicor.exe >/dev/null 2>&1 </dev/null
        wait "$program_pid" 2>/dev/null
        program_pid=""
    fi
}

# Runs the probe; its output goes to a file first (Wine's output is never piped), then stdout.
probe() {
    wine "$probe_exe" "$@" >"$work/probe.out" 2>"$work/probe.err" </dev/null
    local code=$?
    # Wine's C runtime writes text-mode line ends.
    tr -d '\r' <"$work/probe.out"
    return $code
}

# The display mode, "W H BITS". A probe that printed nothing is asked again, twice at most, with
# what it said on standard error shown: under a heavy load one such read once came back empty.
display_mode() {
    local mode tries
    for tries in 1 2 3; do
        mode=$(probe mode) && [ -n "$mode" ] && break
        echo "probe mode printed nothing (try $tries): $(tr -d '\r' <"$work/probe.err")" >&2
        sleep 0.5
    done
    echo "$mode"
}

# Waits for the window or box of caption $1 (of desktop $2, when given) to show (show_limit);
# prints its probe line.
wait_shown() {
    local start=$EPOCHREALTIME
    probe wait "$1" "$(limit $show_limit)" ${2:-} || {
        log_wait shown-timeout "$start" "$1"
        return 1
    }
    log_wait shown "$start" "$1"
}

# Waits for the window or box of caption $1 to go (gone_limit).
wait_gone() {
    local start=$EPOCHREALTIME
    probe gone "$1" "$(limit $gone_limit)" || {
        log_wait gone-timeout "$start" "$1"
        return 1
    }
    log_wait gone "$start" "$1"
}

# Prints the value of field $2 (hwnd, class, caption, style, exstyle, rect, client, at, text,
# buttons, owner, icon) of the probe line $1.
field() {
    local line=$1 name=$2
    case "$name" in
    class | caption | text | buttons | owner | icon)
        sed -n "s/.* $name=\"\(\([^\"\\\\]\|\\\\.\)*\)\".*/\1/p" <<<"$line"
        ;;
    hwnd) sed -n 's/^hwnd=\([^ ]*\).*/\1/p' <<<"$line" ;;
    *) sed -n "s/.* $name=\([^ ]*\).*/\1/p" <<<"$line" ;;
    esac
}

# Checks that $1 equals $2; $3 says what was compared.
expect_eq() {
    if [ "$1" != "$2" ]; then
        fail "$3: got '$1', expected '$2'"
    else
        echo "ok: $3"
    fi
}

# Whether the file $2 holds the text $3 (fixed, not a pattern); $1 names the check.
expect_text() {
    grep -qF -- "$3" "$2" && echo "ok: $1" || fail "$1: no \"$3\" in $2"
}
expect_no_text() {
    grep -qF -- "$3" "$2" && fail "$1: \"$3\" in $2" || echo "ok: $1"
}

# The shown X window of the exact caption $1, or nothing.
shown_x_window() {
    local pattern
    pattern=$(printf '%s' "$1" | sed 's/[][\.*^$?+(){}|]/\\&/g')
    xdotool search --onlyvisible --name "^${pattern}\$" 2>/dev/null | head -n1
}

# Whether the X window of the exact caption $1 is shown.
x_window_shown() {
    [ -n "$(shown_x_window "$1")" ]
}

# Waits for the program's X window of the exact caption $1 to be shown (show_limit) and gives it
# the focus, so that keys typed through XTEST reach it as a user's would.
focus_window() {
    local window
    retry x-window "$show_limit" x_window_shown "$1"
    window=$(shown_x_window "$1")
    if [ -z "$window" ]; then
        fail "no X window named '$1' to type into"
        return 1
    fi
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 ||
        xdotool windowfocus --sync "$window" >/dev/null 2>&1
}

# The program reads its key table between frames, so a key tapped faster than a frame can come
# and go unseen. A test holds the key down until it sees the effect, then lets it go; the
# display's auto-repeat is off, so a held key is one press.
key_down() {
    xdotool keydown "$1" 2>/dev/null
}
key_up() {
    xdotool keyup "$1" 2>/dev/null
}

# Answers the message box of caption $1 with its button $2 ("OK", "Yes", "No"), waiting for the
# box (show_limit).
answer_box() {
    retry answer "$show_limit" probe press "$1" "$2" >/dev/null && return 0
    fail "no box '$1' with a button '$2'; the windows are:"
    probe list >&2
    echo "probe said: $(cat "$work/probe.err")" >&2
    return 1
}

# A virtual desktop takes keys from XTEST with the pointer over it and the X focus on it; the
# program inside gives its own window the focus there.
focus_desktop() {
    local desktop
    desktop=$(xdotool search --name "^$1 - Wine desktop\$" 2>/dev/null | head -n1)
    if [ -z "$desktop" ]; then
        fail "no virtual desktop '$1'"
        return 1
    fi
    xdotool windowactivate --sync "$desktop" >/dev/null 2>&1 ||
        xdotool windowfocus --sync "$desktop" >/dev/null 2>&1
    xdotool mousemove --window "$desktop" 100 100
}

finish() {
    local count
    count=$(failure_count)
    if [ "$count" -ne 0 ]; then
        echo "$count check(s) failed"
        exit 1
    fi
    echo "all checks passed"
    exit 0
}

# Prints the probe line of a shown "Vellicor" window other than hwnd $1 (of desktop $2, when
# given), if there is one. A window is shown, and has the focus, once it has WS_VISIBLE: keys
# typed before then are lost.
new_window() {
    local old=$1 desktop=${2:-} line style
    while read -r line; do
        style=$(field "$line" style)
        if [ -n "$style" ] && ((style & 0x10000000)); then
            echo "$line"
            return 0
        fi
    done < <(probe list $desktop | grep ' caption="Vellicor" ' | grep -v "^hwnd=$old ")
    return 1
}

# Waits for new_window $1 $2 (show_limit) and prints its probe line.
wait_new_window() {
    retry new-window "$show_limit" new_window "$@"
}

# The size of Wine's virtual desktop $1, "WxH": the display mode that Wine shows there.
desktop_size() {
    xdotool search --name "^$1 - Wine desktop\$" getwindowgeometry 2>/dev/null |
        sed -n 's/.*Geometry: *//p' | head -n1
}

# Waits for the message box of caption $1 (show_limit) and checks its text $2, buttons $3 and
# icon $4 (error, exclamation, question, information or none).
expect_box() {
    local line
    line=$(wait_shown "$1") || {
        fail "no box '$1'"
        return 1
    }
    expect_eq "$(field "$line" text)" "$2" "text of box '$1'"
    expect_eq "$(field "$line" buttons)" "$3" "buttons of box '$1'"
    expect_eq "$(field "$line" icon)" "$4" "icon of box '$1'"
}

# Checks that the bits of mask $2 are all set in the hexadecimal value $1.
expect_bits() {
    if [ -n "$1" ] && (( ($1 & $2) == $2 )); then
        echo "ok: $3"
    else
        fail "$3: $1 lacks bits $2"
    fi
}

# The Unix process running vellicor.exe under this Wine prefix (not the probe that launched it).
program_unix_pid() {
    local pid
    for pid in $(pgrep -f 'vellicor\.exe'); do
        case "$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" in
        *probe.exe* | *explorer* | "") continue ;;
        esac
        if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
            echo "$pid"
            return 0
        fi
    done
    return 1
}

# The X resources (windows, GCs, pixmaps, pictures, cursors, GL contexts and the like) that the
# connections of Unix process $1 hold on the display.
x_resources() {
    xrestop -b -m 1 2>/dev/null | awk -v pid="$1" '
        / - .*\( PID: *[0-9?]+ *\):$/ { match($0, /PID: *[0-9?]+/); mine = substr($0, RSTART + 4) + 0 == pid }
        mine && /^\t(windows|GCs|fonts|pixmaps|pictures|glyphsets|colormaps|cursors|unknowns) *:/ { n += $NF }
        END { print n + 0 }'
}

# One line of the running program's figures: what Windows reports (probe usage; Wine reports 0
# for the GDI, USER and handle counts), then the Unix process's resident memory, open file
# descriptors, threads and X resources. $1: the desktop, when the program runs in one.
program_usage() {
    local pid windows
    windows=$(probe usage vellicor.exe ${1:-}) || return 1
    pid=$(program_unix_pid) || return 1
    echo "$windows rss=$(sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\).*/\1/p' "/proc/$pid/status")" \
        "fds=$(find "/proc/$pid/fd" -mindepth 1 -maxdepth 1 2>/dev/null | wc -l)" \
        "threads=$(sed -n 's/^Threads:[[:space:]]*//p' "/proc/$pid/status")" \
        "xres=$(x_resources "$pid")"
}

# The value of figure $2 (memory, gdi, user, windows, rss, fds, threads...) in usage line $1.
figure() {
    sed -n "s/.*\b$2=\([0-9]*\).*/\1/p" <<<"$1"
}

# Checks that figure $2 of usage line $4 is at most $3 above that of usage line $1.
expect_flat() {
    local before after
    before=$(figure "$1" "$2")
    after=$(figure "$4" "$2")
    if [ -n "$before" ] && [ -n "$after" ] && [ "$after" -le $((before + $3)) ]; then
        echo "ok: $2 flat ($before, then $after)"
    else
        fail "$2 grows: '$before', then '$after' (allowed $3 more)"
    fi
}

# Presses F1 $1 times in desktop $2, each time holding it until a new window is shown; prints
# the last window's probe line. Fails when one does not come.
rebuild_times() {
    local count=$1 desktop=$2 line old i
    line=$(wait_new_window none "$desktop") || {
        fail "no window in the desktop"
        return 1
    }
    for ((i = 1; i <= count; i++)); do
        old=$(field "$line" hwnd)
        key_down F1
        line=$(wait_new_window "$old" "$desktop") || {
            key_up F1
            fail "rebuild $i of $count made no new window"
            return 1
        }
        key_up F1
    done
    echo "$line"
}
