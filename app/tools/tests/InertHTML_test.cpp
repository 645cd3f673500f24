// The tax history's server HTML, as the history shows it, in the real web
// engine: its scripts and frames stay inert and no outside picture loads.

#include <gtest/gtest.h>

#include "WebPageTesting.h"
#include "app/tools/TaxRebateHistoryController.h"
#include "wk/WebView.h"

namespace inert_html_test {

using web_page_testing::waitUntil;

class InertHTMLTest : public web_page_testing::WebPageTest {};

TEST_F(InertHTMLTest, OnlyInlinePicturesShowAndScriptsDoNotRun) {
    // A picture the back end serves, and the same kind of picture inline.
    const std::string served = origin() + "/zelvane/getImage?filekey=airline_CA.png";
    const std::string inline_ =
        "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==";
    const std::string html = "<p id='text'>退税说明</p><img id='served' src='" + served + "'><img id='inline' src='" +
                             inline_ + "'><script>document.getElementById('text').textContent='changed'</script>";
    auto view = wk::WebView::createWithFrame({0, 0, 260, 200});
    window->addSubview(view);
    view->loadHTMLString(TaxRebateHistoryController::inertHTML(html));
    const auto js = [&](const std::string& script) { return view->stringByEvaluatingJavaScriptFromString(script); };
    ASSERT_TRUE(waitUntil([&] {
        return !view->isLoading() && js("document.readyState") == "complete" &&
               js("String(document.getElementById('served').complete && document.getElementById('inline').complete)") ==
                   "true";
    }));
    EXPECT_EQ(js("document.getElementById('text').textContent"), "退税说明");
    EXPECT_EQ(js("String(document.getElementById('inline').naturalWidth)"), "1");
    EXPECT_EQ(js("String(document.getElementById('served').naturalWidth)"), "0");
}

}  // namespace inert_html_test
