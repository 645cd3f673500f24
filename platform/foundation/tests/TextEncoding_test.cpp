#include <gtest/gtest.h>

#include "ns/String.h"

namespace text_encoding_test {

TEST(TextEncoding, GB18030BothWays) {
    struct Case {
        const char* text;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"日期,A1", {0xC8, 0xD5, 0xC6, 0xDA, ',', 'A', '1'}},
        {"€", {0xA2, 0xE3}},
        // Outside GBK: a four-byte sequence.
        {"😀", {0x94, 0x39, 0xFC, 0x36}},
        {"", {}},
    };
    for (const Case& c : cases) {
        auto data = ns::gb18030Data(c.text);
        ASSERT_TRUE(data) << c.text;
        EXPECT_EQ(*data, c.bytes) << c.text;
        EXPECT_EQ(ns::stringFromGB18030Data(*data), std::string(c.text));
    }
    // A lead byte without its trail is not GB 18030.
    EXPECT_FALSE(ns::stringFromGB18030Data(ns::Data{0xC8}));
}

}  // namespace text_encoding_test
