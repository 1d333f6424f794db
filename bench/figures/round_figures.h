// The frame benchmark's figures, each from its rounds: a round is one block of frames of one
// variant at one edge, and its figure is that block's median (or another block figure). A variant's
// figure at an edge is the median over the rounds with its interval; a ratio is formed round by
// round from two blocks of the same round drawn one after the other, and given as its
// Hodges-Lehmann estimate with its interval; a figure over every edge takes, in each round, the
// geometric mean of the edges' figures of that round (the rows' cost, a difference, their median).
#pragma once

#include <string>
#include <vector>

#include "bench/csv/bench_csv.h"
#include "bench/figures/intervals.h"

// A block's frame times to the block's figure.
using BlockFigure = double (*)(std::vector<double> frames);

// The block figures that may stand for a block: the median (the figures' own), and two that
// other programs' load, which only ever adds time, moves less: the fastest frame, and the mean
// of the fastest fifth of the frames (at least one).
double MinimumOf(std::vector<double> frames);
double FastestFifthMean(std::vector<double> frames);

// What the run measured, by name, without knowing how it was drawn.
struct RoundInput {
    size_t blockFrames = 1; // frames per block: the samples are stored block after block
    std::vector<int> edges; // the texture edges, in the order of the samples' edge index
    struct Variant {
        std::string name;
        bool copies = true;                       // times a copy
        bool ownFigures = true;                   // false for blocks only a ratio is formed on
        std::vector<int> rounds;                  // the round of each block from 0; empty: each
        std::vector<std::vector<double>> frameMs; // per edge index, the frames block by block
        std::vector<std::vector<double>> copyMs;
        std::vector<std::vector<double>> gpuMs; // the copy on the card's clock, where timed so
    };
    std::vector<Variant> variants;
    struct Kind {
        std::string name;
        int program = 0; // the index of the program's and the reference's variant of this kind
        int reference = 0;
    };
    std::vector<Kind> kinds; // the first is the plain frame
    struct Way {
        int variant = 0; // timed as the program times its copy
        int beside = -1; // the reference's blocks drawn beside it, which its ratio is formed on
    };
    std::vector<Way> ways; // the first is glCopyTexImage2D's, which the others are held to
    int noRows = -1;       // the reference without its rows, or -1
    int again = -1;        // the reference's plain frame drawn again beside it, or -1
    // How the figures are read from it: each block's figure from its first usedFrames frames
    // (0: all of them). The median, measured against the fastest frame and the fastest fifth's
    // mean at blocks of 5, 10 and 20 (the median over the 11 headline ratios of their spread per
    // round): beside other builds 3.83/2.81/2.12% for the median, 3.83/3.41/2.68% and
    // 3.83/2.94/2.27% for the others; with every core busy 9.8/6.2/4.2% against 21.1/20.4/18.4%
    // and 21.1/15.3/9.2%. The renderer's own threads compete with the load, so a fastest frame is
    // a rare lucky one, not the true cost.
    BlockFigure blockFigure = MedianOf;
    size_t usedFrames = 0;
};

struct Figure {
    std::string measure;
    std::string variant;
    int edge = 0;                  // 0 for a figure over the edges
    std::vector<double> rounds;    // the figure in each round
    std::vector<int> roundNumbers; // the round of each, from 1; empty: 1, 2, 3, ...
    Interval interval;
    int decimals = 4;
    bool roundRows = true; // its rounds are written as rows of their own
    int picked = 0;        // the lowest of this many figures, its interval held for the pick
};

// Whether the measure is a ratio of two blocks drawn one after the other, whose interval is the
// Hodges-Lehmann one; every other figure has the median's.
bool IsPairedRatio(const std::string& measure);
// The figure's interval from its rounds, as its measure takes it.
Interval IntervalOf(const std::string& measure, const std::vector<double>& rounds);

// The figure of each block of blockFrames samples, in order, from its first usedFrames samples
// (0: all); a last block cut short counts.
std::vector<double> BlockFigures(const std::vector<double>& samples, size_t blockFrames,
                                 BlockFigure figure = MedianOf, size_t usedFrames = 0);

// Every figure of the run: fps, frame_ms, copy_ms and gpu_copy_ms per variant and edge, fps_ratio
// (program over reference) per kind's program variant and edge, way_fps_ratio (a way over
// glCopyTexImage2D beside it) per way and edge and over the edges, again_ratio (the reference
// over itself) over the edges, copy_ratio per edge and over the edges, the kind_* figures over
// the edges, and rows_ms.
std::vector<Figure> RoundFigures(const RoundInput& input);

// A figure made from the given rounds.
Figure MakeFigure(const std::string& measure, const std::string& variant, int edge,
                  std::vector<double> rounds, int decimals);

// The figure among the given ratios whose estimate is lowest, under the measure and variant given,
// with an interval that holds its truth in 95% of runs though it was picked for being lowest:
// each figure's interval at 1 - 5% / count, so that all of them hold their truths together in
// 95% of runs (Bonferroni's bound), the one picked among them too. The estimate itself is the
// lowest of several, and so reads below its truth more often than above.
Figure LowestOf(const std::vector<const Figure*>& among, const std::string& measure,
                const std::string& variant);
// The index of the lowest estimate among the figures, none of them null.
size_t LowestIndex(const std::vector<const Figure*>& among);
// The figure at the index, picked by its estimate from among the others (the lowest or the
// highest), with the interval LowestOf gives it.
Figure PickedOf(const std::vector<const Figure*>& among, size_t index, const std::string& measure,
                const std::string& variant);

// The CSV rows of the figures: each estimate with its interval, then its rounds.
std::vector<BenchRow> FigureRows(const std::vector<Figure>& figures, size_t blockFrames);

// The figures of a CSV read back: each from its round rows where it has them, else its median
// row (its interval, if any, from low and high).
std::vector<Figure> FiguresOfRows(const std::vector<BenchRow>& rows);

const Figure* FindFigure(const std::vector<Figure>& figures, const std::string& measure,
                         const std::string& variant, int edge);
