/*
 * Checks that an empty Hook can be called and answers with zero, false or an empty optional, and
 * that an assigned one forwards its arguments and returns the callable's result.
 */
#include "base/Hook.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

TEST(Hook, AnUnregisteredHookDoesNothingAndAnswersNothing) {
    const Hook<void(int)> told;
    told(3);
    EXPECT_FALSE(told);
    EXPECT_EQ(Hook<int()>{}(), 0);
    EXPECT_FALSE(Hook<bool(const std::string&)>{}("x"));
    EXPECT_EQ(Hook<std::optional<double>()>{}(), std::nullopt);
}

TEST(Hook, ARegisteredAnswerGetsTheArgumentsAndGivesItsResult) {
    std::string seen;
    Hook<void(const std::string&, int)> told = [&](const std::string& s, int n) { seen = s + std::to_string(n); };
    told("table ", 7);
    EXPECT_EQ(seen, "table 7");

    // The count shows that neither the bool test nor fetching the result runs the callable a
    // second time.
    int calls = 0;
    Hook<std::optional<int>(int)> asked;
    asked = [&](int t) -> std::optional<int> {
        ++calls;
        return t * 2;
    };
    EXPECT_TRUE(asked);
    EXPECT_EQ(asked(21), 42);
    EXPECT_EQ(calls, 1);
}
