#pragma once
// VCashText: the money text every panel writes (the shared controller's VCashFormat): "$"
// ("-$" when negative), the dollars with "," between groups of three, and "." with two digits
// of cents only under $1,000. Works on the magnitude in 64 bits, so the most negative 32-bit
// amount and sums of two amounts print whole.
#include <string>

std::string VCashText(long long cents);
