/*
 * Keeps the card stack, the local table and the server in step. loadData copies the table into
 * dataArray, shows it at once and then asks the server for newer statuses; the reply is written to
 * the table, and dataArray is read from there again. A swiped card fills subIdArray, which the
 * cancel request and the handling of its reply both use, with a question to the user in between
 * when needed. Replies come back through the service callbacks, told apart by service type. Until
 * a cancel is recorded dataArray still holds the flight, so a reload is enough to bring its card
 * back.
 */
#include "app/subscription/AttentionHisView.h"

#include <cstdio>

#include "ZelCore/Categories/NSString+private.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/flightsearch/FlightFollowHelper.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/storage/AirLine.h"
#include "app/storage/LocalDataManager.h"
#include "app/storage/SubFlightStatusHelper.h"
#include "app/subscription/SubscriptionCalls.h"
#include "app/uifoundation/BaseViewDataSource.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIImage+grayscale.h"
#include "app/uifoundation/UIImage+resizableImage.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/Date.h"
#include "ns/Log.h"
#include "ui/Font.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(AttentionFlightCard)
ZEL_DEFINE_CLASS(AttentionHisView)

namespace followed {

// Comparing as text works because the "yyyy-MM-dd" form has fixed width and leading zeros: a day
// ending "-09" sorts before "-10". The date is tested first, so a flight cancelled yesterday is
// grey, not orange. Today's flight is not past, while an empty date is.
CardLook cardLook(const std::string& flightDate, const std::string& status, const std::string& today) {
    if (flightDate < today) return CardLook::Past;
    if (status == "取消" || status == "延误") return CardLook::Warning;
    return CardLook::Normal;
}

// Keeps the order of the list and shares its entries instead of copying the flights; null entries
// are dropped.
FlightList dueForRefresh(const FlightList& flights, const std::string& today) {
    FlightList due;
    for (const auto& f : flights) {
        if (!f) continue;
        const std::string date = f->flightDate.value_or("");
        const std::string status = f->flightStatus.value_or("");
        // A past flight without a final status is still asked for: yesterday's "延误" passes,
        // yesterday's "到达" does not.
        if (date > today || status == "取消" || status == "到达") continue;
        // getFlightStatus dereferences these four optionals without a test, so this check is what
        // allows it to.
        if (date.empty() || f->flightNo.value_or("").empty() || f->depCity.value_or("").empty() ||
            f->arrCity.value_or("").empty())
            continue;
        due.push_back(f);
    }
    return due;
}

// The format must stay the one flightDate is stored in, since cardLook and dueForRefresh compare
// the two as text.
std::string today() { return private_::stringWithDate(ns::Date::now(), "yyyy-MM-dd"); }

// The service callbacks tell the two requests apart by the same numbers, 71 and 69, so a number
// changed here has to change there too.
ns::Value getStatusApi() { return ns::Value::dictionary({{"API", 71}, {"APIKey", "API_FLIGHTSTATUS_GETSTATUS"}}); }
ns::Value cancelAndAttentionApi() {
    return ns::Value::dictionary({{"API", 69}, {"APIKey", "API_FLIGHTSTATUS_CANCELSUBSCRIBEANDATTENTION"}});
}

// Heights of the card stack, 320-point design; scaled on tall screens only.
float stackHeight(double v) {
    // On a screen 375 wide and 667 high, 120 becomes 120 * 375 / 320 = 140.625; on one 568 high it
    // stays 120, whatever the width.
    return static_cast<float>(ZelScreenMetrics::screenHeight() >= 667 ? v * ZelScreenMetrics::screenWidth() / 320 : v);
}
ui::FontPtr font(double size) { return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(size)); }
std::string text(const std::optional<std::string>& v) { return v.value_or(""); }

}  // namespace followed

// ---- AttentionFlightCard

void AttentionFlightCard::initWithFrame(const cg::Rect& frame) {
    ZelCard::initWithFrame(frame);
    using followed::font;
    const double w = frame.size.width, h = frame.size.height;
    // Width of the left strip with airline, status and date. The flight number and the plane are
    // centred on the rest of the card, not on the whole of it.
    const double stub = 67 * ZelScreenMetrics::scaleX();
    backgroundImageView = ui::ImageView::create();
    backgroundImageView->setFrame({0, 0, w, h});
    addSubview(backgroundImageView);
    leftbgImageView = ui::ImageView::create();
    leftbgImageView->setFrame({0, 0, stub, h});
    backgroundImageView->addSubview(leftbgImageView);
    rightbgImageView = ui::ImageView::create();
    rightbgImageView->setFrame({stub, 0, w - stub, h});
    backgroundImageView->addSubview(rightbgImageView);
    // Labels go on the card itself, after the background was added, and so lie above it.
    auto label = [this](const cg::Rect& r, double size, ui::TextAlignment align) {
        auto l = ui::Label::create();
        l->setFrame(r);
        l->setFont(font(size));
        l->setTextAlignment(align);
        l->setBackgroundColor(ui::Color::clearColor());
        addSubview(l);
        return l;
    };
    const auto C = ui::TextAlignment::Center;
    flightAirLine = label(AdaptiveRectMake(0, 12, 68, 12), 12, C);
    // A six-character airline name is wider than the stub: its type shrinks.
    flightAirLine->setAdjustsFontSizeToFitWidth(true);
    flightAirLine->setMinimumScaleFactor(0.6);
    statusLabel = label(AdaptiveRectMake(0, 36, 68, 25), 25, C);
    dateLabel = label(AdaptiveRectMake(0, 76, 68, 10), 10, C);
    flightNumLabel = label({stub, 15 * ZelScreenMetrics::scaleY(), w - stub, 25 * ZelScreenMetrics::scaleY()}, 25, C);
    // For the places and times these frames fix little more than the starting position and the
    // line: updateCellData sets new widths and moves the times and the end place sideways.
    startPlaceLabel = label(AdaptiveRectMake(89, 50, 80, 14), 12, ui::TextAlignment::Natural);
    startTimeLabel = label(AdaptiveRectMake(89, 70, 80, 22), 20, C);
    endPlaceLabel = label(AdaptiveRectMake(200, 50, 80, 14), 12, ui::TextAlignment::Natural);
    endTimeLabel = label(AdaptiveRectMake(200, 70, 80, 22), 20, C);
    airImageView = ui::ImageView::create();
    // With a card 303 wide at scale 1 the centre is 67 + 236 / 2 = 185, so the 19.5-wide plane
    // starts at 175.25. Its position follows the scale, its size does not. updateCellData reads
    // this frame as the limit for both place names.
    const double centre = stub + (w - stub) / 2;
    airImageView->setFrame({centre - 9.75, 62 * ZelScreenMetrics::scaleY(), 19.5, 18.5});
    addSubview(airImageView);
}

// Serves new cards and cards already in the stack alike. It works from the card's width and the
// plane's frame, so initWithFrame must have run.
void AttentionFlightCard::updateCellData(const SubFlightStatus& flight) {
    using followed::text;
    const std::string date = text(flight.flightDate);
    dateLabel->setText(date);
    flightNumLabel->setText(text(flight.flightNo));
    auto airline = LocalDataManager::getAirlineByCodeOrName(text(flight.airline));
    flightAirLine->setText(airline ? airline->name.value_or("") : "");
    const double w = frame().size.width;
    // An airport code that is not found gives an empty name, leaving the space and the terminal.
    auto place = [](const std::optional<std::string>& code, const std::optional<std::string>& term) {
        return LocalDataManager::getAirportNameByCode(code.value_or("")).value_or("") + " " + term.value_or("");
    };
    // A place takes its whole name up to the plane in the middle, and shrinks
    // its type to stay whole there.
    const cg::Rect planeFrame = airImageView->frame();
    const double gap = 4 * ZelScreenMetrics::scaleX();
    // Gives the label the measured width of its text, but no more than room; the text must
    // therefore be set before the call. At scale 1 the start place has 175.25 - 4 - 89 = 82.25: a
    // name 70 wide keeps 70, one 100 wide is cut to 82.25 and its type shrinks to about 0.82,
    // still above the lower limit of 0.6.
    auto fit = [](ui::Label& l, double room) {
        l.setAdjustsFontSizeToFitWidth(true);
        l.setMinimumScaleFactor(0.6);
        const cg::Size whole = l.sizeThatFits({0, 0});
        cg::Rect f = l.frame();
        f.size = {std::min(whole.width, room), whole.height};
        l.setFrame(f);
    };
    startPlaceLabel->setText(place(flight.depCity, flight.depTerm));
    fit(*startPlaceLabel, planeFrame.origin.x - gap - startPlaceLabel->frame().origin.x);
    startTimeLabel->setText(text(flight.depTime));
    // The time is centred under its place and needs its own fitted width first. Under a place at x
    // 89 and 70 wide, a time 50 wide starts at 99; a time wider than the place sticks out equally
    // on both sides.
    startTimeLabel->sizeToFit();
    auto sp = startPlaceLabel->frame();
    auto st = startTimeLabel->frame();
    startTimeLabel->setFrame({sp.origin.x + (sp.size.width - st.size.width) / 2, st.origin.y, st.size.width,
                              st.size.height});
    endPlaceLabel->setText(place(flight.arrCity, flight.arrTerm));
    // The room runs from behind the plane to 23.5 before the right edge: 279.5 - 198.75 = 80.75
    // for a card 303 wide at scale 1.
    fit(*endPlaceLabel, w - 23.5 * ZelScreenMetrics::scaleX() - (planeFrame.origin.x + planeFrame.size.width + gap));
    auto ep = endPlaceLabel->frame();
    // The end place is set flush right, so its x follows from the fitted width: 279.5 - 70 = 209.5
    // for a name 70 wide. The time below is centred on this moved frame, so the move has to come
    // first.
    ep.origin.x = w - 23.5 * ZelScreenMetrics::scaleX() - ep.size.width;
    endPlaceLabel->setFrame(ep);
    endTimeLabel->setText(text(flight.arrTime));
    endTimeLabel->sizeToFit();
    auto et = endTimeLabel->frame();
    endTimeLabel->setFrame({ep.origin.x + (ep.size.width - et.size.width) / 2, et.origin.y, et.size.width,
                            et.size.height});
    statusLabel->setText(text(flight.flightStatus));

    // Kept in the member as well, so the look last applied can be read from the card.
    look = followed::cardLook(date, text(flight.flightStatus), followed::today());
    struct Style {
        const char* image;
        const char* number;
        const char* dateAndAirline;
    };
    // Indexed by CardLook, so the rows must stay in the order Past, Warning, Normal.
    static const Style styles[] = {
        {"attentionflight_bg_gray.png", "#606366", "#535353"},
        {"attentionflight_bg_orange.png", "#c96012", "#7c2913"},
        {"attentionflight_bg_green.png", "#357d13", "#458727"},
    };
    const Style& s = styles[static_cast<int>(look)];
    flightNumLabel->setTextColor(qorinColor::hexColor(s.number));
    dateLabel->setTextColor(qorinColor::hexColor(s.dateAndAirline));
    flightAirLine->setTextColor(qorinColor::hexColor(s.dateAndAirline));
    statusLabel->setTextColor(ui::Color::whiteColor());
    startTimeLabel->setTextColor(qorinColor::hexColor("#606366"));
    endTimeLabel->setTextColor(qorinColor::hexColor("#606366"));
    startPlaceLabel->setTextColor(qorinColor::hexColor("#a8a8a8"));
    endPlaceLabel->setTextColor(qorinColor::hexColor("#a8a8a8"));
    // A missing picture does not stop the update: the plane is then set to null, and the
    // background keeps the picture it had.
    auto plane = ui::Image::imageNamed("Message_airplane.png");
    airImageView->setImage(plane && look == followed::CardLook::Past ? grayscale::convertToGrayscale(*plane) : plane);
    // The picture holds stub and body with the tear line between them.
    if (auto bg = ui::Image::imageNamed(s.image))
        backgroundImageView->setImage(resizableImage::customizeResizeableImageWithCapInsets(*bg, {10, 15, 10, 15}));
}

// ---- AttentionHisView

void AttentionHisView::initWithFrame(const cg::Rect& frame) {
    ZelUIView::initWithFrame(frame);
    const cg::Rect b{0, 0, frame.size.width, frame.size.height};
    // The hint page is created visible and stays so until loadData finds flights or hideTeachView
    // is called.
    teachView = ui::View::createWithFrame(b);
    auto full = ui::ImageView::create();
    full->setFrame(b);
    full->setImage(ui::Image::imageNamed("attentionflight_fullscreen.png"));
    teachView->addSubview(full);
    auto arrow = ui::ImageView::create();
    arrow->setFrame(AdaptiveRectMake(226.5, 4, 73, 109));
    arrow->setImage(ui::Image::imageNamed("attentionflight_arrowpoint.png"));
    teachView->addSubview(arrow);
    auto hint = [this](const cg::Rect& r, const char* t, double size, const char* colour) {
        auto l = ui::Label::create();
        l->setFrame(r);
        l->setText(t);
        l->setFont(followed::font(size));
        l->setTextColor(qorinColor::hexColor(colour));
        l->setBackgroundColor(ui::Color::clearColor());
        teachView->addSubview(l);
    };
    hint(AdaptiveRectMake(71.5, 307, 300, 20), "点击‘添加’订阅航班", 18, "#5da025");
    hint(AdaptiveRectMake(53.5, 332.5, 300, 16), "可向好友发送信息，订阅航班消息", 14, "#97bd80");
    addSubview(teachView);
    // Added after the hint page and with the same bounds, so the stack lies on top of it.
    cardsView = ZelOverlayCardsView::createWithFrame(b);
    cardsView->setDataSource(self<AttentionHisView>());
    cardsView->setDelegate(self<AttentionHisView>());
    addSubview(cardsView);
}

AttentionHisView::~AttentionHisView() {
    // The stack is held by shared pointers, so it can outlive this view; both links are cut so
    // that it does not call back into a destroyed one. It is null if initWithFrame never ran.
    if (cardsView) {
        cardsView->setDelegate({});
        cardsView->setDataSource({});
    }
}

void AttentionHisView::loadData() {
    // A query without a result is treated as an empty list, which brings up the hint page.
    dataArray = SubFlightStatusHelper().queryAllByDistinc().value_or(followed::FlightList{});
    teachView->setHidden(!dataArray.empty());
    // The stored statuses are shown before the request goes out, so the cards do not wait for the
    // network.
    cardsView->setNeedsReload();
    getFlightStatus(followed::dueForRefresh(dataArray, followed::today()));
}

void AttentionHisView::hideTeachView() { teachView->setHidden(true); }

void AttentionHisView::cancelRequest() {
    // The running service is taken from the shared loading view, where serviceDidStartLoad put it;
    // with none there, nothing happens.
    if (auto service = LoadingView::getInstance()->service()) service->cancelService();
}

// All flights go out in one request. The four fields are dereferenced untested, so the list must
// have passed dueForRefresh. The result of invoke is not needed: if nothing is sent, the cards
// keep their stored statuses.
void AttentionHisView::getFlightStatus(const followed::FlightList& flights) {
    if (flights.empty()) return;
    ns::Array list;
    for (const auto& f : flights)
        list.push_back(ns::Value::dictionary({{"rflycode", *f->flightNo},
                                              {"rdate", *f->flightDate},
                                              {"rstartcity", *f->depCity},
                                              {"rendcity", *f->arrCity}}));
    flightsearch::invoke(followed::getStatusApi(), ns::Value::dictionary({{"searchFlyByCode", ns::Value(list)}}),
                         self<AttentionHisView>(), 0);
}

std::optional<long> AttentionHisView::numberOfRowsInCardsView(ZelOverlayCardsView&) {
    return static_cast<long>(dataArray.size());
}

ZelCardPtr AttentionHisView::cardsViewCardForRowAtIndex(ZelOverlayCardsView& view, int index) {
    // dataArray is replaced by loads and replies, so an index is checked against its present size
    // before use.
    if (index < 0 || static_cast<std::size_t>(index) >= dataArray.size()) return nullptr;
    auto card = AttentionFlightCard::createWithFrame(AdaptiveRectMake(8.5, 0, 303, 120));
    card->updateCellData(*dataArray[static_cast<std::size_t>(index)]);
    // The card reports its gestures to the stack, which passes them on to this view with the
    // card's index.
    card->setDelegate(std::static_pointer_cast<ZelOverlayCardsView>(view.self<ZelOverlayCardsView>()));
    return card;
}

void AttentionHisView::cardsViewUpadteCardForRowAtIndex(ZelOverlayCardsView&, ZelCard& card, int index) {
    // The stack hands over the base type; a card of another kind is left as it is.
    auto* c = dynamic_cast<AttentionFlightCard*>(&card);
    if (c && index >= 0 && static_cast<std::size_t>(index) < dataArray.size())
        c->updateCellData(*dataArray[static_cast<std::size_t>(index)]);
}

std::optional<float> AttentionHisView::heightForCoveredRowInCardsView(ZelOverlayCardsView&) {
    // The four measures of the stack go through the same function and so grow together: 120, 5, 20
    // and 10 become about 140.6, 5.9, 23.4 and 11.7 on a screen 375 by 667.
    return followed::stackHeight(120);
}
std::optional<float> AttentionHisView::heightForOverlayInCardsView(ZelOverlayCardsView&) {
    return followed::stackHeight(5);
}
std::optional<float> AttentionHisView::heightForHeaderInCardsView(ZelOverlayCardsView&) {
    return followed::stackHeight(20);
}
std::optional<float> AttentionHisView::heightForSeparatorInCardsView(ZelOverlayCardsView&) {
    return followed::stackHeight(10);
}

void AttentionHisView::cardsViewTapOnCardAtIndex(ZelOverlayCardsView&, ZelCard&, int index) {
    // The delegate is held weakly and may be gone, in which case the tap has no effect. It
    // receives a shared pointer, so the flight stays valid for it even when dataArray is replaced.
    auto d = delegate_.lock();
    if (d && index >= 0 && static_cast<std::size_t>(index) < dataArray.size())
        d->itemSelected(dataArray[static_cast<std::size_t>(index)]);
}

// Collects the ids of the flight's rows, then cancels at once or asks first. The flight is not
// removed from dataArray here: that waits for the server's answer, so a refused or dropped cancel
// needs no undoing in the data.
void AttentionHisView::cardsViewDeleteCardAtIndex(ZelOverlayCardsView&, ZelCard&, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= dataArray.size()) return;
    curIndex = index;
    const auto& f = *dataArray[static_cast<std::size_t>(index)];
    // The ids of an earlier swipe must not end up in this cancel. They are kept in a member
    // because the user's answer and the server's reply arrive after this method has returned.
    subIdArray.clear();
    auto rows = SubFlightStatusHelper()
                    .queryByFlightNo(followed::text(f.flightNo), followed::text(f.flightDate),
                                     followed::text(f.depCity), followed::text(f.arrCity))
                    .value_or(followed::FlightList{});
    long others = 0;  // persons whose subscriptions the one cancel takes too
    for (const auto& r : rows) {
        // A 64-bit number takes at most 20 characters with its sign, plus the terminator, so 32
        // bytes are enough.
        char id[32];
        std::snprintf(id, sizeof id, "%lld", r->subId);
        subIdArray.emplace_back(id);
        // One row of the traveller's own and two of type "0" give three ids to cancel but a
        // question about two persons. A row without a type is cancelled too, yet not counted.
        if (r->subType.value_or("") == "0") ++others;
    }
    if (others == 0) return cancelAttention();
    // The one cancel call takes every subscription of the flight: ask first.
    char message[160];
    // The fixed text takes 108 bytes in UTF-8, which leaves ample room for the number. A longer
    // text needs a larger buffer, or snprintf cuts it off, perhaps inside a character.
    std::snprintf(message, sizeof message, "该航班还为%ld位好友订阅了动态短信，取消关注将一并取消这些订阅。确定取消吗？",
                  others);
    UIAlertViewUtil::showAlertViewWithTitle("取消关注", std::string(message), self<AttentionHisView>(), "取消", {"确定"});
}

void AttentionHisView::alertViewClickedButtonAtIndex(ui::AlertView&, long index) {
    // Index 1 is "确定", the button after "取消". Any other answer puts the card back without a
    // notice, as the user chose to keep the flight.
    if (index == 1) cancelAttention();
    else restoreCards(false);
}

// Sends the ids as they stand in subIdArray, so cardsViewDeleteCardAtIndex must have filled it for
// the flight in question.
void AttentionHisView::cancelAttention() {
    ns::Array ids;
    for (const auto& id : subIdArray) ids.push_back(ns::Value(id));
    // Without a network the entry only shows its notice; the card must come back all the same.
    if (!flightsearch::invoke(followed::cancelAndAttentionApi(), ns::Value::dictionary({{"subidList", ns::Value(ids)}}),
                              self<AttentionHisView>(), 2))
        restoreCards(true);
}

void AttentionHisView::restoreCards(bool withNotice) {
    // dataArray still holds the flight, so reloading is all it takes. The notice is for failures;
    // a cancel the user dropped comes back silently.
    cardsView->setNeedsReload();
    if (withNotice) CustomAlertView::getInstance()->show(followed::kCancelFailedNotice);
}

void AttentionHisView::cancelSubscribeAndAttentionSuccess(const ns::Value& reply) {
    // The ids were kept as text for the request and are turned back into numbers for the local
    // record.
    std::vector<long long> ids;
    for (const auto& id : subIdArray) ids.push_back(subscription::subIdValue(ns::Value(id)));
    if (!FlightFollowHelper::recordCancelReply(ids, reply)) return restoreCards(true);
    // Every subscription of the flight went, so its other cards (for
    // oneself and for others) go as well: the table says what is left.
    dataArray = SubFlightStatusHelper().queryAllByDistinc().value_or(followed::FlightList{});
    // The index belonged to the list that was just replaced.
    curIndex = -1;
    // When the last flight is gone the hint page comes back.
    teachView->setHidden(!dataArray.empty());
    cardsView->setNeedsReload();
}

void AttentionHisView::getFlightStatusSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    // A refused reply changes neither the table nor the cards.
    if (!r.succeeded()) return;
    SubFlightStatusHelper helper;
    const ns::Value list = r.success()["pcont"];
    // An entry is matched to its table row by number, date and both airports, the same four values
    // the request was built from. If the content is not a list, nothing is updated and the reload
    // below shows the stored data.
    if (list.isArray())
        for (const auto& e : list.asArray())
            helper.updateFlightStatus(flightsearch::str(e["pstatus"]), flightsearch::str(e["pflycode"]),
                                      flightsearch::str(e["pdate1"]), flightsearch::str(e["pairport1"]),
                                      flightsearch::str(e["pairport2"]));
    // Reads the table directly instead of calling loadData, which would send a new status request
    // after each reply for as long as a flight is due.
    dataArray = helper.queryAllByDistinc().value_or(followed::FlightList{});
    cardsView->setNeedsReload();
}

void AttentionHisView::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    // Besides showing the progress, this gives the loading view the service that cancelRequest
    // later stops.
    LoadingView::getInstance()->showLoadingWithService(service);
}

void AttentionHisView::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // The type decides which reply this is; for other types just the loading view is hidden.
    if (service->serviceType() == 69) cancelSubscribeAndAttentionSuccess(service->data());
    else if (service->serviceType() == 71) getFlightStatusSuccess(service->data());
    BaseViewDataSource::hideLoadingForService(service);
}

void AttentionHisView::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr&) {
    BaseViewDataSource::hideLoadingForService(service);
    // A failed cancel has a swiped card to bring back and tells the user. A failed status request
    // is merely logged, since the cards still show their stored statuses.
    if (service->serviceType() == 69) {
        ns::logDebug("%s", "cancel subscribe and attention failture\n");
        restoreCards(true);
    } else if (service->serviceType() == 71) {
        ns::logDebug("%s", "get flight status failture\n");
    }
}

void AttentionHisView::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    BaseViewDataSource::hideLoadingForService(service);
    // A stopped cancel request brings the card back without the failure notice; a stopped status
    // request has nothing to undo.
    if (service->serviceType() == 69) restoreCards(false);
}
