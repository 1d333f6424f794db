#include "bench/run/run_rounds.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "bench/figures/figures.h"
#include "bench/measure/way_checks.h"
#include "bench/run/program_frames.h"
#include "bench/stop/stop_rule.h"
#include "bench/support/allocation_counter.h"
#include "common/platform.h"
#include "scene/scene.h"

namespace {

// The edges at which every way's texels are checked before the run.
constexpr int checkedEdges[] = {64, 256};

} // namespace

double Bench::Frame(Variant variant, int edge) {
    if (IsProgram(variant)) {
        return ProgramFrame(edge);
    }
    double copySeconds = 0.0;
    if (variant == emptyFrame) {
        DrawEmptyFrame(&plain);
    } else {
        DrawReferenceFrame(&plain, CopyOf(variant), edge, &copySeconds);
    }
    return copySeconds;
}

// Where a planned block's frames go: the variant's own series, or for a reference block
// drawn beside a way of copying, the series that way's ratio is formed against.
Series& Bench::SeriesOf(const PlannedBlock& block, int edgeIndex) {
    return block.besideWay >= 0 ? results.besideWay[block.besideWay][edgeIndex]
                                : results.series[block.variant][edgeIndex];
}

// A block of frames of one variant after one untimed frame that settles the context switch.
// The cube's orientation decides how many pixels it covers, so every variant of a round
// starts from the same angles, and the rounds spread them over the turn.
void Bench::Block(const PlannedBlock& block, int edgeIndex, int round, bool kept) {
    const Variant variant = block.variant;
    const int edge = 1 << edgeIndex;
    const float spin = static_cast<float>(std::fmod(round * 137.5, 360.0));
    const float tilt = static_cast<float>(std::fmod(round * 77.7, 360.0));
    if (IsProgram(variant)) {
        wglMakeCurrent(DisplayWindow.deviceContext, DisplayWindow.renderingContext);
        UseProgramKeys(KeysOf(variant));
        spinAngle = spin;
        tiltAngle = tilt;
        // The time spent on the other variants is no frame of the program's.
        currentScene->frameTimer.Restart();
    } else {
        UseReference(plain);
        plain.keys = KeysOf(variant);
        plain.spin = spin;
        plain.tilt = tilt;
    }
    stopped = stopped || !PumpMessages();
    Frame(variant, edge);
    if (!kept) {
        warmUpFrames = Series();
    }
    Series& into = kept ? SeriesOf(block, edgeIndex) : warmUpFrames;
    MakeRoom(&into);
    const bool timesWay = TimesWay(variant) && !CopyOf(variant).alone && block.besideWay < 0;
    plain.cardTimes = timesWay ? &into.gpuMs : nullptr;
    const uint64_t newCallsBefore = AllocationCount();
    const uint64_t cCallsBefore = CAllocationCount();
    double last = NowMs();
    for (int i = 0; i < options.frames && !stopped; ++i) {
        stopped = !PumpMessages();
        const double copySeconds = Frame(variant, edge);
        const double now = NowMs();
        into.frameMs.push_back(now - last);
        into.copyMs.push_back(copySeconds * 1000.0);
        last = now;
    }
    if (kept) {
        results.newCalls[variant] += AllocationCount() - newCallsBefore;
        results.cCalls[variant] += CAllocationCount() - cCallsBefore;
        results.countedFrames[variant] += static_cast<uint64_t>(options.frames);
    }
    EndBlock(variant, edge);
}

// Room for one more block's figures before its frames, so that no frame allocates; it grows
// by doubling, so that the run's memory follows the rounds measured, not the most asked for.
void Bench::MakeRoom(Series* into) const {
    const auto grow = [](std::vector<double>* figures, size_t more) {
        if (figures->capacity() < figures->size() + more) {
            figures->reserve(std::max(figures->size() + more, 2 * figures->capacity()));
        }
    };
    const size_t frames = static_cast<size_t>(options.frames);
    grow(&into->frameMs, frames);
    grow(&into->copyMs, frames);
    // A card-clock result may arrive a frame late, so a block can bring one more.
    grow(&into->gpuMs, frames + 1);
}

// Outside the timing: the card's last results of the block, and any GL error it left,
// which fails the way the block copies with.
void Bench::EndBlock(Variant variant, int edge) {
    const CopyWay way = CopyOf(variant).way;
    std::string failure;
    if (!IsProgram(variant)) {
        CollectCardTimes(&plain.clock, true);
        plain.cardTimes = nullptr;
        failure = plain.ways.failure[static_cast<int>(way)];
    }
    const std::string errors = GlErrors();
    if (failure.empty() && !errors.empty()) {
        failure = errors + " after a block of " + VariantName(variant) + " at edge " +
                  std::to_string(edge);
    }
    if (!failure.empty()) {
        FailWay(&results, way, failure);
    }
}

// Before any timing: every way the reference's context offers must give glCopyTexImage2D's
// texels on this card, or it fails.
void Bench::CheckWays() {
    for (int w = 0; w < copyWayCount; ++w) {
        for (const int edge : checkedEdges) {
            if (results.missing[w] == nullptr && results.failed[w].empty()) {
                const std::string reason = CheckWayTexels(&plain, static_cast<CopyWay>(w), edge);
                if (!reason.empty()) {
                    FailWay(&results, static_cast<CopyWay>(w), reason);
                }
            }
        }
    }
}

// A round drawn in full and thrown away before the timed ones. The first frames of each
// variant at each edge run slow: here the reference's help panel drew at a third to four
// fifths of its later rate through the first round of three runs, an outlier that widened
// the Slovak panel's spread over the rounds by more than a quarter. A GL error it brings
// still fails its way.
void Bench::WarmUp(const int* order) {
    PlannedBlock blocks[mostPlannedBlocks];
    const int planned = PlanRound(0, blocks);
    DrawRound(blocks, planned, order, 0, false);
}

// The planned blocks at every edge, the edges in the order given.
void Bench::DrawRound(const PlannedBlock* blocks, int planned, const int* order, int round,
                      bool kept) {
    for (int e = 0; e < edgeCount; ++e) {
        for (int b = 0; b < planned && !stopped; ++b) {
            const Variant timed =
                blocks[b].besideWay >= 0
                    ? CopyVariant(static_cast<CopyWay>(blocks[b].besideWay), false)
                    : blocks[b].variant;
            if (StillTimed(results, timed)) {
                Block(blocks[b], order[e], round, kept);
            }
        }
    }
}

void Bench::MeasureFrames() {
    // Each round visits every edge, in an order shuffled anew for each round from a fixed
    // seed: the machine's drift over a run then spreads over all edges instead of running
    // along the edge axis, and every run visits them in the same orders.
    std::mt19937 shuffle(20261225u);
    int order[edgeCount];
    for (int e = 0; e < edgeCount; ++e) {
        order[e] = e;
    }
    // --quick only shows that everything runs.
    if (!options.quick) {
        WarmUp(order);
        progress.Title("frame_bench: round 1");
    }
    // The warm-up runs slow and is thrown away: neither the budget nor the pace counts it.
    progress.RoundsStart();
    std::vector<double> roundSeconds;
    double roundsEnded = 0.0;
    StopDecision decision;
    int round = 0;
    for (; !stopped; ++round) {
        for (int e = edgeCount - 1; e > 0; --e) {
            std::swap(order[e], order[shuffle() % static_cast<unsigned>(e + 1)]);
        }
        PlannedBlock blocks[mostPlannedBlocks];
        const int planned = PlanRound(round, blocks);
        DrawRound(blocks, planned, order, round, true);
        if (stopped) {
            break;
        }
        for (int b = 0; b < planned; ++b) {
            if (blocks[b].besideWay < 0) {
                results.roundsDrawn[blocks[b].variant].push_back(round);
            }
        }
        // From one round's end to the next, so that the figures' reckoning counts too.
        const double now = progress.Elapsed();
        roundSeconds.push_back(now - roundsEnded);
        roundsEnded = now;
        decision = DecideStop(RunFigures(results), roundSeconds, options.limits, decision);
        progress.RoundDone(roundSeconds, decision);
        if (decision.reason != StopReason::GoOn) {
            break;
        }
    }
    results.run.rounds = round + (stopped ? 0 : 1);
    results.run.seconds = progress.Elapsed();
    results.run.budgetSeconds = options.limits.seconds;
    results.run.fewestRounds = options.limits.fewestRounds;
    results.run.mostRounds = options.limits.mostRounds;
    results.run.ended = StopReasonName(decision.reason);
    results.run.quick = options.quick;
    results.run.roundSeconds = roundSeconds;
}
