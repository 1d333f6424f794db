/*
 * Lays out a run's results as fixed-width text tables, with the sentences that explain them
 * wrapped to the console. PrintTables turns the results into one list of figures, and the table
 * code then looks up its cells in that list by measure, variant and edge. A figure that is not
 * there becomes a dash, so a way or edge that was not drawn keeps its place in the row. The output
 * goes to one shared stream, which PrintDisplayWait and PrintTables set and which stays set after
 * they return. PrintWhatIsMeasured takes no stream and writes to the one set last, standard output
 * at first.
 */
#include "bench/report/bench_tables.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "bench/support/allocation_counter.h"
#include "bench/figures/answers.h"
#include "bench/figures/figures.h"
#include "bench/stop/stop_rule.h"

namespace {

constexpr size_t consoleWidth = 79; // a Windows console is 80 wide and wraps at the 80th
// An index, not a size: shifted as 1 << 8 it gives the edge of 256 that the figures are looked up
// by.
constexpr int defaultEdgeIndex = 8; // the program starts at an edge of 256

// Shared by every helper below, so two printing calls must not run at the same time with different
// streams.
FILE* out = stdout; // where the tables go

// Prints prefix and text, wrapped at spaces within the console's width, each further line
// indented as far as the prefix reaches.
void Wrapped(const std::string& prefix, const std::string& text) {
    // The line is held back until a word no longer fits. A line as long as the prefix means that
    // no word has been put on it yet.
    std::string line = prefix;
    size_t start = 0;
    // The test is <= because the last word ends at text.size() and start then becomes one more,
    // which ends the loop. An empty text still makes one pass with an empty word, so the prefix is
    // printed alone.
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string word = text.substr(start, end - start);
        const bool first = line.size() == prefix.size();
        // The 1 is the space before the word: a line of 70 takes a word of 8 (79 in all), but a
        // word of 9 would make 80 and goes to the next line. The first word is never moved down,
        // since that would leave a line with nothing but the prefix. A word wider than the console
        // is not split.
        if (!first && line.size() + 1 + word.size() > consoleWidth) {
            fprintf(out, "%s\n", line.c_str());
            line = std::string(prefix.size(), ' ') + word;
        } else {
            line += (first ? "" : " ") + word;
        }
        start = end + 1;
    }
    // The loop prints a line only when a further word overflows it, so the last one is still
    // waiting here.
    fprintf(out, "%s\n", line.c_str());
}

// A sentence of plain words, formatted like printf and wrapped.
void Say(const char* format, ...) {
    // Room for 1023 characters; vsnprintf cuts what is longer, so a longer explanation has to be
    // split over several calls. A newline at the start of the format gives the blank line before a
    // table; it sticks to the first word and counts as one character of that line's width.
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    Wrapped("", text);
}

// Two spaces and a name padded to 19 make a prefix of 21 columns, and Wrapped indents the further
// lines of the words by the same 21, so they stand in a column of their own.
void Item(const char* name, const char* words) {
    char prefix[32];
    snprintf(prefix, sizeof prefix, "  %-19s", name);
    Wrapped(prefix, words);
}

// Keeps the order of copyWayNames, which matters: the sentence on the fastest way takes ways[0] as
// glCopyTexImage2D and refers to the others by index. It takes the short words (how) that fit into
// a sentence, where the list of what is measured prints the longer ones (words).
std::vector<WayWords> WaysInWords() {
    std::vector<WayWords> ways;
    for (const CopyWayName& way : copyWayNames) {
        ways.push_back({way.name, way.how});
    }
    return ways;
}

// A median and its "+-%" beside it in a column of 7 + 5 characters: "  512.3  2.1", "-" where
// the figure was not measured or reads 0, and "?" where it has too few rounds for an interval.
std::string Cell(const Figure* f, const char* format) {
    char text[64];
    if (f == nullptr) {
        // The dash stands in the value's column and the spread is left blank, at the full 12
        // characters, so the columns to the right stay in line.
        snprintf(text, sizeof text, " %6s %4s", "-", "");
        return text;
    }
    char value[32];
    snprintf(value, sizeof value, format, f->interval.median);
    const double noise = NoisePercent(f->interval);
    char spread[16];
    // Tested on the formatted text, not on the number: a median of 0.0004 under "%.3f" shows as
    // 0.000, and a percentage of that would mislead. Here the dash stands in the spread's column,
    // beside the value.
    if (PrintsAsZero(value)) {
        snprintf(spread, sizeof spread, "-"); // a spread of zero means nothing
    } else if (!f->interval.sure) {
        snprintf(spread, sizeof spread, "?");
    } else {
        // Chosen to stay within four characters: 2.13 gives "2.1", 9.97 gives "10.0", 12.4 gives
        // "12" and 999.7 gives "1000". From 1000 on the format is the plain text ">999", and
        // printf ignores the argument left over.
        snprintf(spread, sizeof spread,
                 noise < 10.0     ? "%.1f"
                 : noise < 1000.0 ? "%.0f"
                                  : ">999",
                 noise);
    }
    snprintf(text, sizeof text, " %6s %4s", value, spread);
    return text;
}

// The edge is in pixels, not an index; 0 asks for the figure that belongs to no single edge, such
// as one pooled over them all. FindFigure's null for a missing figure goes straight to Cell, which
// prints the dash.
std::string CellOf(const std::vector<Figure>& figures, const char* measure,
                   const std::string& variant, int edge, const char* format) {
    return Cell(FindFigure(figures, measure, variant, edge), format);
}

// "NAME failed on this card: REASON" for every way that failed, and "NAME skipped: REASON" for
// every way the context lacks.
void SayWaysNotTimed(const Results& r) {
    // A missing way is tested first, so a way gets one line at most, and a way that was timed gets
    // none.
    for (int w = 0; w < copyWayCount; ++w) {
        if (r.missing[w] != nullptr) {
            Say("%s skipped: %s", copyWayNames[w].name, r.missing[w]);
        } else if (!r.failed[w].empty()) {
            Say("%s failed on this card, so it was not timed: %s", copyWayNames[w].name,
                r.failed[w].c_str());
        }
    }
}

// Holds bare percent signs, so it must be passed to Say as an argument of "%s"; used as the format
// itself it would need them doubled, as the literal formats below have them.
const char spreadWords[] =
    "Beside each figure (a median, or for a ratio its Hodges-Lehmann estimate: the typical ratio "
    "over the rounds), +-% is half its 95% "
    "interval in percent of it: the run's noise (? where there were too few rounds for one).";

// One row per edge, one column per way of copying, each with its +-%; "-" for a way skipped.
void WayTable(const std::vector<Figure>& figures, bool alone, const char* measure,
              const char* format) {
    // The headings use the widths of Cell: 5 for the edge, then a space and 11 characters for each
    // way. Six ways come to 5 + 6 x 12 = 77 columns, so a seventh would no longer fit in 79.
    fprintf(out, "%5s", "edge");
    for (const CopyWayName& way : copyWayNames) {
        fprintf(out, " %11s", way.name);
    }
    fprintf(out, "\n%5s", "");
    for (int w = 0; w < copyWayCount; ++w) {
        // The unit is read off the first letter of the measure: "fps" starts with f, "copy_ms" and
        // "gpu_copy_ms" do not. A new measure that starts with f would be headed fps whatever its
        // unit.
        fprintf(out, " %6s %4s", measure[0] == 'f' ? "fps" : "ms", "+-%");
    }
    fprintf(out, "\n");
    for (int e = 0; e < edgeCount; ++e) {
        fprintf(out, "%5d", 1 << e);
        for (int w = 0; w < copyWayCount; ++w) {
            // The flag alone picks between a way's two variants: the ordinary copy, or the one
            // with glFinish before and after it. Row e is the edge 1 << e, so the rows run 1, 2, 4
            // and so on.
            fprintf(
                out, "%s",
                CellOf(figures, measure, VariantName(CopyVariant(WayAt(w), alone)), 1 << e, format)
                    .c_str());
        }
        fprintf(out, "\n");
    }
}

// The ratio columns are figures of their own, looked up like the rest, and not the quotient of the
// two medians printed beside them. Dividing those by hand can therefore give a slightly different
// number.
void PrintPlainFrame(const std::vector<Figure>& f) {
    Say("\nThe plain frame (no key held), drawn by the program and by a plain reference "
        "doing the same work: frames per second, higher is faster; a ratio above 1 means "
        "the program is faster. The empty frame only clears and swaps: no frame can be "
        "faster. edge: the side of the copied square in pixels. Medians over the rounds.");
    Say("%s", spreadWords);
    fprintf(out, "%5s %11s %11s %11s %11s\n", "edge", "program", "reference", "ratio", "empty");
    fprintf(out, "%5s %6s %4s %6s %4s %6s %4s %6s %4s\n", "", "fps", "+-%", "fps", "+-%", "", "+-%",
            "fps", "+-%");
    for (int e = 0; e < edgeCount; ++e) {
        fprintf(out, "%5d%s%s%s%s\n", 1 << e, CellOf(f, "fps", "program", 1 << e, "%.1f").c_str(),
                CellOf(f, "fps", "reference", 1 << e, "%.1f").c_str(),
                CellOf(f, "fps_ratio", "program", 1 << e, "%.3f").c_str(),
                CellOf(f, "fps", "empty", 1 << e, "%.0f").c_str());
    }
    Say("\nThe time each says its copy of the picture into the texture took, in "
        "milliseconds, lower is faster; a copy ratio near 1 means both time the same work.");
    fprintf(out, "%5s %11s %11s %11s\n", "edge", "program", "reference", "ratio");
    fprintf(out, "%5s %6s %4s %6s %4s %6s %4s\n", "", "ms", "+-%", "ms", "+-%", "", "+-%");
    for (int e = 0; e < edgeCount; ++e) {
        fprintf(out, "%5d%s%s%s\n", 1 << e, CellOf(f, "copy_ms", "program", 1 << e, "%.3f").c_str(),
                CellOf(f, "copy_ms", "reference", 1 << e, "%.3f").c_str(),
                CellOf(f, "copy_ratio", "program", 1 << e, "%.3f").c_str());
    }
}

// The opening text names the six ways by hand, while the columns come from copyWayNames. A way
// added, renamed or moved there needs this text changed as well.
void PrintWays(const Results& r, const std::vector<Figure>& f) {
    Say("\nSix ways of bringing the picture into the texture, each drawing the reference's "
        "plain frame: frames per second, higher is faster. Columns: reference is "
        "glCopyTexImage2D, the program's way; subimage glCopyTexSubImage2D; framebuffer a "
        "framebuffer object; blit glBlitFramebuffer; readpixels glReadPixels and "
        "glTexSubImage2D; pbo the same through a pixel buffer object.");
    WayTable(f, false, "fps", "%.1f");
    Say("\nEach way's frame rate over glCopyTexImage2D's, round by round against a block of "
        "glCopyTexImage2D drawn just before or after it, so that the machine's load cancels: "
        "above 1 the way is faster. The last row, all, is over every texture edge: in each round "
        "the geometric mean of the edges' ratios. Estimates and intervals by Hodges-Lehmann on "
        "the rounds' ratios.");
    fprintf(out, "%5s", "edge");
    // Starts at 1 because way 0, glCopyTexImage2D, is what the others are divided by; the loops
    // over the headings, units and cells must all skip it, or the columns shift.
    for (int w = 1; w < copyWayCount; ++w) {
        fprintf(out, " %11s", copyWayNames[w].name);
    }
    fprintf(out, "\n%5s", "");
    for (int w = 1; w < copyWayCount; ++w) {
        fprintf(out, " %6s %4s", "ratio", "+-%");
    }
    fprintf(out, "\n");
    // One pass more than there are edges: with e equal to edgeCount the edge becomes 0 and the row
    // is labelled "all".
    for (int e = 0; e <= edgeCount; ++e) {
        const int edge = e < edgeCount ? 1 << e : 0; // 0: pooled over the edges
        // The string made by to_string lives until the end of the whole statement, so its c_str()
        // is still valid while fprintf reads it.
        fprintf(out, "%5s", e < edgeCount ? std::to_string(edge).c_str() : "all");
        for (int w = 1; w < copyWayCount; ++w) {
            fprintf(
                out, "%s",
                CellOf(f, "way_fps_ratio", VariantName(CopyVariant(WayAt(w), false)), edge, "%.3f")
                    .c_str());
        }
        fprintf(out, "\n");
    }
    Say("\nHow long each way's copy took as the program times it (it also waits for the "
        "globe to be drawn), in milliseconds, lower is faster. The framebuffer way has no "
        "copy: its time is the switch back to the window. Its frames gain twice: no copy, and "
        "its globe pass clears only the texture's square, where the others clear the whole "
        "window.");
    WayTable(f, false, "copy_ms", "%.3f");
    Say("\nWhat the copy alone costs: the same ways with the drawing finished before the "
        "clock starts and the copy finished before it stops (glFinish before the copy, outside "
        "the timing, and after it, inside), in milliseconds, lower is faster.");
    WayTable(f, true, "copy_ms", "%.3f");
    // Without the card's clock the whole table would be dashes, so one sentence with the reason
    // takes its place.
    if (r.cardClockMissing != nullptr) {
        Say("\nThe copy on the card's own clock was not measured: %s.", r.cardClockMissing);
    } else {
        Say("\nHow long each way's copy took on the card's own clock (timer queries), in "
            "milliseconds, lower is faster: the work of the copy itself as the graphics card does "
            "it, without the waiting that the processor's clock sees.");
        WayTable(f, false, "gpu_copy_ms", "%.3f");
    }
    // Comes after the tables to explain the columns of dashes in them.
    SayWaysNotTimed(r);
}

// The figures here are stored under the kind's name as their variant and under edge 0, since each
// is already drawn together over the texture edges.
void PrintKinds(const std::vector<Figure>& f) {
    Say("\nEvery kind of frame a user can ask for, drawn by the program and by the reference: "
        "frames per second, higher is faster; ratio is program over reference, above 1 means "
        "the program is faster; worst edge is that ratio at the texture edge where it is "
        "lowest, its interval allowing for that pick from 10; of plain is the program's rate "
        "over its own plain frame's. Over every texture edge: in each round the geometric mean "
        "of the 10 edges' figures, then over the rounds the median, or for the ratios the "
        "Hodges-Lehmann estimate.");
    fprintf(out, "%-12s %11s %11s %11s %11s %11s\n", "kind", "program", "reference", "ratio",
            "worst edge", "of plain");
    fprintf(out, "%-12s %6s %4s %6s %4s %6s %4s %6s %4s %6s %4s\n", "", "fps", "+-%", "fps", "+-%",
            "", "+-%", "", "+-%", "", "+-%");
    for (const FrameKind& kind : kinds) {
        fprintf(out, "%-12s%s%s%s%s%s\n", kind.name,
                CellOf(f, "kind_program_fps", kind.name, 0, "%.1f").c_str(),
                CellOf(f, "kind_reference_fps", kind.name, 0, "%.1f").c_str(),
                CellOf(f, "kind_ratio", kind.name, 0, "%.3f").c_str(),
                CellOf(f, "kind_worst_edge_ratio", kind.name, 0, "%.3f").c_str(),
                CellOf(f, "kind_of_plain", kind.name, 0, "%.3f").c_str());
    }
    // Collects "kind verdict" pairs parted by semicolons, for the kinds that have a ratio.
    // anyJudged becomes true as soon as one of them has enough rounds for an interval.
    std::string verdicts;
    bool anyJudged = false;
    for (const FrameKind& kind : kinds) {
        const Figure* ratio = FindFigure(f, "kind_ratio", kind.name, 0);
        if (ratio != nullptr) {
            // The first operand is made a std::string so that the + signs join text; two plain
            // character pointers cannot be added.
            verdicts += std::string(verdicts.empty() ? "" : "; ") + kind.name + " " +
                        VerdictWords(ratio->interval, ratio->measure);
            anyJudged = anyJudged || ratio->interval.sure;
        }
    }
    // Three outcomes: ratios but none judged gives one short sentence instead of the same remark
    // for every kind; at least one judged lists them all, the unjudged included; no ratio at all
    // prints nothing.
    if (!anyJudged && !verdicts.empty()) {
        Say("The ratios' verdicts: none, too few rounds to judge.");
    } else if (!verdicts.empty()) {
        Say("The ratios' verdicts, each at 95%% on its own: %s.", verdicts.c_str());
    }
    Say("%s", helpPanelWords);
    const Figure* rows = FindFigure(f, "rows_ms", "reference", 0);
    if (rows != nullptr) {
        char median[32];
        snprintf(median, sizeof median, "%.3f", rows->interval.median);
        // WithInterval puts its own remark on too few rounds right after the number, which would
        // break up this sentence. So in that case the bare median is used, and the remark goes
        // into the closing bracket instead.
        const std::string cost = rows->interval.sure ? WithInterval(rows->interval, 3) : median;
        Say("The three statistics rows cost the reference %s ms a frame (its plain frame against "
            "the same without them%s).",
            cost.c_str(), rows->interval.sure ? "" : "; too few rounds for an interval");
    }
}

// The closing line on the program against the reference, as the page and a comparison give it.
void SayProgramAgainstReference(const std::vector<Figure>& f) {
    // With no answer the explanation in brackets is left out too, as there would be nothing for it
    // to explain.
    const std::string answer = ProgramAgainstReference(f);
    if (answer.empty()) {
        return;
    }
    Say("%s", answer.c_str());
    Say("(the program's frame rate over the reference's and its copy time over the reference's: "
        "in each round the geometric mean of the texture edges' ratios, then the Hodges-Lehmann "
        "estimate over the rounds (the typical ratio) with its 95%% interval; the worst kind's "
        "interval allows for its having been picked as the lowest of %d.) %s",
        kindCount, whichFigureAnswers);
}

// Unlike the frame rate tables, the ratio here is simply one median divided by the other: 150 ms
// against 200 ms prints 0.750. There are no rounds to pair and no interval to show.
void PrintStartAndHeap(const Results& r) {
    const double startProgram = MedianOf(r.startUps.program);
    const double startReference = MedianOf(r.startUps.reference);
    const double rebuildProgram = MedianOf(r.rebuilds.program);
    const double rebuildReference = MedianOf(r.rebuilds.reference);
    Say("\nHow long it takes until the first picture is shown, in milliseconds, lower is "
        "faster: from starting the process, and after F1 rebuilds the window. A ratio below 1 "
        "means the program is faster. Medians of a few runs each, too few for an interval.");
    fprintf(out, "%-28s %9s %9s %7s\n", "ms", "program", "reference", "ratio");
    // A time of 0 (none measured, or below the clock) has no ratio.
    const auto ratio = [](double program, double reference) {
        char text[16] = "-";
        if (program > 0.0 && reference > 0.0) {
            snprintf(text, sizeof text, "%.3f", program / reference);
        }
        return std::string(text);
    };
    fprintf(out, "%-28s %9.1f %9.1f %7s\n", "process start to first swap", startProgram,
            startReference, ratio(startProgram, startReference).c_str());
    fprintf(out, "%-28s %9.1f %9.1f %7s\n", "F1 rebuild to first swap", rebuildProgram,
            rebuildReference, ratio(rebuildProgram, rebuildReference).c_str());
    const Allocations ofProgram = AllocationsOf(r, true);
    const Allocations ofReference = AllocationsOf(r, false);
    // The cast is there because the count is a uint64_t, whose underlying type differs between
    // platforms, while %llu needs exactly unsigned long long.
    Say("\nHow often a frame asks the system for memory (heap allocations per frame, every "
        "kind, over %llu frames each); 0 is best.",
        static_cast<unsigned long long>(ofProgram.frames));
    // Each side is divided by its own number of frames: 1200 calls over 600 frames print as
    // 2.0000. Without frames PerFrame gives 0.
    fprintf(out, "  operator new:                program %.4f, reference %.4f\n",
            PerFrame(ofProgram.newCalls, ofProgram.frames),
            PerFrame(ofReference.newCalls, ofReference.frames));
    // A build that does not count these calls has to say so: a printed 0 would read as the best
    // possible result.
    if (CAllocationsCounted()) {
        fprintf(out, "  malloc, calloc and realloc:  program %.4f, reference %.4f\n",
                PerFrame(ofProgram.cCalls, ofProgram.frames),
                PerFrame(ofReference.cCalls, ofReference.frames));
        fprintf(out, "  (%llu while the program's window opened)\n",
                static_cast<unsigned long long>(r.openingCCalls));
    } else {
        fprintf(out, "  malloc, calloc and realloc:  not counted in this build\n");
    }
}

} // namespace

// The label is the prefix, so further lines of the words are indented by its 23 columns.
void PrintDisplayWait(const DisplayWait& wait, FILE* to) {
    out = to;
    Wrapped("waits for the display: ", DisplayWaitWords(wait));
}

void PrintWhatIsMeasured(const Results& r, int frames, bool quick) {
    Say("What is measured, in one 800 x 600 window that each draws into through a rendering "
        "context of its own, in turns of %d frames:",
        frames);
    Item("program", "the program's own scene and frame code, drawing as vellicor.exe draws");
    Item("reference", "the same GL work written out plainly: the yardstick the program is "
                      "held to");
    // PeerWords can give null for other variants, as the CSV's writer allows for, and Item turns
    // its words into a std::string, which must not be made from null. So only variants that have
    // such words may be listed this way.
    Item("reference-again", PeerWords(referenceAgain));
    Item("empty", PeerWords(emptyFrame));
    Item("no rows", PeerWords(noRows));
    Say("Ways of bringing the globe's picture into the cube's texture, each drawn by the "
        "reference:");
    for (const CopyWayName& way : copyWayNames) {
        Item(way.name, way.words);
    }
    Item("...-finish", "the same way with glFinish before the copy, outside its timing, and "
                       "after it, inside: what the copy alone costs (finish: "
                       "glCopyTexImage2D's)");
    Say("Kinds of frame, each drawn by the program and the reference:");
    for (const FrameKind& kind : kinds) {
        Item(kind.name, kind.words);
    }
    Say("Each way is drawn beside a block of glCopyTexImage2D of its own, and the program "
        "beside the reference, so that every ratio is of two blocks drawn one after the other. "
        "The empty frame, the reference without its rows and the ...-finish variants are drawn "
        "in the first round and every other round after it.");
    SayWaysNotTimed(r);
    if (r.cardClockMissing != nullptr) {
        Say("The copy on the card's own clock is not measured: %s.", r.cardClockMissing);
    }
    if (quick) {
        Say("--quick: only a few frames of each, to show that everything runs; its figures "
            "mean nothing.");
    }
}

void PrintTables(const Results& r, FILE* to) {
    out = to;
    // Worked out once and handed to every table and closing sentence, so that they all quote the
    // same figures.
    const std::vector<Figure> f = RunFigures(r);
    PrintPlainFrame(f);
    PrintWays(r, f);
    PrintKinds(f);
    PrintStartAndHeap(r);
    fprintf(out, "\n");
    // A negative result means that no variant looks held to the display's refresh. The warning
    // stands ahead of the answers because a capped frame rate says little about which side is
    // faster.
    const Variant capped = CappedVariant(r);
    if (capped >= 0) {
        Say("%s", CapWarning(VariantName(capped), CapRefreshHz(r.displayWait)).c_str());
    }
    // The run's check of itself is printed at most once, and its place depends on the outcome:
    // before the answer on the program when the check differs, so that the doubt is read first,
    // and after it when the check agrees. An empty sentence is not printed in the second place.
    const std::string again = AgainSentence(f);
    if (AgainDiffers(f)) {
        Say("%s", again.c_str());
    }
    SayProgramAgainstReference(f);
    if (!again.empty() && !AgainDiffers(f)) {
        Say("%s", again.c_str());
    }
    // First the fastest way over all the edges, then the one at the program's starting edge; the
    // two can name different ways. The finished sentences are passed through "%s" so that a
    // percent sign in them is printed and not taken for a conversion.
    Say("%s", FastestPooledSentence(f, WaysInWords()).c_str());
    Say("%s", FastestWaySentence(f, WaysInWords(), 1 << defaultEdgeIndex).c_str());
    for (const std::string& sentence : EdgeDependenceSentences(f)) {
        Say("%s", sentence.c_str());
    }
    Say("%s", HeadlineSentence(f).c_str());
    // This and the sentence on too few rounds are empty when there is nothing to say. The test
    // matters, since Say would print an empty text as a blank line.
    const std::string advice = BudgetAdvice(f, r.run);
    if (!advice.empty()) {
        Say("%s", advice.c_str());
    }
    const std::string tooFew = TooFewSentence(r.run);
    if (!tooFew.empty()) {
        Say("%s", tooFew.c_str());
    }
}
