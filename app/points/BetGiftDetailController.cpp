/*
 * Fetches one gift from the server, builds a scrolling page from the reply and exchanges the gift
 * on request. Requests go out through ZelRequestHandler with the page as receiver, and
 * serviceDidFinishLoad routes a reply by its API number to the page builder or to the exchange
 * answer. The detail reply kept by setData is shared state: the button, the check in exchange()
 * and the form opened later read it. A running countdown ends in a new detail request, and a
 * successful reply rebuilds the views. An accepted exchange first shows an alert, and the tap on
 * it decides the next page.
 */
#include "app/points/BetGiftDetailController.h"

#include <cmath>
#include <cstdio>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "app/points/BetExchangeFormController.h"
#include "app/points/BetExchangeResultController.h"
#include "app/points/PointsViews.h"
#include "app/services/ZelRequestHandler.h"
#include "app/services/ZelUtil.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelModalPopup.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/widgets/TTTableImageItem.h"
#include "ca/Animation.h"
#include "ns/Dispatch.h"
#include "ns/Log.h"
#include "ui/NavigationController.h"
#include "ui/StringDrawing.h"

ZEL_DEFINE_CLASS(BetGiftDetailController, [](auto& c) {
    using S = BetGiftDetailController;
    // The setter just stores the id and starts no request, so the input has to arrive before
    // viewDidLoad sends the first one.
    c.property("presentId", &S::presentId, &S::setPresentId).input();
})

namespace gift_detail_detail {
// Reloads and held answers left from an earlier page count for nothing.
std::uint64_t& reloadGeneration() {
    // One counter serves all pages of this class. If page A armed its reload with 4 and page B
    // then takes 5, A's block finds 4 != 5 and does nothing.
    static std::uint64_t g = 0;
    return g;
}
}  // namespace gift_detail_detail

std::shared_ptr<BetGiftDetailController> BetGiftDetailController::createWithPresentId(std::int64_t presentId) {
    auto s = std::make_shared<BetGiftDetailController>();
    s->initWithPresentId(presentId);
    return s;
}

void BetGiftDetailController::initWithPresentId(std::int64_t presentId) {
    // The qualified call runs the base init and bypasses this class's own init(), so a page
    // created with an id does not go through the login check there.
    ZelUIViewController::init();
    presentId_ = presentId;
}

void BetGiftDetailController::init() {
    ZelUIViewController::init();
    setNeedLogin(!ZelUtil::checkUserLogin());
}

BetGiftDetailController::~BetGiftDetailController() {
    // The popup is shared and outlives the page, so a dialog still open must be closed here; the
    // flag spares a popup that this page did not open.
    if (grabShown_) ZelModalPopup::sharedInstance()->closeAction();
}

void BetGiftDetailController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("礼物详情");
    setCannotBeBack(true);
    hotFlag_ = 0;
    requestDetail();
}

// A page taken off its stack can still be alive while something holds it, so the delayed blocks
// test this besides locking their weak pointer.
bool BetGiftDetailController::onStack() const { return navigationController() != nullptr; }

void BetGiftDetailController::requestDetail() {
    // The page is the receiver, so the answer comes back through the serviceDid... methods. Both
    // the first load and the countdown's reload come through here.
    ZelRequestHandler::invoke(
        ns::Value::dictionary({{"API", kDetailApi}, {"APIKey", std::string(ZelApi::nameForNumber(kDetailApi))}}),
        ns::Value::dictionary({{"presentId", ns::Value(static_cast<long long>(presentId_))}}),
        self<BetGiftDetailController>(), 2);
}

void BetGiftDetailController::presentDetailSuccess(const ns::Value& reply) {
    using pointsViews::X;
    using pointsViews::Y;
    // A detail that did not come keeps the gift shown.
    const ServerReply r(reply);
    if (!r.succeeded()) {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, r.message("礼品详情获取失败"), {}, "确定");
        return;
    }
    // The cut bounds the work done below: at most 50 winners, for example, give at most 17 pages
    // of three.
    setData(reply_values::withListsCut(r.success(), kMostListedItems));
    // On a reload the earlier views are still there. They go as a whole with their scroll view,
    // and the old list's scrolling is stopped before the list is replaced.
    if (bgView_) bgView_->removeFromSuperview();
    if (winnersList_) winnersList_->cancelScrollAnimation();
    const ns::Value& d = data();
    const cg::Rect client = ZelExtend::clientRect(*this);
    bgView_ = ui::ScrollView::createWithFrame(client);
    // The content is one point taller than the frame, so the page can be dragged even when the
    // gift has little to show.
    bgView_->setContentSize({client.size.width, client.size.height + 1});
    view()->addSubview(bgView_);

    const std::string image = pointsViews::text(d["image"]);
    const cg::Size size = pointsViews::imageSizeForUrl(image);
    auto picture = TTTableImageItem::createWithFrame<TTTableImageItem>({});
    pictureView_ = picture;
    // The height follows the picture's proportions: 640 by 300 gives 320 * 300 / 640 = 150 before
    // scaling. Without a known size the division is skipped, the frame stays empty and nothing is
    // loaded.
    if (size.width > 0 && size.height > 0) {
        picture->setFrame({0, 0, X(320), Y(320 * size.height / size.width)});
        if (auto cached = picture->imageFromCacheWithUrl(image)) {
            picture->setImage(cached);
        } else {
            picture->setBackgroundColor(ui::Color::whiteColor());
            picture->loadURLCenterDefaultImage(image, ui::Image::imageNamed("bet_default_big"));
        }
    }
    bgView_->addSubview(picture);
    // P is the lower edge of the picture and the origin for everything below; with no picture it
    // is 0 and the page moves up.
    const double P = picture->frame().origin.y + picture->frame().size.height;

    bgView_->addSubview(pointsViews::label({X(17), P + Y(10.5), X(110.5), Y(46)}, 16, "#7a6f83",
                                           "价值:￥" + std::to_string(pointsViews::integer(d["worth"]))));
    auto price = pointsViews::label({}, 0, "#F35050", std::to_string(pointsViews::integer(d["costPeas"])));
    price->setFont(ui::Font::boldSystemFontOfSize(33.45));
    // The price is measured after its font is set, because the unit label is placed 4 points after
    // the measured width, however many digits there are.
    const cg::Size priceSize = ui::sizeWithFont(price->text(), *price->font());
    price->setFrame({X(17.5), P + Y(45), priceSize.width, priceSize.height});
    bgView_->addSubview(price);
    bgView_->addSubview(pointsViews::label({X(17.5) + priceSize.width + 4, P + Y(59), X(44), Y(21.5)}, 12.4, "#7a7f83", "旅豆"));

    exchangeButton_ = RoundRectTitleButton::createWithFrame<RoundRectTitleButton>({X(203), P + Y(10), X(100), Y(38)});
    std::weak_ptr<BetGiftDetailController> weak = self<BetGiftDetailController>();
    exchangeButton_->addTarget([weak] {
        if (auto s = weak.lock()) s->exchange();
    }, ui::ControlEventTouchUpInside);
    bgView_->addSubview(exchangeButton_);
    limitLabel_ = pointsViews::label({X(189.5), P + Y(46), X(126), Y(27.5)}, 12, "", "", ui::TextAlignment::Center);
    bgView_->addSubview(limitLabel_);
    const cg::Rect countBox{X(205), P + Y(70), X(100), Y(29)};
    // The 1000 is just a starting value: setButtonStatus either sets the real target or takes the
    // view off the page.
    countdown_ = ZelDateCountdownFlipView::createWithTargetCountdown(1000, countBox, ui::Color::whiteColor());
    pointsViews::fitInto(*countdown_, countBox);
    bgView_->addSubview(countdown_);
    auto line = ui::View::createWithFrame({0, P + Y(96), X(320), 0.5});
    line->setBackgroundColor(ui::Color::colorWithWhite(0.5, 0.5));
    bgView_->addSubview(line);

    double y = P + Y(113);
    // Both are cleared first because a reload may bring no winners line, and
    // startBingoUserAnimation takes a null here as nothing to animate.
    winnersLabel_ = nullptr;
    winnersBox_ = nullptr;
    const std::string userDesc = pointsViews::text(d["userDesc"]);
    if (!pointsViews::isEmpty(d["userDesc"])) {
        winnersBox_ = ui::View::createWithFrame({X(17), y, X(286), Y(33)});
        winnersBox_->setBackgroundColor(qorinColor::hexColor("#dddddd"));
        winnersBox_->layer()->setCornerRadius(4);
        winnersBox_->setClipsToBounds(true);
        winnersLabel_ = pointsViews::label({0, 0, X(286), Y(33)}, pointsViews::F(14), "#484848", userDesc);
        winnersBox_->addSubview(winnersLabel_);
        bgView_->addSubview(winnersBox_);
        // The height is added just when the box exists, so the title closes the gap otherwise.
        y += Y(33 + 10);
    }
    // From a screen height of 667 the font grows with the width: at 375 wide it is 15.4 * 375 /
    // 320, about 18.05.
    const double nameFont = ZelScreenMetrics::screenHeight() >= 667 ? 15.4 * ZelScreenMetrics::screenWidth() / 320 : 15.4;
    bgView_->addSubview(pointsViews::label({X(17), y, X(286), Y(33)}, nameFont, "#5d5d5d", pointsViews::text(d["presentTitle"])));
    y += Y(33);
    bgView_->addSubview(pointsViews::label({X(18), y, X(293), Y(30)}, pointsViews::F(15.4), "#5d5d5d", "礼品介绍"));
    y += Y(30);
    auto intro = pointsViews::label({}, 12.4, "#7a6f83", pointsViews::text(d["introduction"]));
    intro->setNumberOfLines(0);
    // The text wraps to an unknown number of lines, so its height is measured at the same width as
    // the frame, and the next block starts below it. The rules further down are handled the same
    // way.
    const double introH = pointsViews::wrappedSize(intro->text(), intro->font(), X(282)).height;
    intro->setFrame({X(17), y, X(282), introH});
    bgView_->addSubview(intro);
    y += introH + Y(8.5);
    bgView_->addSubview(pointsViews::label({X(17.5), y, X(260), Y(30)}, 15.4, "#5d5d5d", "使用说明"));
    y += Y(30);
    auto rules = pointsViews::label({}, 13, "#7a6f83", pointsViews::text(d["rules"]));
    rules->setNumberOfLines(0);
    const double rulesH = pointsViews::wrappedSize(rules->text(), rules->font(), X(275)).height;
    rules->setFrame({X(18), y, X(275), rulesH});
    bgView_->addSubview(rules);
    double bottom = y + rulesH;

    // The winners, three a page, under the instructions.
    winnersList_ = nullptr;
    const ns::Value& users = d["users"];
    if (users.isArray() && users.count() > 0) {
        ns::Value pages = ns::Value::emptyArray();
        // Seven winners become pages of 3, 3 and 1; the inner limit keeps the last page from
        // reading past the end.
        for (std::size_t i = 0; i < users.count(); i += 3) {
            ns::Value page = ns::Value::emptyArray();
            for (std::size_t j = i; j < std::min(users.count(), i + 3); ++j) page.append(users[j]);
            pages.append(page);
        }
        winnersList_ = VezuduUserScroll::createWithFrame<VezuduUserScroll>({X(17), bottom + Y(15), X(286), Y(114)});
        bgView_->addSubview(winnersList_);
        winnersList_->setArrOfDatas(pages);
        bottom = winnersList_->frame().origin.y + winnersList_->frame().size.height;
    }
    bgView_->setContentSize({client.size.width, std::max(client.size.height + 1, bottom + 40)});

    // These two come last because they use the button, labels and countdown created above;
    // setButtonStatus dereferences them without a null check.
    setButtonStatus(d);
    startBingoUserAnimation();
}

void BetGiftDetailController::setButtonStatus(const ns::Value& d) {
    limitLabel_->setText(pointsViews::text(d["limit"]));
    const long long timestamp = pointsViews::integer(d["timestamp"]);
    // The number is raised even when no countdown follows, so a reload armed by an earlier reply
    // is dropped in that case too.
    const std::uint64_t generation = ++gift_detail_detail::reloadGeneration();
    if (timestamp >= 1) {
        countdown_->setNumberColor(ui::Color::whiteColor());
        countdown_->setSpace(pointsViews::X(7.5));
        countdown_->setSpaceFontNum(pointsViews::F(11));
        countdown_->setTargetCountdown(static_cast<double>(timestamp));
        // The reload runs only while the screen is on its stack.
        std::weak_ptr<BetGiftDetailController> weak = self<BetGiftDetailController>();
        // The timestamp is in milliseconds and the delay in seconds. Whole division plus one puts
        // the reload after the end of the countdown: 4500 gives 4 + 1 = 5 seconds, and 4000 also
        // gives 5.
        ns::dispatchAfter(static_cast<double>(timestamp / 1000 + 1), ns::mainQueue(), [weak, generation] {
            auto s = weak.lock();
            if (!s || generation != gift_detail_detail::reloadGeneration() || !s->onStack()) return;
            s->requestDetail();
        });
    } else {
        countdown_->stopAnimation();
        countdown_->removeFromSuperview();
    }
    exchangeButton_->setTitle(pointsViews::text(d["button"]), ui::ControlStateNormal);
    const auto red = qorinColor::hexColor("#f35050"), grey = qorinColor::hexColor("#cdcdce"),
               dim = qorinColor::hexColor("#7a7f83");
    // Flags 0, 1 and 3 block the exchange and grey the button, while other values allow it.
    // Colours not set in a case keep the look of the button and label, which presentDetailSuccess
    // creates anew for each detail. The blocking values must match the test in exchange().
    switch (pointsViews::integer(d["limitedFlag"])) {
        case 0:
        case 1:
            exchangeButton_->setTitleColor(red, ui::ControlStateNormal);
            exchangeButton_->setBgColor(grey);
            limitLabel_->setTextColor(dim);
            exchangeEnabled_ = false;
            break;
        case 2:
            limitLabel_->setTextColor(red);
            exchangeEnabled_ = true;
            break;
        case 3:
            exchangeButton_->setBgColor(grey);
            limitLabel_->setTextColor(red);
            exchangeEnabled_ = false;
            break;
        case 4:
            limitLabel_->setTextColor(dim);
            exchangeEnabled_ = true;
            break;
        default:
            exchangeEnabled_ = true;
            break;
    }
}

void BetGiftDetailController::startBingoUserAnimation() {
    if (!winnersLabel_ || !winnersBox_) return;
    // The width is capped at 1000, and a text of 70 or less stays still where it is.
    const double width = std::min(1000.0, ui::sizeWithFont(winnersLabel_->text(), *winnersLabel_->font()).width);
    if (width <= 70) return;
    cg::Rect f = winnersLabel_->frame();
    const double start = f.origin.x + f.size.width;
    winnersLabel_->setFrame({start, f.origin.y, width, f.size.height});
    auto run = ca::BasicAnimation::animationWithKeyPath("transform.translation.x");
    run->setFromValue(0.0);
    // The label starts at the right edge of its clipping box and moves until its own right edge
    // reaches the left one. With a start of 286 and a text 200 wide it travels 486, from 286 to
    // -200. The duration is fixed, so longer texts run faster.
    run->setByValue(-(width + start));
    run->setDuration(10);
    run->setRepeatCount(99999);
    winnersLabel_->layer()->addAnimation(run, "winnersRun");
}

void BetGiftDetailController::closeGrabDialog() {
    // The flag makes this harmless to call from any reply, failure or cancel path, whether or not
    // the dialog was opened.
    if (!grabShown_) return;
    grabShown_ = false;
    ZelModalPopup::sharedInstance()->closeAction();
}

void BetGiftDetailController::exchange() {
    const ns::Value& d = data();
    const long long limited = pointsViews::integer(d["limitedFlag"]);
    // The flag is stored at the tap, so the answer is handled by the same value that decided on
    // the dialog, even if a reload replaces the detail meanwhile.
    hotFlag_ = static_cast<long>(pointsViews::integer(d["hotFlag"]));
    // The touch handler stays attached to a greyed button, so this test is what stops the request.
    if (limited == 0 || limited == 1 || limited == 3) return;
    if (hotFlag_ == 1) {
        auto panel = ui::View::createWithFrame(pointsViews::R(15, 100, 290, 130));
        panel->setBackgroundColor(ui::Color::whiteColor());
        ZelModalPopup::sharedInstance()->showContentView(panel, self<BetGiftDetailController>());
        grabShown_ = true;
    }
    const bool sent = ZelRequestHandler::invoke(
        ns::Value::dictionary({{"API", kExchangeApi}, {"APIKey", std::string(ZelApi::nameForNumber(kExchangeApi))}}),
        ns::Value::dictionary({{"presentId", ns::Value(static_cast<long long>(presentId_))}}),
        self<BetGiftDetailController>(), 2);
    // Refused unsent (no network): nothing would ever close the dialog.
    if (!sent) closeGrabDialog();
}

void BetGiftDetailController::exchangeGiftSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    const ns::Value& flag = r.success()["exchangeFlag"];
    // Only an accepted exchange with its flag opens anything; a refusal shows
    // the server's message, never an order 0.
    if (!r.succeeded() || !(flag.isNumber() || flag.isString())) {
        closeGrabDialog();
        exchangeData_ = ns::Value();
        std::string message = r.message();
        if (message.empty()) message = pointsViews::text(r.refusalReasons()["hint"]);
        if (message.empty()) message = "兑换失败，请稍后再试";
        answerAlert_ = UIAlertViewUtil::showAlertViewWithTitle(std::string(), message, {}, "确定");
        // Clearing the alert keeps alertViewClickedButtonAtIndex from treating this refusal as an
        // answer that opens a page.
        answerAlert_ = nullptr;
        return;
    }
    if (hotFlag_ != 1) {
        showExchangeAnswer(r.success());
        return;
    }
    std::weak_ptr<BetGiftDetailController> weak = self<BetGiftDetailController>();
    // The block holds the answer itself, because r is gone when it runs, and the page weakly, so
    // the wait does not keep a closed page alive. The dialog is closed before the answer's alert
    // appears.
    ns::dispatchAfter(kHotHoldSeconds, ns::mainQueue(), [weak, answer = r.success()] {
        auto s = weak.lock();
        if (!s) return;
        s->closeGrabDialog();
        // Held back while the traveller may have left: shown only on its stack.
        if (s->onStack()) s->showExchangeAnswer(answer);
    });
}

void BetGiftDetailController::showExchangeAnswer(const ns::Value& answer) {
    // The answer is stored before the alert is shown, since the tap on the alert reads the order
    // and flag from it.
    exchangeData_ = answer;
    answerAlert_ = UIAlertViewUtil::showAlertViewWithTitle(
        std::string(), pointsViews::text(answer["hint"]),
        std::weak_ptr<ui::AlertViewDelegate>(self<BetGiftDetailController>()), "确定");
}

void BetGiftDetailController::alertViewClickedButtonAtIndex(ui::AlertView& alertView, long) {
    // Taps on other alerts are ignored, and clearing the pointer means one answer opens at most
    // one page.
    if (&alertView != answerAlert_.get()) return;
    answerAlert_ = nullptr;
    const ns::Value& ex = exchangeData_;
    const std::int64_t orderId = pointsViews::integer(ex["orderId"]);
    ui::ViewControllerPtr next;
    // Flag 1 opens the form and 0 the result; another value leaves next empty, so the alert just
    // closes. The gift's type and title come from the detail reply, the order id and time from the
    // exchange answer.
    switch (pointsViews::integer(ex["exchangeFlag"])) {
        case 1: {
            auto form = BetExchangeFormController::createWithOrderId(
                orderId, static_cast<std::int32_t>(pointsViews::integer(data()["type"])));
            form->setPresentTitle(pointsViews::text(data()["presentTitle"]));
            form->setOrderDate(pointsViews::text(ex["time"]));
            next = form;
            break;
        }
        case 0:
            next = BetExchangeResultController::createWithOrderId(orderId);
            break;
        default:
            break;
    }
    if (next && navigationController()) navigationController()->pushViewController(next, true);
}

void BetGiftDetailController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidFinishLoad(service);
    if (!service) return;
    if (service->serviceType() == kDetailApi) presentDetailSuccess(service->data());
    if (service->serviceType() == kExchangeApi) exchangeGiftSuccess(service->data());
}

void BetGiftDetailController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                          const ns::ErrorPtr& error) {
    ZelUIViewController::serviceDidFailLoadWithError(service, error);
    // A failed request brings no reply to exchangeGiftSuccess, so the waiting dialog has to be
    // closed here, before the check for a null service.
    closeGrabDialog();
    if (!service) return;
    if (service->serviceType() == kDetailApi) ns::logDebug("API_USERPOINT_PRESENTDETAIL failture\n");
    if (service->serviceType() == kExchangeApi) ns::logDebug("API_EXCHANGGIFT failture\n");
}

void BetGiftDetailController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidCancelLoad(service);
    // A cancelled request likewise ends without a reply that could close the dialog.
    closeGrabDialog();
}
