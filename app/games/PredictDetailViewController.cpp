/*
 * Shows the predictions made on one issue as a paged table under a header with two totals. Loading
 * builds the table, header and pull footer and asks for page 1; each accepted pull raises pageNum_
 * and asks for the next page, whose rows are appended to prdictArray_. reloading_ keeps a second
 * pull from starting while a page is out, and pageNum_ is stepped back when a later page fails.
 * The detail flag of predictModel_ decides what the third column holds.
 */
#include "app/games/PredictDetailViewController.h"

#include <algorithm>

#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "app/games/GamesViews.h"
#include "app/games/PredictionTableHeadView.h"
#include "app/services/ZelBaseModel.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/Dispatch.h"

ZEL_DEFINE_CLASS(PredictDetailModel, [](auto& c) {
    c.field("predictDetails", &PredictDetailModel::predictDetails);
    c.field("bonus", &PredictDetailModel::bonus);
    c.field("participant", &PredictDetailModel::participant);
    c.field("nextPage", &PredictDetailModel::nextPage);
    c.field("hasAccount", &PredictDetailModel::hasAccount);
})

ZEL_DEFINE_CLASS(PredictDetailViewController, [](auto& c) {
    c.property("flightModel", &PredictDetailViewController::flightModel, &PredictDetailViewController::setFlightModel);
    c.property("predictModel", &PredictDetailViewController::predictModel, &PredictDetailViewController::setPredictModel);
})

namespace predict_detail_detail {

double s() { return gamesViews::s375(); }
cg::Rect R(double x, double y, double w, double h) { return {x * s(), y * s(), w * s(), h * s()}; }

// Flags 6 and 7 switch the third column from the stake to totalPeasGet. Without a model the stake
// is shown.
bool winnersShown(const PredictFlightDetailModelPtr& m) { return m && (m->detailFlag == 6 || m->detailFlag == 7); }

}  // namespace predict_detail_detail

void PredictDetailViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    auto me = self<PredictDetailViewController>();
    setTitle("预测明细");
    tableView_ = ui::TableView::createWithFrame(ZelExtend::clientRect(*this), ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setBackgroundView(nullptr);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    view()->addSubview(tableView_);
    // Set before the footer is placed, because the footer's position is taken from the content
    // height, which includes this header.
    tableView_->setTableHeaderView(headerView());
    const cg::Size size = tableView_->bounds().size;
    // The footer goes below the content, or below the visible area when the content is shorter: in
    // a table 600 high, content of 125 gives 600 and content of 900 gives 900.
    const double y = std::max(tableView_->contentSize().height, size.height);
    auto background = ui::Image::imageNamed("pulldown_bg.png");
    // A missing image leaves the pointer null, and the footer is then created with a null
    // background.
    if (background) background = background->stretchableImageWithLeftCapWidth(20, 10);
    refreshFooterView_ =
        CustomPullRefreshView::createWithFrame({0, y, size.width, size.height}, CustomPullRefreshView::kFooter, background);
    refreshFooterView_->setDelegate(std::weak_ptr<CustomPullRefreshDelegate>(me));
    tableView_->addSubview(refreshFooterView_);
    prdictArray_.clear();
    pageNum_ = 1;
    // Comes last because the reply handler uses the table and the footer without checking them.
    apiRequest();
}

// The height of 125 is made up of the white box of 80, a gap of 5 and the column strip of 40.
ui::ViewPtr PredictDetailViewController::headerView() {
    using namespace predict_detail_detail;
    using gamesViews::f375;
    auto header = ui::View::createWithFrame(R(0, 0, 375, 125));
    header->setBackgroundColor(ui::Color::clearColor());
    auto box = gamesViews::rule(R(0, 0, 375, 80), "#ffffff");
    header->addSubview(box);
    box->addSubview(gamesViews::rule(R(0, 0, 375, 1), "#eeeeef"));
    box->addSubview(gamesViews::rule(R(185, 23, 1, 42), "#eeeeef"));
    // The totals are read once, while the header is built, and show 0 when there is no flight.
    const long long participant = flightModel_ ? flightModel_->participant : 0;
    const long long bonus = flightModel_ ? flightModel_->bonus : 0;
    box->addSubview(gamesViews::label(R(0, 30, 185, 12), f375(12), "#7a7f83", "今日参加人数", ui::TextAlignment::Center));
    participantLabel_ = gamesViews::label(R(0, 52, 185, 13), f375(13), "#fe5d2b", std::to_string(participant),
                                          ui::TextAlignment::Center);
    box->addSubview(participantLabel_);
    box->addSubview(gamesViews::label(R(190, 30, 185, 12), f375(12), "#7a7f83", "累计旅豆总数", ui::TextAlignment::Center));
    bonusLabel_ = gamesViews::label(R(190, 52, 185, 13), f375(13), "#fe5d2b", std::to_string(bonus),
                                    ui::TextAlignment::Center);
    box->addSubview(bonusLabel_);
    auto strip = gamesViews::rule(R(0, 85, 375, 40), "#ffffff");
    header->addSubview(strip);
    strip->addSubview(gamesViews::label(R(38, 12, 140, 12), f375(12), "#7a7f83", "昵称"));
    strip->addSubview(gamesViews::label(R(170, 12, 80, 12), f375(12), "#7a7f83", "预测延误时长"));
    // Kept as a member because tableViewCellForRowAtIndexPath rewrites its text; it has to exist
    // before the first row is drawn.
    title3Label_ = gamesViews::label(R(250, 12, 125, 12), f375(12), "#7a7f83", "投注旅豆", ui::TextAlignment::Center);
    strip->addSubview(title3Label_);
    strip->addSubview(gamesViews::rule(R(0, 39, 375, 1), "#eeeeef"));
    return header;
}

void PredictDetailViewController::apiRequest() {
    // One page at a time: a pull while one is out does nothing.
    reloading_ = true;
    const long long issue = flightModel_ ? flightModel_->issueId : 0;
    std::weak_ptr<PredictDetailViewController> weak = self<PredictDetailViewController>();
    ZelBaseModel::create()->postWithAPI(
        ns::Value::dictionary({{"API", kDetailApi}, {"APIKey", std::string(ZelApi::nameForNumber(kDetailApi))}}),
        ns::Value::dictionary({{"issueId", issue}, {"page", pageNum_}}), 2,
        [weak](const ns::Value& reply) {
            if (auto me = weak.lock()) {
                // The rows go in first, so the footer already has its new place and its has-more
                // state when it is told that loading has finished.
                me->apiResponseSuccessWithData(reply);
                me->doneLoadingTableViewData();
            }
        },
        [](const ns::Value&) {},
        [weak] {
            if (auto me = weak.lock()) me->pageFailed();
        });
}

void PredictDetailViewController::pageFailed() {
    // The page was not fetched: the next pull asks for it again.
    if (pageNum_ > 1) --pageNum_;
    doneLoadingTableViewData();
}

void PredictDetailViewController::apiResponseSuccessWithData(const ns::Value& reply) {
    const ServerReply r(reply);
    const ns::Value& data = r.success();
    // A refused page is treated like one that never came: the counter steps back and the rows
    // already shown stay. The caller still ends the loading state afterwards.
    if (gamesViews::failedWithAlert(r, "加载失败")) {
        if (pageNum_ > 1) --pageNum_;
        return;
    }
    // Rows are appended, so earlier pages stay in the table. A reply without the array adds
    // nothing.
    if (data["predictDetails"].isArray())
        for (const ns::Value& p : data["predictDetails"].asArray()) prdictArray_.push_back(OrderDetailModel::withObject(p));
    tableView_->reloadData();
    // Has to follow the reload, since the footer's new position depends on the content height with
    // the added rows.
    resetFooterViewFrame();
    // Used only as a yes or no: zero means that there is nothing further. The page asked for next
    // comes from pageNum_, not from this number.
    nextPage_ = gamesViews::integer(data["nextPage"]);
    if (nextPage_ != 0)
        hasMoreRefresh(*refreshFooterView_);
    else
        noMoreRefresh(*refreshFooterView_);
}

void PredictDetailViewController::hasMoreRefresh(CustomPullRefreshView& footer) { footer.setHasMore(true); }

void PredictDetailViewController::noMoreRefresh(CustomPullRefreshView& footer) {
    // This also stops further requests, because customPullRefreshDidTriggerRefresh ignores a
    // footer without more.
    footer.setHasMore(false);
    footer.setNoMoreStr("没有更多记录了...");
}

void PredictDetailViewController::resetFooterViewFrame() {
    const cg::Size size = tableView_->bounds().size;
    refreshFooterView_->setFrame({0, std::max(tableView_->contentSize().height, size.height), size.width, size.height});
}

void PredictDetailViewController::doneLoadingTableViewData() {
    // Cleared before the footer is told, so if it asks whether loading is still going on it gets
    // the new answer.
    reloading_ = false;
    if (refreshFooterView_ && tableView_) refreshFooterView_->refreshScrollViewDataSourceDidFinishedLoading(*tableView_);
}

void PredictDetailViewController::customPullRefreshDidTriggerRefresh(CustomPullRefreshView& view) {
    // Ignores a pull from another view, one made while a page is out, and one made after the last
    // page. Without the second test two requests could overlap and raise pageNum_ twice.
    if (&view != refreshFooterView_.get() || reloading_ || !view.hasMore()) return;
    // Raised before the call because apiRequest sends pageNum_ as it stands.
    ++pageNum_;
    apiRequest();
}

std::optional<bool> PredictDetailViewController::customPullRefreshDataSourceIsLoading(CustomPullRefreshView&) {
    return reloading_;
}

// The footer is not the table's delegate, so this method and the next pass the scrolling and the
// end of a drag on to it.
void PredictDetailViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (refreshFooterView_) refreshFooterView_->refreshScrollViewDidScroll(scrollView);
}

void PredictDetailViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (refreshFooterView_) refreshFooterView_->refreshScrollViewDidEndDragging(scrollView);
}

long PredictDetailViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(prdictArray_.size());
}

std::optional<double> PredictDetailViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                    const ui::IndexPath&) {
    return kRowHeight * predict_detail_detail::s();
}

ui::TableViewCellPtr PredictDetailViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                 const ui::IndexPath& path) {
    // The prediction screen's rows share this identifier.
    static constexpr const char* kIdentifier = "delayTimeCell";
    // The cast gives null both when no cell is waiting and when the waiting one is of another
    // class; either way a new cell is made.
    auto cell = std::dynamic_pointer_cast<PredictTripleCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    if (!cell) cell = PredictTripleCell::createWithStyle<PredictTripleCell>(ui::TableViewCellStyle::Default, kIdentifier);
    const std::size_t row = static_cast<std::size_t>(path.row);
    // A row beyond the array returns the cell without filling it, which keeps the index below in
    // range.
    if (row >= prdictArray_.size()) return cell;
    const OrderDetailModel& p = *prdictArray_[row];
    // Counts from 1 and runs on across pages, since all pages share one array.
    cell->numLabel->setText(std::to_string(path.row + 1));
    cell->content1Label->setText(p.nickname);
    cell->content2Label->setText(p.predictTime);
    // The column title is set along with the rows, so it follows predictModel_ whenever a row is
    // drawn. With no rows it keeps the text that headerView gave it.
    if (predict_detail_detail::winnersShown(predictModel_)) {
        title3Label_->setText("净赚旅豆");
        cell->content3Label->setText(p.totalPeasGet);
    } else {
        title3Label_->setText("投注旅豆");
        cell->content3Label->setText(std::to_string(p.peasbet) + "旅豆");
    }
    return cell;
}
