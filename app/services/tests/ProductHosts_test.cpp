#include <gtest/gtest.h>

#include "app/services/ProductHosts.h"
#include "ns/Settings.h"

namespace product_hosts_test {

struct HostCase {
    const char* url;
    bool product;
    bool secure;
    bool web;
};

// The shipped list holds https://m.zelvane.com among others; the shipped web
// host is http://127.0.0.1:8600.
TEST(ProductHosts, ShippedOrigins) {
    const HostCase cases[] = {
        {"https://m.zelvane.com/activity?id=1", true, true, true},
        {"HTTPS://M.Zelvane.COM:443/x", true, true, true},
        {"https://m.zelvane.com:8443/x", false, false, false},  // another port is another origin
        {"http://m.zelvane.com/x", false, false, false},  // only https is listed for it
        {"http://127.0.0.1:8600/web/page", true, false, true},
        {"http://127.0.0.1:37325/page", false, false, false},  // any other local server is foreign
        {"http://127.0.0.1/page", false, false, false},
        {"http://localhost:8600/page", false, false, false},
        {"https://m.zelvane.com:99999/x", false, false, false},
        {"https://m.zelvane.com:44x/x", false, false, false},
        {"https://m.zelvane.com.evil.cn/", false, false, false},
        {"https://evil.cn/?next=https://m.zelvane.com", false, false, false},
        {"https://m.zelvane.com@evil.cn/", false, false, false},
        {"https://evil.cn\\@m.zelvane.com/", false, false, false},
        {"zelvane://share?title=x", false, false, false},
        {"javascript:alert(1)", false, false, false},
        {"file:///etc/passwd", false, false, false},
        {"", false, false, false},
        {"//m.zelvane.com/x", false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(productHosts::isProductURL(c.url), c.product) << c.url;
        EXPECT_EQ(productHosts::isSecureProductURL(c.url), c.secure) << c.url;
        EXPECT_EQ(productHosts::isAllowedWebURL(c.url), c.web) << c.url;
    }
}

TEST(ProductHosts, TheConfiguredWebHostIsTheProducts) {
    ns::Settings::shared()->setOverride("api.webHost", ns::Value("http://127.0.0.1:45001/web"));
    EXPECT_TRUE(productHosts::isAllowedWebURL("http://127.0.0.1:45001/web/help.html"));
    EXPECT_FALSE(productHosts::isSecureProductURL("http://127.0.0.1:45001/web/help.html"));
    EXPECT_FALSE(productHosts::isAllowedWebURL("http://127.0.0.1:8600/web/help.html"));
}

TEST(ProductHosts, OriginParts) {
    auto o = productHosts::originOf("https://user:pw@[::1]:9/p");
    ASSERT_TRUE(o);
    EXPECT_EQ(o->scheme, "https");
    EXPECT_EQ(o->host, "::1");
    EXPECT_EQ(o->port, 9);
    EXPECT_EQ(productHosts::originOf("http://a.cn/")->port, 80);
    EXPECT_EQ(productHosts::originOf("zelvane://x")->port, -1);
    EXPECT_FALSE(productHosts::originOf("https://[::1/p"));
    EXPECT_FALSE(productHosts::originOf("https:///p"));
}

}  // namespace product_hosts_test
