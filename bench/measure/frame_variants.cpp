/*
 * Turns a variant's number into its name, its explanation, its keys and its way of copying, by
 * fixed tables and range checks, with no state that changes. The numbers run in blocks: pairs for
 * the kinds of frame (0 to 11), referenceAgain (12), emptyFrame (13), the copy variants (14 to 24)
 * and noRows (25). Table order is therefore part of the meaning, and a row moved or added shifts
 * what a number stands for. CopyOf and CopyVariant go in opposite directions, and TimesWay is
 * built on that round trip.
 */
#include "bench/measure/frame_variants.h"

namespace {

// The variant itself is the index, so the pairs must follow the order of kinds: 6 and 7 belong to
// kinds[3], the preview.
const char* const kindVariantNames[kindVariantCount] = {"program",
                                                        "reference",
                                                        "program-help-english",
                                                        "reference-help-english",
                                                        "program-help-slovak",
                                                        "reference-help-slovak",
                                                        "program-preview",
                                                        "reference-preview",
                                                        "program-wireframe",
                                                        "reference-wireframe",
                                                        "program-unlit",
                                                        "reference-unlit"};

// A row's place gives its number: row i is variant firstCopy + i. Six ways with two timings would
// make twelve rows, but the plain TexImage one is the reference itself, which leaves eleven.
struct CopyVariantRow {
    const char* name;
    ReferenceCopy copy;
};

// After the reference, which is glCopyTexImage2D timed as the program times it.
const CopyVariantRow copyVariants[copyVariantCount] = {
    {"finish", {CopyWay::TexImage, true}},
    {"subimage", {CopyWay::TexSubImage, false}},
    {"subimage-finish", {CopyWay::TexSubImage, true}},
    {"framebuffer", {CopyWay::Framebuffer, false}},
    {"framebuffer-finish", {CopyWay::Framebuffer, true}},
    {"blit", {CopyWay::Blit, false}},
    {"blit-finish", {CopyWay::Blit, true}},
    {"readpixels", {CopyWay::ReadPixels, false}},
    {"readpixels-finish", {CopyWay::ReadPixels, true}},
    {"pbo", {CopyWay::PixelBuffer, false}},
    {"pbo-finish", {CopyWay::PixelBuffer, true}},
};

} // namespace

// The keys are filled by position, so a new field in the middle of FrameKeys would change what
// these rows switch on.
const FrameKind kinds[kindCount] = {
    {"plain", "no key held", {}},
    {"help-english", "H held: the help panel in English", {false, true, true}},
    {"help-slovak", "H held: the help panel in Slovak", {false, true, false}},
    {"preview", "T held: the copied picture also shown flat", {true}},
    {"wireframe", "P pressed: the globe drawn in lines", {false, false, true, true}},
    {"unlit", "L pressed: lighting off", {false, false, true, false, true}},
};

// The rows stand in the order of the CopyWay values, and each name equals the VariantName of the
// variant that CopyVariant gives for that way when not timed alone.
const CopyWayName copyWayNames[copyWayCount] = {
    {"reference", "glCopyTexImage2D: a new texture from the picture each frame, as the program",
     "glCopyTexImage2D"},
    {"subimage", "glCopyTexSubImage2D: the picture copied into a texture made once",
     "glCopyTexSubImage2D into a texture made once"},
    {"framebuffer",
     "the globe drawn straight into a texture (a framebuffer object): no copy, and its globe "
     "pass clears only the texture's square",
     "drawing the globe straight into the texture"},
    {"blit", "glBlitFramebuffer: the picture copied into a framebuffer object's texture",
     "glBlitFramebuffer into the texture"},
    {"readpixels", "glReadPixels into memory, then glTexSubImage2D from it into a texture",
     "glReadPixels into memory, then glTexSubImage2D"},
    {"pbo", "glReadPixels into a pixel buffer object, then glTexSubImage2D from it",
     "glReadPixels into a pixel buffer object, then glTexSubImage2D"},
};

const char* VariantName(Variant v) {
    if (IsKind(v)) {
        return kindVariantNames[v];
    }
    if (v == referenceAgain) {
        return "reference-again";
    }
    if (v == emptyFrame) {
        return "empty";
    }
    if (v == noRows) {
        return "reference-no-rows";
    }
    // After the tests above, what is left is 14 to 24: variant 16 gives row 2, "subimage-finish".
    // The caller must pass a number from 0 to variantCount - 1, as nothing here checks it.
    return copyVariants[v - firstCopy].name;
}

const char* PeerWords(Variant v) {
    if (v == referenceAgain) {
        return "the reference's plain frame drawn once more, beside it: the run's check of "
               "itself, which must read the same";
    }
    if (v == emptyFrame) {
        return "only clearing and swapping the window: the most any frame can reach";
    }
    if (v == noRows) {
        return "the reference without its three statistics rows: what the rows cost";
    }
    return nullptr;
}

bool IsProgram(Variant v) {
    // Evenness alone is not enough: referenceAgain is 12, an even number, yet it is drawn by the
    // reference.
    return IsKind(v) && v % 2 == 0;
}

bool IsKind(Variant v) {
    return v >= 0 && v < kindVariantCount;
}

bool EveryOtherRound(Variant v) {
    // Among the copies only those timed alone are thinned out: 14, "finish", is drawn every other
    // round, and 15, "subimage", every round.
    return v == emptyFrame || v == noRows || (v >= firstCopy && v < noRows && CopyOf(v).alone);
}

FrameKeys KeysOf(Variant v) {
    if (IsKind(v)) {
        return kinds[v / 2].keys;
    }
    FrameKeys keys;
    keys.noRows = v == noRows;
    return keys;
}

ReferenceCopy CopyOf(Variant v) {
    if (v >= firstCopy && v < noRows) {
        return copyVariants[v - firstCopy].copy;
    }
    return ReferenceCopy();
}

Variant CopyVariant(CopyWay way, bool alone) {
    // This pair has no row in the table, so without the test it would be found only by falling
    // through the whole loop.
    if (way == CopyWay::TexImage && !alone) {
        return reference;
    }
    for (int i = 0; i < copyVariantCount; ++i) {
        if (copyVariants[i].copy.way == way && copyVariants[i].copy.alone == alone) {
            return firstCopy + i;
        }
    }
    return reference;
}

bool TimesWay(Variant v) {
    const ReferenceCopy copy = CopyOf(v);
    // A variant passes when its copy leads back to its own number: 17 is row 3, the framebuffer
    // way not alone, and the search returns 14 + 3 = 17. CopyVariant yields only the reference or
    // a copy variant, so the other kinds, referenceAgain, emptyFrame and noRows can never match.
    return !IsProgram(v) && CopyVariant(copy.way, copy.alone) == v;
}
