#include "bench/compare/compare.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bench/compare/compare_words.h"
#include "bench/figures/answers.h"

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Whether a rise is a speed-up (+1), a slow-down (-1), or neither (0). A ratio of frame rates
// that rises is its first side faster against the second; a ratio of copy times that rises is
// it slower.
int SpeedSense(const std::string& measure) {
    if (measure == "fps" || EndsWith(measure, "_fps") || EndsWith(measure, "fps_ratio") ||
        measure == "kind_ratio" || measure == "kind_of_plain" || measure == "again_ratio" ||
        measure == "kind_worst_edge_ratio") {
        return 1;
    }
    return EndsWith(measure, "_ms") || measure == "copy_ratio" ? -1 : 0;
}

// The headline figures by group, in the order the comparison lists them; -1 for the rest.
int HeadlineGroup(const std::string& measure, const std::string& variant, int edge) {
    if (edge != 0) {
        return -1;
    }
    if (measure == "kind_ratio") {
        return 0;
    }
    if (measure == "way_fps_ratio") {
        return 1;
    }
    if (measure == "again_ratio" && variant == "reference-again") {
        return 2;
    }
    return measure == "copy_ratio" && variant == "program" ? 3 : -1;
}

struct MeasureName {
    const char* measure;
    const char* shortName; // for the console
    const char* words;     // for the page
};
const MeasureName measureNames[] = {
    {"fps", "fps", "frames per second"},
    {"copy_ms", "copy ms", "copy time, ms"},
    {"gpu_copy_ms", "card copy ms", "copy time on the card's clock, ms"},
    {"fps_ratio", "prog/ref fps", "frame rate over the reference's"},
    {"way_fps_ratio", "fps/ref", "frame rate over glCopyTexImage2D's"},
    {"copy_ratio", "prog/ref copy", "copy time over the reference's"},
    {"again_ratio", "again/ref", "frame rate drawn again over the reference's, over the edges"},
    {"kind_program_fps", "program fps", "program's frames per second, over the edges"},
    {"kind_reference_fps", "reference fps", "reference's frames per second, over the edges"},
    {"kind_ratio", "prog/ref fps", "program's frame rate over the reference's, over the edges"},
    {"kind_of_plain", "of plain", "program's frame rate over its plain frame's, over the edges"},
    {"rows_ms", "rows ms", "statistics rows' cost, ms"},
};

const MeasureName* NameOf(const std::string& measure) {
    for (const MeasureName& m : measureNames) {
        if (measure == m.measure) {
            return &m;
        }
    }
    return nullptr;
}

const char* Word(Verdict verdict, const std::string& measure) {
    const int sense = SpeedSense(measure);
    switch (verdict) {
    case Verdict::Higher:
        return sense > 0 ? "faster" : sense < 0 ? "slower" : "higher";
    case Verdict::Lower:
        return sense > 0 ? "slower" : sense < 0 ? "faster" : "lower";
    case Verdict::Same:
        return "~";
    case Verdict::TooFew:
        break;
    }
    return "?";
}

// The headline figures that either file lacks, in a sentence for each file, or one for both.
std::string MissingHeadline(const std::vector<Figure>& a, const std::vector<Figure>& b) {
    // What a run is expected to hold: every kind and every way either file names.
    const auto names = [&](const char* measure) {
        std::vector<std::string> found;
        for (const std::vector<Figure>* figures : {&a, &b}) {
            for (const Figure& f : *figures) {
                if (f.measure == measure &&
                    std::find(found.begin(), found.end(), f.variant) == found.end()) {
                    found.push_back(f.variant);
                }
            }
        }
        return found;
    };
    const auto lacks = [](const std::vector<Figure>& figures, const std::string& measure,
                          const std::string& variant) {
        const Figure* f = FindFigure(figures, measure, variant, 0);
        return f == nullptr || !f->roundRows;
    };
    std::vector<std::string> missing[3]; // in A only, in B only, in both
    const auto note = [&](const std::string& measure, const std::string& variant,
                          const std::string& words, std::vector<std::string>* groups) {
        const bool inA = !lacks(a, measure, variant);
        const bool inB = !lacks(b, measure, variant);
        if (!inA || !inB) {
            groups[!inA && !inB ? 2 : inA ? 1 : 0].push_back(words);
        }
    };
    std::vector<std::string> kinds[3];
    for (const std::string& kind : names("kind_ratio")) {
        note("kind_ratio", kind, kind, kinds);
    }
    std::vector<std::string> ways[3];
    for (const std::string& way : names("way_fps_ratio")) {
        note("way_fps_ratio", way, way, ways);
    }
    std::vector<std::string> others[3];
    note("again_ratio", "reference-again", "the reference drawn again against itself", others);
    note("copy_ratio", "program", "the program's copy time against the reference's", others);
    std::string sentence;
    const char* opening[3] = {"A does not hold these headline figures, which B holds: ",
                              "B does not hold these headline figures, which A holds: ",
                              "Neither file holds these headline figures: "};
    for (int which = 2; which >= 0; --which) {
        std::vector<std::string> parts;
        if (!kinds[which].empty()) {
            parts.push_back("the program over the reference for " + Listed(kinds[which]));
        }
        if (!ways[which].empty()) {
            parts.push_back("the pooled ratio over the edges to glCopyTexImage2D of " +
                            Listed(ways[which]));
        }
        parts.insert(parts.end(), others[which].begin(), others[which].end());
        if (!parts.empty()) {
            std::string list;
            for (const std::string& part : parts) {
                list += (list.empty() ? "" : "; ") + part;
            }
            sentence += (sentence.empty() ? "" : " ") + std::string(opening[which]) + list + ".";
        }
    }
    return sentence;
}

// The most rounds any figure of the run has.
size_t RoundsOf(const std::vector<Figure>& figures) {
    size_t rounds = 0;
    for (const Figure& f : figures) {
        rounds = f.roundRows ? std::max(rounds, f.rounds.size()) : rounds;
    }
    return rounds;
}

// Each round's machine speed in the run: the geometric mean over that round's frame rates of
// the kinds over the edges (kind_program_fps and kind_reference_fps, themselves each round's
// geometric mean over the edges), taking only the figures the other run holds too so that both
// runs' speeds average the same frames. The load of a round moves all of them together, so
// their mean follows it with less of each figure's own noise than any one figure. A CSV without
// those figures gives its rates per variant and edge (fps) instead.
std::vector<double> MachineSpeeds(const std::vector<Figure>& run,
                                  const std::vector<Figure>& other) {
    for (const std::vector<std::string>& measures :
         {std::vector<std::string>{"kind_program_fps", "kind_reference_fps"},
          std::vector<std::string>{"fps"}}) {
        std::vector<const Figure*> shared;
        for (const Figure& f : run) {
            if (std::find(measures.begin(), measures.end(), f.measure) != measures.end() &&
                f.roundRows && !f.rounds.empty()) {
                const Figure* o = FindFigure(other, f.measure, f.variant, f.edge);
                if (o != nullptr && o->roundRows && !o->rounds.empty()) {
                    shared.push_back(&f);
                }
            }
        }
        if (shared.empty()) {
            continue;
        }
        size_t rounds = shared[0]->rounds.size();
        for (const Figure* f : shared) {
            rounds = std::min(rounds, f->rounds.size());
        }
        std::vector<double> speeds;
        for (size_t r = 0; r < rounds; ++r) {
            double logSum = 0.0;
            int count = 0;
            for (const Figure* f : shared) {
                if (f->rounds[r] > 0.0) {
                    logSum += std::log(f->rounds[r]);
                    ++count;
                }
            }
            if (count > 0) {
                speeds.push_back(std::exp(logSum / count));
            }
        }
        return speeds;
    }
    return {};
}

} // namespace

std::string Listed(const std::vector<std::string>& items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    }
    return text;
}

std::string Fixed(double value, int decimals) {
    char text[48];
    snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

int DecimalsFor(double value) {
    const double size = std::fabs(value);
    return size >= 100.0 ? 1 : size >= 10.0 ? 2 : size >= 1.0 ? 3 : 4;
}

const char* LoadCaveatText(const ComparedFigure& f) {
    if (UsesProcessorMemory(f)) {
        return "this way reads the picture back into the processor's memory, whose load moved "
               "between the runs, so its ratio moves with that load and its change may be the "
               "load's.";
    }
    if (IsHelpPanelRatio(f)) {
        // Measured: a quiet run against one with every core busy, 1.365 to 1.128 (English) and
        // 1.484 to 1.197 (Slovak), while the other kinds' ratios moved 3.4% or less.
        return "the reference draws the help panel a character at a time, and between a quiet "
               "run and one with every core busy this ratio fell by a fifth here while the other "
               "kinds' held: it moves with the machine's load, and its change may be the load's.";
    }
    if (f.measure == "copy_ratio") {
        // Measured: 0.98 to 1.03 over every edge in six quiet runs, 0.77 to 0.93 in four with
        // every core busy.
        return "the copies take a fraction of a millisecond, and with every core busy this "
               "ratio read 0.77 to 0.93 in four runs here against 0.98 to 1.03 quiet: it moves "
               "with the machine's load, and its change may be the load's.";
    }
    return nullptr;
}

bool HasHelpPanel(const Comparison& c) {
    for (const ComparedFigure* f : HeadlineFigures(c)) {
        if (f->measure == "kind_ratio" && f->variant.compare(0, 5, "help-") == 0) {
            return true;
        }
    }
    return false;
}

bool IsRatio(const std::string& measure) {
    return EndsWith(measure, "_ratio") || measure == "kind_of_plain";
}

bool RiseIsSlower(const std::string& measure) {
    return SpeedSense(measure) < 0;
}

bool IsHeadline(const ComparedFigure& f) {
    return HeadlineGroup(f.measure, f.variant, f.edge) >= 0;
}

std::vector<const ComparedFigure*> HeadlineFigures(const Comparison& c) {
    std::vector<const ComparedFigure*> shown;
    for (const ComparedFigure& f : c.figures) {
        if (IsHeadline(f)) {
            shown.push_back(&f);
        }
    }
    std::stable_sort(shown.begin(), shown.end(), [](auto x, auto y) {
        return HeadlineGroup(x->measure, x->variant, x->edge) <
               HeadlineGroup(y->measure, y->variant, y->edge);
    });
    return shown;
}

const char* VerdictWord(const ComparedFigure& f) {
    return f.belowClock ? "<clock" : Word(f.verdict, f.measure);
}

const char* ControlledWord(const ComparedFigure& f) {
    return f.belowClock ? "<clock" : Word(f.controlled, f.measure);
}

std::string FigureLabel(const ComparedFigure& f, bool inWords) {
    const MeasureName* name = NameOf(f.measure);
    std::string label = f.variant + " " +
                        (name == nullptr ? f.measure
                         : inWords       ? name->words
                                         : name->shortName);
    if (f.edge > 0) {
        label += (inWords ? ", edge " : " @") + std::to_string(f.edge);
    } else if (inWords && (f.measure == "way_fps_ratio" || f.measure == "copy_ratio")) {
        label += ", over the edges";
    }
    return label;
}

std::string ChangeText(const Interval& change) {
    if (!change.sure) {
        return Fixed(change.median, 3);
    }
    return Fixed(change.median, 3) + " [" + Fixed(change.low, 3) + "-" + Fixed(change.high, 3) +
           "]";
}

std::string ValueText(const Interval& value) {
    const int decimals = DecimalsFor(value.median);
    if (!value.sure) {
        return Fixed(value.median, decimals);
    }
    const char* to = value.low < 0.0 ? " to " : "-";
    return Fixed(value.median, decimals) + " [" + Fixed(value.low, decimals) + to +
           Fixed(value.high, decimals) + "]";
}

void ControlFalseDiscoveries(std::vector<ComparedFigure>* figures, double rate) {
    std::vector<size_t> families[2]; // the ratios, then the frame rates and times
    for (size_t i = 0; i < figures->size(); ++i) {
        ComparedFigure& f = (*figures)[i];
        f.controlled = f.verdict == Verdict::TooFew ? Verdict::TooFew : Verdict::Same;
        if (f.verdict != Verdict::TooFew) {
            families[IsRatio(f.measure) ? 0 : 1].push_back(i);
        }
    }
    for (int family = 0; family < 2; ++family) {
        std::vector<size_t>& judged = families[family];
        std::sort(judged.begin(), judged.end(),
                  [&](size_t x, size_t y) { return (*figures)[x].p < (*figures)[y].p; });
        // The load moves every absolute figure of a round together, a dependence under which
        // the plain rate does not hold; the harmonic sum makes it hold under any.
        double familyRate = rate;
        if (family == 1) {
            double harmonic = 0.0;
            for (size_t k = 1; k <= judged.size(); ++k) {
                harmonic += 1.0 / static_cast<double>(k);
            }
            familyRate = rate / std::max(1.0, harmonic);
        }
        const double m = static_cast<double>(judged.size());
        size_t calls = 0;
        for (size_t k = 1; k <= judged.size(); ++k) {
            if ((*figures)[judged[k - 1]].p <= familyRate * static_cast<double>(k) / m) {
                calls = k;
            }
        }
        for (size_t k = 0; k < calls; ++k) {
            // A call keeps the direction of the figure's own interval; one whose interval still
            // holds 1 is not called.
            ComparedFigure& f = (*figures)[judged[k]];
            f.controlled = f.verdict;
        }
    }
}

int MostRatiosChangedByChance(int judged) {
    constexpr double chance = 0.05;
    const int pairs = (std::max(judged, 0) + 1) / 2;
    const double n = static_cast<double>(pairs);
    // P(X = k) for X ~ Binomial(pairs, 5%), through logarithms so that no term underflows.
    const auto term = [&](int k) {
        const double kk = static_cast<double>(k);
        return std::exp(std::lgamma(n + 1.0) - std::lgamma(kk + 1.0) - std::lgamma(n - kk + 1.0) +
                        kk * std::log(chance) + (n - kk) * std::log(1.0 - chance));
    };
    double atMost = term(0);
    int k = 0;
    while (atMost < 0.95 && k < pairs) {
        atMost += term(++k);
    }
    return std::min(2 * k, std::max(judged, 0));
}

double BetweenRunSd(const std::string& measure, const std::string& variant) {
    if (!IsRatio(measure)) {
        return betweenRunSdOfRates;
    }
    const bool help = variant.find("help-") != std::string::npos;
    return help || measure == "copy_ratio" ? betweenRunSdOfHelpAndCopy : betweenRunSdOfRatios;
}

std::vector<ComparedFigure> CompareFigures(const std::vector<Figure>& before,
                                           const std::vector<Figure>& after) {
    std::vector<ComparedFigure> figures;
    for (const Figure& a : before) {
        const Figure* b = FindFigure(after, a.measure, a.variant, a.edge);
        if (!a.roundRows || b == nullptr || !b->roundRows) {
            continue;
        }
        ComparedFigure f;
        f.measure = a.measure;
        f.variant = a.variant;
        f.edge = a.edge;
        f.before = a.interval;
        f.after = b->interval;
        const double sd = BetweenRunSd(f.measure, f.variant);
        const Interval withinRuns = ChangeBetweenRuns(a.rounds, b->rounds);
        f.change = WithBetweenRunSpread(withinRuns, sd);
        f.belowClock =
            EndsWith(f.measure, "_ms") && BelowClock(f.before, f.after, clockResolutionMs);
        // Left out of the families too: a tick of the clock is no discovery, true or false.
        f.verdict = f.belowClock ? Verdict::TooFew : Judge(f.change);
        f.p = f.verdict == Verdict::TooFew
                  ? 1.0
                  : WithBetweenRunSpread(ChangePValue(a.rounds, b->rounds), withinRuns, sd);
        const auto atZero = [](double value) { return value <= 0.0; };
        f.roundsAtZero = std::any_of(a.rounds.begin(), a.rounds.end(), atZero) ||
                         std::any_of(b->rounds.begin(), b->rounds.end(), atZero);
        figures.push_back(f);
    }
    ControlFalseDiscoveries(&figures, 0.05);
    return figures;
}

MachineChange FindMachineChange(const std::vector<Figure>& a, const std::vector<Figure>& b,
                                const std::vector<ComparedFigure>& figures) {
    MachineChange m;
    for (const ComparedFigure& f : figures) {
        // Their own family, so a change of every absolute figure does not touch their calls.
        if (IsRatio(f.measure) && f.verdict != Verdict::TooFew) {
            ++m.ratios;
            m.ratiosChanged += f.controlled == Verdict::Higher || f.controlled == Verdict::Lower;
        }
    }
    const std::vector<double> speedA = MachineSpeeds(a, b);
    const std::vector<double> speedB = MachineSpeeds(b, a);
    // At 99%: part of a round's load carries into the next, which the U test's independent
    // rounds leave out, and the runs' loads swing by different amounts. Modelled so
    // (tests/host/compare_test.cpp), the 95% interval named a change between two runs of one
    // machine in 8-10% of pairs; at 99% it does so in 5% or fewer.
    m.factor = ChangeBetweenRuns(speedA, speedB, 0.005);
    m.named = Judge(m.factor) == Verdict::Higher || Judge(m.factor) == Verdict::Lower;
    // A run's own spread of its machine speeds, as the half width of their median's interval.
    const Interval ownA = MedianInterval(speedA);
    const Interval ownB = MedianInterval(speedB);
    if (ownA.sure && ownB.sure) {
        m.spreadA = NoisePercent(ownA);
        m.spreadB = NoisePercent(ownB);
        m.noiseDiffers = std::max(m.spreadA, m.spreadB) > 2.0 * std::min(m.spreadA, m.spreadB);
    }
    return m;
}

bool UsesProcessorMemory(const ComparedFigure& f) {
    return f.measure == "way_fps_ratio" && (f.variant == "readpixels" || f.variant == "pbo");
}

bool IsHelpPanelRatio(const ComparedFigure& f) {
    return IsRatio(f.measure) && f.measure != "kind_of_plain" &&
           f.variant.find("help-") != std::string::npos;
}

bool LoadCaveat(const Comparison& c, const ComparedFigure& f) {
    const bool called = f.verdict == Verdict::Higher || f.verdict == Verdict::Lower ||
                        f.controlled == Verdict::Higher || f.controlled == Verdict::Lower;
    return called && LoadCaveatText(f) != nullptr && (c.machine.named || c.machine.noiseDiffers);
}

bool CompareRuns(const std::string& pathA, const std::string& pathB, Comparison* comparison,
                 std::string* why) {
    std::vector<BenchRow> rows[2];
    RunFile* runs[2] = {&comparison->a, &comparison->b};
    const std::string paths[2] = {pathA, pathB};
    for (int i = 0; i < 2; ++i) {
        std::string reason;
        if (!ReadBenchCsv(paths[i], &rows[i], &reason)) {
            *why = paths[i] + ": " + reason;
            return false;
        }
        runs[i]->path = paths[i];
        for (const BenchRow& row : rows[i]) {
            if (row.measure == "machine") {
                runs[i]->machine.push_back({row.variant, row.valueText});
            }
        }
    }
    // By what the files hold, so that a copy, or the same file saved again, is caught too.
    if (CsvText(rows[0]) == CsvText(rows[1])) {
        *why = "A and B are the same file";
        if (pathA != pathB) {
            *why += ": " + pathA + " and " + pathB + " hold the same run";
        }
        return false;
    }
    const std::vector<Figure> before = FiguresOfRows(rows[0]);
    const std::vector<Figure> after = FiguresOfRows(rows[1]);
    comparison->a.rounds = RoundsOf(before);
    comparison->b.rounds = RoundsOf(after);
    comparison->a.answer = ProgramAgainstReference(before);
    comparison->b.answer = ProgramAgainstReference(after);
    comparison->figures = CompareFigures(before, after);
    if (comparison->figures.empty()) {
        *why = pathA + " and " + pathB + " share no figure measured in rounds";
        return false;
    }
    comparison->missingHeadline = MissingHeadline(before, after);
    comparison->machine = FindMachineChange(before, after, comparison->figures);
    return true;
}
