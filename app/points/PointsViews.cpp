/*
 * Gives the points screens their common tools: scaling of design coordinates, labels and text
 * measuring, picture sizes read from addresses, share links and the reward that follows a share.
 * Most functions keep no state. The exception is the reward, which lives in one slot for the whole
 * process: installShareReward fills it, and either the block's first run or releaseShareReward
 * empties it.
 */
#include "app/points/PointsViews.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "app/profile/UserInfo.h"
#include "app/services/CommonUtil.h"
#include "app/services/NSString+urlFileKey.h"
#include "app/services/ProductHosts.h"
#include "app/sharing/ShareManager.h"
#include "app/shell/ZelvaneAppDelegate.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Dispatch.h"
#include "ns/Settings.h"

namespace pointsViews {

double X(double v) { return v * ZelScreenMetrics::scaleX(); }
double Y(double v) { return v * ZelScreenMetrics::scaleY(); }
cg::Rect R(double x, double y, double w, double h) { return AdaptiveRectMake(x, y, w, h); }
double F(double size) { return ZelScreenMetrics::fontSize320(size); }

ui::LabelPtr label(const cg::Rect& frame, double fontSize, std::string_view colour, std::string text,
                   ui::TextAlignment alignment) {
    // Frame and font size are used as given; a caller that wants them scaled passes the results of
    // R and F.
    auto l = ui::Label::createWithFrame(frame);
    l->setFont(ui::Font::systemFontOfSize(fontSize));
    // An empty colour leaves the label's own text colour.
    if (!colour.empty()) l->setTextColor(qorinColor::hexColor(colour));
    l->setBackgroundColor(ui::Color::clearColor());
    l->setTextAlignment(alignment);
    l->setText(std::move(text));
    return l;
}

ui::ViewPtr rule(const cg::Rect& frame, std::string_view colour) {
    auto v = ui::View::createWithFrame(frame);
    v->setBackgroundColor(qorinColor::hexColor(colour));
    return v;
}

cg::Size lineSize(const std::string& text, const ui::FontPtr& font) {
    auto l = ui::Label::createWithFrame({});
    l->setFont(font);
    l->setNumberOfLines(1);
    l->setText(text);
    return l->sizeThatFits({std::numeric_limits<double>::max(), std::numeric_limits<double>::max()});
}

cg::Size wrappedSize(const std::string& text, const ui::FontPtr& font, double width) {
    // Empty text takes no room at all, so a layout can add the height without a special case.
    if (text.empty()) return {0, 0};
    auto l = ui::Label::createWithFrame({});
    l->setFont(font);
    l->setNumberOfLines(0);
    l->setText(text);
    cg::Size s = l->sizeThatFits({width, std::numeric_limits<double>::max()});
    s.width = std::min(s.width, width);
    return s;
}

bool isEmpty(const ns::Value& v) {
    // Null, arrays and dictionaries count as empty too, since they hold no text to show.
    if (!v.isString() && !v.isNumber()) return true;
    return CommonUtil::isNullOrEmptyString(v.stringValue());
}

cg::Size imageSizeForUrl(const std::string& url) {
    // Expects the first underscore of the whole address to stand before the width. For
    // "pic_320_240.png" the rest is cut at the dot to "320_240", which gives 320 by 240; in
    // "pic_320_240_a.png" the third underscore ends the height.
    const std::size_t us = url.find('_');
    if (us == std::string::npos) return {0, 0};
    std::string rest = url.substr(us + 1);
    if (const std::size_t dot = rest.find('.'); dot != std::string::npos) rest.resize(dot);
    const std::size_t sep = rest.find('_');
    if (sep == std::string::npos) return {0, 0};
    const std::size_t end = rest.find('_', sep + 1);
    const ns::Value w(rest.substr(0, sep));
    const ns::Value h(rest.substr(sep + 1, end == std::string::npos ? std::string::npos : end - sep - 1));
    // Sizes no picture has count as none.
    return urlFileKey::boundedImageSize({static_cast<double>(w.intValue()), static_cast<double>(h.intValue())});
}

namespace {

// The user id as the share links carry it: read as a signed 32-bit number
// (saturating), written as an unsigned one in lower-case hex.
std::string uidHex() {
    long long id = 0;
    if (auto user = LocalDataManager::getActiveUser()) id = ns::Value(user->uid).longLongValue();
    // Clamping first keeps the cast defined by value: 5000000000 becomes 2147483647, written
    // "7fffffff", while 255 gives "ff" and -1 gives "ffffffff". Without an active user the result
    // is "0".
    id = std::clamp<long long>(id, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x", static_cast<std::uint32_t>(static_cast<std::int32_t>(id)));
    return buf;
}

struct RewardSlot {
    // Serves only for comparison and is not dereferenced, so it neither keeps the owner alive nor
    // needs it alive.
    const void* owner = nullptr;
    std::uint64_t generation = 0;
    bool weixin = false;
};
RewardSlot& rewardSlot() {
    static RewardSlot slot;
    return slot;
}

void clearRewardBlocks(bool weixin) {
    ShareManager::sharedInstance()->setCallbackBlock(nullptr);
    if (weixin)
        if (auto app = ZelvaneAppDelegate::sharedAppDelegate()) app->setShareCallbackBlock(nullptr);
}

}  // namespace

void fitInto(ui::View& view, const cg::Rect& box) {
    const cg::Size size = view.bounds().size;
    // A view without area has no ratio to scale by and stays as it is.
    if (size.width <= 0 || size.height <= 0) return;
    // The 1.0 stops small views from being enlarged. A 200 by 100 view in a 100 by 100 box gets
    // min(1, 0.5, 1) = 0.5 and appears as 100 by 50, centred.
    const double k = std::min({1.0, box.size.width / size.width, box.size.height / size.height});
    view.setTransform(cg::AffineTransform::makeScale(k, k));
    view.setCenter({box.midX(), box.midY()});
}

std::string attributionLink(const std::string& serverLink, std::optional<std::int64_t> gid) {
    // Links to other hosts go out unchanged, so they carry neither device nor user id.
    if (!productHosts::isProductURL(serverLink)) return serverLink;
    const auto cuuid = LocalDataManager::getCUUID();
    const std::string device = cuuid && !cuuid->empty() ? *cuuid : ns::Settings::shared()->string("share.fixedToken");
    // Nothing is put before "sid=", so serverLink must already end where a parameter can start.
    // Device "abc", user 255 and gid 7 append "sid=abcff&gid=7".
    std::string link = serverLink + "sid=" + device + uidHex();
    if (gid) link += "&gid=" + std::to_string(*gid);
    return link;
}

std::string sinaShareLink() { return ns::Settings::shared()->string("share.downloadURL"); }

void installShareReward(const std::shared_ptr<void>& owner, std::function<void()> action, bool alsoWeixin) {
    RewardSlot& slot = rewardSlot();
    slot.owner = owner.get();
    slot.weixin = alsoWeixin;
    // Numbers this installation. If another one follows before the queued clean-up of this one
    // runs, say 2 after 1, the clean-up sees 2, not 1, and leaves the newer block in place.
    const std::uint64_t generation = ++slot.generation;
    // Shared by the copies of the block, which may sit in both the share manager and the app
    // delegate; whichever runs first pays the reward, and the others return at once.
    auto fired = std::make_shared<bool>(false);
    std::weak_ptr<void> weak = owner;
    auto block = [weak, fired, action, generation, alsoWeixin] {
        if (*fired) return;
        *fired = true;
        // Cleared on the next turn: a block must not destroy itself while it runs.
        ns::dispatchAsync(ns::mainQueue(), [generation, alsoWeixin] {
            if (rewardSlot().generation != generation) return;
            rewardSlot().owner = nullptr;
            clearRewardBlocks(alsoWeixin);
        });
        // An owner that is gone gets no action, yet the clean-up above is still queued.
        if (weak.lock()) action();
    };
    ShareManager::sharedInstance()->setCallbackBlock(block);
    if (alsoWeixin)
        if (auto app = ZelvaneAppDelegate::sharedAppDelegate()) app->setShareCallbackBlock(block);
}

void releaseShareReward(const void* owner) {
    RewardSlot& slot = rewardSlot();
    // An owner whose reward was replaced must not remove its successor's. Null is turned away
    // because an empty slot has a null owner and would match.
    if (!owner || slot.owner != owner) return;
    slot.owner = nullptr;
    // Makes a clean-up that is still queued out of date, so it cannot clear a later installation.
    ++slot.generation;
    clearRewardBlocks(slot.weixin);
}

}  // namespace pointsViews
