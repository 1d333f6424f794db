// How the frame benchmark's rounds went: what they aimed for, how many there were, what they took
// and why they ended, for the closing lines, the CSV and the page.
#pragma once

#include <string>
#include <vector>

struct RunRecord {
    int rounds = 0;
    double seconds = 0.0;       // what the rounds took
    double budgetSeconds = 0.0; // --seconds
    int fewestRounds = 0;       // before these no interval may end the run
    int mostRounds = 0;
    std::string ended; // why the rounds ended: "sure", "budget" or "rounds"
    bool quick = false;
    // Each timed round's seconds, in order, where this process measured them; empty for a run
    // read back from its CSV, which keeps only their sum.
    std::vector<double> roundSeconds;
};
