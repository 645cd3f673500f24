/*
 * Shows the open bets in a drawer that hangs from the top of its parent, with only its lowest
 * strip visible while closed. A tap or swipe on the handle runs pullMessageList, which slides the
 * whole view and, on opening, requests the orders. The reply replaces dataArray_ and reloads the
 * table, whose rows are flight cards reused through their cells. The view's own vertical position
 * is the only record of whether it is open.
 */
#include "app/games/BetListDrawerView.h"

#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "app/games/FlightInfoForBetView.h"
#include "app/games/GamesViews.h"
#include "app/services/ZelRequestHandler.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIImage+resizableImage.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"
#include "ui/Screen.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/TableViewCell.h"

ZEL_DEFINE_CLASS(BetListDrawerView)

namespace bet_drawer_detail {

// Tag under which a cell's card is stored, so that a reused cell can find it again.
constexpr long kCardTag = 7001;
constexpr const char* kIdentifier = "ExchangeTableCellPlain";

double screenW() { return ui::Screen::mainScreen()->bounds().size.width; }
double screenH() { return ui::Screen::mainScreen()->bounds().size.height; }
// Screens from 667 points high count as tall; on them many lengths scale with the width over 320,
// while smaller screens use the design numbers as they are.
bool tall() { return screenH() >= 667; }
// Lengths that grow with the width on tall screens only.
double tallScaled(double v) { return tall() ? screenW() * v / 320 : v; }

}  // namespace bet_drawer_detail

// Creation has two steps because the set-up calls self for the button, swipe and table links, so
// the shared pointer must own the object before it runs.
std::shared_ptr<BetListDrawerView> BetListDrawerView::createWithFrame(const cg::Rect& frame, const ns::Value& params) {
    auto v = std::make_shared<BetListDrawerView>();
    v->initWithFrameParams(frame, params);
    return v;
}

// Uses only the size of the frame; its origin and the second argument are ignored. The size is
// kept in W_ and H_ because pullMessageList works out both resting positions from it.
void BetListDrawerView::initWithFrameParams(const cg::Rect& frame, const ns::Value&) {
    using namespace bet_drawer_detail;
    W_ = frame.size.width;
    H_ = frame.size.height;
    // Closed position: the bottom edge lies at y = 69. A height of 500 gives an origin of -431.
    ui::View::initWithFrame({0, 69 - H_, W_, H_});
    auto me = self<BetListDrawerView>();
    setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    drawerMainView_ = ui::View::createWithFrame({0, 0, W_, H_ + 1});
    drawerMainView_->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    addSubview(drawerMainView_);

    // The handle runs from 50 points above the drawer's bottom to 25 below it.
    touchRect_ = gamesViews::clearButton({0, H_ - 50, screenW(), 75});
    zelAddAction(*touchRect_, zelAction(me, &BetListDrawerView::pullMessageList));
    // The handle belongs to this view and holds the swipe, so a strong capture would make a cycle
    // that keeps the drawer alive.
    std::weak_ptr<BetListDrawerView> weak = me;
    auto swipe = ui::SwipeGestureRecognizer::createWithAction<ui::SwipeGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto s = weak.lock()) s->pullMessageList();
    });
    // Both directions run the same toggle: what a swipe does depends on the drawer's state, not on
    // the way the finger moves.
    swipe->setDirection(ui::SwipeGestureRecognizerDirectionUp | ui::SwipeGestureRecognizerDirectionDown);
    swipe->setCancelsTouchesInView(false);
    touchRect_->addGestureRecognizer(swipe);
    drawerArrow_ = gamesViews::picture({(screenW() - 37) / 2, 31, 24, 14}, "bet_arrow_down.png");
    touchRect_->insertSubviewAtIndex(drawerArrow_, 0);
    drawerMainView_->addSubview(touchRect_);

    // Leaves 124 points of the screen height free, scaled on tall screens: at 375 x 667 that is
    // 145.3, so the table is 521.7 high.
    const double tableH = screenH() - (tall() ? screenW() * 124 / 320 : 124);
    tableView_ = ui::TableView::createWithFrame({0, 30, screenW(), tableH}, ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    addSubview(tableView_);
}

// Toggles the drawer. The state is read once, before the animation block changes the frame, and
// the same value later decides about the request.
void BetListDrawerView::pullMessageList() {
    using namespace bet_drawer_detail;
    const bool closed = frame().origin.y < 0;
    std::weak_ptr<BetListDrawerView> weak = self<BetListDrawerView>();
    ui::View::animateWithDuration(0.5, [weak, closed] {
        auto me = weak.lock();
        if (!me) return;
        const double W = me->W_, H = me->H_;
        if (closed) {
            me->drawerArrow_->setImage(ui::Image::imageNamed("bet_arrow_up.png"));
            me->setFrame({0, 0, W, H});
            // When open, the handle moves up inside the drawer and the arrow moves down inside the
            // handle. Unscaled, the arrow's top goes from H - 50 + 31 = H - 19 to H - 87.5 + 56 =
            // H - 31.5. The handle and arrow values must be changed together.
            me->touchRect_->setFrame({0, H - (tall() ? screenW() * 87.5 / 320 : 87.5), screenW(), 75});
            cg::Rect a = me->drawerArrow_->frame();
            a.origin.y = 56;
            me->drawerArrow_->setFrame(a);
        } else {
            me->drawerArrow_->setImage(ui::Image::imageNamed("bet_arrow_down.png"));
            me->setFrame({0, 69 - H, W, H});
            me->touchRect_->setFrame({0, H - 50, screenW(), 75});
            cg::Rect a = me->drawerArrow_->frame();
            a.origin.y = 31;
            me->drawerArrow_->setFrame(a);
        }
    });
    // The list is fetched on each opening and not on closing; rows from the last time stay visible
    // until the reply arrives.
    if (closed) requestOpenBets();
}

void BetListDrawerView::requestOpenBets() {
    const ns::Value api =
        ns::Value::dictionary({{"API", kApi}, {"APIKey", std::string(ZelApi::nameForNumber(kApi))}});
    ZelRequestHandler::invoke(api, ns::Value::emptyDictionary(), self<BetListDrawerView>(), 2);
}

void BetListDrawerView::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->showLoadingWithService(service);
}

void BetListDrawerView::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->hiddenLoading(service);
    if (service->serviceType() != kApi) return;
    const ns::Value& reply = service->data();
    // A list that did not come keeps the orders shown.
    const ServerReply r(reply);
    if (!r.succeeded()) return;
    const ns::Value& orders = r.success()["openOrders"];
    // A successful reply without an array empties the list, unlike a failed one.
    dataArray_ = orders.isArray() ? orders.asArray() : ns::Array{};
    tableView_->reloadData();
}

void BetListDrawerView::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr&) {
    LoadingView::getInstance()->hiddenLoading(service);
}

void BetListDrawerView::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->hiddenLoading(service);
}

long BetListDrawerView::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(dataArray_.size());
}

std::optional<double> BetListDrawerView::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // 135 points, or 158.2 on a tall screen 375 wide. The card inside starts at 20 and is 140
    // high, so its lower end reaches past the row; the three numbers belong together.
    return bet_drawer_detail::tallScaled(135);
}

// The fixed structure is built once per cell, and the bet's texts and positions are set on every
// call. Whatever depends on the bet must therefore be set in each case, or a reused cell would
// show the previous row's state.
ui::TableViewCellPtr BetListDrawerView::tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    using namespace bet_drawer_detail;
    auto cell = table.dequeueReusableCellWithIdentifier(kIdentifier);
    std::shared_ptr<FlightInfoForBetView> card;
    if (!cell) {
        cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, kIdentifier);
        cell->setBackgroundColor(ui::Color::clearColor());
        cell->contentView()->setBackgroundColor(ui::Color::clearColor());
        card = FlightInfoForBetView::createWithFrame({0, tallScaled(20), screenW(), tallScaled(140)});
        card->setTag(kCardTag);
        // The card's own background gives way to a stretchable one placed at the back, under the
        // labels. The cap insets keep its borders unstretched when the card is scaled.
        card->backgroundImageView()->setHidden(true);
        auto back = ui::ImageView::createWithFrame(card->bounds());
        if (auto red = ui::Image::imageNamed("betlist_back_red.png"))
            back->setImage(resizableImage::customizeResizeableImageWithCapInsets(*red, {45, 15, 58, 15}));
        card->insertSubviewAtIndex(back, 0);
        const double lineW = screenW() - ZelScreenMetrics::length320(20);
        auto line = gamesViews::picture({0, 0, lineW, tallScaled(2)}, "betlist_line.png");
        line->setCenter({screenW() / 2, 39});
        card->addSubview(line);
        cell->contentView()->addSubview(card);
    } else {
        card = std::dynamic_pointer_cast<FlightInfoForBetView>(cell->contentView()->viewWithTag(kCardTag));
    }
    const std::size_t row = static_cast<std::size_t>(path.row);
    // Returns the cell unfilled if the card is not found or the row lies outside the current data.
    // A negative row becomes a huge unsigned number and fails the same test.
    if (!card || row >= dataArray_.size()) return cell;
    const ns::Value& bet = dataArray_[row];
    const std::string flightNo = gamesViews::text(bet["flightNo"]);
    const std::string code = gamesViews::airlineCode(flightNo);
    card->startAirportLabel()->setText(gamesViews::airportName(gamesViews::text(bet["deptCity"])));
    card->endAirportLabel()->setText(gamesViews::airportName(gamesViews::text(bet["destCity"])));
    card->airlineImageView()->setImage(gamesViews::airlineLogo(code));
    card->airlineAndFlightNoLabel()->setText(gamesViews::airlineName(code) + "  " + flightNo);
    card->flightDateLabel()->setText(gamesViews::text(bet["flightDate"]));

    // The card's own places, moved as the rows show days or today.
    const cg::Rect start = card->startAirportLabel()->frame();
    const double k = tall() ? screenW() / 320 : 1;
    auto& status = card->flightStatusLabel();
    status->setText("距离起飞");
    status->setTextColor(qorinColor::hexColor("#454545"));
    status->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(14)));
    status->setFrame({225 * k, start.origin.y - 8 * k, start.size.width, start.size.height});
    auto& days = card->daysLabel();
    days->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(13)));
    const double daysX = AdaptiveRectMake(228, 0, 0, 0).origin.x;
    const long flightDays = static_cast<long>(gamesViews::integer(bet["flightDays"]));
    cg::Rect d = days->frame();
    // Less than one day left: a single text replaces the caption and the count, placed higher and
    // slightly to the left. With the anchor at 50 and k = 1, it sits at y = 57 instead of 67.
    if (flightDays < 1) {
        days->setText("今日起飞");
        status->setHidden(true);
        d.origin.x = daysX - 5 * k;
        d.origin.y = start.origin.y + 7 * k;
    } else {
        days->setText(std::to_string(flightDays) + " 天");
        // Needed because the cell may last have shown a flight of today, which hid this caption.
        status->setHidden(false);
        d.origin.x = daysX;
        d.origin.y = start.origin.y + 17 * k;
    }
    days->setFrame(d);
    card->betStatusLabel()->setText("已投注");
    return cell;
}

// A tap opens nothing; the row is only deselected so that its highlight does not remain.
void BetListDrawerView::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
}
