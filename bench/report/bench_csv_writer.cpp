// Writes the frame benchmark's CSV: the machine and what every name means, then every figure
// with its interval and its rounds.
#include "bench/report/bench_csv_writer.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "bench/csv/bench_csv.h"
#include "bench/support/allocation_counter.h"
#include "bench/support/machine_description.h"
#include "bench/figures/figures.h"

namespace {

// What the variant draws, in a line.
std::string VariantWords(Variant v) {
    if (IsKind(v)) {
        return std::string(IsProgram(v) ? "the program's own scene and frame code, "
                                        : "the same GL work written out plainly, ") +
               kinds[v / 2].words;
    }
    if (PeerWords(v) != nullptr) {
        return PeerWords(v);
    }
    const ReferenceCopy copy = CopyOf(v);
    const std::string words = copyWayNames[static_cast<int>(copy.way)].words;
    return copy.alone ? words + "; with glFinish before the copy, outside its timing, and after "
                                "it, inside: what the copy alone costs"
                      : words;
}

// The machine, what every name means, and why a way or the card's clock was not timed.
void DescribeRun(const Results& r, const MachineDescription& machine, std::vector<BenchRow>* rows) {
    const std::string screen =
        std::to_string(machine.screenWidth) + " x " + std::to_string(machine.screenHeight);
    const std::pair<const char*, std::string> described[] = {
        {"renderer", machine.renderer}, {"vendor", machine.vendor}, {"version", machine.version},
        {"windows", machine.windows},   {"screen", screen},         {"date", machine.date}};
    for (const auto& d : described) {
        rows->push_back(TextRow("machine", d.first, d.second));
    }
    // What every name means, for whoever opens the page or the file later.
    for (Variant v = 0; v < variantCount; ++v) {
        rows->push_back(TextRow("variant", VariantName(v), VariantWords(v)));
    }
    for (const CopyWayName& way : copyWayNames) {
        rows->push_back(TextRow("way", way.name, way.how));
    }
    for (int w = 0; w < copyWayCount; ++w) {
        for (const bool alone : {false, true}) {
            const char* variant = VariantName(CopyVariant(WayAt(w), alone));
            if (r.missing[w] != nullptr) {
                rows->push_back(TextRow("skipped", variant, r.missing[w]));
            } else if (!r.failed[w].empty()) {
                rows->push_back(TextRow("failed", variant, r.failed[w]));
            }
        }
    }
    if (r.cardClockMissing != nullptr) {
        rows->push_back(TextRow("skipped", "gpu_copy_ms", r.cardClockMissing));
    }
}

// Whether its frames waited for the display: each context's swap interval, the display's rate,
// the words for both, and the variant whose frames look held to whole refresh periods.
void DescribeDisplayWait(const Results& r, std::vector<BenchRow>* rows) {
    const DisplayWait& wait = r.displayWait;
    rows->push_back(NumberRow("swap_interval", "program", 0, 0, 1, wait.interval[0], 0));
    rows->push_back(NumberRow("swap_interval", "reference", 0, 0, 1, wait.interval[1], 0));
    rows->push_back(NumberRow("refresh_hz", "display", 0, 0, 1, wait.refreshHz, 0));
    BenchRow words = TextRow("waits_for_display", "display", DisplayWaitWords(wait));
    words.samples = "2"; // both contexts
    rows->push_back(words);
    const Variant capped = CappedVariant(r);
    if (capped >= 0) {
        rows->push_back(
            NumberRow("display_cap", VariantName(capped), 0, 0, edgeCount, CapRefreshHz(wait), 0));
    }
}

// How the rounds went: their count and time, what they aimed for, and why they ended.
void DescribeRounds(const RunRecord& run, std::vector<BenchRow>* rows) {
    rows->push_back(NumberRow("run", "rounds", 0, 0, 1, run.rounds, 0));
    rows->push_back(NumberRow("run", "seconds", 0, 0, 1, run.seconds, 1));
    rows->push_back(NumberRow("run", "budget_seconds", 0, 0, 1, run.budgetSeconds, 0));
    rows->push_back(NumberRow("run", "fewest_rounds", 0, 0, 1, run.fewestRounds, 0));
    rows->push_back(NumberRow("run", "most_rounds", 0, 0, 1, run.mostRounds, 0));
    rows->push_back(TextRow("run", "ended", run.ended));
    rows->push_back(NumberRow("run", "quick", 0, 0, 1, run.quick ? 1 : 0, 0));
}

} // namespace

bool WriteCsv(const Results& r, const MachineDescription& machine, FILE* out) {
    std::vector<BenchRow> rows;
    DescribeRun(r, machine, &rows);
    DescribeDisplayWait(r, &rows);
    DescribeRounds(r.run, &rows);
    for (const bool ofProgram : {true, false}) {
        const Allocations a = AllocationsOf(r, ofProgram);
        const char* name = ofProgram ? "program" : "reference";
        rows.push_back(
            NumberRow("new_per_frame", name, 0, 0, a.frames, PerFrame(a.newCalls, a.frames), 4));
        if (CAllocationsCounted()) {
            rows.push_back(NumberRow("malloc_per_frame", name, 0, 0, a.frames,
                                     PerFrame(a.cCalls, a.frames), 4));
        }
    }
    const std::vector<BenchRow> figureRows =
        FigureRows(RunFigures(r), static_cast<size_t>(std::max(1, r.blockFrames)));
    rows.insert(rows.end(), figureRows.begin(), figureRows.end());
    const std::string text = CsvText(rows);
    return fwrite(text.data(), 1, text.size(), out) == text.size() && ferror(out) == 0;
}
