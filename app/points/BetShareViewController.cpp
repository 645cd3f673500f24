/*
 * Asks the server for the reward rule when the view loads and builds the page only after a
 * successful reply, so until then there is nothing but the title. The reply passes from
 * serviceDidFinishLoad to zelShareRewardSuccess, which stores the rule text that initUI then
 * measures and lays out. The one button leads on to the exchange records.
 */
#include "app/points/BetShareViewController.h"

#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "app/points/ExchangeRecordViewController.h"
#include "app/points/PointsViews.h"
#include "app/services/ZelRequestHandler.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(BetShareViewController)

void BetShareViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("分享奖励");
    ZelRequestHandler::invoke(
        ns::Value::dictionary({{"API", kRuleApi}, {"APIKey", std::string(ZelApi::nameForNumber(kRuleApi))}}), ns::Value(),
        self<BetShareViewController>(), 0);
}

void BetShareViewController::zelShareRewardSuccess(const ns::Value& reply) {
    // scrollView_ also marks the page as built: a second reply would otherwise lay another page
    // over the first. A failed reply leaves it null, so a later good one can still build the page.
    if (scrollView_) return;
    const ServerReply r(reply);
    if (!r.succeeded()) {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, r.message("分享奖励获取失败"), {}, "确定");
        return;
    }
    rule_ = pointsViews::text(r.success()["rule"]);
    initUI();
}

void BetShareViewController::initUI() {
    using pointsViews::F;
    using pointsViews::X;
    using pointsViews::Y;
    const double W = ZelScreenMetrics::screenWidth(), SH = ZelScreenMetrics::screenHeight();
    // Screens up to 480 points high get a fixed 420; a 568-point screen gets 568 - 64 = 504.
    const double H = SH <= 480 ? 420 : SH - 64;
    scrollView_ = ui::ScrollView::createWithFrame({0, 0, W, H});
    scrollView_->setPagingEnabled(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    view()->addSubview(scrollView_);
    scrollView_->addSubview(pointsViews::label({0, Y(20), W, Y(20)}, F(16), "#454545", "分享兑换礼品信息,奖励旅豆!",
                                               ui::TextAlignment::Center));
    const double picTop = Y(20) + Y(20) + Y(20);
    auto picture = ui::ImageView::createWithFrame({(W - X(295)) / 2, picTop, X(295), Y(165)});
    picture->setImage(ui::Image::imageNamed("bet_share_image"));
    scrollView_->addSubview(picture);
    const double headTop = picTop + Y(175);
    scrollView_->addSubview(pointsViews::label({X(20), headTop, X(100), Y(20)}, F(15), "#454545", "规则说明:"));
    const double width = W - X(40);
    auto rule = pointsViews::label({}, F(16), "#7a7f83", rule_);
    rule->setNumberOfLines(0);
    rule->setLineBreakMode(ui::LineBreakMode::ByCharWrapping);
    // Measured with the label's own font and final width, otherwise the wrapped text could be cut
    // off. The note below is placed from this height, so a longer rule pushes it down.
    const double ruleH = pointsViews::wrappedSize(rule_, rule->font(), width).height + Y(20);
    rule->setFrame({X(20), headTop + Y(20), width, ruleH});
    scrollView_->addSubview(rule);
    const std::string note = "●每条兑换记录的首次分享才可获得奖励,多次分享不会重复奖励。";
    noteLabel_ = pointsViews::label({}, F(15), "#454545", note);
    noteLabel_->setNumberOfLines(0);
    const double noteTop = headTop + Y(20) + ruleH;
    const double noteH = pointsViews::wrappedSize(note, noteLabel_->font(), width).height + Y(5);
    noteLabel_->setFrame({X(20), noteTop, width, noteH});
    scrollView_->addSubview(noteLabel_);
    // A short rule still fills the visible height, which keeps the button at the bottom; a long
    // one makes the page scroll. Unscaled, with H at 504, a note ending at 400 needs 460 and gets
    // 504, while one ending at 600 gets 660. The button's top is then 55 above that end.
    const double content = std::max(noteTop + noteH + Y(5) + Y(55), H);
    scrollView_->setContentSize({W, content});
    goButton_ = RoundRectTitleButton::createWithFrame<RoundRectTitleButton>({(W - X(250)) / 2, content - Y(55), X(250), Y(35)});
    goButton_->setTitle(std::string("去分享"), ui::ControlStateNormal);
    std::weak_ptr<BetShareViewController> weak = self<BetShareViewController>();
    goButton_->addTarget([weak] {
        if (auto s = weak.lock()) s->goRecord();
    }, ui::ControlEventTouchUpInside);
    scrollView_->addSubview(goButton_);
}

void BetShareViewController::goRecord() {
    // Outside a navigation stack the tap does nothing.
    if (auto* nav = navigationController()) nav->pushViewController(ExchangeRecordViewController::create(), true);
}

void BetShareViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidFinishLoad(service);
    if (service && service->serviceType() == kRuleApi) zelShareRewardSuccess(service->data());
}
