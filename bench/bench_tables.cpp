/*
 * Turns the samples collected in a Results into text for the console and rows for a CSV file.
 * Small helpers reduce the samples of one variant at one edge to a median, then combine these over
 * the edges measured, and the Print functions and WriteCsv format the outcome. Variants are plain
 * numbers, and a kind of frame owns two neighbouring ones. An empty list of frame times means that
 * the variant was not run at that edge. Nothing here changes the results.
 */
#include "bench/bench_tables.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "bench/allocation_counter.h"

namespace {

constexpr size_t consoleWidth = 79; // a Windows console is 80 wide and wraps at the 80th
constexpr int defaultEdgeIndex = 8; // the program starts at an edge of 256

// Takes a copy because nth_element reorders it. With an even count the upper of the two middle
// values is returned, not their mean: 4, 1, 3, 2 gives 3. No samples give 0.
double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    const size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(middle), values.end());
    return values[middle];
}

// Prints prefix and text, wrapped at spaces within the console's width, each further line
// indented as far as the prefix reaches.
void Wrapped(const std::string& prefix, const std::string& text) {
    std::string line = prefix;
    size_t start = 0;
    // The last word ends at text.size(), so start then becomes one more than that and ends the
    // loop. An empty text still passes once and prints the prefix alone.
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string word = text.substr(start, end - start);
        // A line no longer than the prefix holds no word yet, so the first word is added without a
        // space and without a width check; a break there would leave an empty line.
        const bool first = line.size() == prefix.size();
        // The 1 is the space before the word: at 75 characters a word of 3 still fits in 79, and a
        // word of 4 starts a new line.
        if (!first && line.size() + 1 + word.size() > consoleWidth) {
            printf("%s\n", line.c_str());
            line = std::string(prefix.size(), ' ') + word;
        } else {
            line += (first ? "" : " ") + word;
        }
        start = end + 1;
    }
    printf("%s\n", line.c_str());
}

// A sentence of plain words, formatted like printf and wrapped.
void Say(const char* format, ...) {
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    // Text beyond 1023 characters is cut off here, so a longer sentence needs a larger buffer.
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    Wrapped("", text);
}

void Item(const char* name, const char* words) {
    char prefix[32];
    // Two blanks and a field of 19 put the words in column 21. Wrapped indents further lines by
    // the prefix length, so they line up below.
    snprintf(prefix, sizeof prefix, "  %-19s", name);
    Wrapped(prefix, words);
}

bool Measured(const Results& r, Variant v, int e) {
    return !r.series[v][e].frameMs.empty();
}

// Derived from the median frame time, not from a mean of rates: 4 ms gives 250 frames a second. A
// variant without samples gives 0 instead of a division by zero.
double Fps(const Results& r, Variant v, int e) {
    return Measured(r, v, e) ? 1000.0 / Median(r.series[v][e].frameMs) : 0.0;
}

double CopyMs(const Results& r, Variant v, int e) {
    return Median(r.series[v][e].copyMs);
}

// Gives 0 when the reference has no copy time, which keeps the division defined.
double CopyRatio(const Results& r, int e) {
    const double referenceMs = CopyMs(r, reference, e);
    return referenceMs > 0.0 ? CopyMs(r, program, e) / referenceMs : 0.0;
}

double PerFrame(uint64_t calls, uint64_t frames) {
    return frames == 0 ? 0.0 : static_cast<double>(calls) / static_cast<double>(frames);
}

// The median over the edges measured of f(e).
template <typename PerEdge> double OverEdges(const Results& r, PerEdge f) {
    // Edges without samples of the program are left out rather than entered as 0, which would pull
    // the median down. Callers pass a function that may use other variants, and these need samples
    // at the same edges.
    std::vector<double> values;
    for (int e = 0; e < edgeCount; ++e) {
        if (Measured(r, program, e)) {
            values.push_back(f(e));
        }
    }
    return Median(values);
}

// What one kind of frame comes to, each figure a median over the edges.
struct KindFigures {
    double programFps, referenceFps;
    double ratio;   // program over reference, edge by edge
    double worst;   // the same at the worst edge
    double ofPlain; // the program's rate over its own plain frame's, edge by edge
};

// Kind k is drawn by variant 2k for the program and 2k + 1 for the reference, so kind 3 is the
// pair 6 and 7. The numbering of the variants has to keep this pairing.
KindFigures FiguresOf(const Results& r, int kind) {
    const Variant p = 2 * kind;
    const Variant q = p + 1;
    KindFigures k;
    k.programFps = OverEdges(r, [&](int e) { return Fps(r, p, e); });
    k.referenceFps = OverEdges(r, [&](int e) { return Fps(r, q, e); });
    // The ratio is taken at each edge before the median, which differs from dividing the medians:
    // rates of 100, 200, 900 against 50, 400, 300 give ratios 2, 0.5, 3 and so 2, while the
    // medians 200 and 300 would give 0.67.
    k.ratio = OverEdges(r, [&](int e) { return Fps(r, p, e) / Fps(r, q, e); });
    // A start above real ratios, so the first measured edge replaces it.
    k.worst = 1e9;
    for (int e = 0; e < edgeCount; ++e) {
        if (Measured(r, p, e)) {
            k.worst = std::min(k.worst, Fps(r, p, e) / Fps(r, q, e));
        }
    }
    k.ofPlain = OverEdges(r, [&](int e) { return Fps(r, p, e) / Fps(r, program, e); });
    return k;
}

// The kind whose program / reference frame-rate ratio is the lowest.
int WorstKind(const Results& r) {
    int worst = 0;
    for (int k = 1; k < kindCount; ++k) {
        // The strict comparison keeps the earlier kind on a tie. Being the worst is judged by the
        // median ratio, not by the single worst edge.
        if (FiguresOf(r, k).ratio < FiguresOf(r, worst).ratio) {
            worst = k;
        }
    }
    return worst;
}

// Milliseconds a variant's plain frame takes beyond the reference's without the statistics rows,
// median over the edges: for the reference, what the rows cost it.
double RowsMs(const Results& r, Variant v) {
    // Subtracts at each edge first, then takes the median of the differences: 2.5 ms with the rows
    // and 2.2 ms without count as 0.3 ms for that edge.
    return OverEdges(r, [&](int e) {
        return Median(r.series[v][e].frameMs) - Median(r.series[noRows][e].frameMs);
    });
}

// Heap allocations of the program's variants, or of the reference's kinds, over their frames.
struct Allocations {
    uint64_t newCalls = 0, cCalls = 0, frames = 0;
};

Allocations AllocationsOf(const Results& r, bool ofProgram) {
    Allocations a;
    // Stops at the variant empty, so that one and whatever is numbered after it stay out of the
    // sums. Calls and frames are added up separately and divided only in PerFrame, which weights
    // each variant by its frames.
    for (Variant v = 0; v < empty; ++v) {
        if (IsProgram(v) == ofProgram) {
            a.newCalls += r.newCalls[v];
            a.cCalls += r.cCalls[v];
            a.frames += r.countedFrames[v];
        }
    }
    return a;
}

CopyWay WayAt(int w) {
    return static_cast<CopyWay>(w);
}

// One row per edge, one column per way of copying: figure(variant, edge), "-" for a way skipped.
template <typename Figure>
void WayTable(const Results& r, bool alone, const char* format, Figure f) {
    // The format is used for one double and should print a blank and 11 characters, as the
    // headings and the "-" do, or the columns shift. The flag alone selects the variants that
    // finish the drawing before the copy and the copy before the clock stops.
    printf("%6s", "edge");
    for (const CopyWayName& way : copyWayNames) {
        printf(" %11s", way.name);
    }
    printf("\n");
    for (int e = 0; e < edgeCount; ++e) {
        printf("%6d", 1 << e);
        for (int w = 0; w < copyWayCount; ++w) {
            const Variant v = CopyVariant(WayAt(w), alone);
            if (Measured(r, v, e)) {
                printf(format, f(v, e));
            } else {
                printf(" %11s", "-");
            }
        }
        printf("\n");
    }
}

void PrintPlainFrame(const Results& r) {
    Say("\nThe plain frame (no key held), drawn by the program and by a plain reference "
        "doing the same work: frames per second, higher is faster; a ratio above 1 means "
        "the program is faster. The empty frame only clears and swaps: no frame can be "
        "faster. Then the time each says its copy of the picture into the texture took, in "
        "milliseconds, lower is faster; a copy ratio near 1 means both time the same work. "
        "edge: the side of the copied square in pixels. Medians.");
    // The heading's 33 is the width of the four rate columns below it: 8 + 9 + 6 + 7 and three
    // blanks.
    printf("%6s %33s %24s\n", "", "frames per second", "copy time, ms");
    printf("%6s %8s %9s %6s %7s %8s %9s %6s\n", "edge", "program", "reference", "ratio", "empty",
           "program", "reference", "ratio");
    // The index is the power of two of the edge, so 1 << e gives the side in pixels: 0 is 1 and 8
    // is 256.
    for (int e = 0; e < edgeCount; ++e) {
        printf("%6d %8.1f %9.1f %6.3f %7.1f %8.3f %9.3f %6.3f\n", 1 << e, Fps(r, program, e),
               Fps(r, reference, e), Fps(r, program, e) / Fps(r, reference, e), Fps(r, empty, e),
               CopyMs(r, program, e), CopyMs(r, reference, e), CopyRatio(r, e));
    }
}

void PrintWays(const Results& r) {
    Say("\nSix ways of bringing the picture into the texture, each drawing the reference's "
        "plain frame: frames per second, higher is faster. Columns: reference is "
        "glCopyTexImage2D, the program's way; subimage glCopyTexSubImage2D; framebuffer a "
        "framebuffer object; blit glBlitFramebuffer; readpixels glReadPixels and "
        "glTexSubImage2D; pbo the same through a pixel buffer object.");
    WayTable(r, false, " %11.1f", [&](Variant v, int e) { return Fps(r, v, e); });
    Say("\nHow long each way's copy took as the program times it (it also waits for the "
        "globe to be drawn), in milliseconds, lower is faster. The framebuffer way has no "
        "copy: its time is the switch back to the window.");
    WayTable(r, false, " %11.3f", [&](Variant v, int e) { return CopyMs(r, v, e); });
    Say("\nWhat the copy alone costs: the same ways with the drawing finished before the "
        "copy and the copy finished before the clock stops (glFinish before and after), in "
        "milliseconds, lower is faster.");
    // The only table of the three that passes true, and so reads the variants with glFinish around
    // the copy.
    WayTable(r, true, " %11.3f", [&](Variant v, int e) { return CopyMs(r, v, e); });
    for (int w = 0; w < copyWayCount; ++w) {
        // A way that could not run has its reason here; null means that it ran. Its cells in the
        // tables above show "-".
        if (r.missing[w] != nullptr) {
            Say("%s skipped: %s", copyWayNames[w].name, r.missing[w]);
        }
    }
}

void PrintKinds(const Results& r) {
    Say("\nEvery kind of frame a user can ask for, drawn by the program and by the reference: "
        "frames per second, higher is faster; ratio is program over reference, above 1 means "
        "the program is faster; worst edge is that ratio at the texture edge where it is "
        "lowest; of plain is the program's rate over its own plain frame's. Medians over the "
        "10 texture edges.");
    printf("%-13s %9s %9s %7s %11s %9s\n", "kind", "program", "reference", "ratio", "worst edge",
           "of plain");
    for (int k = 0; k < kindCount; ++k) {
        // Worked out afresh for each row from the samples, so the table and the CSV rows agree as
        // long as both go through FiguresOf.
        const KindFigures f = FiguresOf(r, k);
        printf("%-13s %9.1f %9.1f %7.3f %11.3f %9.3f\n", kinds[k].name, f.programFps,
               f.referenceFps, f.ratio, f.worst, f.ofPlain);
    }
    Say("The three statistics rows cost the reference %.3f ms a frame (its plain frame "
        "against the same without them).",
        RowsMs(r, reference));
}

void PrintStartAndHeap(const Results& r) {
    const double startProgram = Median(r.startUps.program);
    const double startReference = Median(r.startUps.reference);
    const double rebuildProgram = Median(r.rebuilds.program);
    const double rebuildReference = Median(r.rebuilds.reference);
    Say("\nHow long it takes until the first picture is shown, in milliseconds, lower is "
        "faster: from starting the process, and after F1 rebuilds the window. A ratio below 1 "
        "means the program is faster. Medians.");
    printf("%-28s %9s %9s %7s\n", "ms", "program", "reference", "ratio");
    printf("%-28s %9.1f %9.1f %7.3f\n", "process start to first swap", startProgram, startReference,
           startProgram / startReference);
    printf("%-28s %9.1f %9.1f %7.3f\n", "F1 rebuild to first swap", rebuildProgram,
           rebuildReference, rebuildProgram / rebuildReference);
    const Allocations ofProgram = AllocationsOf(r, true);
    const Allocations ofReference = AllocationsOf(r, false);
    Say("\nHow often a frame asks the system for memory (heap allocations per frame, every "
        "kind, over %llu frames each); 0 is best.",
        static_cast<unsigned long long>(ofProgram.frames));
    printf("  operator new:                program %.4f, reference %.4f\n",
           PerFrame(ofProgram.newCalls, ofProgram.frames),
           PerFrame(ofReference.newCalls, ofReference.frames));
    // Counting the C functions depends on the build. Without it the table says so, rather than
    // showing a 0 that would read as no allocations.
    if (CAllocationsCounted()) {
        printf("  malloc, calloc and realloc:  program %.4f, reference %.4f\n",
               PerFrame(ofProgram.cCalls, ofProgram.frames),
               PerFrame(ofReference.cCalls, ofReference.frames));
        printf("  (%llu while the program's window opened)\n",
               static_cast<unsigned long long>(r.openingCCalls));
    } else {
        printf("  malloc, calloc and realloc:  not counted in this build\n");
    }
}

// The way whose plain frame was fastest at the default edge, and how it compares with the
// program's own way.
void PrintFastestWay(const Results& r) {
    // Index 0 has to be the glCopyTexImage2D way, because the test for 0 below takes it for the
    // program's own. The strict comparison lets that way win a tie, and a skipped way has a rate
    // of 0 and cannot win.
    int fastest = 0;
    for (int w = 1; w < copyWayCount; ++w) {
        if (Fps(r, CopyVariant(WayAt(w), false), defaultEdgeIndex) >
            Fps(r, CopyVariant(WayAt(fastest), false), defaultEdgeIndex)) {
            fastest = w;
        }
    }
    const double best = Fps(r, CopyVariant(WayAt(fastest), false), defaultEdgeIndex);
    // Compares with the reference's rate and not the program's: the ways are drawn by the
    // reference, so the copy is what differs. 1300 against 1000 frames a second is reported as
    // 1.30 times.
    const double own = Fps(r, reference, defaultEdgeIndex);
    if (fastest == 0) {
        Say("At the program's default texture edge of 256, the program's own way, "
            "glCopyTexImage2D, was the fastest on this machine: %.0f frames a second.",
            own);
    } else {
        Say("At the program's default texture edge of 256, the fastest way on this machine "
            "was %s, %s: %.0f frames a second, %.2f times the %.0f with glCopyTexImage2D, the "
            "program's way.",
            copyWayNames[fastest].name, copyWayNames[fastest].how, best, best / own, own);
    }
}

} // namespace

// Prints the legend for the names used in the tables. Of the results it reads only the reasons for
// skipped ways, so the samples need not be there yet.
void PrintWhatIsMeasured(const Results& r, int frames, bool quick) {
    Say("What is measured, in one 800 x 600 window that each draws into through a rendering "
        "context of its own, in turns of %d frames:",
        frames);
    Item("program", "the program's own scene and frame code, drawing as vellicor.exe draws");
    Item("reference", "the same GL work written out plainly: the yardstick the program is "
                      "held to");
    Item("empty", PeerWords(empty));
    Item("no rows", PeerWords(noRows));
    Say("Ways of bringing the globe's picture into the cube's texture, each drawn by the "
        "reference:");
    for (const CopyWayName& way : copyWayNames) {
        Item(way.name, way.words);
    }
    Item("...-finish", "the same way with glFinish before and after the copy, inside its "
                       "timing: what the copy alone costs (finish: glCopyTexImage2D's)");
    Say("Kinds of frame, each drawn by the program and the reference:");
    for (const FrameKind& kind : kinds) {
        Item(kind.name, kind.words);
    }
    for (int w = 0; w < copyWayCount; ++w) {
        if (r.missing[w] != nullptr) {
            Say("%s skipped: %s", copyWayNames[w].name, r.missing[w]);
        }
    }
    if (quick) {
        Say("--quick: only a few frames of each, to show that everything runs; its figures "
            "mean nothing.");
    }
}

// Each row keeps the five columns of the heading; a measure without an edge leaves that column
// empty, hence the doubled commas. The samples column holds what the value rests on: a number of
// samples, of edges or of frames. The stream stays open for the caller.
bool WriteCsv(const Results& r, FILE* out) {
    fprintf(out, "measure,variant,edge,samples,value\n");
    for (int v = 0; v < variantCount; ++v) {
        for (int e = 0; e < edgeCount; ++e) {
            const Series& s = r.series[v][e];
            // A variant without samples gets no frame rows. This also keeps the division for the
            // rate below from meeting a median of 0.
            if (s.frameMs.empty()) {
                continue;
            }
            const double frameMs = Median(s.frameMs);
            fprintf(out, "frame_ms,%s,%d,%zu,%.4f\n", VariantName(v), 1 << e, s.frameMs.size(),
                    frameMs);
            fprintf(out, "fps,%s,%d,%zu,%.2f\n", VariantName(v), 1 << e, s.frameMs.size(),
                    1000.0 / frameMs);
            // These two variants get no copy_ms row, so a reader of the file must not expect one
            // for each frame_ms row.
            if (v != empty && v != noRows) {
                fprintf(out, "copy_ms,%s,%d,%zu,%.4f\n", VariantName(v), 1 << e, s.copyMs.size(),
                        Median(s.copyMs));
            }
        }
    }
    for (int e = 0; e < edgeCount; ++e) {
        if (Measured(r, program, e)) {
            fprintf(out, "copy_ratio,program,%d,%zu,%.4f\n", 1 << e,
                    r.series[program][e].copyMs.size(), CopyRatio(r, e));
        }
    }
    for (int w = 0; w < copyWayCount; ++w) {
        if (r.missing[w] != nullptr) {
            // Both forms of the way are reported, with and without glFinish, since one missing
            // feature rules out both. The reason takes the place of the value.
            for (const bool alone : {false, true}) {
                fprintf(out, "skipped,%s,,0,%s\n", VariantName(CopyVariant(WayAt(w), alone)),
                        r.missing[w]);
            }
        }
    }
    // The two arrays run in parallel: names[i] labels the rows of pairs[i], so a new entry goes
    // into both and into the loop's count.
    const Pair* pairs[] = {&r.startUps, &r.rebuilds};
    const char* names[] = {"startup_ms", "rebuild_ms"};
    for (int i = 0; i < 2; ++i) {
        fprintf(out, "%s,program,,%zu,%.2f\n", names[i], pairs[i]->program.size(),
                Median(pairs[i]->program));
        fprintf(out, "%s,reference,,%zu,%.2f\n", names[i], pairs[i]->reference.size(),
                Median(pairs[i]->reference));
    }
    // A row per kind: the medians over the edges, the variant column naming the kind.
    for (int k = 0; k < kindCount; ++k) {
        const KindFigures f = FiguresOf(r, k);
        fprintf(out, "kind_program_fps,%s,,%d,%.2f\n", kinds[k].name, edgeCount, f.programFps);
        fprintf(out, "kind_reference_fps,%s,,%d,%.2f\n", kinds[k].name, edgeCount, f.referenceFps);
        fprintf(out, "kind_ratio,%s,,%d,%.4f\n", kinds[k].name, edgeCount, f.ratio);
        fprintf(out, "kind_worst_edge_ratio,%s,,%d,%.4f\n", kinds[k].name, edgeCount, f.worst);
        fprintf(out, "kind_of_plain,%s,,%d,%.4f\n", kinds[k].name, edgeCount, f.ofPlain);
    }
    fprintf(out, "rows_ms,reference,,%d,%.4f\n", edgeCount, RowsMs(r, reference));
    for (const bool ofProgram : {true, false}) {
        const Allocations a = AllocationsOf(r, ofProgram);
        const char* name = ofProgram ? "program" : "reference";
        // Copied to the type that %llu expects, for use in both rows below.
        const unsigned long long frames = a.frames;
        fprintf(out, "new_per_frame,%s,,%llu,%.4f\n", name, frames, PerFrame(a.newCalls, frames));
        if (CAllocationsCounted()) {
            fprintf(out, "malloc_per_frame,%s,,%llu,%.4f\n", name, frames,
                    PerFrame(a.cCalls, frames));
        }
    }
    // The error mark of a stream stays set once a write has failed, so one test at the end covers
    // the rows above. Text still in the buffer shows a failure only when it is flushed or closed.
    return ferror(out) == 0;
}

void PrintTables(const Results& r) {
    PrintPlainFrame(r);
    PrintWays(r);
    PrintKinds(r);
    PrintStartAndHeap(r);
    printf("\n");
    // The summary takes the least favourable kind for the frame rate, so a good plain frame cannot
    // hide a slow one. The copy time beside it belongs to the plain frame, as the median of the
    // ratios over the edges.
    const int worst = WorstKind(r);
    printf("program / plain reference frame rate: %.3f (%s), copy time: %.3f\n",
           FiguresOf(r, worst).ratio, kinds[worst].name,
           OverEdges(r, [&](int e) { return CopyRatio(r, e); }));
    Say("(medians over the texture edges: the program's frame rate over the reference's for "
        "the kind of frame where it does worst, and its copy time over the reference's)");
    PrintFastestWay(r);
}
