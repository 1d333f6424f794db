// Writes the frame benchmark's CSV: one row per figure, measure,variant,edge,samples,value.
#include "bench/report/bench_csv.h"

#include <cstdio>

#include "bench/common/allocation_counter.h"
#include "bench/report/figures.h"

bool WriteCsv(const Results& r, FILE* out) {
    fprintf(out, "measure,variant,edge,samples,value\n");
    for (int v = 0; v < variantCount; ++v) {
        for (int e = 0; e < edgeCount; ++e) {
            const Series& s = r.series[v][e];
            if (s.frameMs.empty()) {
                continue;
            }
            const double frameMs = Median(s.frameMs);
            fprintf(out, "frame_ms,%s,%d,%zu,%.4f\n", VariantName(v), 1 << e, s.frameMs.size(),
                    frameMs);
            fprintf(out, "fps,%s,%d,%zu,%.2f\n", VariantName(v), 1 << e, s.frameMs.size(),
                    1000.0 / frameMs);
            if (v != empty && v != noRows) {
                fprintf(out, "copy_ms,%s,%d,%zu,%.4f\n", VariantName(v), 1 << e, s.copyMs.size(),
                        Median(s.copyMs));
            }
            if (!s.gpuMs.empty()) {
                fprintf(out, "gpu_copy_ms,%s,%d,%zu,%.4f\n", VariantName(v), 1 << e, s.gpuMs.size(),
                        Median(s.gpuMs));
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
        for (const bool alone : {false, true}) {
            const char* variant = VariantName(CopyVariant(WayAt(w), alone));
            if (r.missing[w] != nullptr) {
                fprintf(out, "skipped,%s,,0,%s\n", variant, r.missing[w]);
            } else if (!r.failed[w].empty()) {
                fprintf(out, "failed,%s,,0,%s\n", variant, r.failed[w].c_str());
            }
        }
    }
    if (r.cardClockMissing != nullptr) {
        fprintf(out, "skipped,gpu_copy_ms,,0,%s\n", r.cardClockMissing);
    }
    // The machine: whether its frames waited for the display.
    const DisplayWait& wait = r.displayWait;
    fprintf(out, "swap_interval,program,,1,%d\n", wait.interval[0]);
    fprintf(out, "swap_interval,reference,,1,%d\n", wait.interval[1]);
    fprintf(out, "refresh_hz,display,,1,%d\n", wait.refreshHz);
    fprintf(out, "waits_for_display,display,,2,%s\n", DisplayWaitWords(wait).c_str());
    const Variant capped = CappedVariant(r);
    if (capped >= 0) {
        fprintf(out, "display_cap,%s,,%d,%d\n", VariantName(capped), edgeCount, CapRefreshHz(wait));
    }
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
        const unsigned long long frames = a.frames;
        fprintf(out, "new_per_frame,%s,,%llu,%.4f\n", name, frames, PerFrame(a.newCalls, frames));
        if (CAllocationsCounted()) {
            fprintf(out, "malloc_per_frame,%s,,%llu,%.4f\n", name, frames,
                    PerFrame(a.cCalls, frames));
        }
    }
    return ferror(out) == 0;
}
