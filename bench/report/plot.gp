# Draws the benchmark's SVG plots from its CSV files:
#   gnuplot -e "dir='build/bench'" bench/report/plot.gp
# frames.svg, kinds.svg, copy_time.svg and copy_ways.svg from frame_bench.csv, decode.svg from bmp_bench.csv
# (left out with decode=0, for a folder holding only the frame benchmark's figures).
if (!exists("dir")) dir = "build/bench"
if (!exists("decode")) decode = 1
frames = dir . "/frame_bench.csv"
set datafile separator ","
set datafile missing NaN
set terminal svg size 900,540 dynamic noenhanced font "DejaVu Sans,12" background "white"
set key outside right top
set grid
set logscale x 2
set xrange [0.8:640]
set xlabel "texture edge (pixels)"

# One series of the long CSV: value against edge where measure and variant match, from the
# figure's median row (the round rows name their round in column 4); its 95% interval in 7 and 8.
median_row(m, v) = strcol(1) eq m && strcol(2) eq v && strcol(4) eq ""
pick(m, v) = median_row(m, v) ? column(6) : NaN
pick_low(m, v) = median_row(m, v) ? column(7) : NaN
pick_high(m, v) = median_row(m, v) ? column(8) : NaN
variants = "program reference empty subimage framebuffer blit readpixels pbo"
way_of(i) = i == 1 ? "glCopyTexImage2D" : i == 2 ? "glCopyTexSubImage2D" : \
    i == 3 ? "framebuffer object" : i == 4 ? "glBlitFramebuffer" : \
    i == 5 ? "glReadPixels, glTexSubImage2D" : "pixel buffer object"
title_of(i) = i == 1 ? "program" : i == 2 ? "plain reference" : \
    i == 3 ? "empty clear and swap" : way_of(i - 2)

set output dir . "/frames.svg"
set title "Frames per second, 800 x 600 window, no key held"
set ylabel "frames per second"
set yrange [0:*]
plot for [i=1:words(variants)] frames using 3:(pick("fps", word(variants, i))): \
    (pick_low("fps", word(variants, i))):(pick_high("fps", word(variants, i))) \
    with yerrorlines pointtype 7 title title_of(i)

# The program's copy time beside the reference's, and their ratio on the right-hand axis.
set output dir . "/copy_time.svg"
set title "Copy time as each times it, median: program and plain reference"
set ylabel "milliseconds"
set y2label "program / reference"
set y2range [0:2]
set y2tics
set ytics nomirror
plot frames using 3:(pick("copy_ms", "program")) with linespoints pointtype 7 \
         title "program (its own timer)", \
     frames using 3:(pick("copy_ms", "reference")) with linespoints pointtype 7 \
         title "plain reference", \
     frames using 3:(pick("copy_ratio", "program")) axes x1y2 with linespoints pointtype 6 \
         dashtype 2 title "ratio (right axis)"
unset y2tics
unset y2label
set ytics mirror

# Every way of bringing the frame into a texture: as the program times its copy, and alone.
ways = "reference subimage framebuffer blit readpixels pbo"
alone(i) = i == 1 ? "finish" : word(ways, i) . "-finish"
set output dir . "/copy_ways.svg"
set terminal svg size 900,900 dynamic noenhanced font "DejaVu Sans,12" background "white"
set multiplot layout 2,1
set title "Copy time of each way as the program times it (waiting for the globe), median"
set ylabel "milliseconds"
plot for [i=1:words(ways)] frames using 3:(pick("copy_ms", word(ways, i))) \
    with linespoints pointtype 7 title way_of(i)
set title "The copy alone: glFinish before it, outside the timing, and after it, inside; median"
plot for [i=1:words(ways)] frames using 3:(pick("copy_ms", alone(i))) \
    with linespoints pointtype 7 title way_of(i)
unset multiplot
set terminal svg size 900,540 dynamic noenhanced font "DejaVu Sans,12" background "white"

# The kinds of frame: one pair of bars per kind, program and reference side by side.
kindnames = "plain help-english help-slovak preview wireframe unlit"
kind_x(n) = sum [i=1:words(kindnames)] (word(kindnames, i) eq n ? i : 0)
kind_pick(m) = strcol(1) eq m && strcol(4) eq "" ? column(6) : NaN
set output dir . "/kinds.svg"
unset logscale x
set xrange [0.4:words(kindnames) + 0.6]
set xtics ()
set for [i=1:words(kindnames)] xtics add (word(kindnames, i) i)
set title "Every kind of frame: frames per second over the texture edges (geometric mean)"
set xlabel "kind of frame"
set ylabel "frames per second"
set yrange [0:*]
set style fill solid 0.8 border -1
set boxwidth 0.35
set key inside right top
set grid noxtics ytics
plot frames using (kind_x(strcol(2)) - 0.18):(kind_pick("kind_program_fps")) with boxes \
         title "program", \
     frames using (kind_x(strcol(2)) + 0.18):(kind_pick("kind_reference_fps")) with boxes \
         title "plain reference"
set xtics autofreq
set grid xtics ytics

if (decode) {
    set output dir . "/decode.svg"
    unset logscale x
    set xrange [*:*]
    set title "Reading an 8192 x 4096 BMP"
    set xlabel "picture"
    set ylabel "MB/s of file (log scale)"
    set logscale y
    set yrange [100:*]
    set style data histogram
    set style histogram clustered gap 1
    set style fill solid 0.8 border -1
    set boxwidth 0.9
    set key inside right top
    set grid noxtics ytics
    plot dir . "/bmp_bench.csv" using 2:xtic(1) title columnheader(2), \
         "" using 3 title columnheader(3), "" using 4 title columnheader(4)
}
