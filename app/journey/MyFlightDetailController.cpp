/*
 * Shows one trip: a header with places, date and times, a table of facts, ticket, review and
 * change rows, and a bar of five tabs. The trip record userDic_ feeds all of it. viewDidLoad
 * builds the views from the record handed over and then sends the first request; replies return
 * through serviceDidFinishLoad, which picks the handler by service number. The handlers update the
 * record and the flags that rowCount and rowKind work from, then reload the table. A detail reply
 * also refreshes the tabs and header and asks for the reviews.
 */
#include "app/journey/MyFlightDetailController.h"

#include <algorithm>
#include <cstdio>

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/checkin/PassengerInfo.h"
#include "app/flightstatus/FlightStatusAirportLinks.h"
#include "app/journey/JourneyFlightReplies.h"
#include "app/journey/MyFlightCell.h"
#include "app/profile/UserInfo.h"
#include "app/services/CommonUtil.h"
#include "app/services/ProductHosts.h"
#include "app/services/ZelRequestHandler.h"
#include "app/sharing/ShareManager.h"
#include "app/shell/FunctionProxy.h"
#include "app/storage/ActivityHelper.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/ZelUIStyles.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/uifoundation/uiutil/UIImageUtil.h"
#include "ns/KeyedArchiver.h"
#include "ns/Log.h"
#include "ns/Settings.h"
#include "ns/UserDefaults.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(MyFlightDetailController, [](auto& c) {
    using S = MyFlightDetailController;
    // These strings are the names other code uses to reach the properties by key, so they have to
    // stay as they are even if a member is renamed.
    c.property("travelId", &S::travelId, &S::setTravelId);
    c.property("userDic", &S::userDic, &S::setUserDic);
    c.property("notFromHome", &S::notFromHome, &S::setNotFromHome);
    c.property("infoType", &S::infoType, &S::setInfoType);
    c.property("isFromMessage", &S::isFromMessage, &S::setIsFromMessage);
})

namespace my_flight_detail {

// Each number is used twice: api() sends it with the request, and serviceDidFinishLoad and
// serviceDidFailLoadWithError compare it with serviceType() to route the answer. A new request
// needs a constant here and a case in the first of them at least.
constexpr long kDetailService = 179;
constexpr long kSameTripService = 189;
constexpr long kReviewService = 181;
constexpr long kStatusService = 59;
constexpr long kSeatService = 128;
// An arrow and the button over it share one tag, so infoCell can find and remove both from a cell
// that is used again.
constexpr int kTerminalButtonTag = 7101;
constexpr int kSeatButtonTag = 7102;

ns::Value api(long number, const char* key) {
    return ns::Value::dictionary({{"API", ns::Value(number)}, {"APIKey", ns::Value(key)}});
}

// Keeps "no value" apart from an empty text, for the CommonUtil checks and the logo lookup that
// take an optional.
std::optional<std::string> opt(const ns::Value& v) {
    if (v.isNil()) return std::nullopt;
    return v.stringValue();
}
// missing() decides where "--" or a default stands in for a value; invalid() is the separate
// CommonUtil test that infoCell applies before it offers the terminal map.
bool missing(const ns::Value& v) { return CommonUtil::isNullOrEmptyString(opt(v)); }
bool invalid(const ns::Value& v) { return CommonUtil::isNotValidString(opt(v)); }
// The text, or "--" when missing.
std::string shown(const ns::Value& v) { return missing(v) ? "--" : v.stringValue(); }
// plain() turns only nil into "" and passes any other text on as it is, which suits comparisons
// and request parameters. orEmpty() also drops whatever missing() counts as empty, which suits
// text on the screen.
std::string plain(const ns::Value& v) { return v.isNil() ? std::string() : v.stringValue(); }
std::string orEmpty(const ns::Value& v) { return missing(v) ? std::string() : v.stringValue(); }

ui::LabelPtr label(const cg::Rect& frame, double fontSize, ui::TextAlignment alignment) {
    auto l = ui::Label::createWithFrame(frame);
    l->setFont(ui::Font::systemFontOfSize(fontSize));
    l->setBackgroundColor(ui::Color::clearColor());
    l->setTextAlignment(alignment);
    return l;
}

ui::ImageViewPtr grayArrow() {
    auto arrow = ui::ImageView::createWithImage(ui::Image::imageNamed("right_gray_arrow.png"));
    arrow->setFrame(AdaptiveRectMake(295, 21, 7, 14));
    return arrow;
}

// "baggagepieceallow" pieces when not 0, else the allowance text.
std::string allowance(const ns::Value& trip) {
    // A count of 2 gives "2件". With 0 the text in "pbaggageallowance" is shown instead, or "--"
    // when that is missing too.
    const long pieces = trip["baggagepieceallow"].intValue();
    if (pieces != 0) return std::to_string(pieces) + "件";
    return shown(trip["pbaggageallowance"]);
}

}  // namespace my_flight_detail

namespace mfd = my_flight_detail;

std::shared_ptr<MyFlightDetailController> MyFlightDetailController::createWithId(long long travelId) {
    // The page is initialised only once a shared_ptr owns it, so initWithId never runs on an
    // object without an owner.
    auto page = std::make_shared<MyFlightDetailController>();
    page->initWithId(travelId);
    return page;
}

void MyFlightDetailController::initWithId(long long travelId) {
    init();
    // Besides naming the trip, this is the key under which getSameTripSuccess stores the updated
    // record.
    travelId_ = travelId;
}

std::string MyFlightDetailController::trimmed(const std::string& text) {
    // Only spaces are cut, not tabs or line breaks. For " VOID " begin is 1 and the last kept
    // position 4, so 4 - 1 + 1 = 4 characters remain. A text of nothing but spaces returns early,
    // which also means the second search always finds something.
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return std::string();
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

bool MyFlightDetailController::isCheckinStatus(const std::string& status) {
    // The status is compared in full after trimming, with case respected. A match gives the table
    // its second row of facts and the white cells, so the result affects row numbers as well as
    // heights.
    const std::string s = trimmed(status);
    return s == "CHECKED IN" || s == "USED/FLOWN" || s == "LIFT/BOARDED";
}

// Chooses between the two times and a status word in the header, and whether the first and fourth
// tabs can be used when the page opens.
bool MyFlightDetailController::hasDate() const { return !mfd::missing(userDic_["pflydate"]); }

std::string MyFlightDetailController::placeText(const ns::Value& code, const ns::Value& terminal) {
    // The city is looked up only for a code that is present; a missing code and an unknown one
    // both end as "--". The space is added even without a terminal, so a trip with neither reads
    // "-- ".
    std::optional<std::string> city;
    if (!mfd::missing(code)) city = LocalDataManager::getCityNameByCode(code.stringValue());
    return (city && !city->empty() ? *city : std::string("--")) + " " + mfd::orEmpty(terminal);
}

std::string MyFlightDetailController::timeAndDistance(const ns::Value& trip, const std::string& hourUnit) {
    // 135 minutes with the unit "时" become "2时15分", while 120 become "2时" because a rest of 0 is
    // left out. Missing minutes and distance count as 0, but a missing meal shows as "--":
    // "时间/里程：0时/0 --".
    const long minutes = mfd::missing(trip["pflytotaltime"]) ? 0 : trip["pflytotaltime"].intValue();
    const long rest = minutes % 60;
    const std::string restText = rest >= 1 ? std::to_string(rest) + "分" : std::string();
    const std::string kilo = mfd::missing(trip["pflykilo"]) ? "0" : trip["pflykilo"].stringValue();
    return "时间/里程：" + std::to_string(minutes / 60) + hourUnit + restText + "/" + kilo + " " +
           mfd::shown(trip["pflyfood"]);
}

bool MyFlightDetailController::checkHaveAirportMap(const std::string& airport, const std::string& terminal) {
    return flightstatus::checkHaveAirportMap(airport, terminal);
}

ns::Value MyFlightDetailController::reviewDataDic(const ns::Value& trip) {
    // The review screens read camel-case keys; the trip keeps its own as well.
    ns::Value dic = trip.isDictionary() ? trip : ns::Value::dictionary({});
    // In each pair the key to write comes first and the trip's key second. A nil source is
    // skipped, so it never puts an empty entry under the new name.
    const std::pair<const char*, const char*> kMap[] = {
        {"flightNo", "pflynum"},         {"flightDate", "pflydate"},      {"deptCityCode", "pbegaddress"},
        {"destCityCode", "pendaddress"}, {"tktStatus", "ptkstatus"},      {"activityId", "pid"},
        {"cabinName", "pcabin"},
    };
    for (const auto& [to, from] : kMap)
        if (!trip[from].isNil()) dic.set(to, trip[from]);
    return dic;
}

// ---- building ----

void MyFlightDetailController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    auto me = self<MyFlightDetailController>();
    // Has to be known before the views are made: the scroll content, the table height and the
    // number of rows all depend on it.
    isCheckin_ = isCheckinStatus(mfd::plain(text("ptkstatus")));
    view()->setBackgroundColor(ZelUIStyles::controllerBackgroundColor());
    navigationItem()->setLeftBarButtonItem(qorinBarButton::getZelvaneDefaultBackButton(
        zelAction(me, &MyFlightDetailController::returnBack)));

    const double W = ZelScreenMetrics::screenWidth();
    const double H = ZelScreenMetrics::screenHeight();
    // The scroll area ends at H - 113, the very height at which the tool bar begins, so content
    // never runs beneath the bar. Both places must change together.
    scrollView_ = ui::ScrollView::createWithFrame(cg::Rect(0, 0, W, H - 113));
    scrollView_->setContentSize(cg::Size(W, isCheckin_ ? 430 : 370));
    view()->addSubview(scrollView_);
    buildHeader();

    // The header is 210 units high and the rows start at 190, or at 175 on screens up to 480 high,
    // so this transparent container lies over the lower edge of the header. It is added after the
    // header to be drawn above it.
    auto container = ui::View::createWithFrame(AdaptiveRectMake(0, H <= 480 ? 175 : 190, 320, 300));
    container->setBackgroundColor(ui::Color::clearColor());
    scrollView_->addSubview(container);
    // The starting height allows 60 units a row: 3 rows after check-in make 180, otherwise 2 make
    // 120. loadData and updateTableView set it again when more is known.
    tableView_ = ui::TableView::createWithFrame(AdaptiveRectMake(0, 0, 320, isCheckin_ ? 180 : 120),
                                                ui::TableViewStyle::Plain);
    // The page scrolls as a whole through scrollView_, so the table must not scroll by itself and
    // needs a frame tall enough for its rows.
    tableView_->setScrollEnabled(false);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setBackgroundView(nullptr);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    // The table holds the page weakly. The page owns the table, so a strong reference back would
    // keep both alive for good.
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    container->addSubview(tableView_);

    tabbarView_ = ZelToolBar::createWithFrame(cg::Rect(0, H - 113, std::max(W, 320.0), 49));
    tabbarView_->setImageWidth(25);
    tabbarView_->setImageHieght(22);
    // The position in these lists is the index used everywhere else: 0 flight status, 1 check-in
    // or seat change, 2 boarding pass, 3 share, 4 more. Titles, images, highlighted images,
    // setZhiJiTabStatus and toolBarClicked have to keep the same order.
    tabbarView_->setAryTitle({"航班动态", "手机选座", "电子登机牌", "分享", "更多"});
    tabbarView_->setAryImage(
        {"journey_flight.png", "journey_checkin.png", "journey_paper.png", "journey_share.png", "journey_more.png"});
    tabbarView_->setAryHighlightImage({"journey_flight_down.png", "journey_checkin_down.png", "journey_paper_down.png",
                                       "journey_share_down.png", "journey_more_down.png"});
    tabbarView_->setTarget(me, &MyFlightDetailController::toolBarClicked);
    view()->addSubview(tabbarView_);

    reviewShow_ = 0;
    refundShow_ = 0;
    // Comes after the bar is stored in tabbarView_, since the method returns at once without one.
    // It sets tabs 1 and 2; the date decides tabs 3 and 0 right after. setEnable takes the flag
    // first and the index second.
    setZhiJiTabStatus();
    tabbarView_->setEnable(hasDate(), 3);
    if (!hasDate()) tabbarView_->setEnable(false, 0);

    const std::string status = trimmed(mfd::plain(text("ptkstatus")));
    // A page opened from a message asks for the same-trip data and the reviews. With infoType 0 it
    // asks for the full detail, and with 1 it does so unless the ticket is void, refunded,
    // exchanged or flown, when same-trip data is enough. Other values send nothing. The detail
    // branches don't ask for reviews here because getTravelDetailSuccess does it once the record
    // is up to date.
    if (isFromMessage_) {
        getsametrip();
        getReview();
    } else if (infoType_ == 0) {
        getDetailInfo();
    } else if (infoType_ == 1) {
        if (status == "VOID" || status == "REFUNDED" || status == "EXCHANGED" || status == "USED/FLOWN")
            getsametrip();
        else
            getDetailInfo();
    }
    // viewWillAppear follows and would ask for the reviews if this were set; goToReview sets it
    // later.
    shouldRefresh_ = false;
}

void MyFlightDetailController::buildHeader() {
    auto me = self<MyFlightDetailController>();
    auto header = ui::View::createWithFrame(AdaptiveRectMake(0, 0, 320, 210));
    header->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    scrollView_->addSubview(header);
    // Kept before showDateTimesOrStatus is called below, because that method does nothing without
    // header_ and adds its views to it, now and again after a detail reply.
    header_ = header;

    // The airline's logo is found from the flight number; a number that gives no picture gets the
    // general one, so the image view always has something to show.
    ui::ImagePtr logo = UIUtils::getFlightIncWithName(mfd::opt(text("pflynum")));
    if (!logo) logo = ui::Image::imageNamed("morenairline.png");
    auto logoView = ui::ImageView::createWithImage(logo);
    logoView->setFrame(AdaptiveRectMake(12, 34, 22, 22));
    header->addSubview(logoView);

    flightLabel_ = mfd::label(AdaptiveRectMake(35, 29, 160, 40), 16, ui::TextAlignment::Left);
    flightLabel_->setText(mfd::orEmpty(text("pflyname")) + mfd::orEmpty(text("pflynum")));
    header->addSubview(flightLabel_);
    dateLabel_ = mfd::label(AdaptiveRectMake(175, 29, 160, 40), 16, ui::TextAlignment::Left);
    header->addSubview(dateLabel_);

    beginLabel_ = mfd::label(AdaptiveRectMake(37, 71, 100, 21), 16, ui::TextAlignment::Center);
    endLabel_ = mfd::label(AdaptiveRectMake(185, 71, 100, 21), 16, ui::TextAlignment::Center);
    header->addSubview(beginLabel_);
    header->addSubview(endLabel_);
    // The two buttons have no title or picture. They lie over the place names, added after them,
    // only to make that area respond to a tap.
    auto beginButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    beginButton->setFrame(AdaptiveRectMake(47, 64, 110, 28));
    beginButton->addTarget(me, &MyFlightDetailController::getIntoBeginAirpot, ui::ControlEventTouchUpInside);
    header->addSubview(beginButton);
    auto endButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    endButton->setFrame(AdaptiveRectMake(178, 64, 110, 28));
    endButton->addTarget(me, &MyFlightDetailController::getIntoEndAirpot, ui::ControlEventTouchUpInside);
    header->addSubview(endButton);
    // A place that is not known yet shows "--" here; loadData fills both labels again from the
    // detail reply.
    beginLabel_->setText(placeText(text("pbegaddress"), text("pflybegterm")));
    endLabel_->setText(placeText(text("pendaddress"), text("pflyendterm")));

    showDateTimesOrStatus();
    timeLabel_ = mfd::label(AdaptiveRectMake(38.5, 153, 320, 20), 14, ui::TextAlignment::Natural);
    timeLabel_->setText(timeAndDistance(userDic_, "时"));
    header->addSubview(timeLabel_);
}

void MyFlightDetailController::showDateTimesOrStatus() {
    // Can be called again and again: after each call the header holds either the two times with
    // the plane or the status word, never both. A null beginTimeLabel_ or statusWordLabel_ tells
    // which set is absent, so views are made only when the kind of record has changed, and
    // otherwise just their texts are set.
    if (!header_) return;
    if (hasDate()) {
        const std::string date = text("pflydate").stringValue();
        // A date whose weekday can't be worked out is shown alone.
        dateLabel_->setText(date + qorinUIViewController::weekFromDate(date).value_or(""));
    }
    // The record handed over (the home's trip card) may have had no date
    // that the detail reply has: what shows is made again for the record.
    if (hasDate() && !beginTimeLabel_) {
        // The label is taken out of the header before the pointer is dropped. Resetting the
        // pointer alone would leave the old word on the screen beneath the times.
        if (statusWordLabel_) statusWordLabel_->removeFromSuperview();
        statusWordLabel_.reset();
        beginTimeLabel_ = mfd::label(AdaptiveRectMake(47, 95, 98, 60), 32, ui::TextAlignment::Natural);
        endTimeLabel_ = mfd::label(AdaptiveRectMake(195, 95, 98, 60), 32, ui::TextAlignment::Natural);
        header_->addSubview(beginTimeLabel_);
        header_->addSubview(endTimeLabel_);
        planeView_ = ui::ImageView::createWithImage(ui::Image::imageNamed("myjourney_flight.png"));
        planeView_->setFrame(AdaptiveRectMake(149, 108.5, 29, 27.5));
        header_->addSubview(planeView_);
    } else if (!hasDate() && !statusWordLabel_) {
        // On the first build none of the three exists yet, hence the test for null. Later they go
        // together, so that beginTimeLabel_ can stand for the whole set.
        for (const auto& v : {ui::ViewPtr(beginTimeLabel_), ui::ViewPtr(endTimeLabel_), planeView_})
            if (v) v->removeFromSuperview();
        beginTimeLabel_.reset();
        endTimeLabel_.reset();
        planeView_.reset();
        statusWordLabel_ = mfd::label(AdaptiveRectMake(50, 95, 220, 60), 32, ui::TextAlignment::Center);
        header_->addSubview(statusWordLabel_);
    }
    if (beginTimeLabel_) {
        beginTimeLabel_->setText(mfd::plain(text("pflybegtime")));
        endTimeLabel_->setText(mfd::plain(text("pflyendtime")));
    } else {
        const std::string status = trimmed(mfd::plain(text("ptkstatus")));
        // Without a date only two statuses have a word: "OPEN FOR USE" shows as still to be fixed
        // and "REFUNDED" as refunded. Any other leaves the space blank.
        statusWordLabel_->setText(status == "OPEN FOR USE" ? "待定" : status == "REFUNDED" ? "已退票" : "");
    }
}

void MyFlightDetailController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    // Rows are made again on each appearance, so what changed while another screen was in front,
    // such as the dot on the ticket row, is picked up.
    if (tableView_) tableView_->reloadData();
    qorinUIViewController::hiddenTabbar(*this);
    // Set by goToReview, so that coming back from the review screen fetches the reviews anew.
    if (shouldRefresh_) getReview();
}

void MyFlightDetailController::viewWillDisappear(bool animated) {
    ZelUIViewController::viewWillDisappear(animated);
    // The counterpart of the hiding in viewWillAppear; without it the app's tab bar would stay
    // hidden on the screen that follows.
    qorinUIViewController::showTabbar(*this);
}

void MyFlightDetailController::setZhiJiTabStatus() {
    if (!tabbarView_) return;
    const char* titles[] = {"航班动态", "手机选座", "电子登机牌", "分享", "更多"};
    // All titles are put back first, because an earlier call may have left tab 1 with the seat
    // change title.
    for (int i = 0; i < 5; ++i) tabbarView_->setTitle(titles[i], i);
    // checkinStatus_ tells toolBarClicked what tab 1 does: 2 opens check-in, -1 the seat change.
    // It has to change together with the title set below.
    checkinStatus_ = -1;
    const std::string status = trimmed(mfd::plain(text("ptkstatus")));
    if (status == "CHECKED IN") {
        tabbarView_->setTitle("座位变更", 1);
        tabbarView_->setEnable(true, 1);
    } else {
        checkinStatus_ = 2;
        tabbarView_->setTitle("手机选座", 1);
        // Check-in is offered only when both flags are 1; one alone leaves the tab disabled. A
        // passenger already checked in gets the tab without these flags, for the seat change.
        tabbarView_->setEnable(text("pmobcheckin2").intValue() == 1 && text("pcheckinavail2").intValue() == 1, 1);
    }
    // The same three statuses as in isCheckinStatus, so a new status that counts as checked in
    // belongs in both places. The boarding pass also needs its own flag to be 1.
    const bool passed = status == "CHECKED IN" || status == "LIFT/BOARDED" || status == "USED/FLOWN";
    tabbarView_->setEnable(text("boardingPassFlag").intValue() == 1 && passed, 2);
}

void MyFlightDetailController::loadData() {
    // The flags are read again first, because the sizes below and rowCount use them. The caller
    // reloads the table afterwards; this method only prepares it.
    isCheckin_ = isCheckinStatus(mfd::plain(text("ptkstatus")));
    refundSwitch_ = text("refundSwitch").boolValue();
    canRefund_ = int(text("canRefund").intValue());
    refundShow_ = refundSwitch_ ? 1 : 0;
    const double W = ZelScreenMetrics::screenWidth();
    // A refund row adds 60 to both heights: after check-in the content is 60 + 454 = 514 and the
    // table 60 + 240 = 300. Without check-in and refund they are 394 and 180.
    scrollView_->setContentSize(cg::Size(std::max(W, 320.0), refundShow_ * 60 + (isCheckin_ ? 454 : 394)));
    // This is 60 more than the rows counted without a review need (3 after check-in take 180, the
    // frame has 240), so there is already room for a review row.
    tableView_->setFrame(AdaptiveRectMake(0, 0, 320, refundShow_ * 60 + (isCheckin_ ? 240 : 180)));
    beginLabel_->setText(placeText(text("pbegaddress"), text("pflybegterm")));
    endLabel_->setText(placeText(text("pendaddress"), text("pflyendterm")));
    showDateTimesOrStatus();
    // The hour unit is longer here than in buildHeader: 125 minutes first read "2时5分" and after
    // the detail reply "2小时5分".
    timeLabel_->setText(timeAndDistance(userDic_, "小时"));
}

void MyFlightDetailController::updateTableView() {
    // Fits the frame to the rows that exist, at 60 units each: 3 after check-in plus review and
    // change make 5, or 300. Call it after reviewShow_ or refundShow_ has changed.
    tableView_->setFrame(AdaptiveRectMake(0, 0, 320, double(rowCount()) * 60));
}

void MyFlightDetailController::returnBack() {
    // A page opened from the home screen goes back through FunctionProxy; one pushed from
    // elsewhere is simply popped.
    if (!notFromHome_) {
        FunctionProxy::backToHome(false);
        return;
    }
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// ---- rows ----

long MyFlightDetailController::rowCount() const { return reviewShow_ + refundShow_ + (isCheckin_ ? 3 : 2); }

MyFlightDetailController::RowKind MyFlightDetailController::rowKind(long row) const {
    // The order is first facts, second facts (only after check-in), ticket, review, change. With
    // all of them the rows are 0 to 4. Without the review, row 3 is the change row, which is why
    // the place after the ticket depends on reviewShow_. Cells and taps both go through this
    // method, so they can't disagree about a row.
    const long ticketRow = isCheckin_ ? 2 : 1;
    // Tested first, so that the lines below can take for granted that a row after the ticket
    // exists: with neither review nor change shown, ticketRow + 1 already ends here.
    if (row < 0 || row >= rowCount()) return RowKind::None;
    if (row == 0) return RowKind::FirstInfo;
    if (isCheckin_ && row == 1) return RowKind::SecondInfo;
    if (row == ticketRow) return RowKind::Ticket;
    if (row == ticketRow + 1) return reviewShow_ == 1 ? RowKind::Review : RowKind::Change;
    return RowKind::Change;
}

long MyFlightDetailController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    rowNum_ = rowCount();
    return rowNum_;
}

std::optional<double> MyFlightDetailController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                 const ui::IndexPath&) {
    const double H = ZelScreenMetrics::screenHeight();
    // From a height of 667 up the rows grow with the width: on a 375-wide screen 375 * 56 / 320 =
    // 65.625. Smaller screens keep 56.
    return H >= 667 ? ZelScreenMetrics::screenWidth() * 56 / 320 : 56;
}

ui::TableViewCellPtr MyFlightDetailController::infoCell(RowKind kind) {
    auto me = self<MyFlightDetailController>();
    const char* identifier = kind == RowKind::FirstInfo ? "firstInfo" : "secondInfo";
    // The cast gives null both when no cell is waiting and when it is of another class; in either
    // case a new one is made.
    auto cell = std::dynamic_pointer_cast<MyFlightCell>(tableView_->dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = ui::TableViewCell::createWithStyle<MyFlightCell>(ui::TableViewCellStyle::Default, identifier);
    // A cell used again may still carry the arrow and button from last time. Each tag is shared by
    // two views, so removal repeats until none is found; otherwise they would pile up, and an old
    // button could stay active on a row that no longer offers the action.
    for (int tag : {mfd::kTerminalButtonTag, mfd::kSeatButtonTag})
        while (auto old = cell->contentView()->viewWithTag(tag)) old->removeFromSuperview();
    auto addTap = [&](void (MyFlightDetailController::*action)(), int tag) {
        auto arrow = mfd::grayArrow();
        arrow->setTag(tag);
        cell->contentView()->addSubview(arrow);
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        // The button spans x 230 to 310, which covers the third fact (238.5 to 298.5) and the
        // arrow at 295. Only that part of the row opens something.
        button->setFrame(AdaptiveRectMake(230, 5, 80, 46));
        button->setTag(tag);
        button->addTarget(me, action, ui::ControlEventTouchUpInside);
        cell->contentView()->addSubview(button);
    };
    // Before check-in there is a single row of facts and gate, seat and checked baggage are left
    // out; it returns here, so the code below deals only with checked-in trips.
    if (!isCheckin_) {
        cell->setBackgroundColor(ui::Color::clearColor());
        cell->setTitles("飞机经停", "舱位等级", "行李限额");
        cell->setValues(mfd::shown(text("pflystop")), mfd::shown(text("pcabin")), mfd::allowance(userDic_));
        return cell;
    }
    cell->setBackgroundColor(ui::Color::whiteColor());
    if (kind == RowKind::FirstInfo) {
        cell->setTitles("行李限额", "舱位等级", "登机口");
        cell->setValues(mfd::allowance(userDic_), mfd::shown(text("pcabin")), mfd::shown(text("pboardinggatenum")));
        // The arrow appears only if airport and terminal are usable and a map exists for them. The
        // validity tests come first because the map lookup needs both as text.
        if (!mfd::invalid(text("pbegaddress")) && !mfd::invalid(text("pflybegterm")) &&
            checkHaveAirportMap(text("pbegaddress").stringValue(), text("pflybegterm").stringValue()))
            addTap(&MyFlightDetailController::getIntoBeginTerminal, mfd::kTerminalButtonTag);
        return cell;
    }
    cell->setTitles("行李件数", "行李重量", "座位号");
    // The unit is added only to a real value, as in "2件" or "20KG"; a missing one stays a bare
    // "--".
    cell->setValues(mfd::missing(text("pbaggagepiece")) ? "--" : text("pbaggagepiece").stringValue() + "件",
                    mfd::missing(text("pbaggageweight")) ? "--" : text("pbaggageweight").stringValue() + "KG",
                    mfd::shown(text("pseatnum")));
    const std::string flightNo = mfd::plain(text("pflynum"));
    // These are the things requestSeatImage sends: a seat, an aircraft type and a flight number
    // long enough for its two-character prefix. The seat may also arrive as the text "--", which
    // is not missing but names no seat.
    if (!mfd::missing(text("pseatnum")) && text("pseatnum").stringValue() != "--" && !mfd::plain(text("pflytype")).empty() &&
        flightNo.size() >= 2)
        addTap(&MyFlightDetailController::requestSeatImage, mfd::kSeatButtonTag);
    return cell;
}

ui::TableViewCellPtr MyFlightDetailController::ticketCell() {
    auto cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "ticket");
    cell->setBackgroundColor(ui::Color::whiteColor());
    const std::string ticket = mfd::plain(text("pflytknum"));
    // rfind with position 0 only tests the start, so a number beginning with "000" is treated as
    // none to show, while "1230004" is shown.
    const bool showTicket = !mfd::missing(text("pflytknum")) && ticket.rfind("000", 0) != 0;
    auto ticketLabel = mfd::label(showTicket ? AdaptiveRectMake(38.5, 8.5, 260, 20) : cg::Rect(), 14,
                             ui::TextAlignment::Natural);
    if (showTicket) ticketLabel->setText("电子客票号：" + ticket);
    cell->contentView()->addSubview(ticketLabel);
    // With a ticket number the fare is the second line at 28.5; without one it moves to 18, near
    // the middle of the row.
    auto fareLabel = mfd::label(AdaptiveRectMake(38.5, showTicket ? 28.5 : 18, 260, 20), 14, ui::TextAlignment::Natural);
    fareLabel->setText("票价/民航基金/燃油:￥" + mfd::shown(text("pticketfare")) + "/" + mfd::shown(text("pacfee")) + "/" +
                       mfd::shown(text("pfueltax")));
    cell->contentView()->addSubview(fareLabel);
    // The dot depends on the same key that goToTravelCertificate updates when the row is tapped,
    // so the two must go on sharing kNewFunctionKey.
    if (LocalDataManager::isNewFunction(kNewFunctionKey)) {
        auto dot = ui::ImageView::createWithImage(ui::Image::imageNamed("home_message_notice"));
        dot->setFrame(AdaptiveRectMake(275, 24, 8, 8));
        cell->contentView()->addSubview(dot);
    }
    cell->contentView()->addSubview(mfd::grayArrow());
    return cell;
}

ui::TableViewCellPtr MyFlightDetailController::changeCell() {
    auto cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "change");
    cell->setBackgroundColor(ui::Color::whiteColor());
    auto title = mfd::label(AdaptiveRectMake(38.5, 6, 182, 30), 16, ui::TextAlignment::Natural);
    title->setTextColor(qorinColor::hexColor("#454545"));
    title->setText("航班改签");
    cell->contentView()->addSubview(title);
    auto desc = mfd::label(AdaptiveRectMake(38.5, 30, 280, 30), 14, ui::TextAlignment::Natural);
    desc->setTextColor(qorinColor::hexColor("#7a7f83"));
    // The wording comes with the trip record; nil leaves the line empty.
    desc->setText(mfd::plain(text("refundDesc")));
    cell->contentView()->addSubview(desc);
    cell->contentView()->addSubview(mfd::grayArrow());
    return cell;
}

ui::TableViewCellPtr MyFlightDetailController::reviewCell() {
    // The community's review row when it is there; else the invitation alone.
    if (const ns::Class* cls = ns::Class::named("MyFlightReviewCell")) {
        // The class is found by name, so this page builds without knowing it. An instance that is
        // not a table cell is passed over, and the plain cell below is used.
        if (auto cell = std::dynamic_pointer_cast<ui::TableViewCell>(cls->createInstance())) {
            cell->setValueForKey("reviewDic", reviewDic_);
            return cell;
        }
    }
    auto cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "review");
    cell->setBackgroundColor(ui::Color::whiteColor());
    auto title = mfd::label(AdaptiveRectMake(38.5, 6, 182, 30), 16, ui::TextAlignment::Natural);
    title->setTextColor(qorinColor::hexColor("#454545"));
    title->setText("航班点评");
    cell->contentView()->addSubview(title);
    auto desc = mfd::label(AdaptiveRectMake(38.5, 30, 280, 30), 14, ui::TextAlignment::Natural);
    desc->setTextColor(qorinColor::hexColor("#7a7f83"));
    // The server's tip takes precedence; the fixed invitation stands in when there is none.
    desc->setText(mfd::missing(reviewDic_["tip"]) ? "说说这次飞行的感受吧" : reviewDic_["tip"].stringValue());
    cell->contentView()->addSubview(desc);
    cell->contentView()->addSubview(mfd::grayArrow());
    return cell;
}

ui::TableViewCellPtr MyFlightDetailController::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                             const ui::IndexPath& ip) {
    switch (rowKind(ip.row)) {
        case RowKind::FirstInfo:
        case RowKind::SecondInfo:
            return infoCell(rowKind(ip.row));
        case RowKind::Ticket:
            return ticketCell();
        case RowKind::Review:
            return reviewCell();
        case RowKind::Change:
            return changeCell();
        case RowKind::None:
            break;
    }
    // A row outside the known range still gets an empty cell, so the table never receives null.
    return ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "none");
}

void MyFlightDetailController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) {
    // The rows of facts do nothing when selected, since their own buttons handle the taps. The row
    // is deselected in every case, so it doesn't stay highlighted on return.
    switch (rowKind(ip.row)) {
        case RowKind::Ticket:
            goToTravelCertificate();
            break;
        case RowKind::Review:
            goToReview();
            break;
        case RowKind::Change:
            goToWebViewController(mfd::plain(text("refundUrl")), "");
            break;
        default:
            break;
    }
    tableView.deselectRowAtIndexPath(ip, true);
}

// ---- trip detail ----

void MyFlightDetailController::getDetailInfo() {
    // Values that are nil go out as "", so the request is sent with all its keys even for a sparse
    // record. getsametrip, by contrast, gives up when something is missing.
    auto param = [&](const char* key) { return ns::Value(mfd::plain(text(key))); };
    const ns::Value params = ns::Value::dictionary({{"flightDate", param("pflydate")},
                                                    {"flightNo", param("pflynum")},
                                                    {"destCode", param("pbegaddress")},
                                                    {"arrCode", param("pendaddress")},
                                                    {"ticketId", param("pflytknum")},
                                                    {"coupon", param("pcoupon")},
                                                    {"tid", ns::Value(text("pid").longLongValue())}});
    ZelRequestHandler::invoke(mfd::api(mfd::kDetailService, "API_MYJOURNEY_GETDETAIL"), params,
                              self<MyFlightDetailController>(), 2);
}

void MyFlightDetailController::getTravelDetailSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    // A refused reply leaves the page as it was and the reviews unasked.
    if (!r.succeeded()) return;
    const ns::Value& pdata = r.success();
    const ns::Value& record = pdata["s2cTravelSub"];
    if (!record.isNil()) {
        const std::string source = mfd::plain(pdata["datasource"]);
        // Only trips from these two sources can be edited; others get no button.
        if (source == "web_fill" || source == "self_fill")
            navigationItem()->setRightBarButtonItem(qorinBarButton::defaultBarButtonItem(
                "编辑", zelAction(self<MyFlightDetailController>(), &MyFlightDetailController::gotoEdit)));
        // Made on the first detail reply and filled again by later ones. Until then it is null,
        // and the seat change and boarding pass tabs do nothing when tapped.
        if (!passengerInfo_) passengerInfo_ = PassengerInfo::create();
        passengerInfo_->tktNum = PassengerInfo::text(record["pflytknum"]);
        passengerInfo_->flightDate = PassengerInfo::text(record["pflydate"]);
        passengerInfo_->flightNum = PassengerInfo::text(record["pflynum"]);
        passengerInfo_->deptCode = PassengerInfo::text(record["pbegaddress"]);
        passengerInfo_->destCode = PassengerInfo::text(record["pendaddress"]);
        passengerInfo_->coupon = PassengerInfo::text(record["pcoupon"]);
        passengerInfo_->tktStatus = PassengerInfo::text(record["ptkstatus"]);
        // The trips are the logged-in traveller's own.
        if (auto user = LocalDataManager::getActiveUser()) passengerInfo_->passengerName = user->chnName;
        // The record is stored as it came. The two tax-free entries lie beside it in the reply and
        // are joined only to the trip this page works with.
        LocalDataManager::updateTravel(record, 1);
        LocalDataManager::saveTripStat(pdata["ptripstat"]);
        ns::Value trip = record;
        if (!pdata["hasfreeTax"].isNil()) trip.set("hasfreeTax", pdata["hasfreeTax"]);
        if (!pdata["freeTaxUrl"].isNil()) trip.set("freeTaxUrl", pdata["freeTaxUrl"]);
        // The new trip has to be in place before the two calls that follow, since both take the
        // status and flags from it.
        setUserDic(trip);
        setZhiJiTabStatus();
        loadData();
    }
    // Also reached when the reply has no record: the old trip stays, and the reviews are still
    // asked for. With a record, getReview already uses its date, number and airports.
    tableView_->reloadData();
    getReview();
}

// ---- same trip and reviews ----

void MyFlightDetailController::getsametrip() {
    // Without any one of these, the user's name or the three ticket fields below, no request goes
    // out and nothing is shown about it. The page simply keeps what it has.
    for (const char* key : {"pflydate", "pflynum", "pbegaddress", "pendaddress"})
        if (mfd::missing(text(key))) return;
    auto user = LocalDataManager::getActiveUser();
    if (!user || user->chnName.empty()) return;
    for (const char* key : {"pcabin", "pflytknum", "pcoupon"})
        if (mfd::missing(text(key))) return;
    const ns::Value params = ns::Value::dictionary({{"flightDate", text("pflydate")},
                                                    {"flightNo", text("pflynum")},
                                                    {"destCode", text("pbegaddress")},
                                                    {"arrCode", text("pendaddress")},
                                                    {"cabin", text("pcabin")},
                                                    {"surName", ns::Value(user->chnName)},
                                                    {"ticketId", text("pflytknum")},
                                                    {"coupon", text("pcoupon")}});
    ZelRequestHandler::invoke(mfd::api(mfd::kSameTripService, "API_MYJOURNEY_GETSAMETRIP"), params,
                              self<MyFlightDetailController>(), 2);
}

void MyFlightDetailController::getSameTripSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) return;
    const ns::Value& record = r.success()["s2cTravelSub"];
    if (!record.isNil()) {
        // Only what the reply carries: a known gate or seat is never blanked.
        for (const char* key : {"pboardinggatenum", "pseatnum", "pbaggagepiece", "pbaggageweight"})
            if (!record[key].isNil()) userDic_.set(key, record[key]);
        // The whole merged trip is saved under travelId_, not just the four values. If archiving
        // fails only the saving is skipped, and the table still shows the new values.
        if (auto data = ns::KeyedArchiver::archivedDataWithRootObject(userDic_))
            ActivityHelper().updateContentById(travelId_, *data);
    }
    tableView_->reloadData();
}

void MyFlightDetailController::getReview() {
    // As in getDetailInfo, nil becomes "". This request names the airports "dept" and "dest".
    auto param = [&](const char* key) { return ns::Value(mfd::plain(text(key))); };
    const ns::Value params = ns::Value::dictionary({{"flightDate", param("pflydate")},
                                                    {"flightNo", param("pflynum")},
                                                    {"dept", param("pbegaddress")},
                                                    {"dest", param("pendaddress")}});
    ZelRequestHandler::invoke(mfd::api(mfd::kReviewService, "API_MYJOURNEY_GETREVIEW"), params,
                              self<MyFlightDetailController>(), 0);
}

void MyFlightDetailController::getReviewSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) return;
    const ns::Value& pdata = r.success();
    // An entry can be set only on a dictionary: nil is turned into an empty one first, and any
    // other kind of value is left alone. "isFirst" then travels with the trip to the review screen
    // through reviewDataDic.
    if (userDic_.isDictionary() || userDic_.isNil()) {
        if (userDic_.isNil()) userDic_ = ns::Value::dictionary({});
        userDic_.set("isFirst", ns::Value(pdata["isFirst"].intValue()));
    }
    reviewDic_ = pdata;
    flag_ = int(pdata["flag"].intValue());
    // Only a flag of 2 brings up the review row; other values leave reviewShow_ as it is. The
    // frame is fitted after the reload because the additional row changes rowCount.
    if (flag_ == 2) {
        reviewShow_ = 1;
        tableView_->reloadData();
        updateTableView();
    }
}

void MyFlightDetailController::goToReview() {
    shouldRefresh_ = true;
    auto screen = FunctionProxy::makeScreen("ReviewHomeViewController");
    if (!screen) return;
    // The review screen gets the trip with the renamed keys added, not userDic_ itself.
    screen->setValueForKey("dataDic", reviewDataDic(userDic_));
    pushScreen(screen);
}

// ---- request routing ----

void MyFlightDetailController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // The reply is handled before the base class hears of it; the base call comes last and is made
    // even for a null service or an unknown number.
    if (service) {
        switch (service->serviceType()) {
            case mfd::kDetailService:
                getTravelDetailSuccess(service->data());
                break;
            case mfd::kSameTripService:
                getSameTripSuccess(service->data());
                break;
            case mfd::kReviewService:
                getReviewSuccess(service->data());
                break;
            case mfd::kStatusService:
                searchByCodeSuccess(service->data());
                break;
            case mfd::kSeatService:
                getSeatImageSuccess(service->data());
                break;
            default:
                break;
        }
    }
    ZelUIViewController::serviceDidFinishLoad(service);
}

void MyFlightDetailController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                           const ns::ErrorPtr& error) {
    ZelUIViewController::serviceDidFailLoadWithError(service, error);
    if (!service) return;
    // Stays null for services without a line, so a failed review request is not logged here. The
    // page keeps its present contents after any failure.
    const char* line = nullptr;
    switch (service->serviceType()) {
        case mfd::kDetailService:
            line = "API_MYJOURNEY_GETDETAIL failure";
            break;
        case mfd::kSameTripService:
            line = "API_MYJOURNEY_GETSAMETRIP failure";
            break;
        case mfd::kStatusService:
            line = "searchflightbycode failure";
            break;
        case mfd::kSeatService:
            line = "get seat image failure";
            break;
        default:
            break;
    }
    if (line) ns::logDebug("%s\n", line);
}

void MyFlightDetailController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidCancelLoad(service);
}

// ---- actions ----

void MyFlightDetailController::pushScreen(const ui::ViewControllerPtr& screen) {
    // A null screen or a page outside a navigation controller is ignored, so callers can hand over
    // the result of a factory or reply helper without testing it.
    if (screen && navigationController()) navigationController()->pushViewController(screen, true);
}

void MyFlightDetailController::toolBarClicked(const ns::Value& index) {
    switch (index.intValue()) {
        case 0:
            flightActiveType();
            break;
        case 1:
            // The title and this choice both follow from setZhiJiTabStatus. The seat change also
            // needs passengerInfo_, so before the detail reply a tap has no effect.
            if (checkinStatus_ == 2) {
                checkin();
            } else if (passengerInfo_) {
                auto screen = FunctionProxy::makeScreen("CheckinResultSeatInfoViewController");
                if (!screen) return;
                screen->setValueForKey("passengerInfo", ns::Value(passengerInfo_));
                pushScreen(screen);
            }
            break;
        case 2:
            openBoardingPass();
            break;
        case 3:
            shareToWeibo();
            break;
        case 4:
            getMore();
            break;
        default:
            break;
    }
}

void MyFlightDetailController::checkin() {
    auto screen = FunctionProxy::makeScreen("CheckinNoticeController");
    if (!screen) return;
    screen->setValueForKey("checkinType", ns::Value(0));
    screen->setValueForKey("data", userDic_);
    pushScreen(screen);
}

void MyFlightDetailController::openBoardingPass() {
    // The ticket number and coupon come from the detail reply, so there is nothing to open until
    // it has arrived.
    if (!passengerInfo_) return;
    auto screen = FunctionProxy::makeScreen("BoardCardViewController");
    if (!screen) return;
    screen->setValueForKey("sourceType", ns::Value(2));
    screen->setValueForKey("tktNo", ns::Value(PassengerInfo::plain(passengerInfo_->tktNum)));
    screen->setValueForKey("coupon", ns::Value(PassengerInfo::plain(passengerInfo_->coupon)));
    pushScreen(screen);
}

void MyFlightDetailController::getMore() {
    auto screen = FunctionProxy::makeScreen("GetmoreViewController");
    if (!screen) return;
    // passengerInfo_ may still be null here, unlike in openBoardingPass; the trip handed over next
    // is there in either case. The cast skips setData for a screen that is not a
    // ZelUIViewController.
    screen->setValueForKey("passengerInfo", ns::Value(passengerInfo_));
    if (auto page = std::dynamic_pointer_cast<ZelUIViewController>(screen)) page->setData(userDic_);
    pushScreen(screen);
}

void MyFlightDetailController::goToTravelCertificate() {
    // Marked before the screen is made, so the row counts as visited even if no screen can be
    // created.
    LocalDataManager::updateNewFunctionTag(kNewFunctionKey);
    auto screen = FunctionProxy::makeScreen("TicketCertificateSubmitViewController");
    if (!screen) return;
    screen->setValueForKey("passengerInfo", ns::Value(passengerInfo_));
    pushScreen(screen);
}

void MyFlightDetailController::goToWebViewController(const std::string& address, const std::string& title) {
    // The address comes from the server: only the product's own web pages open.
    if (!address.empty() && canRefund_ != 0 && productHosts::isAllowedWebURL(address)) {
        auto page = FunctionProxy::makeWebPage(address, title);
        if (!page) return;
        // The change row passes an empty title, and this key is set along with it on the page.
        page->setValueForKey("dynamicTitle", ns::Value(true));
        pushScreen(page);
        return;
    }
    UIAlertViewUtil::showAlertViewWithTitle(mfd::plain(text("dialogTitle")), mfd::plain(text("dialogDesc")), {}, "确定");
}

void MyFlightDetailController::getIntoBeginAirpot() {
    auto defaults = ns::UserDefaults::standardUserDefaults();
    const std::string code = mfd::plain(text("pbegaddress"));
    // The airport is handed on through user defaults, so it must be stored before function 1026 is
    // shown. It is written and synchronised only when it differs from the stored code.
    if (defaults->stringForKey("historyAirport").value_or("") != code) {
        defaults->setObject(ns::Value(code), "historyAirport");
        defaults->synchronize();
    }
    FunctionProxy::show(1026);
}

void MyFlightDetailController::getIntoEndAirpot() {
    auto defaults = ns::UserDefaults::standardUserDefaults();
    // Same path as for the departure, but with the arrival airport; both share one key, so the
    // last one tapped is what remains.
    const std::string code = mfd::plain(text("pendaddress"));
    if (defaults->stringForKey("historyAirport").value_or("") != code) {
        defaults->setObject(ns::Value(code), "historyAirport");
        defaults->synchronize();
    }
    FunctionProxy::show(1026);
}

void MyFlightDetailController::getIntoBeginTerminal() {
    const std::string airport = mfd::plain(text("pbegaddress"));
    std::string terminal = mfd::plain(text("pflybegterm"));
    const std::string gate = mfd::plain(text("pboardinggatenum"));
    // Airport, terminal and map are checked again, so the method doesn't rely on infoCell having
    // offered the button only when they fit.
    if (airport.empty() || text("pflybegterm").isNil() || !checkHaveAirportMap(airport, terminal)) {
        ns::logDebug("mapCode is nil\n");
        return;
    }
    // Done after the map check, which sees the terminal as it came. An empty but present terminal
    // becomes "T1" only for the map code.
    if (terminal.empty()) terminal = "T1";
    const std::string mapCode = airport + " " + terminal;
    auto screen = FunctionProxy::makeScreen("ZELTerminalMapViewController");
    if (!screen) return;
    screen->setValueForKey("mapCode", ns::Value(mapCode));
    // Airport "ABC", terminal "T2" and gate "12" give the map code "ABC T2" and the feature "ABC
    // T2_C%12". Without a gate the map opens with no feature set.
    if (!gate.empty()) screen->setValueForKey("featureCode", ns::Value(mapCode + "_C%" + gate));
    pushScreen(screen);
}

void MyFlightDetailController::requestSeatImage() {
    ns::Value params = ns::Value::dictionary({});
    const std::string flightNo = mfd::plain(text("pflynum"));
    // The airline is the first two characters, so "XY123" sends "XY". Values that are absent are
    // left out of the request, not sent empty.
    if (flightNo.size() >= 2) params.set("airline", ns::Value(flightNo.substr(0, 2)));
    if (!text("pflytype").isNil()) params.set("type", text("pflytype"));
    if (!text("pseatnum").isNil()) params.set("takedSeat", text("pseatnum"));
    ZelRequestHandler::invoke(mfd::api(mfd::kSeatService, "API_AIRLINE_SEATIMAGE"), params, self<MyFlightDetailController>(),
                              2);
}

void MyFlightDetailController::getSeatImageSuccess(const ns::Value& reply) {
    // The aircraft type is taken from the trip when the reply arrives, and pushScreen ignores an
    // empty result.
    pushScreen(journey_flight_replies::seatPicturePage(reply, mfd::plain(text("pflytype"))));
}

void MyFlightDetailController::flightActiveType() {
    // The flight number is the one value the search can't do without here; date and airports may
    // go out as "".
    if (mfd::missing(text("pflynum"))) return;
    const ns::Value params = ns::Value::dictionary({{"flightNo", text("pflynum")},
                                                    {"deptFlightDate", ns::Value(mfd::plain(text("pflydate")))},
                                                    {"deptAirportCode", ns::Value(mfd::plain(text("pbegaddress")))},
                                                    {"destAirportCode", ns::Value(mfd::plain(text("pendaddress")))}});
    ZelRequestHandler::invoke(mfd::api(mfd::kStatusService, "API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO"), params,
                              self<MyFlightDetailController>(), 2);
}

void MyFlightDetailController::searchByCodeSuccess(const ns::Value& reply) {
    // The trip's two airports go along with the reply, so the page can be chosen for this leg.
    pushScreen(journey_flight_replies::statusPage(reply, mfd::plain(text("pbegaddress")), mfd::plain(text("pendaddress"))));
}

std::string MyFlightDetailController::getFlightCityName(const ns::Value& code) {
    if (mfd::missing(code)) return "--";
    // Gives the airport's name, while placeText in the header looks up the city for the same kind
    // of code. No code, no entry and an empty name all end as "--".
    auto name = LocalDataManager::getAirportNameByCode(code.stringValue());
    return name && !name->empty() ? *name : "--";
}

std::string MyFlightDetailController::getWeixinTitle() const { return mfd::shown(text("pflynum")) + "  云翼行记"; }

std::string MyFlightDetailController::getWeixinContent() const {
    // Missing parts show as "--", so the sentence keeps its form for an incomplete trip.
    // getShareData begins with the same sentence and adds the times.
    return "我于" + mfd::shown(text("pflydate")) + "乘坐" + mfd::shown(text("pflynum")) + "班机从" +
           getFlightCityName(text("pbegaddress")) + "飞到" + getFlightCityName(text("pendaddress"));
}

std::string MyFlightDetailController::getShareData(const ns::Value&) const {
    const std::string sentence = getWeixinContent() + ",起飞时间" + mfd::shown(text("pflybegtime")) + ",到达时间" +
                                 mfd::shown(text("pflyendtime"));
    // The download address is read from the settings each time, so it can change without touching
    // this text.
    return "#云翼行记#" + sentence + "  自动行程管理、实时航班延误信息及全程信息提醒请下载云翼行记" +
           ns::Settings::shared()->value("share.downloadURL").stringValue();
}

void MyFlightDetailController::shareToWeibo() {
    // The bar is hidden only for the snapshot, so it doesn't appear in the shared picture. It has
    // to come back before sharing starts, and no early return may slip in between, or the page
    // would be left without its tabs.
    tabbarView_->setHidden(true);
    shareImage_ = UIImageUtil::screenSnap();
    tabbarView_->setHidden(false);
    ShareManager::shareImage(shareImage_, getWeixinTitle(), getWeixinContent(), getShareData(ns::Value()),
                             self<MyFlightDetailController>(), true, userDic_, 102);
}

void MyFlightDetailController::gotoEdit() {
    auto screen = FunctionProxy::makeScreen("JourneyEditViewController");
    // The trip is handed over before the push. If no screen was made the cast gives null, and
    // pushScreen then does nothing.
    if (auto page = std::dynamic_pointer_cast<ZelUIViewController>(screen)) page->setData(userDic_);
    pushScreen(screen);
}
