#!/usr/bin/env bash
# frame_bench.exe as a user with a graphics card needs it, tried here under Mesa: short --quick
# runs, each in a folder of its own holding the exe and data/.
# - Both contexts read back swap interval 0 and the run says so; it writes the card-clock rows of
#   every copying way; and its frames, which never wait here, raise no warning of a cap.
# - With its swap made to wait for a 60 Hz display (--test-display-wait), the console's closing
#   lines and the page open with the warning.
# - A way made to fail (--test-break-way NAME) is reported failed on this card, with its
#   reason, in the console, the CSV and the page; it has no figures and is never named fastest.
#   frame_bench_card.sh BUILD [plain|waiting|broken...]   (the runs to make, by default all three;
#   DISPLAY, WINEPREFIX and a running wineserver come from the session)
set -uo pipefail
source "$(dirname "$0")/lib.sh" "${1:?build folder}"
shift
runs=" ${*:-plain waiting broken} "
wanted() { [[ "$runs" == *" $1 "* ]]; }

# Runs frame_bench --quick with the arguments in the new folder $work/$1; its lines (without
# carriage returns, wrapped lines joined into one text) go to $work/$1.out, the code to .code.
quick_run() {
    local name=$1 folder="$work/$1"
    shift
    mkdir -p "$folder/data"
    cp "$build/frame_bench.exe" "$folder/"
    cp "$top"/data/*.bmp "$top/data/init.txt" "$folder/data/"
    (cd "$folder" && wine ./frame_bench.exe --quick "$@" >"$folder/out.raw" 2>"$folder/err.raw" </dev/null)
    echo $? >"$work/$name.code"
    tr -d '\r' <"$folder/out.raw" >"$work/$name.out"
    tr -d '\r' <"$folder/err.raw" >"$work/$name.err"
    tr '\n' ' ' <"$work/$name.out" | tr -s ' ' >"$work/$name.text"
    [ -s "$folder/frame_bench-quick.csv" ] || fail "$name: no frame_bench-quick.csv beside the exe"
    tr -d '\r' <"$folder/frame_bench-quick.csv" >"$work/$name.csv" 2>/dev/null
    expect_eq "$(cat "$work/$name.code")" 0 "$name: exit code"
    [ -s "$work/$name.err" ] && fail "$name: standard error: $(cat "$work/$name.err")"
}
cap_warning="Warning: the frames waited for the display."
cap_advice="Turn \"vertical sync\" off in the graphics driver's settings, or set it to \"application-controlled\", and run it again."

if wanted plain; then
    echo "a plain run: no wait for the display, the copy on the card's clock"
    quick_run plain
    expect_text "plain: the display-wait line" "$work/plain.out" "waits for the display: no (swap interval 0)"
    for side in program reference; do
        expect_eq "$(grep "^swap_interval,$side," "$work/plain.csv")" "swap_interval,$side,,,1,0,," \
            "plain: the $side's context read back swap interval 0"
    done
    expect_eq "$(grep '^waits_for_display,' "$work/plain.csv")" \
        "waits_for_display,display,,,2,no (swap interval 0),," "plain: the CSV's machine row"
    expect_text "plain: the page's machine table" "$work/plain/frame_bench-quick.html" \
        "<tr><th>waits for the display</th><td>no (swap interval 0)</td></tr>"
    expect_text "plain: the page's answers say the display wait is off" "$work/plain/frame_bench-quick.html" \
        '<li id="display-wait">Waits for the display: no (swap interval 0)</li>'
    for variant in reference subimage framebuffer blit readpixels pbo; do
        expect_eq "$(grep -cE "^gpu_copy_ms,$variant,[0-9]+,,[0-9]+,[0-9.]+,([0-9.]+,[0-9.]+|,)$" "$work/plain.csv")" 10 \
            "plain: gpu_copy_ms rows of $variant"
    done
    expect_text "plain: the card-clock table" "$work/plain.text" \
        "How long each way's copy took on the card's own clock (timer queries)"
    expect_text "plain: the card-clock plot" "$work/plain/frame_bench-quick.html" 'id="plot-gpu-copy"'
    expect_no_text "plain: no warning of a cap in the console" "$work/plain.out" "$cap_warning"
    expect_no_text "plain: no warning of a cap on the page" "$work/plain/frame_bench-quick.html" 'id="display-cap"'
    grep -q '^failed,' "$work/plain.csv" && fail "plain: a way failed: $(grep '^failed,' "$work/plain.csv")"
fi

if wanted waiting; then
    echo "a run whose swap waits for a 60 Hz display"
    quick_run waiting --test-display-wait
    closing=$(sed -n '/^  (.* while the program.s window opened)$/{n;n;p;q}' "$work/waiting.out")
    [[ "$closing" == "$cap_warning"* ]] && echo "ok: waiting: the warning opens the closing lines" ||
        fail "waiting: the closing lines open with '$closing'"
    expect_text "waiting: the console names the driver setting" "$work/waiting.text" "$cap_advice"
    expect_text "waiting: the ratios not to be trusted" "$work/waiting.text" "the ratios are not to be trusted"
    grep -qE '^display_cap,[a-z-]+,,,10,60,,$' "$work/waiting.csv" && echo "ok: waiting: the CSV's cap row" ||
        fail "waiting: no display_cap row"
    page_note=$(grep -o '<p class="note" id="display-cap">[^<]*</p>' "$work/waiting/frame_bench-quick.html" |
        sed 's/&quot;/"/g; s/&#39;/'"'"'/g')
    [[ "$page_note" == *"$cap_warning"*"$cap_advice"* ]] && echo "ok: waiting: the page's warning" ||
        fail "waiting: the page's warning: '$page_note'"
    first_p=$(grep -n '<p' "$work/waiting/frame_bench-quick.html" | sed -n 2p)
    [[ "$first_p" == *'id="display-cap"'* ]] && echo "ok: waiting: the page's warning comes first" ||
        fail "waiting: the page's first note is $first_p"
fi

# The way made to fail and the reason the run must give.
if wanted broken; then
    while IFS='|' read -r way reason; do
        echo "a run with the way $way made to fail"
        quick_run "broken-$way" --test-break-way "$way"
        out="$work/broken-$way"
        expect_text "$way: the console says it failed, and why" "$out.text" \
            "$way failed on this card, so it was not timed: $reason"
        for variant in "$way" "$way-finish"; do
            expect_eq "$(grep "^failed,$variant," "$out.csv")" "failed,$variant,,,,$reason,," \
                "$way: the CSV's row for $variant"
            expect_eq "$(grep -cE "^[a-z_]+,$variant,[0-9]+," "$out.csv")" 0 "$way: no figures of $variant"
            expect_text "$way: the page lists $variant" "$out/frame_bench-quick.html" "<li>$variant: $reason</li>"
        done
        fastest=$(sed -n '/^At the program.s default texture edge/,/^The report/p' "$out.out" | tr '\n' ' ')
        [[ -n "$fastest" && "$fastest" != *"was $way,"* ]] && echo "ok: $way: not named fastest" ||
            fail "$way: the closing sentence: $fastest"
    done <<'CASES'
framebuffer|its framebuffer is incomplete at edge 64 (GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT)
pbo|GL_INVALID_ENUM after its first frame at edge 64
CASES
fi

finish
