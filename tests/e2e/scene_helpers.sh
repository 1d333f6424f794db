# Sourced by scene.sh: runs the real program under Wine on the session's display, takes
# screenshots of its client area and checks their pixels.
#   program_start DIR    starts vellicor.exe in DIR and waits for its window
#   shot NAME            saves the client area as $shots/NAME.png
#   press_until KEY SECONDS WHAT ARGS...  holds KEY until wait_for SECONDS WHAT ARGS... passes
#   answer_box CAPTION BUTTON  waits for the message box CAPTION, presses its BUTTON
#   check WHAT ARGS...   pixel checks of a saved shot (see the python below)
#   wait_for SECONDS WHAT ARGS... repeats a fresh shot "poll" and its check WHAT until it passes

source "$(dirname "${BASH_SOURCE[0]}")/wait_log.sh"

# The limits of the waits, what passing runs need here under load with a margin (see
# wait_log.sh); a check that waits for a picture gives its own.
# A start under Wine took over 10 s once in CI, with every core busy with other tests.
readonly show_limit=30 # a window or box to show after the step that brings it
readonly exit_limit=30 # the program to end after Escape

program_pid=""
program_window=""
client_x=0
client_y=0

# A scratch folder in $run for the program's files, with key repeat off (keys are held until
# their effect shows); at exit the program is ended and the folder and the scratch shots go.
begin_scene_run() {
    xset r off
    run=$(mktemp -d)
    # The shots taken on the way, of this run alone: tests side by side share $shots.
    scratch=$(mktemp -d)
    trap end_scene_run EXIT
}

end_scene_run() {
    if [ -n "$program_pid" ]; then
        kill "$program_pid" 2>/dev/null
        wait "$program_pid" 2>/dev/null
    fi
    rm -rf "$run" "$scratch"
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The X window of the program, the newest one named "Vellicor".
find_window() {
    xdotool search --name '^Vellicor$' 2>/dev/null | tail -n1
}

# Waits until a window named "Vellicor" other than $1 shows, and takes its client origin.
wait_window() {
    local old=${1:-} id="" start=$EPOCHREALTIME
    while :; do
        id=$(find_window)
        if [ -n "$id" ] && [ "$id" != "$old" ] && xwininfo -id "$id" 2>/dev/null |
            grep -q 'IsViewable'; then
            break
        fi
        [ "${EPOCHREALTIME%.*}" -lt $((${start%.*} + show_limit)) ] || fail "no program window"
        sleep 0.1
    done
    log_wait window "$start" "$old"
    program_window=$id
    client_x=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $4}')
    client_y=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ {print $4}')
    xdotool windowactivate --sync "$program_window" >/dev/null 2>&1 || true
}

# A shown window of exactly this name, or nothing.
viewable_window() {
    local id
    for id in $(xdotool search --name "^$1\$" 2>/dev/null); do
        if xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable'; then
            echo "$id"
            return
        fi
    done
}

# Waits for the message box CAPTION and presses its button BUTTON through the probe, which
# does not depend on which window has the focus; then waits for the box to go.
answer_box() {
    local box="" start=$EPOCHREALTIME
    local deadline=$((${start%.*} + show_limit))
    while [ -z "$box" ]; do
        box=$(viewable_window "$1")
        [ "${EPOCHREALTIME%.*}" -lt "$deadline" ] || fail "no box '$1'"
        [ -n "$box" ] || sleep 0.1
    done
    until wine "$build/probe.exe" press "$1" "$2" >/dev/null 2>&1 </dev/null; do
        [ "${EPOCHREALTIME%.*}" -lt "$deadline" ] || fail "no button '$2' in box '$1'"
        sleep 0.1
    done
    while [ "$(viewable_window "$1")" = "$box" ]; do
        [ "${EPOCHREALTIME%.*}" -lt "$deadline" ] || fail "box '$1' stays after $2"
        sleep 0.1
    done
    log_wait answer "$start" "$1"
}

program_start() {
    (cd "$1" && exec wine "$exe" >"$1/wine.log" 2>&1 </dev/null) &
    program_pid=$!
    wait_window ""
}

# Escape ends the program; it must leave by itself with exit code 0.
program_stop() {
    [ -n "$program_pid" ] || return 0
    xdotool windowactivate --sync "$program_window" >/dev/null 2>&1 || true
    # Held until the program has gone, for the same reason as press_until.
    xdotool keydown Escape
    local start=$EPOCHREALTIME
    while kill -0 "$program_pid" 2>/dev/null; do
        if [ "${EPOCHREALTIME%.*}" -ge $((${start%.*} + exit_limit)) ]; then
            kill "$program_pid" 2>/dev/null
            program_pid=""
            fail "the program did not end on Escape"
        fi
        sleep 0.1
    done
    wait "$program_pid"
    local code=$?
    log_wait exit "$start"
    xdotool keyup Escape
    program_pid=""
    [ $code -eq 0 ] || fail "exit code $code after Escape"
}

# The program reads its key table between frames, so a tap shorter than a frame can go unseen.
# Holds KEY down until a fresh shot passes the check (as wait_for), then lets it go; the
# display's auto-repeat is off, so a held toggle key is one press.
press_until() {
    local key=$1
    shift
    xdotool keydown "$key"
    wait_for "$@"
    xdotool keyup "$key"
}

shot() {
    shot_to "$shots/$1.png"
}

# Saves the client area as the file $1.
shot_to() {
    import -window root "$scratch/root.png" || fail "no screenshot"
    check crop "$scratch/root.png" "$client_x" "$client_y" "$1"
}

# Takes fresh "poll" shots until the check passes on one, for at most $1 seconds.
wait_for() {
    local limit=$1 what=$2
    shift 2
    local start=$EPOCHREALTIME
    while :; do
        shot_to "$scratch/poll.png"
        if check "$what" "$scratch/poll.png" "$@" >"$scratch/check.log" 2>&1; then
            log_wait picture "$start" "$what" "$@"
            return 0
        fi
        [ "${EPOCHREALTIME%.*}" -lt $((${start%.*} + limit)) ] || {
            cat "$scratch/check.log" >&2
            fail "gave up waiting for: $what $*"
        }
        sleep 0.1
    done
}

check() {
    /usr/bin/python3 - "$font_sheet" "$@" <<'PYTHON'
import sys
from PIL import Image

sheet_path, what, *args = sys.argv[1:]
WIDTH, HEIGHT = 800, 600  # the configured size: one overlay unit is one pixel


def load(path):
    return Image.open(path).convert("RGB")


def pixels(image):
    return image.load()


if what == "crop":
    root, x, y, out = args
    x, y = int(x), int(y)
    load(root).crop((x, y, x + WIDTH, y + HEIGHT)).save(out)
    sys.exit(0)


def compose(text, row, column, glyph_set, colour):
    """The glyphs of text as the font prints them over black: quads 16 square, 11 apart,
    blended as source + destination * (1 - source)."""
    sheet = load(sheet_path)
    cell = sheet.size[0] // 16
    assert cell == 16, "a 256-pixel sheet maps one texel to one pixel"
    src = sheet.load()
    width = 11 * (len(text) - 1) + 16
    out = [[[0.0, 0.0, 0.0] for _ in range(width)] for _ in range(16)]
    for k, ch in enumerate(text.encode("ascii")):
        glyph = ch - 32 if glyph_set == 0 else ch + 96
        gx, gy = glyph % 16 * cell, glyph // 16 * cell
        for j in range(16):
            for i in range(16):
                texel = src[gx + i, gy + j]
                target = out[j][11 * k + i]
                for c in range(3):
                    s = texel[c] / 255.0 * colour[c]
                    target[c] = min(1.0, s + target[c] * (1 - s))
    left = 11 * column
    top = HEIGHT - (584 - 16 * row + 16)  # screen rows count from the top
    return left, top, out


def text_difference(shot, text, row, column, glyph_set, colour=(1, 1, 1)):
    """How far the shot is from the text printed over a background no brighter than the help
    panel lets through (40 percent of white) on its rows, or black on the statistics rows: the
    largest step outside what blending can give."""
    image = pixels(load(shot))
    left, top, expected = compose(text, row, column, glyph_set, colour)
    behind = 0.4 if 3 <= row <= 11 else 0.0
    worst = 0
    for j, line in enumerate(expected):
        for i, value in enumerate(line):
            actual = image[left + i, top + j]
            for c in range(3):
                low = value[c] * 255
                high = low + behind * 255 * (1 - value[c])
                worst = max(worst, low - actual[c], actual[c] - high)
    return round(worst)


if what == "text":
    # text SHOT ROW COLUMN SET "TEXT" [RED GREEN BLUE]: the row reads TEXT, white or in colour.
    shot, row, column, glyph_set, text, *colour = args
    colour = tuple(float(c) for c in colour) or (1, 1, 1)
    worst = text_difference(shot, text, int(row), int(column), int(glyph_set), colour)
    print(f"{text!r}: worst {worst}")
    sys.exit(0 if worst <= 8 else 1)

if what == "notext":
    # notext SHOT ROW COLUMN SET "TEXT": the row does not read TEXT.
    shot, row, column, glyph_set, text = args
    worst = text_difference(shot, text, int(row), int(column), int(glyph_set))
    print(f"{text!r}: worst {worst}")
    sys.exit(0 if worst > 8 else 1)


if what == "suffix":
    # suffix SHOT ROW "TEXT": statistics row ROW ends in TEXT after a number of some length.
    shot, row, text = args
    for column in range(1, 14):
        worst = text_difference(shot, text, int(row), column, 0)
        if worst <= 8:
            print(f"row {row} ends in {text!r} at column {column}")
            sys.exit(0)
    sys.exit(1)

if what == "printed":
    # printed SHOT ROW: white text in the first 14 columns of statistics row ROW.
    shot, row = args
    px = pixels(load(shot))
    top = HEIGHT - (584 - 16 * int(row) + 16)
    white = sum(1 for y in range(top, top + 16) for x in range(0, 11 * 14)
                if min(px[x, y]) >= 200)
    print(f"row {row}: {white} white pixels")
    sys.exit(0 if white > 10 else 1)


def is_black(p):
    return p[0] + p[1] + p[2] <= 6


def is_globe_background(p, tolerance=3):
    return p[0] <= tolerance and p[1] <= tolerance and abs(p[2] - 102) <= tolerance


# The cube's area: below the statistics rows and clear of the help panel's right part.
CUBE_AREA = (120, 60, 680, 600)


def cube_pixels(image):
    px = pixels(image)
    x0, y0, x1, y1 = CUBE_AREA
    return [px[x, y] for y in range(y0, y1, 2) for x in range(x0, x1, 2)]


if what == "cube":
    # cube SHOT: the cube is there, and it carries the globe: background blue and globe colours.
    (shot,) = args
    cube = [p for p in cube_pixels(load(shot)) if not is_black(p)]
    blue = sum(1 for p in cube if p[2] > 2 * (p[0] + p[1]) + 20)
    earth = sum(1 for p in cube if p[0] + p[1] > 80)  # land: green, brown, white
    print(f"cube {len(cube)}, blue {blue}, earth {earth}")
    sys.exit(0 if len(cube) > 8000 and blue > 2000 and earth > 300 else 1)

if what == "lighting":
    # lighting SHOT on|off: the globe's background, pure blue in the copy, shows the faces'
    # lighting. Unlit, every face shows it at its full blue; lit, a face turned well away from
    # the light shows it darker.
    shot, state = args
    cube = [p for p in cube_pixels(load(shot)) if not is_black(p)]
    full = sum(1 for p in cube if is_globe_background(p, 2)) / max(1, len(cube))
    print(f"cube {len(cube)}, full blue {full:.3f}")
    if len(cube) < 8000:
        sys.exit(1)
    sys.exit(0 if (full < 0.2 if state == "on" else full > 0.4) else 1)

if what == "preview":
    # preview SHOT SIZE wire|filled: the copied square at (10, 10) from the lower left.
    shot, size, mode = args
    size = int(size)
    px = pixels(load(shot))
    square = [px[x, HEIGHT - 10 - size + y] for y in range(size) for x in range(10, 10 + size)]
    background = sum(1 for p in square if is_globe_background(p)) / len(square)
    print(f"background {background:.3f}")
    wanted = background > 0.75 if mode == "wire" else 0.3 < background < 0.66
    sys.exit(0 if wanted else 1)


def silhouette(path):
    image = load(path)
    px = pixels(image)
    x0, y0, x1, y1 = CUBE_AREA
    return {(x, y) for y in range(y0, y1, 2) for x in range(x0, x1, 2) if not is_black(px[x, y])}


def overlap(a, b):
    return len(a & b) / max(1, len(a | b))


if what == "turned":
    # turned SHOT FIRST: the cube's outline differs clearly from the one in FIRST.
    shot, first = args
    value = overlap(silhouette(shot), silhouette(first))
    print(f"overlap with the first outline {value:.3f}")
    sys.exit(0 if value < 0.8 else 1)

if what == "continued":
    # continued AFTER BEFORE FIRST: the outline after the rebuild is close to the one just before
    # it, and nearer to it than to the first frame's, which a reset would bring back.
    after, before, first = args
    a = silhouette(after)
    kept, reset = overlap(a, silhouette(before)), overlap(a, silhouette(first))
    print(f"overlap with before {kept:.3f}, with the first outline {reset:.3f}")
    sys.exit(0 if kept > 0.85 and kept > reset else 1)

sys.exit(f"unknown check {what}")
PYTHON
}
