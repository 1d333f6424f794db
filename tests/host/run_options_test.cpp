// The frame benchmark's command line: every value it takes and the one line for each it cannot
// take, the usage --help prints, and the time the rounds have left as the progress lines say it.
#include "bench/stop/rounds_left.h"
#include "bench/run/run_options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Calls the benchmark's command-line readers, its usage text and its estimate of the time left
// with fixed input and compares the results. The run-option tests go through ReadOf, which passes
// the arguments and the names in ways to ReadRunOptions and hands back verdict, options and
// message together; the compare test calls ReadCompareOptions directly. Refusals are compared as
// whole lines, so a change to a wording, a range or the order of ways must be made here too. The
// tests share only the constant ways, so they can run in any order.
const std::vector<std::string> ways = {"reference", "subimage", "pbo"};

// The verdict has no value of its own until ReadOf assigns it, while options begins as a fresh
// RunOptions and why as an empty string.
struct Read {
    OptionsVerdict verdict;
    RunOptions options;
    std::string why;
};

Read ReadOf(const std::vector<std::string>& args) {
    Read read;
    // The reader fills options and why in place. A new Read for each call keeps a value or message
    // from one command line out of the next.
    read.verdict = ReadRunOptions(args, ways, &read.options, &read.why);
    return read;
}

TEST(RunOptions, TakesEveryOptionsValue) {
    const Read read = ReadOf({"--seconds", "120", "--rounds", "1000", "--frames", "1", "--csv",
                              "results\\run1.csv", "--test-break-way", "pbo", "--test-frames-file",
                              "frames.txt"});
    // A refusal ends the test here, with its message printed, since the option values below mean
    // something only after a Run verdict.
    ASSERT_EQ(read.verdict, OptionsVerdict::Run) << read.why;
    EXPECT_EQ(read.options.limits.seconds, 120.0);
    EXPECT_EQ(read.options.limits.mostRounds, 1000);
    EXPECT_EQ(read.options.frames, 1);
    EXPECT_EQ(read.options.csv, "results\\run1.csv");
    EXPECT_EQ(read.options.testBrokenWay, "pbo");
    EXPECT_EQ(read.options.testFramesFile, "frames.txt");
    EXPECT_FALSE(read.options.quick);

    // An empty command line is a valid run, so these checks pin the defaults; the usage test
    // expects the same 330, 100 and 5 in brackets.
    const Read none = ReadOf({});
    ASSERT_EQ(none.verdict, OptionsVerdict::Run);
    EXPECT_EQ(none.options.limits.seconds, 330.0);
    EXPECT_EQ(none.options.limits.mostRounds, 100);
    EXPECT_EQ(none.options.frames, 5);
    EXPECT_EQ(none.options.csv, "");

    // The ends of every range, and leading zeros.
    const Read ends = ReadOf({"--seconds", "86400", "--rounds", "1", "--frames", "0001000"});
    ASSERT_EQ(ends.verdict, OptionsVerdict::Run) << ends.why;
    EXPECT_EQ(ends.options.limits.seconds, 86400.0);
    EXPECT_EQ(ends.options.limits.mostRounds, 1);
    // The zeros must not turn the number octal: 0001000 read that way would be 512.
    EXPECT_EQ(ends.options.frames, 1000);
}

TEST(RunOptions, QuickIsOneRoundOfTwoFramesAndLaterOptionsWin) {
    const Read quick = ReadOf({"--quick"});
    ASSERT_EQ(quick.verdict, OptionsVerdict::Run);
    EXPECT_TRUE(quick.options.quick);
    EXPECT_EQ(quick.options.limits.mostRounds, 1);
    EXPECT_EQ(quick.options.frames, 2);
    EXPECT_EQ(quick.options.startups, 1);
    EXPECT_EQ(quick.options.rebuilds, 1);
    // Options apply from left to right: --quick sets one round and two frames, then --rounds 3
    // replaces the rounds alone and the two frames stay.
    const Read more = ReadOf({"--quick", "--rounds", "3"});
    EXPECT_EQ(more.options.limits.mostRounds, 3);
    EXPECT_EQ(more.options.frames, 2);
}

TEST(RunOptions, RefusesEveryValueItCannotTakeInOneLine) {
    // A number that reads but lies outside the range is told from text that is no number: -5 is
    // too few, while +3, 2.5 and a lone minus are not numbers. 99999999999 doesn't fit in 32 bits
    // and must still count as too many, not wrap into the range.
    const struct {
        std::vector<std::string> args;
        const char* line;
    } cases[] = {
        {{"--seconds", "abc"}, "frame_bench: --seconds abc: not a number of seconds (1 to 86400)"},
        {{"--seconds", "-5"}, "frame_bench: --seconds -5: too few seconds (1 to 86400)"},
        {{"--seconds", "0"}, "frame_bench: --seconds 0: too few seconds (1 to 86400)"},
        {{"--seconds", "86401"}, "frame_bench: --seconds 86401: too many seconds (1 to 86400)"},
        {{"--seconds", "2.5"}, "frame_bench: --seconds 2.5: not a number of seconds (1 to 86400)"},
        {{"--seconds", ""}, "frame_bench: --seconds : not a number of seconds (1 to 86400)"},
        {{"--rounds", "0"}, "frame_bench: --rounds 0: too few rounds (1 to 1000)"},
        {{"--rounds", "x"}, "frame_bench: --rounds x: not a number of rounds (1 to 1000)"},
        {{"--rounds", "+3"}, "frame_bench: --rounds +3: not a number of rounds (1 to 1000)"},
        {{"--frames", "0"}, "frame_bench: --frames 0: too few frames (1 to 1000)"},
        {{"--frames", "1001"}, "frame_bench: --frames 1001: too many frames (1 to 1000)"},
        {{"--frames", "99999999999"},
         "frame_bench: --frames 99999999999: too many frames (1 to 1000)"},
        {{"--frames", "-"}, "frame_bench: --frames -: not a number of frames (1 to 1000)"},
        {{"--quick", "--frames"},
         "frame_bench: --frames: no number of frames after it (1 to 1000)"},
        {{"--csv"}, "frame_bench: --csv: no file name after it (--csv FILE)"},
        {{"--csv", "--quick"},
         "frame_bench: --csv --quick: a file name must follow --csv, not an option"},
        {{"--csv", "report.html"},
         "frame_bench: --csv report.html: the CSV and its page would both be report.html"},
        {{"--csv", "runs\\Report.HTML"},
         "frame_bench: --csv runs\\Report.HTML: the CSV and its page would both be "
         "runs\\Report.html"},
        {{"--fast"}, "frame_bench: --fast: no such option; frame_bench --help lists them"},
        {{"quick"}, "frame_bench: quick: no such option; frame_bench --help lists them"},
        {{"--rounds", "5", "--compare", "a.csv", "b.csv"},
         "frame_bench: --compare: give it alone: frame_bench --compare A.csv B.csv"},
        {{"--test-frames-file"}, "frame_bench: --test-frames-file: no file name after it"},
        {{"--test-frames-file", "--quick"},
         "frame_bench: --test-frames-file: no file name after it"},
        {{"--test-break-way", "copy"},
         "frame_bench: --test-break-way copy: no such way of copying (reference, subimage, pbo)"},
    };
    for (const auto& c : cases) {
        std::string args;
        for (const std::string& arg : c.args) {
            // Brackets keep an empty argument visible in a failure message, where it shows as [].
            args += " [" + arg + "]";
        }
        const Read read = ReadOf(c.args);
        EXPECT_EQ(read.verdict, OptionsVerdict::Wrong) << args;
        EXPECT_EQ(read.why, c.line) << args;
    }
}

TEST(RunOptions, HelpAnywhereOnTheLine) {
    for (const char* help : {"--help", "-h", "/?"}) {
        EXPECT_EQ(ReadOf({help}).verdict, OptionsVerdict::Help) << help;
        // The bad value comes first on the line, yet help still wins, so a refusal can't be final
        // until the rest of the arguments have been looked at.
        EXPECT_EQ(ReadOf({"--seconds", "abc", help}).verdict, OptionsVerdict::Help) << help;
    }
}

TEST(CompareOptions, TwoFilesOrHelpAnywhereOrOneLineOnWhatIsMissingOrExtra) {
    const struct {
        // These are the arguments after --compare, without the option itself.
        std::vector<std::string> args;
        OptionsVerdict verdict;
        // Run and Help expect an empty line because why is compared in every case, so the reader
        // must leave it untouched unless it refuses.
        const char* line; // on Wrong
    } cases[] = {
        {{"a.csv", "C:b.csv"}, OptionsVerdict::Run, ""},
        {{"-h"}, OptionsVerdict::Help, ""},
        {{"a.csv", "/?"}, OptionsVerdict::Help, ""},
        {{"a.csv", "b.csv", "c.csv", "--help"}, OptionsVerdict::Help, ""},
        {{},
         OptionsVerdict::Wrong,
         "frame_bench: --compare needs two CSV files, A and B: both are missing"},
        {{"a.csv"},
         OptionsVerdict::Wrong,
         "frame_bench: --compare needs two CSV files, A and B: B is missing"},
        {{"a.csv", "b.csv", "c.csv"},
         OptionsVerdict::Wrong,
         "frame_bench: --compare needs two CSV files, A and B: c.csv is one too many"},
        {{"a.csv", "b.csv", "c.csv", "d.csv", "e.csv"},
         OptionsVerdict::Wrong,
         "frame_bench: --compare needs two CSV files, A and B: c.csv, d.csv and e.csv are too "
         "many"},
        {{"a.csv", "--quick"},
         OptionsVerdict::Wrong,
         "frame_bench: --quick: give --compare alone: frame_bench --compare A.csv B.csv"},
    };
    for (const auto& c : cases) {
        std::string args;
        for (const std::string& arg : c.args) {
            args += " [" + arg + "]";
        }
        std::string a;
        std::string b;
        std::string why;
        EXPECT_EQ(ReadCompareOptions(c.args, &a, &b, &why), c.verdict) << args;
        EXPECT_EQ(why, c.line) << args;
        // Only the Run case is sure to have two arguments; indexing c.args for the others could
        // read past the end of a shorter list.
        if (c.verdict == OptionsVerdict::Run) {
            EXPECT_EQ(a + " " + b, c.args[0] + " " + c.args[1]) << args;
        }
    }
}

TEST(RunOptions, UsageNamesEveryOptionAndTheFilesInLinesOfAConsole) {
    const std::string usage = UsageText();
    for (const char* option : {"--quick", "--seconds N", "--rounds N", "--frames N", "--csv FILE",
                               "--compare A.csv B.csv", "--help, -h, /?"}) {
        // The line feed and two spaces before the option, and the space after it, demand an entry
        // at the start of an indented line; a mention inside a sentence doesn't count.
        EXPECT_NE(usage.find("\n  " + std::string(option) + " "), std::string::npos) << option;
    }
    for (const char* file : {"frame_bench.csv", "frame_bench.html", "frame_bench-quick.csv",
                             "frame_bench-1.csv", "beside frame_bench.exe"}) {
        EXPECT_NE(usage.find(file), std::string::npos) << file;
    }
    for (const char* range : {"1 to 86400 seconds (330)", "1 to 1000 (100)", "1 to 1000 (5)"}) {
        EXPECT_NE(usage.find(range), std::string::npos) << range;
    }
    std::istringstream lines(usage);
    std::string line;
    while (std::getline(lines, line)) {
        // 79 characters leave the last column of an 80-column console free, so a full line doesn't
        // wrap.
        EXPECT_LE(line.size(), 79u) << line;
    }
}

TEST(RoundsLeft, ThePaceOfTheRoundsSoFarOfEachKindUpToTheBudgetOrTheMostRounds) {
    // The values go in by the order of the fields: the second is the most rounds and the third the
    // budget in seconds.
    const StopLimits limits{10, 100, 330.0};
    // 11 rounds, 12 s where they draw the variants drawn every other round, 8 s elsewhere: 112 s.
    std::vector<double> longAndShort;
    for (int round = 0; round < 11; ++round) {
        // Six rounds of 12 s and five of 8 s make the 112 s. One average pace, about 10.2 s, would
        // give some 30.5 s for three more rounds instead of the expected 32, so this list shows
        // that the two kinds are timed apart.
        longAndShort.push_back(DrawsEveryOtherRound(round) ? 12.0 : 8.0);
    }
    const struct {
        std::vector<double> rounds;
        StopLimits limits;
        // The decision to stop is handed in, not worked out from the rounds: with any reason here
        // but GoOn the time left is 0.
        StopReason reason;
        double left;
    } cases[] = {
        // 17 rounds of 18 s: round 18 ends at 324 s, within the budget; a 19th would not.
        {std::vector<double>(17, 18.0), limits, StopReason::GoOn, 18.0},
        // 10 rounds of 10 s: 33 rounds fit in 330 s.
        {std::vector<double>(10, 10.0), limits, StopReason::GoOn, 230.0},
        // 1 s rounds: the most rounds come first.
        {std::vector<double>(50, 1.0), limits, StopReason::GoOn, 50.0},
        // From 112 s: 12 s to 124, 8 s to 132, 12 s to 144; the next 8 s would end at 152.
        {longAndShort, {10, 100, 150.0}, StopReason::GoOn, 32.0},
        // The rounds end now: nothing left, whatever the pace.
        {std::vector<double>(18, 18.0), limits, StopReason::Budget, 0.0},
        {std::vector<double>(100, 1.0), limits, StopReason::Rounds, 0.0},
        {std::vector<double>(12, 5.0), limits, StopReason::Sure, 0.0},
    };
    for (const auto& c : cases) {
        // A round that ends exactly on the budget still counts: after ten rounds of 10 s, 23 more
        // reach 330 s and give 230. With 1 s rounds the cap decides, 100 less 50, though 280 s of
        // budget remain.
        EXPECT_DOUBLE_EQ(RoundsLeftSeconds(c.limits, c.rounds, c.reason), c.left)
            << c.rounds.size() << " rounds, a budget of " << c.limits.seconds << " s";
    }
}

} // namespace
