/*
 * Turns raw server values into what the community rows and screens display, and holds two shared
 * actions, taking a photo and judging a delete reply. The functions keep no state between calls.
 * Values that may be absent or of the wrong type first go through text(), which makes them an
 * empty string, so the callers test for empty instead of for types. The functions that fail in
 * front of the user show the alert themselves, and their callers need not add one.
 */
#include "app/community/CommunityViews.h"

#include "ZelCore/Categories/NSString+private.h"
#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/services/NSString+urlFileKey.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/String.h"
#include "ns/StringFormat.h"
#include "ui/Font.h"

#include <algorithm>

namespace community {

ui::LabelPtr label(double fontSize, const char* colour) {
    auto l = ui::Label::createWithFrame(cg::RectZero);
    l->setFont(ui::Font::systemFontOfSize(fontSize));
    l->setTextColor(qorinColor::hexColor(colour));
    l->setBackgroundColor(ui::Color::clearColor());
    return l;
}

// Lays the text out in a throwaway label, so the measure follows the same wrapping as the label on
// screen. The result is cut to the box, because sizeThatFits may answer more than it was offered:
// a text that needs 180 x 60 in a box of 200 x 40 gives 180 x 40.
cg::Size textSize(const std::string& text, double fontSize, cg::Size box) {
    if (text.empty()) return {0, 0};
    auto l = ui::Label::createWithFrame(cg::RectZero);
    l->setFont(ui::Font::systemFontOfSize(fontSize));
    l->setNumberOfLines(0);
    l->setText(text);
    cg::Size s = l->sizeThatFits(box);
    s.width = std::min(s.width, box.width);
    s.height = std::min(s.height, box.height);
    return s;
}

std::string text(const ns::Value& v) { return v.isString() ? v.asString() : std::string(); }

std::optional<std::string> pictureURL(const ns::Value& key) {
    const std::string k = text(key);
    if (k.empty()) return std::nullopt;
    // The lower-case copy serves the scheme test alone; the address goes back with its own
    // letters, as paths can depend on case.
    const std::string lower = ns::lowercaseString(k);
    if (ns::hasPrefix(lower, "http://") || ns::hasPrefix(lower, "https://")) return k;
    // A key is a plain name; anything with a scheme or a path is refused.
    if (k.find(':') != std::string::npos || k.find('/') != std::string::npos) return std::nullopt;
    return urlFileKey::imageUrl(ns::percentEncode(k, {}, ns::kURLReservedCharacters));
}

std::string dateText(std::int64_t ms) {
    // The integer division drops the milliseconds before the conversion: 1999 ms counts as second
    // 1.
    return private_::stringWithDate(ns::Date::dateWithTimeIntervalSince1970(double(ms / 1000)), "MM-dd HH:mm");
}

// Each step rounds down. 3599 seconds are 59 minutes, 3600 seconds are 1 hour, 1439 minutes are 23
// hours and 43199 minutes are 29 days; from 43200 minutes on the date is printed. A time ahead of
// now makes s negative and so falls under the first case.
std::string ageText(std::int64_t ms, ns::Date now) {
    const std::int64_t s = std::int64_t(now.timeIntervalSince1970()) - ms / 1000;
    const std::int64_t m = s / 60;
    if (s < 60) return "刚刚";
    if (m <= 59) return ns::stringWithFormat("%d分钟前", int(m));
    if (m <= 1439) return ns::stringWithFormat("%d小时前", int(m / 60));
    if (m <= 43199) return ns::stringWithFormat("%d天前", int(m / 1440));
    return dateText(ms);
}

void presentCamera(ui::ViewController& from, std::weak_ptr<ui::ImagePickerControllerDelegate> delegate) {
    using Source = ui::ImagePickerControllerSourceType;
    if (!ui::ImagePickerController::isSourceTypeAvailable(Source::Camera)) {
        UIAlertViewUtil::showAlertViewWithTitle(std::string("出错了"), std::string("没有找到照相机"), {},
                                                std::string("确定"));
        return;
    }
    auto picker = ui::ImagePickerController::create();
    // The picker gets a weak pointer, so the caller must keep the delegate alive until the photo
    // is taken or given up.
    picker->setDelegate(std::move(delegate));
    picker->setSourceType(Source::Camera);
    picker->setCameraCaptureMode(ui::ImagePickerControllerCameraCaptureMode::Photo);
    picker->setVideoQuality(ui::ImagePickerControllerQualityType::Medium);
    if (auto pattern = ui::Image::imageNamed("background.png"))
        picker->view()->setBackgroundColor(ui::Color::colorWithPatternImage(pattern));
    from.presentViewController(picker, true);
}

bool reviewDeleteDone(const ns::Value& reply) {
    const ServerReply r(reply);
    const ns::Value& status = r.success()["status"];
    // Both levels must agree: the reply as a whole succeeded, and the review's own status is 0.
    if (r.succeeded() && reply_values::code(status) == 0) return true;
    UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, r.message("删除失败"), {}, std::string("确定"), {});
    return false;
}

}  // namespace community
