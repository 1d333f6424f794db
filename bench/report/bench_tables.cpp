#include "bench/report/bench_tables.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "bench/common/allocation_counter.h"
#include "bench/report/figures.h"

namespace {

constexpr size_t consoleWidth = 79; // a Windows console is 80 wide and wraps at the 80th
constexpr int defaultEdgeIndex = 8; // the program starts at an edge of 256

// Prints prefix and text, wrapped at spaces within the console's width, each further line
// indented as far as the prefix reaches.
void Wrapped(const std::string& prefix, const std::string& text) {
    std::string line = prefix;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string word = text.substr(start, end - start);
        const bool first = line.size() == prefix.size();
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
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    Wrapped("", text);
}

void Item(const char* name, const char* words) {
    char prefix[32];
    snprintf(prefix, sizeof prefix, "  %-19s", name);
    Wrapped(prefix, words);
}

// The kind whose program / reference frame-rate ratio is the lowest.
int WorstKind(const Results& r) {
    int worst = 0;
    for (int k = 1; k < kindCount; ++k) {
        if (FiguresOf(r, k).ratio < FiguresOf(r, worst).ratio) {
            worst = k;
        }
    }
    return worst;
}

// "NAME failed on this card: REASON" for every way that failed, and "NAME skipped: REASON" for
// every way the context lacks.
void SayWaysNotTimed(const Results& r) {
    for (int w = 0; w < copyWayCount; ++w) {
        if (r.missing[w] != nullptr) {
            Say("%s skipped: %s", copyWayNames[w].name, r.missing[w]);
        } else if (!r.failed[w].empty()) {
            Say("%s failed on this card, so it was not timed: %s", copyWayNames[w].name,
                r.failed[w].c_str());
        }
    }
}

// One row per edge, one column per way of copying: figure(variant, edge), "-" for a way skipped.
template <typename Figure>
void WayTable(const Results& r, bool alone, const char* format, Figure f) {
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
    printf("%6s %33s %24s\n", "", "frames per second", "copy time, ms");
    printf("%6s %8s %9s %6s %7s %8s %9s %6s\n", "edge", "program", "reference", "ratio", "empty",
           "program", "reference", "ratio");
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
        "copy: its time is the switch back to the window. Its frames gain twice: no copy, and "
        "its globe pass clears only the texture's square, where the others clear the whole "
        "window.");
    WayTable(r, false, " %11.3f", [&](Variant v, int e) { return CopyMs(r, v, e); });
    Say("\nWhat the copy alone costs: the same ways with the drawing finished before the "
        "clock starts and the copy finished before it stops (glFinish before the copy, outside "
        "the timing, and after it, inside), in milliseconds, lower is faster.");
    WayTable(r, true, " %11.3f", [&](Variant v, int e) { return CopyMs(r, v, e); });
    if (r.cardClockMissing != nullptr) {
        Say("\nThe copy on the card's own clock was not measured: %s.", r.cardClockMissing);
    } else {
        Say("\nHow long each way's copy took on the card's own clock (timer queries), in "
            "milliseconds, lower is faster: the work of the copy itself as the graphics card does "
            "it, without the waiting that the processor's clock sees. Medians.");
        WayTable(r, false, " %11.3f",
                 [&](Variant v, int e) { return Median(r.series[v][e].gpuMs); });
    }
    SayWaysNotTimed(r);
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
// program's own way; a way skipped or failed on this card is never named.
void PrintFastestWay(const Results& r) {
    const auto fps = [&](int w) { return Fps(r, CopyVariant(WayAt(w), false), defaultEdgeIndex); };
    int fastest = -1;
    for (int w = 0; w < copyWayCount; ++w) {
        const bool timed = r.missing[w] == nullptr && r.failed[w].empty();
        if (timed && (fastest < 0 || fps(w) > fps(fastest))) {
            fastest = w;
        }
    }
    if (fastest < 0) {
        Say("No way of copying could be timed on this machine.");
    } else if (fastest == 0) {
        Say("At the program's default texture edge of 256, the program's own way, "
            "glCopyTexImage2D, was the fastest on this machine: %.0f frames a second.",
            fps(0));
    } else if (!r.failed[0].empty()) {
        Say("At the program's default texture edge of 256, the fastest way on this machine "
            "was %s, %s: %.0f frames a second; glCopyTexImage2D, the program's way, failed on "
            "this card.",
            copyWayNames[fastest].name, copyWayNames[fastest].how, fps(fastest));
    } else {
        Say("At the program's default texture edge of 256, the fastest way on this machine "
            "was %s, %s: %.0f frames a second, %.2f times the %.0f with glCopyTexImage2D, the "
            "program's way.",
            copyWayNames[fastest].name, copyWayNames[fastest].how, fps(fastest),
            fps(fastest) / fps(0), fps(0));
    }
}

} // namespace

void PrintDisplayWait(const DisplayWait& wait) {
    Wrapped("waits for the display: ", DisplayWaitWords(wait));
}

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
    Item("...-finish", "the same way with glFinish before the copy, outside its timing, and "
                       "after it, inside: what the copy alone costs (finish: "
                       "glCopyTexImage2D's)");
    Say("Kinds of frame, each drawn by the program and the reference:");
    for (const FrameKind& kind : kinds) {
        Item(kind.name, kind.words);
    }
    SayWaysNotTimed(r);
    if (r.cardClockMissing != nullptr) {
        Say("The copy on the card's own clock is not measured: %s.", r.cardClockMissing);
    }
    if (quick) {
        Say("--quick: only a few frames of each, to show that everything runs; its figures "
            "mean nothing.");
    }
}

void PrintTables(const Results& r) {
    PrintPlainFrame(r);
    PrintWays(r);
    PrintKinds(r);
    PrintStartAndHeap(r);
    printf("\n");
    const Variant capped = CappedVariant(r);
    if (capped >= 0) {
        Say("%s", CapWarning(VariantName(capped), CapRefreshHz(r.displayWait)).c_str());
    }
    const int worst = WorstKind(r);
    printf("program / plain reference frame rate: %.3f (%s), copy time: %.3f\n",
           FiguresOf(r, worst).ratio, kinds[worst].name,
           OverEdges(r, [&](int e) { return CopyRatio(r, e); }));
    Say("(medians over the texture edges: the program's frame rate over the reference's for "
        "the kind of frame where it does worst, and its copy time over the reference's)");
    PrintFastestWay(r);
}
