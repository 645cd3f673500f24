/*
 * Checks the heights that UIWebViewCal reports for a list of HTML fragments. The recorder stores
 * one vector per finished run; the lambda starts a run, waits for the recorder to grow and returns
 * the newest vector, so the test can compare two widths.
 */
#include <gtest/gtest.h>

#include "WebPageTesting.h"
#include "app/widgets/UIWebViewCal.h"

namespace html_height_test {

using web_page_testing::waitUntil;

class HeightsRecorder : public UIWebViewCalDelegate {
public:
    std::vector<std::vector<float>> reports;
    void heights(const std::vector<float>& h) override { reports.push_back(h); }
};

class HTMLHeightTest : public web_page_testing::WebPageTest {};

TEST_F(HTMLHeightTest, MeasuresEachFragmentAtTheViewsWidthInOrder) {
    const std::string para =
        "<p style='margin:0;font-size:14px;line-height:20px'>退税申请已提交，我们会在七个工作日内审核您的退税单据，"
        "审核通过后退款将原路返回到您填写的银行账户。</p>";
    const std::string body = "<body style='margin:0'>";
    const std::vector<std::string> fragments = {body + para, body + "<div style='height:50px'></div>",
                                                body + para + para};
    auto recorder = std::make_shared<HeightsRecorder>();
    auto measure = [&](double width) {
        auto cal = UIWebViewCal::createWithFrame({-1000, 0, width, 1});
        cal->setCalDelegate(recorder);
        cal->calHeightForStrings(fragments);
        EXPECT_TRUE(cal->running());
        // A second request while one runs is dropped.
        cal->calHeightForStrings({"<p>x</p>"});
        // Read after the start, so the wait below needs a report that arrives later, not one
        // delivered inside the call.
        const std::size_t before = recorder->reports.size();
        EXPECT_TRUE(waitUntil([&] { return recorder->reports.size() > before; }));
        EXPECT_FALSE(cal->running());
        return recorder->reports.back();
    };
    const auto wide = measure(320);
    const auto narrow = measure(160);
    ASSERT_EQ(wide.size(), 3u);
    ASSERT_EQ(narrow.size(), 3u);
    EXPECT_FLOAT_EQ(wide[1], 50);
    EXPECT_FLOAT_EQ(narrow[1], 50);
    EXPECT_GE(wide[0], 40);  // at least two lines at 320
    EXPECT_GT(narrow[0], wide[0]);
    // With margins of 0 the two equal paragraphs stack without a gap.
    EXPECT_FLOAT_EQ(wide[2], 2 * wide[0]);
    // Two runs, two reports: the dropped requests added none.
    EXPECT_EQ(recorder->reports.size(), 2u);
}

}  // namespace html_height_test
