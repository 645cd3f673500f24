/*
 * Shows one auctioned gift, polls its state and places bids with the user's beans. viewDidLoad
 * builds the views, then asks for the detail; replies arrive in serviceDidFinishLoad, which hands
 * them on by service type. presentDetailSuccess copies the reply into members, starts or stops the
 * poll timer and calls layoutUI, which places the page and has updateToolView decide whether a bid
 * may be sent. Between replies the steppers change outPeas_, the amount a bid carries. An accepted
 * bid raises an alert, and answering it asks for the detail again, so the page follows the
 * server's figures.
 */
#include "app/points/AuctionDetailViewController.h"

#include <algorithm>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "app/points/ExchangeCenterViewController.h"
#include "app/points/ExchangeRecordViewController.h"
#include "app/points/PointsViews.h"
#include "app/services/ProductHosts.h"
#include "app/services/ZelRequestHandler.h"
#include "app/services/ZelUtil.h"
#include "app/shell/FunctionProxy.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/StringDrawing.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS(AuctionDetailViewController)

namespace auction_detail {
using pointsViews::X;
using pointsViews::Y;

ui::ButtonPtr plainButton(const cg::Rect& frame) {
    auto b = ui::Button::buttonWithType<ui::Button>(ui::ButtonType::Custom);
    b->setFrame(frame);
    return b;
}
}  // namespace auction_detail

std::shared_ptr<AuctionDetailViewController> AuctionDetailViewController::createWithPresentId(std::int64_t presentId) {
    auto s = std::make_shared<AuctionDetailViewController>();
    s->initWithPresentId(presentId);
    return s;
}

void AuctionDetailViewController::initWithPresentId(std::int64_t presentId) {
    ZelUIViewController::init();
    goodsId_ = presentId;
}

void AuctionDetailViewController::init() {
    ZelUIViewController::init();
    setNeedLogin(!ZelUtil::checkUserLogin());
}

// Ends the repeating timer here as well as in didMoveToParentViewController, since a screen that
// was never put on a stack gets no call there. The timer holds only a weak pointer, so it cannot
// delay this destructor.
AuctionDetailViewController::~AuctionDetailViewController() {
    if (pressingTimer_) pressingTimer_->invalidate();
    // A window that is going takes its guide along; only a live one is asked.
    if (guideView_ && !guideWindow_.expired()) guideView_->removeFromSuperview();
}

// Second way to hand over the goods id, besides initWithPresentId. It has to run before
// viewDidLoad, which sends goodsId_ with the first request; a later call takes effect from the
// next request on.
void AuctionDetailViewController::setInputData(const ns::Value& input) {
    goodsId_ = pointsViews::integer(input["goodsId"]);
}

void AuctionDetailViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("礼物详情");
    // The button belongs to this screen's navigation item, so a strong pointer in its handler
    // would form a cycle and keep the screen alive. The handlers in initUI and the poll timer hold
    // weak pointers for the same reason.
    std::weak_ptr<AuctionDetailViewController> weak = self<AuctionDetailViewController>();
    navigationItem()->setLeftBarButtonItem(qorinBarButton::getZelvaneDefaultBackButton([weak](ui::Control&) {
        if (auto s = weak.lock()) s->back();
    }));
    firstLoad_ = true;
    // The views must exist before the request goes out, because the reply handlers use refresh_
    // and the labels without a null check.
    initUI();
    requestDetailData();
}

void AuctionDetailViewController::didMoveToParentViewController(ui::ViewController* parent) {
    ZelUIViewController::didMoveToParentViewController(parent);
    // Leaving the stack by any road ends the poll and takes the guide away.
    if (!parent) {
        stopFresh();
        removeFullScreenView();
    }
}

// The guide hangs on the window, not on this screen's view, so it does not come and go with the
// screen. It has to be shown again here and hidden in viewWillDisappear.
void AuctionDetailViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    covered_ = false;
    if (guideView_) guideView_->setHidden(false);
}

void AuctionDetailViewController::viewWillDisappear(bool animated) {
    ZelUIViewController::viewWillDisappear(animated);
    // Remembered even when there is no guide yet: a detail reply may arrive while another screen
    // is on top, and loadPopView reads this flag to create the guide hidden.
    covered_ = true;
    if (guideView_) guideView_->setHidden(true);
}

void AuctionDetailViewController::back() {
    stopFresh();
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// Shared by the first load, pull to refresh, the poll timer, the countdown and the alert after a
// bid. The answer comes back in one of the three service callbacks, which tell it from a bid by
// kDetailApi.
void AuctionDetailViewController::requestDetailData() {
    ZelRequestHandler::invoke(
        ns::Value::dictionary({{"API", kDetailApi}, {"APIKey", std::string(ZelApi::nameForNumber(kDetailApi))}}),
        ns::Value::dictionary({{"goodsId", ns::Value(static_cast<long long>(goodsId_))}}),
        self<AuctionDetailViewController>(), 0);
}

// Creates the views once and wires their handlers; the texts and most vertical positions are left
// to layoutUI, which runs on each good reply. Many frames here therefore start at y 0 and mean
// nothing until then.
void AuctionDetailViewController::initUI() {
    using namespace auction_detail;
    auto me = self<AuctionDetailViewController>();
    std::weak_ptr<AuctionDetailViewController> weak = me;
    const cg::Rect client = ZelExtend::clientRect(*this);
    const double W = client.size.width;
    bgView_ = ui::ScrollView::createWithFrame(client);
    // One point taller than the view, so the page has something to scroll and can be pulled to
    // refresh before any content is there. layoutUI keeps the same minimum.
    bgView_->setContentSize({W, client.size.height + 1});
    view()->addSubview(bgView_);
    refresh_ = ui::RefreshControl::createWithFrame({});
    refresh_->addTarget([weak] {
        if (auto s = weak.lock()) s->requestDetailData();
    }, ui::ControlEventValueChanged);
    bgView_->setRefreshControl(refresh_);
    bgView_->addSubview(refresh_);

    picture_ = TTTableImageItem::createWithFrame<TTTableImageItem>(pointsViews::R(0, 0, 320, 173));
    picture_->setBackgroundColor(qorinColor::hexColor("#eeeeee"));
    picture_->loadURLCenterDefaultImage(std::nullopt, ui::Image::imageNamed("bet_default_big"));
    bgView_->addSubview(picture_);
    // Lies over the top of the picture, being added after it at y 0. layoutUI leaves it out of the
    // running height, so showing or hiding it moves nothing else.
    hintStrip_ = ui::View::createWithFrame({0, 0, W, Y(30)});
    hintStrip_->setBackgroundColor(qorinColor::hexColor("ffa200"));
    hintLabel_ = pointsViews::label({0, 0, W, Y(30)}, 13, "#ffffff", "", ui::TextAlignment::Center);
    hintStrip_->addSubview(hintLabel_);
    bgView_->addSubview(hintStrip_);

    infoView_ = ui::View::createWithFrame({0, 0, W, Y(82.5)});
    infoView_->setBackgroundColor(ui::Color::whiteColor());
    nameLabel_ = pointsViews::label({X(22.5), Y(21), X(160), Y(20)}, 17, "#000000");
    auto divider = ui::View::createWithFrame({X(185), Y(15), 1, Y(52)});
    divider->setBackgroundColor(ui::Color::colorWithWhite(0.5, 0.2));
    statusLabel_ = pointsViews::label({X(220.5), Y(15), X(95), Y(30)}, 21.5, "#53ab3a");
    worthLabel_ = pointsViews::label({X(21), Y(51), X(160), Y(16)}, 14, "#7a7f83");
    timeLabel_ = pointsViews::label({X(212), Y(51), X(105), Y(16)}, 12, "#7a7f83");
    for (const ui::ViewPtr& v : {ui::ViewPtr(nameLabel_), divider, ui::ViewPtr(statusLabel_), ui::ViewPtr(worthLabel_),
                                 ui::ViewPtr(timeLabel_)})
        infoView_->addSubview(v);
    bgView_->addSubview(infoView_);

    countStrip_ = ui::View::createWithFrame({0, 0, W, Y(44)});
    countTitle_ = pointsViews::label({X(47.5), Y(7), X(100), Y(30)}, 13, "#7a7f83", "本轮竞价倒计时");
    countStrip_->addSubview(countTitle_);
    const cg::Rect countBox{X(155), Y(7), X(150), Y(30)};
    // The 1000 is only a starting value: the strip is hidden until layoutUI sets the countdown
    // from the reply's timestamp.
    countdown_ = ZelDateCountdownFlipView::createWithTargetCountdown(1000, countBox, qorinColor::hexColor("#39a5f1"));
    pointsViews::fitInto(*countdown_, countBox);
    countdown_->setDelegate(std::weak_ptr<ZelGroupedFlipNumberViewDelegate>(me));
    countStrip_->addSubview(countdown_);
    bgView_->addSubview(countStrip_);

    panels_ = ui::View::createWithFrame({X(28), 0, W - 2 * X(28), Y(116)});
    panels_->setBackgroundColor(ui::Color::whiteColor());
    panels_->layer()->setCornerRadius(5);
    panels_->setClipsToBounds(true);
    const double half = panels_->frame().size.width / 2;
    // Side 0 holds the user's own bid and side 1 the leading one; fillPanel uses the same index.
    // Each side takes half the width, so with a panel 264 wide the second starts at x 132.
    for (int i = 0; i < 2; ++i) {
        const double x0 = half * i;
        auto band = ui::View::createWithFrame({x0, 0, half, Y(32)});
        band->setBackgroundColor(qorinColor::hexColor("#53ab3a"));
        headings_[i] = pointsViews::label({0, 0, half, Y(32)}, 13, "#ffffff", "", ui::TextAlignment::Center);
        band->addSubview(headings_[i]);
        panels_->addSubview(band);
        names_[i] = pointsViews::label({x0, Y(40), half, Y(18)}, 13, "#454545", "", ui::TextAlignment::Center);
        peasLabels_[i] = pointsViews::label({x0, Y(62), half, Y(28)}, 22.5, "#ef7910");
        units_[i] = pointsViews::label({x0, Y(70), X(30), Y(18)}, 12, "#7a7f83");
        // Covers the same area as the name, amount and unit labels and is added last, so its text
        // is drawn over theirs if a reply fills both.
        lines_[i] = pointsViews::label({x0, Y(32), half, Y(84)}, 14, "#7a7f83", "", ui::TextAlignment::Center);
        lines_[i]->setNumberOfLines(0);
        for (const auto& l : {names_[i], peasLabels_[i], units_[i], lines_[i]}) panels_->addSubview(l);
    }
    bestPeasLabel_ = peasLabels_[1];
    bgView_->addSubview(panels_);

    bidList_ = ui::TableView::createWithFrame({0, 0, W, 0}, ui::TableViewStyle::Plain);
    bidList_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // Touches go through to the page behind, which does the scrolling. layoutUI makes the table as
    // tall as its rows, so no row needs the table itself to scroll.
    bidList_->setUserInteractionEnabled(false);
    bidList_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    bidList_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    bgView_->addSubview(bidList_);

    rulesBlock_ = ui::View::createWithFrame({0, 0, W, Y(200)});
    rulesBlock_->setBackgroundColor(ui::Color::whiteColor());
    rulesButton_ = plainButton({(W - X(150)) / 2, Y(12), X(150), Y(23)});
    rulesButton_->setTitle(std::string("   查看竞拍规则"), ui::ControlStateNormal);
    rulesButton_->setBackgroundImage(ui::Image::imageNamed("bet_rule_button"), ui::ControlStateNormal);
    rulesButton_->setTitleColor(qorinColor::hexColor("#53ab3a"), ui::ControlStateNormal);
    rulesButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    rulesButton_->layer()->setBorderColor(qorinColor::hexColor("#53ab3a"));
    rulesButton_->layer()->setBorderWidth(1);
    rulesButton_->layer()->setCornerRadius(16.5);
    rulesButton_->addTarget([weak] {
        if (auto s = weak.lock()) s->showRules();
    }, ui::ControlEventTouchUpInside);
    rulesBlock_->addSubview(rulesButton_);
    introMark_ = pointsViews::rule({X(17), 0, 2, 15}, "#53ab3a");
    rulesMark_ = pointsViews::rule({X(17), 0, 2, 15}, "#53ab3a");
    introHeading_ = pointsViews::label({X(23), 0, X(200), 20}, 15, "#5d5d5d", "礼品介绍");
    rulesHeading_ = pointsViews::label({X(23), 0, X(200), 20}, 15, "#5d5d5d", "使用说明");
    introLabel_ = pointsViews::label({}, 13, "#7a6f83");
    rulesLabel_ = pointsViews::label({}, 13, "#7a6f83");
    introLabel_->setNumberOfLines(0);
    rulesLabel_->setNumberOfLines(0);
    for (const ui::ViewPtr& v : {introMark_, rulesMark_, ui::ViewPtr(introHeading_), ui::ViewPtr(rulesHeading_),
                                 ui::ViewPtr(introLabel_), ui::ViewPtr(rulesLabel_)})
        rulesBlock_->addSubview(v);
    earnLink_ = plainButton({0, 0, W, Y(30)});
    earnLink_->setTitle(std::string("旅豆不够，快来这里赚旅豆！"), ui::ControlStateNormal);
    earnLink_->setTitleColor(qorinColor::hexColor("#53ab3a"), ui::ControlStateNormal);
    earnLink_->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    earnLink_->addTarget([weak] {
        if (auto s = weak.lock()) s->goToEarnBean();
    }, ui::ControlEventTouchUpInside);
    // Measured with the same string and font size as the link's title. If either changes, change
    // both, or the underline no longer fits the text.
    const double linkWidth = ui::sizeWithFont("旅豆不够，快来这里赚旅豆！", *ui::Font::systemFontOfSize(14)).width;
    earnUnderline_ = pointsViews::rule({(W - linkWidth) / 2, Y(23), linkWidth, 1}, "#53ab3a");
    earnLink_->addSubview(earnUnderline_);
    rulesBlock_->addSubview(earnLink_);
    bgView_->addSubview(rulesBlock_);

    // Added to the screen's view and not to bgView_, so the bid bar stays at the bottom while the
    // page scrolls beneath it.
    toolView_ = ui::View::createWithFrame({0, client.size.height - Y(67), W, Y(67)});
    toolView_->setBackgroundColor(ui::Color::whiteColor());
    orderArea_ = ui::View::createWithFrame({0, 0, X(180), Y(67)});
    subButton_ = CountButton::createWithFrame<CountButton>({X(14), Y(17.5), X(35), Y(35)});
    addButton_ = CountButton::createWithFrame<CountButton>({X(131), Y(17.5), X(35), Y(35)});
    for (const auto& b : {subButton_, addButton_}) {
        // valueChanged reads this mark to tell the two buttons apart, as both report to the same
        // delegate method.
        b->setIsIncrement(b == addButton_);
        b->layer()->setCornerRadius(5);
        b->setAnimationButtonDuration(0.2f);
        b->setFillPercent(0.01f);
        b->setFillTimerSpeed(4);
        b->setDelegate(std::weak_ptr<CountButtonDelegate>(me));
        orderArea_->addSubview(b);
    }
    // A tap and the CountButton delegate are separate ways in, but both end in subButtonTapped or
    // addButtonTapped, so the limits on the amount are kept in one place.
    subButton_->addTarget([weak] {
        if (auto s = weak.lock()) s->subButtonTapped();
    }, ui::ControlEventTouchUpInside);
    addButton_->addTarget([weak] {
        if (auto s = weak.lock()) s->addButtonTapped();
    }, ui::ControlEventTouchUpInside);
    amountLabel_ = pointsViews::label({X(49), Y(12), X(82), Y(28)}, 21, "#ef7910", "0", ui::TextAlignment::Center);
    totalLabel_ = pointsViews::label({X(40), Y(42), X(100), Y(15)}, 12, "#7a7f83", "", ui::TextAlignment::Center);
    orderArea_->addSubview(amountLabel_);
    orderArea_->addSubview(totalLabel_);
    toolView_->addSubview(orderArea_);
    auctionButton_ = plainButton({X(186), Y(17.5), X(120), Y(35)});
    auctionButton_->layer()->setCornerRadius(6);
    auctionButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    auctionButton_->addTarget([weak] {
        if (auto s = weak.lock()) s->auctionbuttonTapped();
    }, ui::ControlEventTouchUpInside);
    toolView_->addSubview(auctionButton_);
    view()->addSubview(toolView_);

    // Before the first reply only the picture's placeholder shows.
    for (const ui::ViewPtr& v : {hintStrip_, infoView_, countStrip_, panels_, ui::ViewPtr(bidList_), rulesBlock_, toolView_})
        v->setHidden(true);
}

// Takes over a detail reply. The members are set before layoutUI runs because it and
// updateToolView read them, and firstLoad_ is cleared last, so a failed first reply leaves the
// next one to count as the first.
void AuctionDetailViewController::presentDetailSuccess(const ns::Value& reply) {
    // A detail that did not come keeps the auction shown.
    const ServerReply r(reply);
    if (!r.succeeded()) return CustomAlertView::getInstance()->show(r.message("竞拍详情获取失败"));
    // The page reads the stored data, not the reply, so the limit on list length also bounds the
    // number of bid rows and the height computed from it.
    setData(reply_values::withListsCut(r.success(), kMostListedItems));
    const ns::Value& d = data();
    auctionFlag_ = static_cast<long>(pointsViews::integer(d["auctionFlag"]));
    // A bidder that is not a dictionary becomes an empty value. fillPanel then blanks that side,
    // and updateToolView takes it as a sign that nobody leads yet.
    userBidder_ = d["userBidder"].isDictionary() ? d["userBidder"] : ns::Value();
    bestBidder_ = d["bestBidder"].isDictionary() ? d["bestBidder"] : ns::Value();
    // Falls back to an empty array so that count() gives 0 rows, and with it a table of height 0.
    biddersArray_ = d["bidders"].isArray() ? d["bidders"] : ns::Value::emptyArray();
    rulesUrl_ = d.contains("rulesUrl") ? std::optional<std::string>(pointsViews::text(d["rulesUrl"])) : std::nullopt;
    basePeas_ = pointsViews::integer(d["basePeas"]);
    peas_ = pointsViews::integer(bestBidder_["peas"]);
    userPeas_ = pointsViews::integer(d["userPeas"]);
    lowPeas_ = pointsViews::integer(d["lowPeas"]);
    refreshFlag_ = static_cast<long>(pointsViews::integer(d["refreshFlag"]));
    refreshTimestamp_ = d["refreshTimestamp"].floatValue();
    // The first reply sets the offer to the higher of base price and best bid; later ones keep the
    // user's choice unless the best bid has passed it. With base 100 and best 150 the offer starts
    // at 150. If the user raises it to 200, a poll with best 180 leaves 200, while one with best
    // 250 lifts it to 250.
    outPeas_ = firstLoad_ ? std::max(basePeas_, peas_) : std::max(outPeas_, peas_);
    if (refreshFlag_ == 1) {
        // The reply gives the interval in milliseconds, so 5000 asks for 5 seconds. Zero or less
        // takes the fallback, and a very short interval is raised to the minimum to keep the poll
        // from flooding the server.
        const double asked = double(refreshTimestamp_) / 1000;
        startFreshWithInterval(asked <= 0 ? kFallbackPollSeconds : std::max(kMinPollSeconds, asked));
    } else {
        stopFresh();
    }
    layoutUI();
    firstLoad_ = false;
}

// Each polled reply calls this again, so a running timer is left as it is: its interval stays the
// first one asked for until stopFresh has run. Without a navigation controller nothing starts,
// which keeps a reply that arrives after the screen was popped from reviving the poll.
void AuctionDetailViewController::startFreshWithInterval(double seconds) {
    if (pressingTimer_ || !navigationController()) return;
    std::weak_ptr<AuctionDetailViewController> weak = self<AuctionDetailViewController>();
    pressingTimer_ = ns::Timer::scheduledTimerWithTimeInterval(seconds, true, [weak](ns::Timer&) {
        if (auto s = weak.lock()) s->requestDetailData();
    });
}

void AuctionDetailViewController::stopFresh() {
    if (!pressingTimer_) return;
    pressingTimer_->invalidate();
    // Cleared as well as invalidated, because startFreshWithInterval takes a set pointer to mean
    // that the poll is running.
    pressingTimer_ = nullptr;
}

// Writes one side of the panel in full, blanking name, amount and unit when there is no bidder, so
// nothing from an earlier reply is left behind. The amount and unit are then placed by the
// measured width of the number.
void AuctionDetailViewController::fillPanel(int side, const ns::Value& bidder, const std::string& heading,
                                            const std::string& line) {
    headings_[side]->setText(heading);
    if (bidder.isDictionary()) {
        names_[side]->setText(pointsViews::text(bidder["nickname"]));
        peasLabels_[side]->setText(std::to_string(pointsViews::integer(bidder["peas"])));
        units_[side]->setText("旅豆");
    } else {
        names_[side]->setText("");
        peasLabels_[side]->setText("");
        units_[side]->setText("");
    }
    lines_[side]->setText(line);
    const double half = panels_->frame().size.width / 2, x0 = half * side;
    const double w = ui::sizeWithFont(peasLabels_[side]->text(), *peasLabels_[side]->font()).width;
    // Centres the number in its half, then moves it 15 to the left to make room for the unit. With
    // half 132 and a number 60 wide, x is 36 - 15 = 21 from the side's edge, and the unit starts
    // at 21 + 60 + 5 = 86.
    const double x = x0 + (half - w) / 2 - 15;
    peasLabels_[side]->setFrame({x, pointsViews::Y(62), w, pointsViews::Y(28)});
    units_[side]->setFrame({x + w + 5, pointsViews::Y(70), pointsViews::X(30), pointsViews::Y(18)});
}

// Fills the page from data() and stacks it from top to bottom. It runs on each good reply, so
// everything it shows for one state it must also hide or reset for the others.
void AuctionDetailViewController::layoutUI() {
    using namespace auction_detail;
    const ns::Value& d = data();
    const double W = bgView_->frame().size.width;
    // Polled replies may repeat the flag; loadPopView ignores the call while the guide is still
    // up.
    if (pointsViews::integer(d["isFirst"]) == 1) loadPopView();
    if (d.contains("image")) {
        const std::string image = pointsViews::text(d["image"]);
        // The size is worked out from the address, so the page can be laid out before the picture
        // has loaded. A 640 by 346 picture gets the height Y(320 * 346 / 640) = Y(173), the same
        // as the placeholder.
        const cg::Size size = pointsViews::imageSizeForUrl(image);
        if (size.width > 0 && size.height > 0) {
            picture_->setFrame({0, 0, X(320), Y(320 * size.height / size.width)});
            // A cached picture is set directly, so a poll does not put the placeholder back in its
            // place.
            if (auto cached = picture_->imageFromCacheWithUrl(image)) {
                picture_->setImage(cached);
            } else {
                picture_->setBackgroundColor(ui::Color::whiteColor());
                picture_->loadURLCenterDefaultImage(image, ui::Image::imageNamed("bet_default_big"));
            }
        } else {
            // Without a usable size the picture shrinks to nothing and the blocks below move up to
            // the top. When the reply has no image at all, the earlier frame stays.
            picture_->setFrame({});
        }
    }
    hintLabel_->setText(pointsViews::text(d["hint"]));
    hintStrip_->setHidden(pointsViews::integer(d["timeFlag"]) != 1);
    infoView_->setHidden(false);
    nameLabel_->setText(pointsViews::text(d["goodsTitle"]));
    statusLabel_->setText(pointsViews::text(d["auctionButton"]));
    worthLabel_->setText("价值:￥" + std::to_string(pointsViews::integer(d["worth"])));
    timeLabel_->setText(pointsViews::text(d["auctionDesc"]));

    const long long timestamp = static_cast<std::int32_t>(pointsViews::integer(d["timestamp"]));
    // A timestamp below 1 means there is no countdown; the strip is then hidden and left out of
    // the height added up below.
    const bool counting = timestamp >= 1;
    countStrip_->setHidden(!counting);
    countTitle_->setHidden(!counting);
    countdown_->setHidden(!counting);
    if (counting) {
        countdown_->setNumberColor(qorinColor::hexColor("#39a5f1"));
        countdown_->setSpace(X(7.5));
        countdown_->setSpaceFontNum(pointsViews::F(11));
        countdown_->setTargetCountdown(static_cast<double>(timestamp));
    } else {
        // Stopped and not merely hidden, since a running countdown would go on calling the
        // delegate, which can send requests.
        countdown_->stopAnimation();
    }

    panels_->setHidden(false);
    // Both sides must be filled before updateToolView, which may write the starting price over
    // side 1 and reuses the heading and line set here.
    fillPanel(0, userBidder_, pointsViews::text(d["leftBannerDesc"]), pointsViews::text(d["userDesc"]));
    fillPanel(1, bestBidder_, pointsViews::text(d["rightBannerDesc"]), pointsViews::text(d["bidDesc"]));
    updateToolView();

    rulesBlock_->setHidden(false);
    // y runs inside rulesBlock_, whose origin is placed later. It starts below the rules button
    // (top 12, height 23) plus a gap of 20, and ends as the height of the whole block.
    double y = Y(12) + Y(23) + Y(20);
    introMark_->setFrame({X(17), y + 2.5, 2, 15});
    introHeading_->setFrame({X(23), y, X(200), 20});
    y += 26;
    introLabel_->setText(pointsViews::text(d["introduction"]));
    // The text height depends on the wrapped width, so it is measured with the same W - X(40) that
    // the frame gets. What follows moves down by that height.
    const double introH = pointsViews::wrappedSize(introLabel_->text(), introLabel_->font(), W - X(40)).height;
    introLabel_->setFrame({X(20), y, W - X(40), introH});
    y += introH + Y(15);
    rulesMark_->setFrame({X(17), y + 2.5, 2, 15});
    rulesHeading_->setFrame({X(23), y, X(200), 20});
    y += 26;
    rulesLabel_->setText(pointsViews::text(d["rules"]));
    const double rulesH = pointsViews::wrappedSize(rulesLabel_->text(), rulesLabel_->font(), W - X(40)).height;
    rulesLabel_->setFrame({X(20), y, W - X(40), rulesH});
    y += rulesH + Y(15);
    earnLink_->setFrame({0, y, W, Y(30)});
    y += Y(30) + Y(10);

    bidList_->setHidden(false);
    bidList_->reloadData();
    // Must give the same height as tableViewHeightForRowAtIndexPath, or the table's frame would
    // cut off rows or leave a gap below them.
    const double rowH = ZelScreenMetrics::screenHeight() >= 667 ? W * 32 / 320 : 32;
    // Vertical order: the page scrolls as a whole, the list never by itself.
    double top = picture_->frame().origin.y + picture_->frame().size.height;
    infoView_->setFrame({0, top, W, Y(82.5)});
    top += Y(82.5);
    // The strip's gap and height count only while it is visible, so the panels close up under the
    // info block otherwise.
    if (counting) {
        countStrip_->setFrame({0, top + Y(17), W, Y(44)});
        top += Y(17) + Y(44);
    }
    panels_->setFrame({X(28), top + Y(17), W - 2 * X(28), Y(116)});
    top += Y(17) + Y(116) + Y(10);
    bidList_->setFrame({0, top, W, rowH * double(biddersArray_.count())});
    top += rowH * double(biddersArray_.count()) + Y(10);
    rulesBlock_->setFrame({0, top, W, y});
    top += y;
    // The extra Y(80) lets the last line scroll clear of the bid bar, which covers the bottom
    // Y(67) of the screen.
    bgView_->setContentSize({W, std::max(top + Y(80), bgView_->frame().size.height + 1)});
}

// Status -1 hides the button, 1 makes it active in the given colour, or in green when that is
// null, and other values make it grey and deaf to touches. The calls here pass -1 or 1 or 0
// through this one place, so look and behaviour stay in step.
void AuctionDetailViewController::updatButton(const ui::ButtonPtr& button, int status, const char* backColor) {
    if (status == -1) {
        button->setHidden(true);
        return;
    }
    button->setHidden(false);
    if (status == 1) {
        button->setBackgroundColor(qorinColor::hexColor(backColor ? backColor : "#4ca920"));
        button->setUserInteractionEnabled(true);
    } else {
        button->setBackgroundColor(qorinColor::hexColor("d4d4d4"));
        button->setUserInteractionEnabled(false);
    }
}

// Turns auctionFlag_ into the state of the bid bar. Up to 4 the steppers are shown beside the
// button; above that the button takes the full width with the reply's own text. The switch then
// decides whether it reacts and what a tap means.
void AuctionDetailViewController::updateToolView() {
    using namespace auction_detail;
    const ns::Value& d = data();
    const double W = toolView_->frame().size.width;
    toolView_->setHidden(false);
    // Cleared first, so that only the branch for flags 1 and 2 can allow a bid. A state that does
    // not set it again leaves bidding closed.
    bidSends_ = false;
    if (auctionFlag_ <= 4) {
        orderArea_->setHidden(false);
        auctionButton_->setTitle(std::string("竞 拍"), ui::ControlStateNormal);
        auctionButton_->setFrame({X(186), Y(17.5), X(120), Y(35)});
        totalLabel_->setText("总旅豆" + std::to_string(userPeas_));
        showAmount();
    } else {
        orderArea_->setHidden(true);
        auctionButton_->setTitle(pointsViews::text(d["bannerDesc"]), ui::ControlStateNormal);
        auctionButton_->setFrame({(W - X(260)) / 2, Y(16), X(260), Y(35)});
    }
    // Puts the base price where the leading bid would stand, with an empty name, and keeps the
    // heading and line already there. If the reply carries no base price, the panel stays as it
    // is.
    auto startingPrice = [this, &d] {
        if (!d.contains("basePeas")) return;
        fillPanel(1, ns::Value::dictionary({{"nickname", ""}, {"peas", basePeas_}}), headings_[1]->text(), lines_[1]->text());
    };
    switch (auctionFlag_) {
        case 0:
            updatButton(auctionButton_, 0);
            startingPrice();
            break;
        case 1:
        case 2:
            // A bid above the balance is not offered.
            if (outPeas_ > userPeas_) {
                updatButton(auctionButton_, 0);
            } else {
                updatButton(auctionButton_, 1, "ffa200");
                bidSends_ = true;
            }
            // Once somebody leads, their bid stays on show; the base price takes the place only
            // while there is no leader.
            if (!bestBidder_.isDictionary()) startingPrice();
            break;
        case 3:
        case 4:
            updatButton(auctionButton_, 0);
            break;
        case 5:
            // The button is active here although bidSends_ is still false: auctionbuttonTapped
            // opens the exchange record for flag 5 and sends no bid.
            updatButton(auctionButton_, 1, "ffa200");
            break;
        default:
            updatButton(auctionButton_, 0);
            break;
    }
    numButtonUpdate();
}

// Decides anew after each step whether the chosen amount is covered by the balance. The callers
// check for flags 1 and 2 first, because this would otherwise switch on the button of an auction
// that takes no bids.
void AuctionDetailViewController::refreshBidButton() {
    bidSends_ = outPeas_ <= userPeas_;
    updatButton(auctionButton_, bidSends_ ? 1 : 0, "ffa200");
}

// Picture, colour and touch handling change together, so a stepper that looks disabled also
// ignores taps.
void AuctionDetailViewController::setStepper(const std::shared_ptr<CountButton>& button, bool enabled, bool increment) {
    const char* image = increment ? (enabled ? "bet_add_button" : "bet_add_button_clear")
                                  : (enabled ? "bet_sub_button" : "bet_sub_button_clear");
    button->setImage(ui::Image::imageNamed(image), ui::ControlStateNormal);
    updatButton(button, enabled ? 1 : 0, "#4ca920");
}

void AuctionDetailViewController::showAmount() { amountLabel_->setText(std::to_string(outPeas_)); }

void AuctionDetailViewController::numButtonUpdate() {
    // An offer cannot go below the higher of base price and best bid: with base 100 and best 150
    // the floor is 150.
    const long long floor = std::max(basePeas_, peas_);
    setStepper(subButton_, outPeas_ - lowPeas_ > floor, false);
    setStepper(addButton_, outPeas_ + lowPeas_ < userPeas_, true);
    showAmount();
}

void AuctionDetailViewController::subButtonTapped() {
    const long long floor = std::max(basePeas_, peas_);
    // Steps down by lowPeas_ only if the result is not under the floor. With floor 100 and step
    // 10, 120 goes to 110 and then to 100, where the button is switched off; one more call would
    // change nothing.
    if (outPeas_ - lowPeas_ >= floor) outPeas_ -= lowPeas_;
    setStepper(subButton_, outPeas_ > floor, false);
    setStepper(addButton_, outPeas_ < userPeas_, true);
    showAmount();
    if (auctionFlag_ == 1 || auctionFlag_ == 2) refreshBidButton();
}

void AuctionDetailViewController::addButtonTapped() {
    // Stops at the balance without shortening the step: with 500 beans and step 10, 490 goes to
    // 500, but 495 stays at 495.
    if (outPeas_ + lowPeas_ <= userPeas_) outPeas_ += lowPeas_;
    setStepper(subButton_, outPeas_ > basePeas_, false);
    setStepper(addButton_, outPeas_ < userPeas_, true);
    showAmount();
    if (auctionFlag_ == 1 || auctionFlag_ == 2) refreshBidButton();
}

// Called by CountButton through its delegate, and takes the same step as a tap, so both ways
// respect the floor and the balance.
void AuctionDetailViewController::valueChanged(const std::shared_ptr<CountButton>& button) {
    if (!button) return;
    if (button->isIncrement())
        addButtonTapped();
    else
        subButtonTapped();
    showAmount();
}

// One button with two meanings: for flag 5 it opens the record, otherwise it bids. The request
// carries the whole offer, outPeas_, not the amount by which it was raised.
void AuctionDetailViewController::auctionbuttonTapped() {
    if (auctionFlag_ == 5) {
        gotoRecord();
        return;
    }
    // Checks again at the moment of sending, so the bid does not depend on the button having been
    // disabled in time.
    if (!bidSends_ || outPeas_ > userPeas_) return;
    ZelRequestHandler::invoke(
        ns::Value::dictionary({{"API", kBidApi}, {"APIKey", std::string(ZelApi::nameForNumber(kBidApi))}}),
        ns::Value::dictionary({{"goodsId", ns::Value(static_cast<long long>(goodsId_))}, {"peas", outPeas_}}),
        self<AuctionDetailViewController>(), 2);
}

// Handles the answer to a bid. A refusal shows the message and leaves the page and the chosen
// amount as they are; an accepted bid shows the server's text and waits for the user.
void AuctionDetailViewController::autionGoodsSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, r.message("竞拍失败"), {}, "确定");
        return;
    }
    // Kept so that alertViewClickedButtonAtIndex can recognise this alert by its address and
    // reload the detail only for it.
    bidAlert_ = UIAlertViewUtil::showAlertViewWithTitle(
        std::nullopt, pointsViews::text(r.success()["desc"]),
        std::weak_ptr<ui::AlertViewDelegate>(self<AuctionDetailViewController>()), "确定");
}

void AuctionDetailViewController::alertViewClickedButtonAtIndex(ui::AlertView& alertView, long) {
    if (&alertView != bidAlert_.get()) return;
    // The alert is not used after this reset, as bidAlert_ may have been the last pointer holding
    // it.
    bidAlert_ = nullptr;
    requestDetailData();
}

void AuctionDetailViewController::groupedFlipNumberViewDidChangeValue(ZelGroupedFlipNumberView&, std::uint64_t value,
                                                                      bool) {
    // Asks for a fresh detail when the countdown reaches this value, whether or not the poll timer
    // is running.
    if (value == 58) requestDetailData();
}

void AuctionDetailViewController::showRules() {
    // The address comes from the reply, so it is opened only if isAllowedWebURL accepts it. With
    // no address, a refused one, no page or no navigation controller, the tap does nothing.
    if (!rulesUrl_ || !productHosts::isAllowedWebURL(*rulesUrl_)) return;
    if (auto page = FunctionProxy::makeWebPage(*rulesUrl_, "竞拍规则说明"); page && navigationController())
        navigationController()->pushViewController(page, true);
}

void AuctionDetailViewController::goToEarnBean() {
    auto centre = ExchangeCenterViewController::create();
    // Set before the push, so the selection is already in place when the new screen comes up.
    centre->setSelectIndex(1);
    if (navigationController()) navigationController()->pushViewController(centre, true);
}

void AuctionDetailViewController::gotoRecord() {
    if (navigationController()) navigationController()->pushViewController(ExchangeRecordViewController::create(), true);
}

// Lays the guide over the whole window, above the navigation bar too. Since it is not part of this
// screen's view, viewWillAppear, viewWillDisappear, removeFullScreenView and the destructor have
// to look after it.
void AuctionDetailViewController::loadPopView() {
    if (guideView_ && guideView_->superview()) return;
    auto window = ui::Application::sharedApplication()->keyWindow();
    if (!window) return;
    const double W = ZelScreenMetrics::screenWidth(), H = ZelScreenMetrics::screenHeight();
    guideView_ = ui::ScrollView::createWithFrame({0, 0, W, H});
    guideView_->setBackgroundColor(qorinColor::hexColor("#000000", 0.8f));
    guideView_->setShowsHorizontalScrollIndicator(false);
    guideView_->setShowsVerticalScrollIndicator(false);
    guideView_->setPagingEnabled(false);
    // The picture leaves 32 on each side and its height follows from the width at 1358 to 509. On
    // a 320-point screen it is 256 wide and about 683 high, often taller than the screen, which is
    // why the guide is a scroll view.
    const double pw = W - 64, ph = pw * 1358 / 509;
    auto lead = ui::ImageView::createWithFrame({32, 101, pw, ph});
    lead->setImage(ui::Image::imageNamed("auction_lead.png"));
    guideView_->addSubview(lead);
    // Centres the 49-point button on the picture's top right corner, to within half a point: it
    // spans y 77 to 126, and the picture starts at 101.
    auto close = auction_detail::plainButton({32 + pw - 24, 77, 49, 49});
    close->setImage(ui::Image::imageNamed("auction_close"), ui::ControlStateNormal);
    std::weak_ptr<AuctionDetailViewController> weak = self<AuctionDetailViewController>();
    close->addTarget([weak] {
        if (auto s = weak.lock()) s->removeFullScreenView();
    }, ui::ControlEventTouchUpInside);
    guideView_->addSubview(close);
    // 202 is the 101 above the picture plus the same again below it, so at width 320 the content
    // is about 885 high.
    guideView_->setContentSize({W, ph + 202});
    // A reply that comes while another screen covers the auction keeps the guide for its return.
    guideView_->setHidden(covered_);
    window->addSubview(guideView_);
    // Held beside the guide so the destructor can tell whether the window still exists before it
    // touches the guide.
    guideWindow_ = window;
}

// Used by the close button and when the screen leaves its stack. Calling it twice does no harm,
// because the pointer is cleared after the first call.
void AuctionDetailViewController::removeFullScreenView() {
    if (guideView_) guideView_->removeFromSuperview();
    guideView_ = nullptr;
    guideWindow_.reset();
}

long AuctionDetailViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(biddersArray_.count());
}

std::optional<double> AuctionDetailViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // On screens at least 667 high the rows grow with the width: 414 points give 414 * 32 / 320 =
    // 41.4. Smaller screens keep 32.
    return ZelScreenMetrics::screenHeight() >= 667 ? ZelScreenMetrics::screenWidth() * 32 / 320 : 32;
}

ui::TableViewCellPtr AuctionDetailViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                 const ui::IndexPath& path) {
    static constexpr const char* kIdentifier = "AuctionTableCellPlain";
    auto cell = table.dequeueReusableCellWithIdentifier(kIdentifier);
    if (!cell) {
        cell = ui::TableViewCell::createWithStyle<ui::TableViewCell>(ui::TableViewCellStyle::Default, kIdentifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        using auction_detail::X;
        // The three labels are created once per cell, in the order name, amount, time. The loop
        // below fills them by position, so this order must match texts.
        cell->contentView()->addSubview(pointsViews::label({X(10), 0, X(80), 32}, 13, "#7a7f83"));
        cell->contentView()->addSubview(pointsViews::label({X(90), 0, X(135), 32}, 13, "#7a7f83", "", ui::TextAlignment::Center));
        cell->contentView()->addSubview(pointsViews::label({X(225), 0, X(35), 32}, 13, "#7a7f83"));
    }
    // A row beyond the list gets an empty dictionary in place of an access past the end.
    const ns::Value& bid = static_cast<std::size_t>(path.row) < biddersArray_.count()
                               ? biddersArray_[static_cast<std::size_t>(path.row)]
                               : ns::Value::emptyDictionary();
    // Set for each row, marked or not, because a reused cell still has the colour of the bid it
    // showed before.
    const auto colour = qorinColor::hexColor(pointsViews::integer(bid["flag"]) != 0 ? "#ef7910" : "#7a7f83");
    const std::string texts[3] = {pointsViews::text(bid["nickname"]),
                                  "￥" + std::to_string(pointsViews::integer(bid["peas"])) + "旅豆",
                                  pointsViews::text(bid["bidTime"])};
    std::size_t i = 0;
    // Only labels count towards the index, so other subviews of the cell do not shift the texts,
    // and i < 3 keeps it inside the array.
    for (const auto& v : cell->contentView()->subviews())
        if (auto l = std::dynamic_pointer_cast<ui::Label>(v); l && i < 3) {
            l->setText(texts[i++]);
            l->setTextColor(colour);
        }
    return cell;
}

void AuctionDetailViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
}

// Detail and bid replies both arrive here and are told apart by service type. A reply counts as
// finished even if the server refused the request, so each handler checks succeeded() itself.
void AuctionDetailViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidFinishLoad(service);
    if (!service) return;
    if (service->serviceType() == kDetailApi) {
        // Comes before the reply is looked at, so the spinner also stops when the detail turns out
        // to be a refusal.
        refresh_->endRefreshing();
        presentDetailSuccess(service->data());
    }
    if (service->serviceType() == kBidApi) autionGoodsSuccess(service->data());
}

// The page keeps its last contents and the poll timer goes on, so the next tick tries again. Only
// the spinner has to be stopped, and only for the detail, since a bid does not start it.
void AuctionDetailViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                              const ns::ErrorPtr& error) {
    ZelUIViewController::serviceDidFailLoadWithError(service, error);
    if (service && service->serviceType() == kDetailApi) refresh_->endRefreshing();
}

// A cancelled request reaches neither of the other two callbacks' endRefreshing, so without this
// the spinner would keep turning.
void AuctionDetailViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidCancelLoad(service);
    if (service && service->serviceType() == kDetailApi) refresh_->endRefreshing();
}
