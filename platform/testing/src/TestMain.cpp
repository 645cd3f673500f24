#include <gtest/gtest.h>

namespace ns::testing {
void installFixture();
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ns::testing::installFixture();
    return RUN_ALL_TESTS();
}
