// The web check-in screen (entry address, commands, own fetches of the
// server's steps) and the airline's verification-code page.

#include <gtest/gtest.h>

#include "CheckinTestSupport.h"
#include "app/checkin/CheckinCodeInputWebViewController.h"
#include "app/checkin/CheckinResultInfoViewController.h"
#include "app/checkin/NewCheckinViewController.h"
#include "mf/MessageComposeViewController.h"
#include "ns/Settings.h"
#include "ns/String.h"
#include "ns/URLRequest.h"

namespace checkin_web_test {

// The pages stand in for what the web view would show.
class ShownCheckinPage : public NewCheckinViewController {
public:
    // The address the screen takes for its current page. Tests change it between commands to play
    // a page of the server or of someone else without loading anything.
    std::string page;

protected:
    std::string pageURL() const override { return page; }
};

class ShownCodePage : public CheckinCodeInputWebViewController {
public:
    std::string page;

protected:
    std::string pageURL() const override { return page; }
};

// Opens the web check-in screen for a trip and passes addresses to its load decision by hand, as
// if a link had been clicked on the page.
class WebCheckinTest : public checkin_testing::CheckinTest {
protected:
    // Read from the settings on each call, so an address built after an override follows the new
    // base.
    static std::string api() { return ns::Settings::shared()->string("api.baseURL"); }
    static ns::Value czTrip() {
        return ns::Value::dictionary({{"pflytknum", "784-2153400777"}, {"pcoupon", "1"}, {"pflynum", "CZ3101"},
                                      {"pflydate", "2026-12-18"}, {"pbegaddress", "CAN"}, {"pendaddress", "PEK"}});
    }
    std::shared_ptr<ShownCheckinPage> openCheckin(long type, const ns::Value& trip = czTrip()) {
        auto s = std::make_shared<ShownCheckinPage>();
        // The object is made with make_shared because the test needs its own subclass, so init()
        // is called by hand. Type and trip are set before the push, as the entry address is built
        // from them when the screen opens.
        s->init();
        s->setCheckinType(type);
        s->setTripData(trip);
        push(s);
        return s;
    }
    static std::optional<bool> decide(wk::WebViewDelegate& d, wk::WebView& web, const std::string& url) {
        // True lets the web view load the address. False keeps it from loading, either because the
        // screen handles the address itself or because it is refused.
        return d.webViewShouldStartLoadWithRequest(web, ns::URLRequest::requestWithURL(url), wk::NavigationType::LinkClicked);
    }
    // Waits (on the loop) for the screen's own fetches to end.
    static bool fetched(const NewCheckinViewController& s) {
        // Returns true at once when no fetch is running, so it cannot show that one was started.
        // Where that matters, busyCount() is checked first.
        return ns::Clock::runUntil([&] { return s.busyCount() == 0; }, 10);
    }
};

TEST_F(WebCheckinTest, TheEntryAddressCarriesTheTripAndTheUserWithoutNulls) {
    logIn();
    auto own = openCheckin(NewCheckinViewController::kForSelf);
    const std::string address = own->loadedAddress();
    // rfind with position 0 matches only at the start, so this is a prefix test. The address is
    // streamed out to make a failure readable.
    EXPECT_EQ(address.rfind(api() + "/api/vantra/p3/checkinforself?cid=10086001&uid=", 0), 0u) << address;
    // The airline is taken from the flight number, so CZ3101 gives "CZ". The user has no
    // certificate number here, and the parameter stays in place with an empty value.
    EXPECT_NE(address.find("&certNo=&certType=NI&tktNo=784-2153400777&coupon=1&airline=CZ&"), std::string::npos);
    EXPECT_NE(address.find("&flightNo=CZ3101&flightDate=2026-12-18&destCity=PEK"), std::string::npos);
    nav->popViewControllerAnimated(false);
    // A two-letter flight number names no airline; what the trip lacks is empty.
    auto bare = openCheckin(NewCheckinViewController::kForSelf, ns::Value::dictionary({{"pflynum", "CZ"}}));
    EXPECT_NE(bare->loadedAddress().find("&tktNo=&coupon=&airline=&"), std::string::npos) << bare->loadedAddress();
    EXPECT_EQ(bare->loadedAddress().find("(null)"), std::string::npos);
    nav->popViewControllerAnimated(false);
    auto other = openCheckin(NewCheckinViewController::kForOther);
    // The whole address is compared, so neither the trip nor a user or session id may be attached
    // to the page for others.
    EXPECT_EQ(other->loadedAddress(), api() + "/api/vantra/p3/checkinforother?cid=10086001");
    nav->popViewControllerAnimated(false);
    auto none = openCheckin(2);
    // Type 2 has no entry page, and the address stays empty instead of falling back to one of the
    // other two.
    EXPECT_EQ(none->loadedAddress(), "");
}

// The session id, the user id, the mobile number and the name go only to a
// secure product page; any other page gets the trip without them.
TEST_F(WebCheckinTest, TheUserAndTheSessionGoOnlyToASecureProductPage) {
    ASSERT_TRUE(LocalDataManager::saveUserInfo(ns::Value::dictionary({{"puuid", "SIDCHECKIN"},
                                                                       {"pid", "10086"},
                                                                       {"pnickname", "xiaozhou"},
                                                                       {"pmob", "13800000001"},
                                                                       {"prealname", "周小舟"}})));
    const std::string name = ns::percentEncode("周小舟", {}, ns::kURLReservedCharacters);
    struct Case {
        const char* base;
        bool carries;
    };
    // The first base is the one that qualifies. The others change the scheme, the host, or both,
    // so each condition is seen to matter by itself.
    const Case cases[] = {{"https://www.zelvane.com/zelvane", true},
                          {"http://www.zelvane.com/zelvane", false},
                          {"https://checkin.example/zelvane", false},
                          {"http://127.0.0.1:8600/zelvane", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        ns::Settings::shared()->setOverride("api.baseURL", ns::Value(c.base));
        auto page = NewCheckinViewController::create();
        page->setTripData(czTrip());
        // A missing address becomes an empty text, which fails the prefix check below instead of
        // throwing.
        const std::string own = page->selfPageAddress().value_or(""), other = page->otherPageAddress().value_or("");
        EXPECT_EQ(own.rfind(std::string(c.base) + "/api/vantra/p3/checkinforself?cid=10086001&uid=", 0), 0u) << own;
        EXPECT_NE(own.find("&tktNo=784-2153400777&coupon=1&airline=CZ&"), std::string::npos) << own;
        EXPECT_EQ(own.find("&sid=SIDCHECKIN&") != std::string::npos, c.carries) << own;
        // The closing "&" matters because the fixed cid is 10086001. Matching the whole parameter
        // keeps a longer number that begins with 10086 from passing as the user id.
        EXPECT_EQ(own.find("&uid=10086&") != std::string::npos, c.carries) << own;
        EXPECT_EQ(own.find("&mobile=13800000001&name=" + name + "&") != std::string::npos, c.carries) << own;
        // On the page for oneself the withheld values leave empty parameters behind. The page for
        // others drops its two parameters altogether, as the next check shows.
        EXPECT_EQ(own.find("&mobile=&name=&") != std::string::npos, !c.carries) << own;
        EXPECT_EQ(other, std::string(c.base) + "/api/vantra/p3/checkinforother?cid=10086001" +
                             (c.carries ? "&uid=10086&sid=SIDCHECKIN" : ""));
    }
}

// A step is fetched by the screen itself only if its address lies under the server's base and has
// the marker in its path. The marker in a query, on another host or under the app's own scheme
// does not count.
TEST_F(WebCheckinTest, OnlyTheServersOwnStepsAreFetched) {
    struct Case {
        std::string url;
        bool own;
    } cases[] = {{api() + "/api/vantra/p3/zelvanecki/seat?tktNo=1", true},
                 {api() + "/api/vantra/p3/seat?next=zelvanecki", false},
                 {"http://airline.example/zelvanecki/seat", false},
                 {"https://airline.example/pay", false},
                 {"zelvane://zelvanecki", false}};
    for (const auto& c : cases) EXPECT_EQ(NewCheckinViewController::isOwnStep(c.url), c.own) << c.url;

    logIn();
    auto s = openCheckin(NewCheckinViewController::kForSelf);
    auto& web = *s->webView();
    const std::string step = api() + "/api/vantra/p3/zelvanecki/seat?tktNo=784-2153400777&coupon=1";
    EXPECT_EQ(decide(*s, web, step), std::optional<bool>(false));
    // Shows that the refusal above started a fetch. Without this check the wait below could
    // succeed with nothing having run.
    EXPECT_EQ(s->busyCount(), 1);
    ASSERT_TRUE(fetched(*s));
    EXPECT_NE(s->loadedHTML().find("值机成功"), std::string::npos);
    EXPECT_EQ(s->loadedBase(), step);
    // Showing the fetched text under the step's own address passes once.
    EXPECT_EQ(decide(*s, web, step), std::optional<bool>(true));
    // The same step again is refused; after another one it is fetched anew.
    EXPECT_EQ(decide(*s, web, step), std::optional<bool>(false));
    // The repeated step is refused without a new fetch, so a page that keeps asking for it cannot
    // set off a loop of requests.
    EXPECT_EQ(s->busyCount(), 0);
    EXPECT_EQ(decide(*s, web, "https://airline.example/pay"), std::optional<bool>(true));
    decide(*s, web, api() + "/api/vantra/p3/zelvanecki/broken");
    ASSERT_TRUE(fetched(*s));
    // Having an error view is not enough, it must also be attached. The web view is detached at
    // the same time, so the two are never shown together.
    EXPECT_TRUE(s->errorView() && s->errorView()->superview());
    EXPECT_FALSE(s->webView()->superview());
    shot("web-checkin-error");
}

TEST_F(WebCheckinTest, AFetchThatNeverAnswersEndsTheSpinnerWithTheErrorPicture) {
    logIn();
    // Set before the screen opens, so that the step below lies under the server's base and is
    // fetched by the screen. At this address the fetch ends without an answer.
    ns::Settings::shared()->setOverride("api.baseURL", ns::Value("http://127.0.0.1:9/zelvane"));
    auto s = openCheckin(NewCheckinViewController::kForSelf);
    decide(*s, *s->webView(), "http://127.0.0.1:9/zelvane/api/vantra/p3/zelvanecki/seat");
    ASSERT_TRUE(fetched(*s));
    EXPECT_FALSE(s->spinner()->isAnimating());
    EXPECT_TRUE(s->errorView() && s->errorView()->superview());
}

TEST_F(WebCheckinTest, CommandsCountOnlyFromTheServersPages) {
    logIn();
    auto s = openCheckin(NewCheckinViewController::kForSelf);
    auto& web = *s->webView();
    const std::string pass = "zelvane://checkin.eboardingpass?tktNo=880-2153400021&coupon=1";
    // The commands are well formed, so the only reason for them to have no effect is the page they
    // come from. They are still answered with false, because the web view cannot load such an
    // address.
    s->page = "http://airline.example/checkin";
    EXPECT_EQ(decide(*s, web, pass), std::optional<bool>(false));
    EXPECT_EQ(decide(*s, web, "zelvane://checkin.notify?mobile=13800138000&msg=x"), std::optional<bool>(false));
    settle();
    EXPECT_EQ(count(83), 0u);
    // A sheet can be presented by the navigation controller or by the screen itself, so both have
    // to be empty.
    EXPECT_FALSE(nav->presentedViewController() || s->presentedViewController());

    s->page = api() + "/api/vantra/p3/zelvanecki/seat";
    decide(*s, web, pass);
    settle();
    ASSERT_EQ(count(83), 1u);
    // The same command now counts. The page's "tktNo" goes out under the key "ticketNo", with the
    // coupon unchanged.
    EXPECT_EQ(sent(83)[0], ns::Value::dictionary({{"ticketNo", "880-2153400021"}, {"coupon", "1"}}));
    auto sheet = std::dynamic_pointer_cast<pk::AddPassesViewController>(nav->presentedViewController());
    ASSERT_TRUE(sheet);
    // The sheet is closed and given time to go, or the later check that nothing is presented would
    // still find it.
    sheet->cancel();
    ui::testing::advance(1);
    // The command names match exactly.
    decide(*s, web, "zelvane://Checkin.EBoardingPass?tktNo=1");
    // The name is right here but the mobile number is missing, and without a recipient no composer
    // may open.
    decide(*s, web, "zelvane://checkin.notify?msg=x");
    settle();
    EXPECT_EQ(count(83), 1u);
    EXPECT_FALSE(s->presentedViewController() || nav->presentedViewController());
    decide(*s, web, "zelvane://checkin.notify?mobile=13800138000&msg=%E5%B7%B2%E5%80%BC%E6%9C%BA");
    ui::testing::advance(1);
    auto composer = std::dynamic_pointer_cast<mf::MessageComposeViewController>(
        s->presentedViewController() ? s->presentedViewController() : nav->presentedViewController());
    ASSERT_TRUE(composer);
    // The text arrives percent-encoded as UTF-8 and must be decoded once before it becomes the
    // message body.
    EXPECT_EQ(composer->body(), "已值机");
    EXPECT_EQ(composer->recipients(), std::vector<std::string>{"13800138000"});
    composer->send();
    ui::testing::advance(1);
    // Sending leaves one stored message, which shows that the composer passed it on and did not
    // merely close.
    ASSERT_EQ(mf::MessageComposeViewController::messageFiles().size(), 1u);
}

// Opens the airline's code page for a passenger on 31A and plays the commands that the page sends
// when its form is submitted.
class CodePageTest : public checkin_testing::CheckinTest {
protected:
    std::shared_ptr<ShownCodePage> openCode() {
        auto page = std::make_shared<ShownCodePage>();
        page->init();
        page->initWithUrl("http://127.0.0.1:8600/web/checkin-code.html?tktNo=880-2153400055", "手机选座");
        auto p = PassengerInfo::create();
        p->tktNum = std::string("880-2153400055");
        p->coupon = std::string("1");
        p->selectedSeatNum = std::string("31A");
        page->setPassengerInfo(p);
        page->page = "http://127.0.0.1:8600/web/checkin-code.html?tktNo=880-2153400055";
        // An empty screen goes underneath, so that leaving the code page has somewhere to return
        // to and top() can show that it is gone.
        push(ZelUIViewController::create());
        push(page);
        return page;
    }
    static void command(ShownCodePage& page, const std::string& url) {
        // The decision itself is dropped, since these tests look at what the command sets off.
        // Settling lets the request, its reply and any change of screen finish.
        page.webViewShouldStartLoadWithRequest(*page.webView(), ns::URLRequest::requestWithURL(url),
                                               wk::NavigationType::FormSubmitted);
        settle();
    }
};

TEST_F(CodePageTest, TheResultOfThePageChecksThePassengerIn) {
    logIn();
    auto page = openCode();
    // Scheme and command are written in another case here and still count, unlike the commands of
    // the web check-in screen. The data is decoded once, so "authCode%3D2468" is sent on as
    // "authCode=2468".
    command(*page, "ZELVANE://Checkin.PaRequest?data=authCode%3D2468");
    ASSERT_EQ(count(205), 1u);
    // The page's data stands beside the passenger list, not inside a message. This passenger has
    // no card and no reserved seat, and neither key appears.
    EXPECT_EQ(sent(205)[0], ns::Value::dictionary({{"c2sPaCheckInMessages",
                                                    ns::Value::array({ns::Value::dictionary({{"tktNo", "880-2153400055"},
                                                                                             {"coupon", "1"},
                                                                                             {"selectedSeatNum", "31A"}})})},
                                                   {"dataFromH5", "authCode=2468"}}));
    auto result = std::dynamic_pointer_cast<CheckinResultInfoViewController>(top());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->sourceType(), 0);
    EXPECT_EQ(result->successArray().size(), 1u);
}

TEST_F(CodePageTest, WrongCodesAndRefusalsAlertAndLeaveThePage) {
    logIn();
    struct Case {
        const char* code;
        const char* title;
    } cases[] = {{"0000", "验证码错误"}, {"9999", "验证码错误"}, {"1357", "选座失败"}};
    for (const auto& c : cases) {
        // Each round needs a new page, because every one of these outcomes ends with the page
        // left.
        auto page = openCode();
        command(*page, std::string("zelvane://checkin.paRequest?data=authCode%3D") + c.code);
        EXPECT_EQ(alertTitle(), c.title) << c.code;
        // The failed check-in raises a different alert from the wrong code, with a different
        // button to close it. Either answer must lead away from the page.
        answerAlert(alertTitle() == "选座失败" ? "取消" : "确定");
        EXPECT_NE(top(), page);
        nav->popToRootViewControllerAnimated(false);
        ui::testing::advance(0.5);
    }
}

TEST_F(CodePageTest, OnlyTheOpenedPageMaySendItsResult) {
    logIn();
    auto page = openCode();
    const std::size_t before = count(205);
    // The page is the right one but the command carries no data, so there is nothing to send on.
    command(*page, "zelvane://checkin.paRequest");
    page->page = "http://elsewhere.example/checkin-code.html";
    command(*page, "zelvane://checkin.paRequest?data=authCode%3D2468");
    EXPECT_EQ(count(205), before);
    // An ordinary address is let through even while the current page is a foreign one. The
    // restriction applies to commands and not to browsing.
    EXPECT_EQ(page->webViewShouldStartLoadWithRequest(*page->webView(), ns::URLRequest::requestWithURL("http://x/y"),
                                                      wk::NavigationType::Other),
              std::optional<bool>(true));
    // Back on the right host but without a passenger, there is nobody to check in, and the command
    // has to end quietly without a request.
    page->setPassengerInfo(nullptr);
    page->page = "http://127.0.0.1:8600/web/checkin-code.html";
    command(*page, "zelvane://checkin.paRequest?data=x");
    EXPECT_EQ(count(205), before);
}

}  // namespace checkin_web_test
