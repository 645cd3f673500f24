#include <gtest/gtest.h>

#include "ns/Registration.h"

namespace ns::testing {
void installFixture();
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Class lookups by name (unarchiving, factories) need the classes registered.
    ns::registerClasses();
    ns::testing::installFixture();
    return RUN_ALL_TESTS();
}
