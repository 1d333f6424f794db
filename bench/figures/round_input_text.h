// A run's frames as the figures take them, in a text file of their own: a RoundInput written
// out and read back, so that the figures can be formed again away from the run, another way.
// One record a line, words apart; each number in the fewest digits that read back to it.
//   round_input 1
//   block_frames 5
//   edges 1 2 4
//   variant program           then, of that variant:
//   copies 1 / own_figures 1 / rounds 0 1 2 / frame_ms EDGE_INDEX MS... / copy_ms / gpu_ms
//   kind PROGRAM REFERENCE NAME
//   way VARIANT BESIDE
//   no_rows VARIANT / again VARIANT
#pragma once

#include <string>

#include "bench/figures/round_figures.h"

// The text of the input; how its figures are read (blockFigure, usedFrames) is not part of it.
std::string RoundInputText(const RoundInput& input);

// Reads RoundInputText's text into input. False, with why naming the line and what is wrong
// with it, where the text is not such a text or names a variant or an edge it does not have.
bool ReadRoundInput(const std::string& text, RoundInput* input, std::string* why);
