// The text of an overlay number: four significant digits, fixed or exponent form.
#pragma once

// Writes value's text and its terminating zero into text; 30 characters are always enough.
// Zero and positive values follow the overlay's rule ("256.", "1000", "1.e+004", "5.e-002");
// a negative value gets a leading "-", and infinities and NaNs read "inf" and "nan".
void FormatNumberText(double value, char* text);
