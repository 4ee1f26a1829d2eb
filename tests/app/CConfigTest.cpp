// CConfig: ready as soon as it exists, local mode off until set.
#include "app/CConfig.h"

#include <gtest/gtest.h>

#include <memory>

TEST(CConfigTest, ReadyAtOnceAndLocalOnlyWhenSet) {
    auto config = std::make_shared<CConfig>("config.xml");
    EXPECT_TRUE(config->ready());
    EXPECT_FALSE(config->local());
    EXPECT_EQ(config->address(), "config.xml");
    config->setLocal(true);
    EXPECT_TRUE(config->local());
    config->setLocal(false);
    EXPECT_FALSE(config->local());
}
