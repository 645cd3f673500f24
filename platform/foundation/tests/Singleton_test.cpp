#include "ns/Singleton.h"

#include <gtest/gtest.h>

namespace foundation_singleton_test {
struct Counter {
    int value = 0;
};

TEST(Singleton, MadeOnceAndResetBetweenTests) {
    int made = 0;
    auto a = ns::sharedInstance<Counter>([&] { ++made; return std::make_shared<Counter>(); });
    auto b = ns::sharedInstance<Counter>([&] { ++made; return std::make_shared<Counter>(); });
    EXPECT_EQ(a, b);
    EXPECT_EQ(made, 1);
    a->value = 7;
    ns::resetSingletons();
    EXPECT_EQ(ns::existingInstance<Counter>(), nullptr);
    auto c = ns::sharedInstance<Counter>([&] { ++made; return std::make_shared<Counter>(); });
    EXPECT_EQ(c->value, 0);
    EXPECT_EQ(made, 2);
}

}  // namespace foundation_singleton_test
