// What the frame benchmark draws: the kinds of frame a user can ask for, each drawn by the program
// and by the reference, then the reference's peers: its plain frame drawn again, the empty frame,
// the ways of copying, and the reference without its statistics rows.
#pragma once

#include "bench/measure/plain_reference.h"

constexpr int edgeCount = 10; // 1, 2, 4, ..., 512

struct FrameKind {
    const char* name;
    const char* words;
    FrameKeys keys; // preview, help, english, wireframe, unlit, noRows
};
constexpr int kindCount = 6;
extern const FrameKind kinds[kindCount];

// A way of copying as the benchmark names and explains it.
struct CopyWayName {
    const char* name; // the variant timed as the program times its copy
    const char* words;
    const char* how; // a few words that fit in a sentence
};
extern const CopyWayName copyWayNames[copyWayCount];

// Variants 2k and 2k + 1 are the program and the reference drawing kind k; the reference's
// peers come after them. The reference itself copies as the program does; every other way of
// copying has a variant timed the same way and one timed between glFinish calls.
using Variant = int;
constexpr Variant program = 0;
constexpr Variant reference = 1;
constexpr int kindVariantCount = 2 * kindCount;
// The reference's plain frame once more, drawn beside it: the run's check of itself.
constexpr Variant referenceAgain = kindVariantCount;
constexpr Variant emptyFrame = referenceAgain + 1;
constexpr Variant firstCopy = emptyFrame + 1;
constexpr int copyVariantCount = 2 * copyWayCount - 1;
constexpr Variant noRows = firstCopy + copyVariantCount;
constexpr int variantCount = noRows + 1;

// The variant's name in the tables and the CSV: short, lowercase, hyphenated.
const char* VariantName(Variant v);
// A line saying what the variant draws, for those variants that are no kind of frame.
const char* PeerWords(Variant v);
bool IsProgram(Variant v);
// Whether the variant draws one of the kinds of frame, by the program or the reference.
bool IsKind(Variant v);
// Whether the variant is drawn only every other round: the figures no answer rests on (the empty
// frame, the reference without its rows, and the copies timed alone).
bool EveryOtherRound(Variant v);
// The keys a variant's frames are drawn with.
FrameKeys KeysOf(Variant v);
// How a reference variant copies and times its copy.
ReferenceCopy CopyOf(Variant v);
// The variant that copies the given way, timed as the program does or alone.
Variant CopyVariant(CopyWay way, bool alone);
// Whether the variant is one of the two that time its way of copying (the kinds and the empty
// frame merely copy as the program does).
bool TimesWay(Variant v);
