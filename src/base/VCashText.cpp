/*
 * Works on the unsigned magnitude throughout and puts the sign back only in the prefix, so -150
 * cents becomes "-$1.50".
 */
#include "base/VCashText.h"

std::string VCashText(long long cents) {
    const unsigned long long a =
        cents < 0 ? 0ULL - static_cast<unsigned long long>(cents) : static_cast<unsigned long long>(cents);
    std::string digits = std::to_string(a / 100);
    std::string grouped;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // n - i digits are still to come, so 1234567 gets commas before the 2 and the 5.
        if (i > 0 && (n - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    std::string text = (cents < 0 ? "-$" : "$") + grouped;
    if (a < 100000) {
        const unsigned long long c = a % 100;
        text += '.';
        text += static_cast<char>('0' + c / 10);
        text += static_cast<char>('0' + c % 10);
    }
    return text;
}
