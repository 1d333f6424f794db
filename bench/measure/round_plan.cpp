// The order of the frame benchmark's blocks in a round.
#include "bench/measure/round_plan.h"

#include <algorithm>

int PlanRound(int round, PlannedBlock* blocks) {
    int count = 0;
    const auto add = [&](Variant v, int besideWay) { blocks[count++] = {v, besideWay}; };
    add(program, -1);
    add(reference, -1);
    add(referenceAgain, -1);
    for (int k = 1; k < kindCount; ++k) {
        add(2 * k, -1);
        add(2 * k + 1, -1);
    }
    // Starts at 1 because way 0 is the reference's own and needs no partner; each other way gets a
    // fresh reference block directly before it.
    for (int w = 1; w < copyWayCount; ++w) {
        add(reference, w);
        add(CopyVariant(static_cast<CopyWay>(w), false), -1);
    }
    if (DrawsEveryOtherRound(round)) {
        for (Variant v = 0; v < variantCount; ++v) {
            if (EveryOtherRound(v)) {
                add(v, -1);
            }
        }
    }
    // Reversing the whole list keeps partners adjacent: A B C D becomes D C B A, so only their
    // order within the pair changes.
    if (round % 2 == 1) {
        std::reverse(blocks, blocks + count);
    }
    return count;
}
