/*
 * Gives screens free functions for checking form text, hiding and restoring the tab bar, naming
 * weekdays, finding images and starting a login or logout. Each validator hands its pattern to one
 * shared matcher, and validateInfoWithString chains several of them to decide whether to show a
 * message. hiddenTabbar and showTabbar mirror one another: both find the bar and the content view
 * through the same lookup, and the bar's own hidden flag is the only record of the current state.
 * handleCommonError tags its box with the same 10000 that alertViewTag lets through.
 */
#include "app/uifoundation/UIViewController+qorinUIViewController.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "app/sharing/WeiboServiceManager.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/Bundle.h"
#include "ns/DateFormatter.h"
#include "ns/Log.h"
#include "ns/Object.h"
#include "ns/RegularExpression.h"
#include "ns/Sandbox.h"
#include "ns/String.h"
#include "ui/AlertView.h"
#include "ui/TabBarController.h"

namespace qorinUIViewController {
namespace screen_helpers_detail {

bool matches(const std::optional<std::string_view>& text, std::string_view pattern) {
    // A nil text matches nothing, as the predicate answers for nil.
    return text && ns::textMatchesPattern(*text, pattern);
}

void showMessageBox(const std::string& message, long tag = 0) {
    auto alert = UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, message, {}, std::string("确定"));
    // Tag 0 means that no tag was asked for, so the box then keeps the one it was made with.
    if (alert && tag) alert->setTag(tag);
}

// The tab bar controller's view holds the content view and the bar; the
// content view is the first subview that is not the bar.
struct TabBarParts {
    // Set in every value tabBarParts returns, while content may still be null and has to be
    // checked. Neither pointer owns its view.
    ui::TabBar* bar = nullptr;
    ui::View* content = nullptr;
};

std::optional<TabBarParts> tabBarParts(const ui::ViewController& screen) {
    ui::TabBarController* tabs = screen.tabBarController();
    if (!tabs) return std::nullopt;
    const ui::TabBarPtr& bar = tabs->tabBar();
    if (!bar) return std::nullopt;
    const auto& subviews = tabs->view()->subviews();
    ui::View* content = nullptr;
    if (!subviews.empty()) content = subviews[0].get();
    // Subviews {content, bar} give index 0, {bar, content} give index 1, and a lone bar gives
    // null.
    if (content == bar.get()) content = subviews.size() > 1 ? subviews[1].get() : nullptr;
    return TabBarParts{bar.get(), content};
}

// Content view gets its own bounds, taller by delta, as its frame.
void growContent(ui::View& content, double delta) {
    // With bounds of 320 x 431 a delta of 49 gives a frame of 320 x 480, and -49 takes it back to
    // 431.
    cg::Rect b = content.bounds();
    content.setFrame({b.origin.x, b.origin.y, b.size.width, b.size.height + delta});
}

}  // namespace screen_helpers_detail

bool mailJudgeWithString(std::optional<std::string_view> text) {
    return screen_helpers_detail::matches(text, "[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[a-z]{2,3}");
}

bool identyCardJudgeWithString(std::optional<std::string_view> text) {
    // The length picks the pattern: 16 or 17 UTF-16 units are sent to the 18-character form and
    // fail there.
    if (text && ns::utf16Length(*text) > 15) return screen_helpers_detail::matches(text, "^[0-9*]{17}[Xx0-9]$");
    return screen_helpers_detail::matches(text, "^\\d{15}$");
}

bool huzhaoCardJudgeWithString(std::optional<std::string_view> text) {
    // A text of 15 units passes this check and then fails the pattern, which stops at 14.
    if (text && ns::utf16Length(*text) >= 16) return false;
    return screen_helpers_detail::matches(text, "^[0-9a-zA-Z]{0,14}$");
}

bool usernameJudgeWithString(std::optional<std::string_view> text) {
    // One leading letter plus 3 to 15 more characters makes a total length of 4 to 16.
    return screen_helpers_detail::matches(text, "^[a-zA-Z][a-zA-Z0-9_]{3,15}$");
}

bool mobileJudgeWithString(std::optional<std::string_view> text) {
    return screen_helpers_detail::matches(text, "[0-9]{11}");
}

bool ticketJudgeWithString(std::optional<std::string_view> text) {
    return screen_helpers_detail::matches(text, "[0-9]{13}");
}

bool validateCodeJudgeWithString(std::optional<std::string_view> text) {
    return screen_helpers_detail::matches(text, "[0-9]{6}");
}

bool codeJudgeWithString(std::optional<std::string_view> text) {
    return screen_helpers_detail::matches(text, "[0-9]{4}");
}

bool realnameJudgeWithString(std::optional<std::string_view> text) {
    return screen_helpers_detail::matches(text, "[一-龥]{2,10}+$");
}

bool pwdJudgeWithString(std::optional<std::string_view> text) {
    return screen_helpers_detail::matches(text, "[A-Za-z0-9]{6,20}");
}

bool letterOrNumJudgeWithString(std::optional<std::string_view> text) {
    return screen_helpers_detail::matches(text, "[A-Za-z0-9]{1,10}");
}

bool checkinJudgeWithString(std::optional<std::string_view> text) {
    // The hyphen stands last in the brackets, so it is a literal character and not a range.
    return screen_helpers_detail::matches(text, "^[0-9a-zA-Z/-]{2,6}$");
}

bool seatJudgeWithString(std::optional<std::string_view> text) {
    return screen_helpers_detail::matches(text, "[0-9]{1,2}[A-Za-z]{1}");
}

bool cabinJudgeWithString(std::optional<std::string_view> text) {
    return screen_helpers_detail::matches(text, "[A-Za-z]{1}");
}

bool otherCardJudgeWithString(std::optional<std::string_view> text) {
    // Inside the brackets '|' and '*' are plain characters, not operators.
    return screen_helpers_detail::matches(text, "[A-Za-z0-9|*]{5,30}");
}

bool engnameJudgeWithString(std::optional<std::string_view> text) {
    return screen_helpers_detail::matches(text, "[A-Za-z]{1,30}");
}

void validateInfoWithString(std::optional<std::string_view> text) {
    // The first match ends the check silently. "1234" gets through to the code test: it has no
    // '@', does not start with a letter, and is too short for a password, mobile or card number.
    if (mailJudgeWithString(text) || usernameJudgeWithString(text) || pwdJudgeWithString(text) ||
        mobileJudgeWithString(text) || identyCardJudgeWithString(text))
        return;
    if (codeJudgeWithString(text)) {
        screen_helpers_detail::showMessageBox("验证码输入错误，请重新输入");
        return;
    }
    (void)realnameJudgeWithString(text);
}

void hiddenTabbar(const ui::ViewController& screen) {
    ns::logDebug("hiddenTabbar\n");
    auto parts = screen_helpers_detail::tabBarParts(screen);
    // The hidden check keeps a second call from adding the bar's height again.
    if (!parts || parts->bar->isHidden() || !parts->content) return;
    screen_helpers_detail::growContent(*parts->content, parts->bar->frame().size.height);
    parts->bar->setHidden(true);
    ns::logDebug("hiddenTabbar end\n");
}

void showTabbar(const ui::ViewController& screen) {
    auto parts = screen_helpers_detail::tabBarParts(screen);
    if (!parts || !parts->bar->isHidden() || !parts->content) return;
    // Takes off what hiddenTabbar added; the two cancel out as long as the bar's height is the
    // same in both calls.
    screen_helpers_detail::growContent(*parts->content, -parts->bar->frame().size.height);
    parts->bar->setHidden(false);
}

std::optional<std::string> weekFromDate(std::string_view date) {
    auto parsed = ns::DateFormatter("yyyy-MM-dd").dateFromString(date);
    if (!parsed) return std::nullopt;
    // The weekday comes out as a full name in the formatter's language, and the table below knows
    // the English names only, so "Wednesday" becomes "星期三".
    std::string name = ns::DateFormatter("EEEE").stringFromDate(*parsed);
    static constexpr std::pair<const char*, const char*> kNames[] = {
        {"Monday", "星期一"}, {"Tuesday", "星期二"},  {"Wednesday", "星期三"}, {"Thursday", "星期四"},
        {"Friday", "星期五"}, {"Saturday", "星期六"}, {"Sunday", "星期日"},
    };
    for (const auto& [english, chinese] : kNames)
        if (name == english) return std::string(chinese);
    return name;
}

ui::ImagePtr getFlightIncWithName(std::string_view name) { return UIUtils::getFlightIncWithName(std::string(name)); }

ui::ImagePtr imageName(std::string_view name, std::string_view type) {
    auto bundle = ns::Bundle::main();
    // The bundle's top level is tried first, so a file there wins over one of the same name in the
    // images folder.
    auto path = bundle->pathForResource(name, type);
    // Pictures sit in the bundle's images folder.
    if (!path) path = bundle->pathForResource(name, type, "images");
    if (!path) return nullptr;
    return ui::Image::imageWithContentsOfFile(*path);
}

std::string getPathFileWithFileName(std::string_view fileName) {
    return ns::pathByAppending(ns::pathByAppending(ns::homeDirectory(), "documents"), fileName);
}

void handleCommonError(const ns::Value& error) {
    // A "pcode" of 2 gives tag 10000; other codes pass 0, which showMessageBox treats as untagged.
    screen_helpers_detail::showMessageBox(error["pmessage"].stringValue(), error["pcode"].intValue() == 2 ? 10000 : 0);
}

long alertViewTag(long tag) { return tag == 10000 ? 10000 : 0; }

void againLogin(ui::ViewController& screen) {
    // The login screen sits in a folder above this one: reach it by name.
    const ns::Class* cls = ns::Class::named("JourneyLoginInViewController");
    if (!cls) return;
    // The cast gives null when the registered class is not a view controller, and nothing is
    // presented.
    auto login = std::dynamic_pointer_cast<ui::ViewController>(cls->createInstance());
    if (!login) return;
    // Both styles are set before presenting, because the presentation reads them when it starts.
    login->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
    login->setModalTransitionStyle(ui::ModalTransitionStyle::FlipHorizontal);
    screen.presentViewController(login, true);
}

void logOutSystem() { LocalDataManager::logout(); }

void logoutWeibo() { WeiboServiceManager::logoutMemeryWeibo(); }

}  // namespace qorinUIViewController
