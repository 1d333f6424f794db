// The blocks of one round at one texture edge, in the order they are drawn: every ratio the
// benchmark reports is formed from two blocks drawn one after the other, so that the load the
// machine carries while they are drawn cancels in it.
#pragma once

#include "bench/measure/frame_variants.h"
#include "bench/measure/round_kinds.h"

struct PlannedBlock {
    Variant variant = program;
    int besideWay = -1; // a block of the reference drawn beside this way of copying, or -1
};

constexpr int mostPlannedBlocks = variantCount + copyWayCount;

// The round's blocks at an edge into blocks (room for mostPlannedBlocks): for each kind the
// program beside the reference, the reference again beside the plain reference, each way of
// copying beside a reference block of its own, then, in the rounds that take them, the variants
// drawn every other round; every odd round backwards, so that neither block of a pair always
// comes first. Returns their count.
int PlanRound(int round, PlannedBlock* blocks);
