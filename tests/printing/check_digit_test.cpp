/*
 * Checks that CheckSumModulo10 appends a mod-10 check digit, weighting the digits 3 and 1
 * alternately from the right, and throws std::invalid_argument for any character that is not an
 * ASCII digit.
 */
#include "check_digit.h"

#include <gtest/gtest.h>

TEST(CheckSumModulo10, AppendsTheCheckDigit) {
    struct Case {
        const char *digits, *result;
    } cases[] = {
        {"123", "1236"},                    // 1*3 + 2*1 + 3*3 = 14
        {"400638133393", "4006381333931"},  // article numbers of 13 digits
        {"978030640615", "9780306406157"},
        {"03600029145", "036000291452"},    // of 12
        {"9638507", "96385074"},            // of 8
        {"55", "550"},                      // 5*1 + 5*3 = 20: a multiple of 10 gives 0
        {"0", "00"},
        {"", "0"},
    };
    // The input is streamed into each failure message, so the failing case can be identified.
    for (const Case& c : cases) EXPECT_EQ(CheckSumModulo10(c.digits), c.result) << c.digits;
}

TEST(CheckSumModulo10, RefusesWhatIsNotADigit) {
    for (const char* text : {"12a", " 12", "1-2", "1.5", "\xd9\xa1\xd9\xa2"})
        EXPECT_THROW(CheckSumModulo10(QString::fromUtf8(text)), std::invalid_argument) << text;
}
