/*
 * Fetches one exchange order, builds its page from the reply and lets the user share it for a
 * reward. viewDidLoad() sends the detail request; an accepted reply is stored in the base class,
 * and setData() then builds banner, card and the rows of the gift's type from it, once. Sharing
 * starts with the type chooser, which stores the choice and calls shareTo(). A reward callback is
 * installed there, and its request returns through serviceDidFinishLoad() to update the banner.
 * That callback is taken back when the controller leaves its parent or is destroyed.
 */
#include "app/points/BetExchangeResultController.h"

#include <cstdio>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "app/points/PointsViews.h"
#include "app/services/ZelRequestHandler.h"
#include "app/sharing/ShareManager.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/Log.h"
#include "ui/Application.h"
#include "ui/NavigationItem.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS(BetExchangeResultController)

std::shared_ptr<BetExchangeResultController> BetExchangeResultController::createWithOrderId(std::int64_t orderId) {
    auto s = std::make_shared<BetExchangeResultController>();
    s->initWithOrderId(orderId);
    return s;
}

void BetExchangeResultController::initWithOrderId(std::int64_t orderId) {
    init();
    orderId_ = orderId;
}

// Passes the raw pointer because a weak pointer to an object under destruction can no longer be
// locked. It also covers a controller that never got the parent callback.
BetExchangeResultController::~BetExchangeResultController() { pointsViews::releaseShareReward(this); }

void BetExchangeResultController::didMoveToParentViewController(ui::ViewController* parent) {
    ZelUIViewController::didMoveToParentViewController(parent);
    // A null parent means the controller was removed from its container; being added calls this
    // method as well and must not release anything.
    if (!parent) pointsViews::releaseShareReward(this);
}

void BetExchangeResultController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("兑换详情");
    // The bar button is owned by this controller, so its handler holds it weakly to avoid a cycle.
    std::weak_ptr<BetExchangeResultController> weak = self<BetExchangeResultController>();
    shareItem_ = qorinBarButton::localizedSizeBarButtonItem("分享", [weak](ui::Control&) {
        if (auto s = weak.lock()) s->shareTypeSelect();
    });
    // Nothing to share until the order has arrived.
    shareItem_->setEnabled(false);
    navigationItem()->setRightBarButtonItem(shareItem_);
    // Sent last, when the share button already exists, since building the page from the reply
    // enables it.
    ZelRequestHandler::invoke(
        ns::Value::dictionary({{"API", kDetailApi}, {"APIKey", std::string(ZelApi::nameForNumber(kDetailApi))}}),
        ns::Value::dictionary({{"orderId", ns::Value(static_cast<long long>(orderId_))}}),
        self<BetExchangeResultController>(), 2);
}

void BetExchangeResultController::exchangeDetailQuerySuccess(const ns::Value& reply) {
    // A refused order is no order to show.
    const ServerReply r(reply);
    // After a refusal the page stays empty and the share button disabled, because only setData()
    // builds the one and enables the other.
    if (!r.succeeded()) {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, r.message("订单查询失败，请稍后再试"), {}, "确定");
        return;
    }
    // The overload of the base class stores the reply's data part; the one without arguments then
    // reads it back through data(). The order matters, as the page would otherwise be built from
    // nothing.
    ZelUIViewController::setData(r.success());
    setData();
}

// Fits the coloured strip to its text, both on first build and when the reward arrives. Icon,
// label and strip must exist already, since the icon's frame and the label's font are read here.
void BetExchangeResultController::layoutBanner(const std::string& text, const std::string& picture) {
    using pointsViews::X;
    using pointsViews::Y;
    // The strip starts X(3) left of the icon's right edge, so it tucks under the icon. At a scale
    // of 1 the icon ends at 20 + 41 = 61, the strip begins at 58 and the text at 63.
    const double iconRight = betShareIcon_->frame().origin.x + betShareIcon_->frame().size.width;
    const double width = pointsViews::lineSize(text, betShareDescLabel_->font()).width + X(20);
    // Centres the strip on the icon's height: (39 - 20) / 2 gives a top of 9.5 at a scale of 1.
    const double h = Y(20), top = (Y(39) - h) / 2;
    betShareDescLabel_->setText(text);
    betShareDescLabel_->setFrame({iconRight - X(3), top, width, h});
    // The strip copies the label's frame before the label is moved 5 to the right; swapping these
    // steps would shift the strip along with the text.
    share_status_orange_->setFrame(betShareDescLabel_->frame());
    betShareDescLabel_->setFrame({iconRight - X(3) + 5, top, width, h});
    statusPicture_ = picture;
    if (auto image = ui::Image::imageNamed(picture))
        share_status_orange_->setImage(image->resizableImageWithCapInsets({0, 0, 0, 10}));
}

void BetExchangeResultController::setData() {
    // Guards against a second detail reply, which would otherwise stack another scroll view with
    // the same content on the first.
    if (built_) return;
    built_ = true;
    using pointsViews::R;
    using pointsViews::X;
    using pointsViews::Y;
    const ns::Value& pdata = data();
    const cg::Rect client = ZelExtend::clientRect(*this);
    scrollView_ = ui::ScrollView::createWithFrame(client);
    // One unit taller than the visible area, so that the page can scroll even when its content is
    // short. addRules() enlarges it when the rules need more.
    scrollView_->setContentSize({client.size.width, client.size.height + 1});
    view()->addSubview(scrollView_);

    const double W = view()->frame().size.width;
    betShareDescView_ = ui::View::createWithFrame({0, Y(10), W, Y(39)});
    share_status_orange_ = ui::ImageView::createWithFrame({});
    betShareDescLabel_ = pointsViews::label({0, 0, X(200), Y(20)}, pointsViews::F(14), "#ffffff");
    betShareIcon_ = ui::ImageView::createWithFrame({X(20), 0, X(41), Y(39)});
    betShareIcon_->setImage(ui::Image::imageNamed("bet_share_icon"));
    // Order of drawing: strip, then text, then the icon, which covers the strip's overlapping left
    // end.
    betShareDescView_->addSubview(share_status_orange_);
    betShareDescView_->addSubview(betShareDescLabel_);
    betShareDescView_->addSubview(betShareIcon_);
    const std::string desc = pointsViews::text(pdata["shareDesc"]);
    // The red picture needs an exact match with the rewarded text; a different description gets
    // the orange one.
    layoutBanner(desc, desc == kRewardedText ? "share_status_red" : "share_status_orange");
    scrollView_->addSubview(betShareDescView_);

    // Placed directly below the banner, which starts at 10 and is 39 high, so the card's top is at
    // 49.
    infoView_ = BetExchangeInfoView::createWithFrame<BetExchangeInfoView>({0, Y(10 + 39), X(320), Y(131.5)});
    infoView_->fillFromRecord(pdata);
    scrollView_->addSubview(infoView_);

    // Built here once from the order and kept for shareTo(), which uses it for share type 2.
    shareUrl_ = pointsViews::attributionLink(pointsViews::text(pdata["shareInfo"]["shareUrl"]), orderId_);

    // Picks the rows by the type in the reply. An unlisted type shows banner and card only, and
    // sharing is enabled all the same.
    switch (pointsViews::integer(pdata["type"])) {
        case 0:
            status0(scrollView_);
            break;
        case 1:
            status1(scrollView_);
            break;
        case 2:
            status2(scrollView_);
            break;
        default:
            break;
    }
    shareItem_->setEnabled(true);
}

// Takes a top that is already scaled, unlike addRow() and addRules(), which scale their own;
// callers therefore pass Y(192) here but plain 203 there.
ui::ViewPtr BetExchangeResultController::lineAtTop(double top, const ui::ViewPtr& parent) {
    auto line = ui::View::createWithFrame({0, top, view()->frame().size.width, 0.5});
    line->setBackgroundColor(ui::Color::colorWithWhite(0.5, 0.5));
    parent->addSubview(line);
    return line;
}

void BetExchangeResultController::addRow(const ui::ViewPtr& parent, const std::string& caption,
                                         const std::string& value, double top, double height, double valueX,
                                         double fontSize) {
    using pointsViews::R;
    parent->addSubview(pointsViews::label(R(18, top, 80, 30), 14, "#7a7f83", caption));
    // Centres the value on the 30 high caption: a height of 30 starts level with it, a height of
    // 20 would start 5 lower.
    parent->addSubview(pointsViews::label(R(valueX, top + (30 - height) / 2, 207.5, height), fontSize, "#454545", value));
}

// Lays out heading and wrapped rules below the rows. The top is in design units and belongs to the
// text; the heading sits 30 above it. Called last by each statusN method, because the end of the
// rules decides the scroll height.
void BetExchangeResultController::addRules(const ui::ViewPtr& parent, double top, double width) {
    using pointsViews::R;
    using pointsViews::X;
    using pointsViews::Y;
    parent->addSubview(pointsViews::label(R(17.5, top - 30, 200, 30), 15, "#454545", "使用说明"));
    const std::string rules = pointsViews::text(data()["rules"]);
    auto label = pointsViews::label({}, 12.4, "#454545", rules);
    label->setNumberOfLines(0);
    // The height comes from wrapping the text at the same scaled width the label gets; a different
    // width would cut lines off or leave a gap.
    const cg::Size size = pointsViews::wrappedSize(rules, label->font(), X(width));
    label->setFrame({X(20), Y(top), X(width), size.height});
    parent->addSubview(label);
    const double bottom = Y(top) + size.height + 20;
    const cg::Rect client = ZelExtend::clientRect(*this);
    // Only ever grows the content: short rules keep the size set in setData().
    if (bottom > client.size.height) scrollView_->setContentSize({client.size.width, bottom});
}

// Rows for type 0. The address may wrap over several lines, so whatever follows it is placed from
// its measured height instead of a fixed position.
void BetExchangeResultController::status0(const ui::ScrollViewPtr& parent) {
    using pointsViews::X;
    using pointsViews::Y;
    const ns::Value& pdata = data();
    lineAtTop(Y(192), parent);
    addRow(parent, "收 件 人", pointsViews::text(pdata["name"]), 203, 30, 105, 14);
    lineAtTop(Y(244), parent);
    addRow(parent, "电话号码", pointsViews::text(pdata["mobile"]), 257, 30, 105, 14);
    lineAtTop(Y(299.5), parent);
    parent->addSubview(pointsViews::label(pointsViews::R(18, 307, 80, 30), 14, "#7a7f83", "收件地址"));
    const std::string address = pointsViews::text(pdata["address"]);
    auto value = pointsViews::label({}, 14, "#454545", address);
    value->setNumberOfLines(0);
    // An empty or one-line address still takes 30, the height of its caption.
    const double h = std::max(30.0, pointsViews::wrappedSize(address, value->font(), X(164)).height);
    value->setFrame({X(105), Y(307), X(164), h});
    parent->addSubview(value);
    const double last = Y(307) + h + Y(21.5);
    lineAtTop(last, parent);
    // addRules() scales its top itself, so the scaled position is divided back first. At a scale
    // of 1 with a 30 high address, last is 307 + 30 + 21.5 = 358.5 and the rules start at 408.5,
    // with their heading at 378.5.
    addRules(parent, (last + Y(50)) / ZelScreenMetrics::scaleY(), 266);
}

// Rows for type 1: name and phone have fixed heights, so the rules can start at a fixed 333. The
// phone number is set larger than the name, 19.9 against 14.
void BetExchangeResultController::status1(const ui::ScrollViewPtr& parent) {
    using pointsViews::Y;
    const ns::Value& pdata = data();
    lineAtTop(Y(192), parent);
    addRow(parent, "收 件 人", pointsViews::text(pdata["name"]), 203, 30, 105, 14);
    lineAtTop(Y(244), parent);
    addRow(parent, "电话号码", pointsViews::text(pdata["mobile"]), 255, 30, 108, 19.9);
    lineAtTop(Y(296), parent);
    addRules(parent, 333, 274);
}

// Rows for type 2: a single line with the code from the order in large type, so the rules start
// higher than for the other types.
void BetExchangeResultController::status2(const ui::ScrollViewPtr& parent) {
    using pointsViews::Y;
    const ns::Value& pdata = data();
    lineAtTop(Y(192), parent);
    parent->addSubview(pointsViews::label(pointsViews::R(18, 205, 80, 30), 14, "#7a7f83", "兑 换 码"));
    parent->addSubview(pointsViews::label(pointsViews::R(108, 197.5, 207.5, 45), pointsViews::F(21.1), "#454545",
                                          pointsViews::text(pdata["code"])));
    lineAtTop(Y(248), parent);
    addRules(parent, 288, 266);
}

void BetExchangeResultController::shareTypeSelect() {
    auto window = ui::Application::sharedApplication()->keyWindow();
    // The chooser is laid over the whole window, navigation bar included, so without a key window
    // there is nowhere to put it.
    if (!window) return;
    bsTypeView_ = BetShareTypeSelectView::createWithFrame<BetShareTypeSelectView>(window->bounds());
    std::weak_ptr<BetExchangeResultController> weak = self<BetExchangeResultController>();
    // The controller holds the chooser, so the handler refers back weakly. The type is stored
    // before shareTo() because that method reads it from the member.
    bsTypeView_->setShareTypeBlcok([weak](long type) {
        if (auto s = weak.lock()) {
            s->setShareType(type);
            s->shareTo();
        }
    });
    window->addSubview(bsTypeView_);
}

void BetExchangeResultController::shareTo() {
    const ns::Value& pdata = data();
    const std::string text = "刚用航班延误赚来的旅豆换了“" + pointsViews::text(pdata["subTitle"]) +
                             "”，航班延误，@云翼行记 买单的感觉真好！飞行常客猛戳右面";
    std::weak_ptr<BetExchangeResultController> weak = self<BetExchangeResultController>();
    // Installed before the share begins, so that the callback is in place however soon the share
    // reports back. It claims the reward for this order and does nothing once the controller is
    // gone.
    pointsViews::installShareReward(
        self<BetExchangeResultController>(),
        [weak] {
            auto s = weak.lock();
            if (!s) return;
            ZelRequestHandler::invoke(
                ns::Value::dictionary({{"API", kRewardApi}, {"APIKey", std::string(ZelApi::nameForNumber(kRewardApi))}}),
                ns::Value::dictionary({{"type", s->shareType()}, {"module", 2},
                                       {"orderID", ns::Value(static_cast<long long>(s->orderId()))}}),
                s, 2);
        },
        true);
    std::string platform, link;
    // Type 2 shares the order's own link and type 3 the common Weibo link, each with its own
    // picture. Another type ends the method before anything is shared.
    if (shareType_ == 2) {
        platform = ShareManager::kWeixinFriends;
        link = shareUrl_;
        share_image_ = ui::Image::imageNamed("zelIcon");
    } else if (shareType_ == 3) {
        platform = ShareManager::kSinaWeibo;
        link = pointsViews::sinaShareLink();
        share_image_ = ui::Image::imageNamed("exchange_share_sina_pic");
    } else {
        return;
    }
    ShareManager::shareImage(share_image_, link, "我在云翼行记兑换了礼品", "来看看云翼为我航班延误补偿了什么？", text,
                             self<BetExchangeResultController>(), platform, false);
}

void BetExchangeResultController::shareCallbackSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    auto say = [](const std::string& message) { UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, message, {}, "确定"); };
    // Two checks are needed: the reply itself must have succeeded, and its status must be 1. A
    // successful reply with status 0 still ends in the failure message at the bottom.
    if (!r.succeeded()) return say(r.message("分享回调失败"));
    if (reply_values::code(r.success()["status"]) == 1) {
        // The banner exists only once the page has been built, hence the null check; the success
        // alert is shown either way.
        if (betShareDescLabel_) layoutBanner("已获得分享奖励", "share_status_red");
        return say("分享成功");
    }
    say("分享回调失败");
}

// Routes replies by service number: the order detail builds the page, the reward reply updates the
// banner.
void BetExchangeResultController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidFinishLoad(service);
    if (!service) return;
    if (service->serviceType() == kDetailApi) exchangeDetailQuerySuccess(service->data());
    if (service->serviceType() == kRewardApi) shareCallbackSuccess(service->data());
}

void BetExchangeResultController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                              const ns::ErrorPtr& error) {
    ZelUIViewController::serviceDidFailLoadWithError(service, error);
    if (service && service->serviceType() == kDetailApi)
        ns::logDebug("API_USERPOINT_EXCHANGEDETAIQUERY failture\n");
}
