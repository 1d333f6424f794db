// What the rounds gather, and the ways that failed on this card taken out of it.
#include "bench/measure/results.h"

bool StillTimed(const Results& r, Variant v) {
    const int w = static_cast<int>(CopyOf(v).way);
    return r.missing[w] == nullptr && (r.failed[w].empty() || !TimesWay(v));
}

void FailWay(Results* r, CopyWay way, const std::string& reason) {
    std::string& failed = r->failed[static_cast<int>(way)];
    if (!failed.empty()) {
        return;
    }
    failed = reason;
    for (const bool alone : {false, true}) {
        for (Series& s : r->series[CopyVariant(way, alone)]) {
            s = Series();
        }
    }
    if (way != CopyWay::TexImage) {
        for (Series& s : r->besideWay[static_cast<int>(way)]) {
            s = Series();
        }
    }
}
