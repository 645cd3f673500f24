#include <gtest/gtest.h>

#include "WidgetsTestSupport.h"
#include "app/widgets/UIWebViewCal.h"

namespace html_height_without_engine_test {

class Heights : public UIWebViewCalDelegate {
public:
    std::vector<std::vector<float>> reports;
    void heights(const std::vector<float>& h) override { reports.push_back(h); }
};

// This program has no web engine, so every fragment fails to load: each
// counts 0, the others go on, and the list comes once, one entry per fragment.
class HTMLHeightWithoutEngine : public widgets_testing::WidgetsTest {};

TEST_F(HTMLHeightWithoutEngine, FragmentsThatFailToLoadCountZero) {
    auto heights = std::make_shared<Heights>();
    auto cal = UIWebViewCal::createWithFrame({-1000, 0, 260, 1});
    cal->setCalDelegate(heights);
    cal->calHeightForStrings({});
    EXPECT_FALSE(cal->running());
    cal->calHeightForStrings({"<p>一</p>", "<p>二</p>", "<p>三</p>"});
    ASSERT_TRUE(waitFor([&] { return !heights->reports.empty(); }));
    settle();
    ASSERT_EQ(heights->reports.size(), 1u);
    EXPECT_EQ(heights->reports[0], (std::vector<float>{0, 0, 0}));
    EXPECT_FALSE(cal->running());
}

}  // namespace html_height_without_engine_test
