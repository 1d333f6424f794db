# Sourced by the frame benchmark's end-to-end scripts, after lib.sh: a run folder holding
# frame_bench.exe and data/, as a user unzips it, and the helpers that run it, hold its files open,
# read its lines, load its page in a browser and run it in Wine's virtual desktops.
bench_exe="$build/frame_bench.exe"
check_page() { /usr/bin/python3 "$top/tests/e2e/frame_bench_page.py" "$@"; }

run="$work/run"
mkdir -p "$run/data"
cp "$bench_exe" "$run/"
cp "$top"/data/*.bmp "$top/data/init.txt" "$run/data/"

# Runs the benchmark in $run with the arguments; its output goes to $work/out and $work/err
# (lines without Windows' carriage returns), its exit code to $work/code, and the X windows
# whose names start with frame_bench, seen while it ran, to $work/windows.
bench_run() {
    (cd "$run" && wine ./frame_bench.exe "$@" >"$work/out.raw" 2>"$work/err.raw" </dev/null
        echo $? >"$work/code") &
    local pid=$!
    : >"$work/windows"
    while kill -0 "$pid" 2>/dev/null; do
        xdotool search --name '^frame_bench' >>"$work/windows" 2>/dev/null
        sleep 0.02
    done
    wait "$pid"
    tr -d '\r' <"$work/out.raw" >"$work/out"
    tr -d '\r' <"$work/err.raw" >"$work/err"
}

# Holds the file $1 open without sharing, as a spreadsheet holds it, until let_go.
hold_open() {
    rm -f "$run/release"
    : >"$work/hold.out" # no word of an earlier holder
    wine "$build/hold_file.exe" "$(winepath -w "$1" 2>/dev/null)" \
        "$(winepath -w "$run/release" 2>/dev/null)" >"$work/hold.out" 2>&1 </dev/null &
    holder=$!
    for ((i = 0; i < 200; i++)); do
        grep -q held "$work/hold.out" 2>/dev/null && break
        sleep 0.05
    done
    grep -q held "$work/hold.out" || fail "$1 was never held: $(cat "$work/hold.out")"
}
let_go() {
    touch "$run/release"
    wait "$holder"
}

# Each line of $1 must match the regular expression on the same line of $2; $3 names them.
expect_lines() {
    local got wanted i=0 bad=""
    mapfile -t got <<<"$1"
    mapfile -t wanted <<<"$2"
    [ ${#got[@]} -eq ${#wanted[@]} ] || bad="${#got[@]} lines, not ${#wanted[@]}"
    for ((i = 0; i < ${#wanted[@]}; i++)); do
        [[ "${got[i]:-}" =~ ^${wanted[i]}$ ]] || bad="line $((i + 1)) differs"
    done
    [ -z "$bad" ] && echo "ok: $3" || fail "$3: $bad; they are:
$1"
}

# Headless chromium with a profile of its own in $work, quiet, its messages in chromium.log.
browser() {
    chromium --headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking \
        --disable-component-update --disable-sync --user-data-dir="$work/chromium" \
        --hide-scrollbars "$@" 2>>"$work/chromium.log" </dev/null
}

# Runs the benchmark in Wine's virtual desktop $1 of size $2 with the arguments that follow;
# its standard output goes to $work/$1.out (the probe's exit-code line last), its standard error
# to $work/$1.err, and the probe lines of its window, seen while it runs, to $work/$1.seen (those
# of every window of the desktop to $work/$1.all).
in_desktop() {
    local desktop=$1 size=$2 i
    shift 2
    (cd "$run" && wine explorer "/desktop=$desktop,$size" "$probe_exe" run frame_bench.exe "$@" \
        >"$work/$desktop.out.raw" 2>"$work/$desktop.err.raw" </dev/null) &
    local pid=$!
    : >"$work/$desktop.all"
    while kill -0 "$pid" 2>/dev/null; do
        probe list "$desktop" 2>/dev/null >>"$work/$desktop.all"
        sleep 0.05
    done
    wait "$pid"
    grep ' class="OpenGL" ' "$work/$desktop.all" >"$work/$desktop.seen"
    tr -d '\r' <"$work/$desktop.out.raw" >"$work/$desktop.out"
    tr -d '\r' <"$work/$desktop.err.raw" >"$work/$desktop.err"
}
