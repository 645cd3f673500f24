/*
 * Shows the traveller's past bets and predictions in one paged table under a two-part switch.
 * viewDidLoad() only builds the views; viewWillAppear() starts the loading, and requestPage() and
 * pageArrived() carry each page from the request to the arrays and the table. pageNum_, loading_
 * and generation_ are shared by these steps: the page wanted, whether a request is open, and which
 * request is the current one. Switching the tab or coming back to the screen goes through
 * startAgain(), which empties both arrays and begins at page 1. The models fill themselves from
 * the reply, and one cell class serves both tabs.
 */
#include "app/games/RecordGuessViewController.h"

#include <algorithm>

#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "app/games/GamesViews.h"
#include "app/services/ZelRequestHandler.h"
#include "app/shell/FunctionProxy.h"
#include "app/storage/AirLineHelper.h"
#include "app/storage/CityHelper.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "ns/Dispatch.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

// The registered names double as the member names looked up in the reply by filled(), so renaming
// one here cuts that field off from its data, and a field not listed is not filled.
ZEL_DEFINE_CLASS(GuessRecordNewModel, [](auto& c) {
    c.field("betFlag", &GuessRecordNewModel::betFlag);
    c.field("betResultDesc", &GuessRecordNewModel::betResultDesc);
    c.field("betStatusDesc", &GuessRecordNewModel::betStatusDesc);
    c.field("dept", &GuessRecordNewModel::dept);
    c.field("deptFlightDate", &GuessRecordNewModel::deptFlightDate);
    c.field("dest", &GuessRecordNewModel::dest);
    c.field("flightNo", &GuessRecordNewModel::flightNo);
    c.field("peasBet", &GuessRecordNewModel::peasBet);
    c.field("peasChange", &GuessRecordNewModel::peasChange);
})

ZEL_DEFINE_CLASS(PredictRecordNewModel, [](auto& c) {
    c.field("betFlag", &PredictRecordNewModel::betFlag);
    c.field("betResultDesc", &PredictRecordNewModel::betResultDesc);
    c.field("dept", &PredictRecordNewModel::dept);
    c.field("deptFlightDate", &PredictRecordNewModel::deptFlightDate);
    c.field("dest", &PredictRecordNewModel::dest);
    c.field("flightNo", &PredictRecordNewModel::flightNo);
    c.field("issueId", &PredictRecordNewModel::issueId);
    c.field("peasChange", &PredictRecordNewModel::peasChange);
    c.field("predictDesc", &PredictRecordNewModel::predictDesc);
})

ZEL_DEFINE_CLASS(DelayRecordNewModel, [](auto& c) { c.field("hasNextPage", &DelayRecordNewModel::hasNextPage); })
ZEL_DEFINE_CLASS(GuessRecordModel)
ZEL_DEFINE_CLASS(PredictRecordModel)
ZEL_DEFINE_CLASS(GuessRecordCell)
ZEL_DEFINE_CLASS(RecordGuessViewController, [](auto& c) {
    c.property("selectIndex", &RecordGuessViewController::selectIndex, &RecordGuessViewController::setSelectIndex)
        .input();
})

namespace record_guess_detail {

double s() { return gamesViews::s375(); }
double F(double size) { return gamesViews::f375(size); }

// Every declared field takes the member of its name; absent and null keep it.
template <class T>
std::shared_ptr<T> filled(const ns::Value& object) {
    auto r = T::create();
    // Anything that is not a dictionary still gives an object with its default values, so the
    // arrays built from this hold no null entries.
    if (!object.isDictionary()) return r;
    for (const ns::Property* p : r->getClass().allProperties()) {
        const ns::Value& member = object[p->name];
        if (!member.isNil()) r->setValueForKey(p->name, member);
    }
    return r;
}

std::string airlineLine(const std::string& flightNo) {
    if (flightNo.empty()) return {};
    auto airline = AirLineHelper().queryByNameOrCode(gamesViews::airlineCode(flightNo));
    // Without a known airline name the whole line is empty; the flight number is not shown alone.
    // With a name "N" and the number "AB12" it reads "N AB12".
    if (!airline || !airline->name || airline->name->empty()) return {};
    return *airline->name + " " + flightNo;
}

// An empty result stands for both a missing code and an unknown one, so callers need only one
// test.
std::string cityName(const std::string& code) {
    if (code.empty()) return {};
    return CityHelper::getCityNameByCode(code).value_or("");
}

}  // namespace record_guess_detail

std::shared_ptr<DelayRecordNewModel> DelayRecordNewModel::initWithDic(const ns::Value& dic) {
    using record_guess_detail::filled;
    auto m = DelayRecordNewModel::create();
    // The condition covers both type tests, as || binds tighter than ?:. A number or a string is
    // converted; any other type, or no member at all, counts as 0, which means no further page.
    m->hasNextPage = dic["hasNextPage"].isNumber() || dic["hasNextPage"].isString() ? dic["hasNextPage"].intValue() : 0;
    // Each list is optional. If it is not an array, its part stays empty and the other is still
    // read.
    if (dic["guessRecord"].isArray())
        for (const ns::Value& r : dic["guessRecord"].asArray()) m->guessRecordArray.push_back(filled<GuessRecordNewModel>(r));
    if (dic["predictRecord"].isArray())
        for (const ns::Value& r : dic["predictRecord"].asArray())
            m->predictRecordArray.push_back(filled<PredictRecordNewModel>(r));
    return m;
}

void DelayRecordNewModel::apiRequestWithBusinessSource(int tab, int limit, int page, ReturnValue block) {
    // Two of the callbacks below need the block and it can be moved only once, so they share it
    // through this pointer.
    auto shared = std::make_shared<ReturnValue>(std::move(block));
    // Tab 0 is sent as businessSource 1 and any other tab as 2.
    ZelBaseModel::create()->postWithAPI(
        ns::Value::dictionary({{"API", kApi}, {"APIKey", std::string(ZelApi::nameForNumber(kApi))}}),
        ns::Value::dictionary({{"businessSource", tab == 0 ? 1 : 2}, {"limit", limit}, {"page", page}}),
        [shared](const ns::Value& reply) {
            const ServerReply r(reply);
            // A refused reply gives a null page, just as the last callback does, so the receiver
            // cannot tell the two failures apart.
            if (!r.succeeded()) return (*shared)(nullptr);
            (*shared)(initWithDic(r.success()));
        },
        [](const ns::Value&) {}, [shared] { (*shared)(nullptr); });
}

// Reads member by member instead of through registered properties as filled() does, so a new field
// needs its own line here.
std::shared_ptr<GuessRecordModel> GuessRecordModel::initWithDic(const ns::Value& dic) {
    auto m = GuessRecordModel::create();
    m->betFlag = dic["betFlag"].intValue();
    m->betResultDesc = gamesViews::text(dic["betResultDesc"]);
    m->betStatusDesc = gamesViews::text(dic["betStatusDesc"]);
    m->dept = gamesViews::text(dic["dept"]);
    m->deptFlightDate = gamesViews::text(dic["deptFlightDate"]);
    m->dest = gamesViews::text(dic["dest"]);
    m->flightNo = gamesViews::text(dic["flightNo"]);
    m->peasBet = gamesViews::integer(dic["peasBet"]);
    m->peasChange = gamesViews::text(dic["peasChange"]);
    return m;
}

// Also read by hand; it takes resultDesc as well, which PredictRecordNewModel does not register.
std::shared_ptr<PredictRecordModel> PredictRecordModel::initWithDic(const ns::Value& dic) {
    auto m = PredictRecordModel::create();
    m->flightNo = gamesViews::text(dic["flightNo"]);
    m->deptFlightDate = gamesViews::text(dic["deptFlightDate"]);
    m->betResultDesc = gamesViews::text(dic["betResultDesc"]);
    m->peasChange = gamesViews::text(dic["peasChange"]);
    m->predictDesc = gamesViews::text(dic["predictDesc"]);
    m->resultDesc = gamesViews::text(dic["resultDesc"]);
    m->issueId = gamesViews::integer(dic["issueId"]);
    m->betFlag = dic["betFlag"].intValue();
    return m;
}

void GuessRecordCell::initUI() {
    ZelBaseTableCell::initUI();
    using namespace record_guess_detail;
    using gamesViews::label;
    auto* c = gamesViews::plainRow(*this);
    // The identifier fixes the layout for the life of the cell, so the two kinds must not share
    // one. Bet rows end their texts 20 from the right edge. Prediction rows end them at 43,
    // because the arrow takes the strip from 30 to 20 and needs a gap of 13 before it.
    const bool bet = reuseIdentifier() == kGuessIdentifier;
    const double W = 375 * s(), right = (bet ? 20 : 43) * s();
    airlineLabel = label({20 * s(), 15 * s(), 200 * s(), 15 * s()}, F(13), "#454545");
    dateLabel = label({0, 15 * s(), W - right, 14 * s()}, F(11.5), "#7a7f83", "", ui::TextAlignment::Right);
    resultBox = gamesViews::rule({20 * s(), 40 * s(), 93 * s(), 44 * s()}, "#afafaf");
    resultBox->layer()->setCornerRadius(5);
    // This label and the next are placed inside resultBox, so their coordinates start at its
    // corner and not at the row's.
    resultLabel = label({0, 6 * s(), 93 * s(), 14 * s()}, F(11.5), "#ffffff", "", ui::TextAlignment::Center);
    changeLabel = label({0, 24 * s(), 93 * s(), 14 * s()}, F(11), "#ffffff", "", ui::TextAlignment::Center);
    resultBox->addSubview(resultLabel);
    resultBox->addSubview(changeLabel);
    descLabel = label({0, 40 * s(), W - right, 15 * s()}, F(13), "#454545", "", ui::TextAlignment::Right);
    infoLabel = label({0, 68 * s(), W - right, 17 * s()}, F(14.5), "#454545", "", ui::TextAlignment::Right);
    rule = gamesViews::rule({0, 105 * s(), W, 1}, "#eeeeef");
    arrow = gamesViews::picture({W - 30 * s(), 45.5 * s(), 10 * s(), 15 * s()}, "arrow.png");
    // A bet row opens nothing when tapped, so it shows no arrow.
    arrow->setHidden(bet);
    // The list type is spelled out because labels, image views and plain views have different
    // pointer types, which a bare braced list could not deduce.
    for (const ui::ViewPtr& v : std::initializer_list<ui::ViewPtr>{airlineLabel, dateLabel, resultBox, descLabel,
                                                                    infoLabel, rule, arrow})
        c->addSubview(v);
}

void GuessRecordCell::setCellContentWithGuessRecordModel(const GuessRecordNewModelPtr& r) {
    using namespace record_guess_detail;
    // With a null record the cell keeps whatever it showed before.
    if (!r) return;
    airlineLabel->setText(airlineLine(r->flightNo));
    dateLabel->setText(r->deptFlightDate);
    const std::string dept = cityName(r->dept), dest = cityName(r->dest);
    // The route needs both city names; if either is unknown the line stays empty rather than
    // showing half a route.
    descLabel->setText(dept.empty() || dest.empty() ? std::string() : dept + " - " + dest);
    resultLabel->setText(r->betResultDesc);
    changeLabel->setText(r->peasChange);
    std::string info = "投注旅豆";
    // The amount appears only together with the status text: with peasBet 50 and a status "S" the
    // line reads "投注旅豆 50 S", without a status just "投注旅豆".
    if (r->betStatusDesc) {
        info += ' ';
        info += std::to_string(r->peasBet);
        info += ' ';
        info += *r->betStatusDesc;
    }
    infoLabel->setText(info);
    // Only a betFlag of 1 gives the blue box; every other value gives the grey one.
    resultBox->setBackgroundColor(qorinColor::hexColor(r->betFlag == 1 ? "#419bff" : "#afafaf"));
    resultLabel->setTextColor(ui::Color::whiteColor());
    changeLabel->setTextColor(ui::Color::whiteColor());
}

void GuessRecordCell::setCellContentWithPredictRecordModel(const PredictRecordNewModelPtr& r) {
    using namespace record_guess_detail;
    if (!r) return;
    airlineLabel->setText(airlineLine(r->flightNo));
    dateLabel->setText(r->deptFlightDate);
    descLabel->setText(r->predictDesc);
    resultLabel->setText(r->betResultDesc);
    changeLabel->setText(r->peasChange);
    infoLabel->setText(r->predictDesc);
    // Decides the box and both text colours: white on blue, dark on grey. All three are set each
    // time, since a reused cell may carry the other set.
    const bool blue = r->betFlag == 1;
    resultBox->setBackgroundColor(qorinColor::hexColor(blue ? "#419bff" : "#afafaf"));
    resultLabel->setTextColor(qorinColor::hexColor(blue ? "#ffffff" : "#2e2e2e"));
    changeLabel->setTextColor(qorinColor::hexColor(blue ? "#ffffff" : "#2e2e2e"));
}

void RecordGuessViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    auto me = self<RecordGuessViewController>();
    setTitle("竞猜记录");
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &RecordGuessViewController::back)));
    const cg::Rect client = ZelExtend::clientRect(*this);
    const double s = record_guess_detail::s();
    segmentControl_ = ui::SegmentedControl::createWithItems({"猜一猜", "全民预测"});
    segmentControl_->setFrame({20 * s, client.origin.y + 10 * s, client.size.width - 40 * s, 29});
    segmentControl_->setTintColor(qorinColor::hexColor("#53ab3a"));
    // selectIndex_ can be set from outside before the view loads, which is how the screen opens on
    // the second tab.
    segmentControl_->setSelectedSegmentIndex(selectIndex_);
    zelAddAction(*segmentControl_, zelAction(me, &RecordGuessViewController::segmentChanged),
                 ui::ControlEventValueChanged);
    view()->addSubview(segmentControl_);
    // The list starts below the switch, so the switch needs its frame first. With a scale of 1 and
    // a client area starting at 64, the switch runs from 74 to 103 and the list starts at 113.
    const double top = segmentControl_->frame().maxY() + 10 * s;
    listView_ = ui::TableView::createWithFrame({0, top, client.size.width, client.maxY() - top}, ui::TableViewStyle::Plain);
    listView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    listView_->setBackgroundColor(ui::Color::clearColor());
    listView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    listView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    view()->addSubview(listView_);
    // Only the starting state is set here; the first request waits for viewWillAppear().
    guessRecordArray_.clear();
    predictRecordArray_.clear();
    pageNum_ = 1;
}

void RecordGuessViewController::back() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void RecordGuessViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    // The first appearance finds the arrays empty and the page at 1 from viewDidLoad(), so it
    // needs only the request.
    if (!shownOnce_) {
        shownOnce_ = true;
        requestPage();
        return;
    }
    // Back from a prediction: the tab's first page again.
    startAgain();
}

// Restarts the current tab. A request still under way is not cancelled; the new one raises
// generation_, which makes the older answer void.
void RecordGuessViewController::startAgain() {
    pageNum_ = 1;
    guessRecordArray_.clear();
    predictRecordArray_.clear();
    // An earlier last page may have marked the footer as finished, and
    // customPullRefreshDidTriggerRefresh() refuses to load in that state.
    if (getMoreFootView_) getMoreFootView_->setHasMore(true);
    requestPage();
    // The arrays are already empty, so this clears the old rows from the screen while the new page
    // is on its way.
    listView_->reloadData();
}

void RecordGuessViewController::segmentChanged() {
    // Must be read before startAgain(), because the request sends selectIndex_ and the table
    // counts its rows by it.
    selectIndex_ = segmentControl_->selectedSegmentIndex();
    startAgain();
}

void RecordGuessViewController::requestPage() {
    auto me = self<RecordGuessViewController>();
    // The footer is made on the first request and then kept, so every answer that arrives finds it
    // in place.
    if (!getMoreFootView_) {
        getMoreFootView_ = CustomPullRefreshView::createWithFrame(listView_->bounds(), CustomPullRefreshView::kFooter);
        getMoreFootView_->setNoMoreStr("没有更多记录");
        getMoreFootView_->setDelegate(std::weak_ptr<CustomPullRefreshDelegate>(me));
        listView_->addSubview(getMoreFootView_);
        moveFooter();
    }
    const bool online = ZelRequestHandler::connectedToNetwork();
    loading_ = true;
    // If the tab changes while request 3 is open, the new one becomes 4. The answer to 3 then no
    // longer matches and touches neither the rows nor loading_, which now belongs to 4.
    const std::uint64_t generation = ++generation_;
    // The callback holds the screen weakly, so an open request does not keep it alive after it has
    // been left.
    std::weak_ptr<RecordGuessViewController> weak = me;
    DelayRecordNewModel::apiRequestWithBusinessSource(
        static_cast<int>(selectIndex_), kLimit, pageNum_, [weak, generation](const DelayRecordNewModelPtr& page) {
            auto screen = weak.lock();
            // A page of a tab or a start that has been left behind is dropped.
            if (!screen || generation != screen->generation_) return;
            screen->pageArrived(page);
        });
    if (!online) {
        // The entry only shows its notice and no answer comes: close the footer now.
        if (pageNum_ > 1) --pageNum_;
        // Without this reset the footer would count as loading for good, and each later pull would
        // be refused.
        loading_ = false;
        endFooterLoading();
    }
}

void RecordGuessViewController::pageArrived(const DelayRecordNewModelPtr& page) {
    loading_ = false;
    delayRecordModel_ = page;
    // The page number goes back by one but not below 1: if page 3 fails it returns to 2 and the
    // next pull asks for 3 again, while a failed first page stays at 1.
    if (!page) {
        // Failed or closed: the same page is asked for again on the next pull.
        if (pageNum_ > 1) --pageNum_;
    } else {
        // Pages are appended, so the arrays hold everything loaded since the last start, and a row
        // index counts across pages.
        guessRecordArray_.insert(guessRecordArray_.end(), page->guessRecordArray.begin(), page->guessRecordArray.end());
        predictRecordArray_.insert(predictRecordArray_.end(), page->predictRecordArray.begin(),
                                   page->predictRecordArray.end());
        // The footer is marked as finished only from page 2 on. A first page with hasNextPage 0
        // leaves it open, so one more pull still asks for page 2.
        if (page->hasNextPage == 0 && pageNum_ != 1) getMoreFootView_->setHasMore(false);
    }
    std::weak_ptr<RecordGuessViewController> weak = self<RecordGuessViewController>();
    // The footer is closed in a later turn of the main queue, after the reload and the move below.
    // The screen may be gone by then, hence the weak pointer.
    ns::dispatchAsync(ns::mainQueue(), [weak] {
        if (auto me = weak.lock()) me->endFooterLoading();
    });
    // The reload comes before the move, as moveFooter() places the footer by the height of the
    // content.
    listView_->reloadData();
    moveFooter();
}

void RecordGuessViewController::endFooterLoading() {
    if (getMoreFootView_ && listView_) getMoreFootView_->refreshScrollViewDataSourceDidFinishedLoading(*listView_);
}

void RecordGuessViewController::moveFooter() {
    if (!getMoreFootView_) return;
    const cg::Size size = listView_->bounds().size;
    // The footer sits just under the rows, or just below the visible area when they do not fill
    // it: in a list 500 high, content of 300 puts it at 500 and content of 1200 at 1200.
    getMoreFootView_->setFrame({0, std::max(listView_->contentSize().height, size.height), size.width, size.height});
}

void RecordGuessViewController::customPullRefreshDidTriggerRefresh(CustomPullRefreshView& view) {
    // One request at a time: a pull during loading, or after the last page, is ignored. Otherwise
    // the page number could run ahead of the pages received.
    if (&view != getMoreFootView_.get() || loading_ || !view.hasMore()) return;
    // Raised before the request, which sends it; the failure paths take it back.
    ++pageNum_;
    requestPage();
}

std::optional<bool> RecordGuessViewController::customPullRefreshDataSourceIsLoading(CustomPullRefreshView&) {
    return loading_;
}

// The footer gets its scroll events only through this method and the next, so both must keep
// passing them on. It is null until the first request.
void RecordGuessViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (getMoreFootView_) getMoreFootView_->refreshScrollViewDidScroll(scrollView);
}

void RecordGuessViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (getMoreFootView_) getMoreFootView_->refreshScrollViewDidEndDragging(scrollView);
}

long RecordGuessViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(selectIndex_ == 0 ? guessRecordArray_.size() : predictRecordArray_.size());
}

std::optional<double> RecordGuessViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // The height is scaled by the same factor as the parts of the cell, so the two stay in step on
    // every width.
    return kRowHeight * record_guess_detail::s();
}

ui::TableViewCellPtr RecordGuessViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                               const ui::IndexPath& path) {
    const bool bets = selectIndex_ == 0;
    // One identifier per tab, because initUI() fixes margins and arrow by it; a bet cell is
    // therefore not reused for a prediction.
    const char* identifier = bets ? GuessRecordCell::kGuessIdentifier : GuessRecordCell::kPredictionIdentifier;
    auto cell = std::dynamic_pointer_cast<GuessRecordCell>(table.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = GuessRecordCell::createWithStyle<GuessRecordCell>(ui::TableViewCellStyle::Default, identifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    const std::size_t row = static_cast<std::size_t>(path.row);
    // The arrays can be emptied before the table reloads, so the row is checked against the
    // current size; a row out of range returns its cell unfilled.
    if (bets && row < guessRecordArray_.size()) cell->setCellContentWithGuessRecordModel(guessRecordArray_[row]);
    if (!bets && row < predictRecordArray_.size()) cell->setCellContentWithPredictRecordModel(predictRecordArray_[row]);
    return cell;
}

void RecordGuessViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    const std::size_t row = static_cast<std::size_t>(path.row);
    // Bet rows lead nowhere. The size check covers a tap on a row whose record has already been
    // cleared.
    if (selectIndex_ == 0 || row >= predictRecordArray_.size()) return;
    auto screen = FunctionProxy::makeScreen("PredictViewController");
    if (!screen) return;
    // The screen is made by name and takes its issueId by key, so this code needs no header for
    // it; the value is set before the push, so the screen has it when it appears.
    screen->setValueForKey("issueId", ns::Value(predictRecordArray_[row]->issueId));
    if (auto* nav = navigationController()) nav->pushViewController(screen, true);
}
