// The numbers and lists as a comparison words them, shared by its figures and its sentences.
#pragma once

#include <string>
#include <vector>

// Decimals that keep about four significant digits.
int DecimalsFor(double value);
// The value with that many decimals.
std::string Fixed(double value, int decimals);
// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& items);
