/*
 * Shows the user's invite code with its rules and lets the user copy it or share it to WeChat,
 * WeChat Moments or Sina Weibo. The page asks for the code on loading and stays empty until a
 * successful reply fills the text fields, from which viewLayout builds the views once. A share
 * button records its channel in shareType_ and calls shareTo, which installs a reward callback and
 * then hands the content to ShareManager. When that callback runs it sends the reward request,
 * whose reply comes back through serviceDidFinishLoad like that of the code.
 */
#include "app/points/BetInviteViewController.h"

#include <cstdio>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "app/points/PointsViews.h"
#include "app/services/ZelRequestHandler.h"
#include "app/sharing/ShareManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/widgets/TopImageBottomTextButton.h"
#include "ns/Log.h"
#include "ui/ImageView.h"
#include "ui/Pasteboard.h"

ZEL_DEFINE_CLASS(BetInviteViewController)

BetInviteViewController::~BetInviteViewController() { pointsViews::releaseShareReward(this); }

void BetInviteViewController::didMoveToParentViewController(ui::ViewController* parent) {
    ZelUIViewController::didMoveToParentViewController(parent);
    // A null parent means the page has been removed from its container. The callback is dropped at
    // once, even if something still holds the page.
    if (!parent) pointsViews::releaseShareReward(this);
}

void BetInviteViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("邀请奖励");
    // The request carries no parameters; the page itself is the receiver of the answer.
    ZelRequestHandler::invoke(
        ns::Value::dictionary({{"API", kCodeApi}, {"APIKey", std::string(ZelApi::nameForNumber(kCodeApi))}}), ns::Value(),
        self<BetInviteViewController>(), 2);
}

void BetInviteViewController::getUserInviteCodeSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    auto say = [](const std::string& m) { UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, m, {}, "确定"); };
    if (!r.succeeded()) return say(r.message("获取邀请码失败"));
    const ns::Value& pdata = r.success();
    // A second successful reply is ignored, since building again would lay another scroll view
    // over the first.
    if (built_) return;
    // All the texts are stored before viewLayout because it reads them while creating the labels.
    // The code and link are also needed later for copying and sharing.
    shareRules_ = pointsViews::text(pdata["shareRules"]);
    shareUrl_ = pointsViews::attributionLink(pointsViews::text(pdata["shareInfo"]["shareUrl"]), std::nullopt);
    inviteCode_ = pointsViews::text(pdata["code"]);
    description_ = pointsViews::text(pdata["description"]);
    viewLayout();
}

void BetInviteViewController::viewLayout() {
    built_ = true;
    using pointsViews::F;
    using pointsViews::X;
    using pointsViews::Y;
    const double W = ZelScreenMetrics::screenWidth(), SH = ZelScreenMetrics::screenHeight();
    // Above a height of 480 the view takes the screen less 64, so 568 gives 504; at 480 or below
    // it is a fixed 420.
    const double H = SH > 480 ? SH - 64 : 420;
    scrollView_ = ui::ScrollView::createWithFrame({0, 0, W, H});
    scrollView_->setPagingEnabled(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    // The delegate is passed as a weak pointer, so the scroll view, which the page owns, does not
    // keep the page alive in return.
    scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self<BetInviteViewController>()));
    view()->addSubview(scrollView_);

    auto icon = ui::ImageView::createWithFrame({W * 0.2, Y(30), X(50), X(50)});
    icon->setImage(ui::Image::imageNamed("zelIcon"));
    scrollView_->addSubview(icon);
    // The text block starts 15 points right of the icon and takes the rest of the width.
    const double blockX = W * 0.2 + X(50) + 15;
    auto block = ui::View::createWithFrame({blockX, Y(30), W - blockX, Y(53)});
    auto mark = ui::ImageView::createWithFrame({0, 0, X(84), Y(30)});
    mark->setImage(ui::Image::imageNamed("zelTextIcon"));
    block->addSubview(mark);
    block->addSubview(pointsViews::label({0, Y(32), W - blockX, Y(20)}, F(12), "#7a7f83", "2000万飞行常客的选择"));
    scrollView_->addSubview(block);

    const double rulesTop = Y(30) + X(50) + Y(20);
    rulesLabel_ = pointsViews::label({}, F(18), "#7a7f83", shareRules_);
    rulesLabel_->setNumberOfLines(4);
    rulesLabel_->setLineBreakMode(ui::LineBreakMode::ByWordWrapping);
    // The line limit and wrapping are set before measuring so that the height fits the text as
    // shown. The huge height leaves just the width as a bound.
    cg::Size rs = rulesLabel_->sizeThatFits({W - 40, 1e6});
    rs.width = std::min(rs.width, W - 40);
    rulesLabel_->setFrame({X(20), rulesTop, rs.width, rs.height + Y(20)});
    scrollView_->addSubview(rulesLabel_);
    // This is the lower edge of the rules label, whose frame includes the same extra Y(20), so the
    // note moves down with longer rules.
    const double noteTop = rulesTop + rs.height + Y(20);
    scrollView_->addSubview(pointsViews::label({X(20), noteTop, W - 40, Y(20)}, 14, "#454545", "●云翼行记保留最终解释权"));

    const double boxTop = noteTop + Y(20) + Y(30);
    auto box = ui::View::createWithFrame({X(20), boxTop, X(280), Y(45)});
    box->setBackgroundColor(qorinColor::hexColor("#4ca920"));
    box->layer()->setCornerRadius(8);
    // The white panel sits 3 points inside the green box on each side, which leaves a green
    // border. Its corner radius is 8 - 3 = 5, so both curves run parallel.
    auto panel = ui::View::createWithFrame({3, 3, X(280) - 6, Y(45) - 6});
    panel->setBackgroundColor(ui::Color::whiteColor());
    panel->layer()->setCornerRadius(5);
    const double pw = panel->frame().size.width, ph = panel->frame().size.height;
    panel->addSubview(pointsViews::label({0, 0, 100, ph}, F(14), "#7a7f83", "邀请码", ui::TextAlignment::Center));
    codeLabel_ = pointsViews::label({pw * 0.25, 0, pw * 0.5, ph}, F(18), "#53ab3a", inviteCode_, ui::TextAlignment::Center);
    panel->addSubview(codeLabel_);
    auto copy = ui::Button::buttonWithType<ui::Button>(ui::ButtonType::Custom);
    // The button begins at 65% of the panel while the code label reaches to 75%. Being added
    // later, the button lies on top and gets the taps in the shared strip.
    copy->setFrame({pw * 0.65, 0, pw * 0.35, ph});
    copy->setTitle(std::string("点击复制"), ui::ControlStateNormal);
    copy->setTitleColor(qorinColor::hexColor("#7a7f83"), ui::ControlStateNormal);
    copy->titleLabel()->setFont(ui::Font::systemFontOfSize(F(14)));
    std::weak_ptr<BetInviteViewController> weak = self<BetInviteViewController>();
    // The button belongs to the page's own view tree, so a strong pointer in its handler would
    // form a cycle; the share buttons below use the same weak pointer.
    copy->addTarget([weak] {
        if (auto s = weak.lock()) s->copyInviteCode();
    }, ui::ControlEventTouchUpInside);
    panel->addSubview(copy);
    box->addSubview(panel);
    scrollView_->addSubview(box);

    const double linesTop = boxTop + ph + Y(40);
    scrollView_->addSubview(pointsViews::rule({X(20), linesTop, X(80), 1}, "#cdcdce"));
    scrollView_->addSubview(pointsViews::rule({W - X(20) - X(80), linesTop, X(80), 1}, "#cdcdce"));
    // The caption is Y(19) high and starts Y(9.5) above the lines, half its height, so its middle
    // is level with them.
    scrollView_->addSubview(pointsViews::label({X(100), linesTop - Y(9.5), W - 2 * X(100), Y(19)}, F(12), "#7a7f83",
                                               "通过其他方式邀请", ui::TextAlignment::Center));

    const double rowTop = linesTop + Y(35);
    struct Choice {
        const char* picture;
        const char* text;
        void (BetInviteViewController::*action)();
    };
    // A row ties picture, caption and action together, so a new channel needs a row here, a method
    // that sets its type and a case in shareTo.
    const Choice choices[3] = {{"invite_wechat", "微信", &BetInviteViewController::shareToWeixin},
                               {"invite_wechat_pyq", "微信朋友圈", &BetInviteViewController::shareToWeixinFriends},
                               {"invite_sina", "新浪微博", &BetInviteViewController::shareToSinaWeibo}};
    for (int i = 0; i < 3; ++i) {
        // Three columns of 106.6 make 319.8, just inside the 320 units of the layout width. The
        // picture is centred in its column: (106.6 - 52) / 2 = 27.3 on either side.
        auto b = TopImageBottomTextButton::createWithFrame<TopImageBottomTextButton>({X(106.6) * i, rowTop, X(106.6), X(75)});
        b->imageView()->setFrame({(X(106.6) - X(52)) / 2, 0, X(52), X(52)});
        b->imageView()->setImage(ui::Image::imageNamed(choices[i].picture));
        b->textLabel()->setText(choices[i].text);
        b->textLabel()->setFont(ui::Font::systemFontOfSize(F(12)));
        b->textLabel()->setTextColor(qorinColor::hexColor("#454545"));
        b->initUI();
        // The action is copied into the handler because the choices array ends with this method,
        // long before a tap.
        b->addTarget([weak, action = choices[i].action] {
            if (auto s = weak.lock()) ((*s).*action)();
        }, ui::ControlEventTouchUpInside);
        scrollView_->addSubview(b);
    }
    // The content is at least as high as the view, so the footer, placed from the content's end,
    // sits at the bottom on a tall screen and after the buttons on a short one.
    const double content = std::max(H, rowTop + X(75) + Y(10) + Y(45));
    scrollView_->setContentSize({W, content});
    auto footer = ui::View::createWithFrame({0, content - X(45), W, X(45)});
    footer->setBackgroundColor(ui::Color::whiteColor());
    footer->addSubview(pointsViews::label({0, 0, W, X(45)}, F(12), "#7a7f83", description_, ui::TextAlignment::Center));
    scrollView_->addSubview(footer);
}

void BetInviteViewController::copyInviteCode() {
    // With no code the pasteboard keeps what it holds, and no success message appears.
    if (inviteCode_.empty()) return;
    ui::Pasteboard::generalPasteboard()->setString(inviteCode_);
    UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string("邀请码已复制到粘贴板"), {}, "确定");
}

void BetInviteViewController::shareToWeixin() {
    // The type must be set before shareTo, which picks the channel by it; the reward request later
    // sends the same number as its type.
    shareType_ = 1;
    shareTo();
}
void BetInviteViewController::shareToWeixinFriends() {
    shareType_ = 2;
    shareTo();
}
void BetInviteViewController::shareToSinaWeibo() {
    shareType_ = 3;
    shareTo();
}

void BetInviteViewController::shareTo() {
    const std::string content = "使用邀请码" + inviteCode_ + "注册认证云翼行记，送500旅豆";
    const std::string text = "“给大家推荐一款对飞行常客很有用的APP@云翼行记，信息全面功能强大，航班延误时还能赚旅豆兑换礼品。使用我的邀请码" +
                             inviteCode_ + "注册认证送500旅豆~你是飞行常客？猛戳右面";
    std::weak_ptr<BetInviteViewController> weak = self<BetInviteViewController>();
    // The callback is installed before the share starts, so it is in place when the result comes.
    // It holds the page weakly and reads shareType() when it runs, not when it is installed.
    pointsViews::installShareReward(
        self<BetInviteViewController>(),
        [weak] {
            auto s = weak.lock();
            if (!s) return;
            ZelRequestHandler::invoke(
                ns::Value::dictionary({{"API", kRewardApi}, {"APIKey", std::string(ZelApi::nameForNumber(kRewardApi))}}),
                ns::Value::dictionary({{"type", s->shareType()}, {"module", 1}}), s, 2);
        },
        false);
    std::string platform, link;
    // Both WeChat channels share the link from the server's reply with the app icon, while Weibo
    // takes its own link and picture. An unknown type returns before anything is shared.
    switch (shareType_) {
        case 1:
            platform = ShareManager::kWeixin;
            link = shareUrl_;
            shareImage_ = ui::Image::imageNamed("zelIcon");
            break;
        case 2:
            platform = ShareManager::kWeixinFriends;
            link = shareUrl_;
            shareImage_ = ui::Image::imageNamed("zelIcon");
            break;
        case 3:
            platform = ShareManager::kSinaWeibo;
            link = pointsViews::sinaShareLink();
            shareImage_ = ui::Image::imageNamed("exchange_share_sina_pic");
            break;
        default:
            return;
    }
    ShareManager::shareImage(shareImage_, link, "飞行常客必备良品", content, text, self<BetInviteViewController>(), platform,
                             false);
}

void BetInviteViewController::shareCallbackSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    // A refusal shows the server's message, with the fixed text as fallback. Any other failure, or
    // a status other than 1, shows the fixed text, and a status of 1 passes without an alert.
    if (r.refused()) {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, r.message("分享回调失败"), {}, "确定");
        return;
    }
    if (!r.succeeded() || reply_values::code(r.success()["status"]) != 1)
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string("分享回调失败"), {}, "好");
}

void BetInviteViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidFinishLoad(service);
    if (!service) return;
    // The type tells the two replies apart, as both requests name this page as receiver.
    if (service->serviceType() == kCodeApi) getUserInviteCodeSuccess(service->data());
    if (service->serviceType() == kRewardApi) shareCallbackSuccess(service->data());
}

void BetInviteViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                          const ns::ErrorPtr& error) {
    ZelUIViewController::serviceDidFailLoadWithError(service, error);
    // A failed code request leaves built_ false, so a later successful reply could still build the
    // page.
    if (service && service->serviceType() == kCodeApi) ns::logDebug("API_GETUSERINVITECODERULER failture\n");
}
