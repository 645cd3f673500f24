/*
 * Feeds one table and its ranking panel from a paged reply. apiRequest posts pageNum_,
 * apiResponseSuccessWithData stores the reply, and updateView redraws the panel, reloads the rows
 * and moves the footer. The pull handler changes pageNum_ and airArray_ before it asks, reloading_
 * holds back further pulls, and both failure paths take a page step back. viewDidLoad has to run
 * first, because the reply code uses the labels and pull views it creates without checking them.
 */
#include "app/games/PredictHomeViewController.h"

#include <algorithm>

#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "app/games/AirInfoCell.h"
#include "app/games/GamesViews.h"
#include "app/services/ZelBaseModel.h"
#include "app/shell/FunctionProxy.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/widgets/UILabel+Scroll.h"
#include "ns/Dispatch.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

ZEL_DEFINE_CLASS(PredictSurvey, [](auto& c) {
    c.field("recommends", &PredictSurvey::recommends);
    c.field("predictBest", &PredictSurvey::predictBest);
    c.field("earnBest", &PredictSurvey::earnBest);
    c.field("earnDesc", &PredictSurvey::earnDesc);
})

ZEL_DEFINE_CLASS(PredictHomeViewController)

namespace predict_home_detail {

double s() { return gamesViews::s375(); }
// Scales position and size by the same factor. With s() at 1.2, R(60.5, 23, 120, 16) gives {72.6,
// 27.6, 144, 19.2}.
cg::Rect R(double x, double y, double w, double h) { return {x * s(), y * s(), w * s(), h * s()}; }
double F(double size) { return gamesViews::f375(size); }

// Tops of the three ranking lines in design points, inside checkView_. The last line ends at 154 +
// 12 = 166, within that view's height of 170, so it is not clipped at the bottom.
const double kLineY[] = {100, 126.5, 154};

}  // namespace predict_home_detail

void PredictHomeViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    auto me = self<PredictHomeViewController>();
    setTitle("全民预测");
    navigationItem()->setRightBarButtonItem(
        qorinBarButton::defaultBarButtonItem("预测记录", zelAction(me, &PredictHomeViewController::goRecord)));
    const cg::Rect client = ZelExtend::clientRect(*this);
    tableView_ = ui::TableView::createWithFrame(client, ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setBackgroundView(nullptr);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    view()->addSubview(tableView_);
    // Must come before the request: headerView also creates the labels, the photo and checkView_
    // that the reply fills.
    tableView_->setTableHeaderView(headerView());
    airArray_.clear();
    pageNum_ = 1;
    apiRequest();
    const cg::Size size = tableView_->bounds().size;
    auto background = ui::Image::imageNamed("pulldown_bg.png");
    if (background) background = background->stretchableImageWithLeftCapWidth(20, 10);
    // The footer starts below the content or, when that is shorter than the table, at the table's
    // bottom edge. The reply code dereferences it, so no reply may be handled before this point.
    refreshFooterView_ = CustomPullRefreshView::createWithFrame(
        {0, std::max(tableView_->contentSize().height, size.height), size.width, size.height},
        CustomPullRefreshView::kFooter, background);
    refreshFooterView_->setDelegate(std::weak_ptr<CustomPullRefreshDelegate>(me));
    tableView_->addSubview(refreshFooterView_);
    // One table height above the content, so it comes into view when the list is pulled down past
    // its top.
    refreshAllHeaderView_ = CustomPullRefreshView::createWithFrame({0, -size.height, size.width, size.height},
                                                                   CustomPullRefreshView::kHeader);
    refreshAllHeaderView_->setDelegate(std::weak_ptr<CustomPullRefreshDelegate>(me));
    tableView_->addSubview(refreshAllHeaderView_);
}

ui::ViewPtr PredictHomeViewController::headerView() {
    using namespace predict_home_detail;
    using gamesViews::label;
    using gamesViews::rule;
    auto header = ui::View::createWithFrame(R(0, 0, 376, 354));
    header->setBackgroundColor(ui::Color::clearColor());
    auto box = rule(R(0, 0, 375, 298), "#ffffff");
    header->addSubview(box);
    box->addSubview(gamesViews::picture(R(26.5, 22.5, 21.5, 20), "rank_icon.png"));
    box->addSubview(label(R(60.5, 23, 120, 16), F(16), "#000000", "排行榜"));
    box->addSubview(rule(R(59.5, 59.5, 317, 1), "#eeeeef"));
    box->addSubview(label(R(61, 72, 120, 14.5), F(14.5), "#4ca920", "预测最准"));
    // Starts at the top of the box, so line tops are also box positions. It is as wide as
    // kLineWidth and clips, which hides the part of a long line that has scrolled outside.
    checkView_ = ui::View::createWithFrame(R(61, 0, 300, 170));
    checkView_->setBackgroundColor(ui::Color::clearColor());
    checkView_->setClipsToBounds(true);
    box->addSubview(checkView_);
    box->addSubview(rule(R(59.5, 181, 317, 1), "#eeeeef"));
    box->addSubview(label(R(61, 196, 120, 14.5), F(14.5), "#4ca920", "盈利最多"));
    photaImageView_ = TTTableImageItem::createWithFrame(R(61, 227, 43.5, 43.5));
    photaImageView_->setImage(ui::Image::imageNamed("bet_photo_head.png"));
    // Half the scaled side, 21.75 * s(), makes the square picture round once it is clipped.
    photaImageView_->layer()->setCornerRadius(43.5 * s() / 2);
    photaImageView_->setClipsToBounds(true);
    box->addSubview(photaImageView_);
    earnLabel_ = label(R(123, 223, 300, 30.5), F(12), "#7a7f83");
    earnLabel_->setNumberOfLines(0);
    box->addSubview(earnLabel_);
    resuleLabel_ = label(R(123, 254, 300, 14), F(14), "#454545");
    box->addSubview(resuleLabel_);
    box->addSubview(rule({0, 296 * s(), ui::Screen::mainScreen()->bounds().size.width, 1}, "#eeeeef"));
    auto row = rule(R(0, 298, 375, 56), "#ffffff");
    header->addSubview(row);
    row->addSubview(gamesViews::picture(R(24, 16, 22.5, 22.5), "recoment_icon.png"));
    row->addSubview(label(R(60.5, 19, 100, 16), F(16), "#000000", "推荐航班"));
    row->addSubview(label(R(162, 19, 200, 14), F(14), "#7a7f83", "更多航班预测，尽在航班动态"));
    row->addSubview(rule(R(59.5, 55.5, 317, 1), "#eeeeef"));
    return header;
}

void PredictHomeViewController::apiRequest() {
    // One page at a time: pulls while it is out do nothing.
    reloading_ = true;
    // The callbacks hold the screen weakly, so a request in flight does not keep a closed screen
    // alive; a reply that arrives after it is gone is dropped.
    std::weak_ptr<PredictHomeViewController> weak = self<PredictHomeViewController>();
    ZelBaseModel::create()->postWithAPI(
        ns::Value::dictionary({{"API", kSurveyApi}, {"APIKey", std::string(ZelApi::nameForNumber(kSurveyApi))}}),
        ns::Value::dictionary({{"page", pageNum_}}), 2,
        [weak](const ns::Value& reply) {
            auto me = weak.lock();
            if (!me) return;
            me->apiResponseSuccessWithData(reply);
            // Queued so that the pull views are reset in a later turn of the main queue, after the
            // reply has been handled. This also covers a reply that reports failure, so that path
            // need not reset them itself.
            ns::dispatchAsync(ns::mainQueue(), [weak] {
                if (auto again = weak.lock()) again->doneLoadingTableViewData();
            });
        },
        [](const ns::Value&) {},
        [weak] {
            if (auto me = weak.lock()) me->pageFailed();
        });
}

// Undoes the step of a pull-up whose request failed: going from page 2 had made pageNum_ 3, here
// it returns to 2, and the next pull-up asks for 3 again. It does not go below page 1.
void PredictHomeViewController::pageFailed() {
    if (pageNum_ > 1) --pageNum_;
    doneLoadingTableViewData();
}

void PredictHomeViewController::apiResponseSuccessWithData(const ns::Value& reply) {
    const ServerReply r(reply);
    const ns::Value& data = r.success();
    // Cleared before the failure check, so that a rejected page also lets new pulls through.
    reloading_ = false;
    if (gamesViews::failedWithAlert(r, "加载失败")) {
        // Nothing was added: the next pull asks for the same page.
        if (pageNum_ > 1) --pageNum_;
        return;
    }
    // Flights are appended, since a later page continues the list; the pull-down handler empties
    // it for page 1. The ranking fields below are replaced by each successful reply instead.
    if (data["recommends"].isArray())
        for (const ns::Value& r : data["recommends"].asArray()) airArray_.push_back(FlightInfoModel::withObject(r));
    predictBest_.clear();
    if (data["predictBest"].isArray())
        for (const ns::Value& line : data["predictBest"].asArray()) predictBest_.push_back(gamesViews::text(line));
    earnBest_ = gamesViews::text(data["earnBest"]);
    earnDesc_ = gamesViews::text(data["earnDesc"]);
    headImg_ = gamesViews::text(data["headImg"]);
    nextPage_ = gamesViews::integer(data["nextPage"]);
    // Only zero or non-zero matters here: the page to ask for comes from pageNum_, not from
    // nextPage_.
    if (nextPage_ != 0)
        hasMoreRefresh(*refreshFooterView_);
    else
        noMoreRefresh(*refreshFooterView_);
    updateView();
}

void PredictHomeViewController::updateView() {
    using namespace predict_home_detail;
    resuleLabel_->setText(earnDesc_);
    earnLabel_->setText(earnBest_);
    // Made anew, so their scrolling starts again.
    ui::LabelPtr* lines[] = {&item1Label_, &item2Label_, &item3Label_};
    for (int i = 0; i < 3; ++i) {
        if (*lines[i]) (*lines[i])->removeFromSuperview();
        *lines[i] = gamesViews::label(R(0, kLineY[i], kLineWidth, 12), F(12), "#7a7f83");
        // The panel has three lines: with two entries the third label gets no text here, and a
        // fourth entry would not be shown.
        if (static_cast<std::size_t>(i) < predictBest_.size()) (*lines[i])->setText(predictBest_[i]);
        checkView_->addSubview(*lines[i]);
    }
    if (!headImg_.empty()) photaImageView_->loadURL(headImg_);
    // Runs once the labels have their texts and sit inside checkView_; the limit is that view's
    // scaled width.
    for (auto* line : lines) Scroll::startScrollWithMaxWidth(**line, static_cast<float>(kLineWidth * s()));
    // The reload goes first because the footer is placed by the table's content height.
    tableView_->reloadData();
    resetFooterViewFrame();
}

void PredictHomeViewController::goRecord() {
    auto screen = FunctionProxy::makeScreen("RecordGuessViewController");
    if (!screen) return;
    screen->setValueForKey("selectIndex", ns::Value(1));
    if (auto* nav = navigationController()) nav->pushViewController(screen, true);
}

void PredictHomeViewController::hasMoreRefresh(CustomPullRefreshView& footer) { footer.setHasMore(true); }

void PredictHomeViewController::noMoreRefresh(CustomPullRefreshView& footer) {
    footer.setHasMore(false);
    footer.setNoMoreStr("没有更多记录了...");
}

// With a table 600 high and content of 354 the footer goes to y 600; with content of 1244 it goes
// to 1244.
void PredictHomeViewController::resetFooterViewFrame() {
    const cg::Size size = tableView_->bounds().size;
    refreshFooterView_->setFrame({0, std::max(tableView_->contentSize().height, size.height), size.width, size.height});
}

// Ends a load whether it succeeded or failed. Both pull views are told, since nothing records
// which of them started it.
void PredictHomeViewController::doneLoadingTableViewData() {
    reloading_ = false;
    if (!tableView_) return;
    refreshAllHeaderView_->refreshScrollViewDataSourceDidFinishedLoading(*tableView_);
    refreshFooterView_->refreshScrollViewDataSourceDidFinishedLoading(*tableView_);
}

// The page number moves before the request because apiRequest reads it. A pull-down empties the
// flights without reloading the table, so until the reply comes the table may still ask for rows
// that have no flight.
void PredictHomeViewController::customPullRefreshDidTriggerRefresh(CustomPullRefreshView& view) {
    if (reloading_) return;
    if (&view == refreshAllHeaderView_.get()) {
        pageNum_ = 1;
        airArray_.clear();
        apiRequest();
    } else if (&view == refreshFooterView_.get() && view.hasMore()) {
        ++pageNum_;
        apiRequest();
    }
}

std::optional<bool> PredictHomeViewController::customPullRefreshDataSourceIsLoading(CustomPullRefreshView&) {
    return reloading_;
}

// The table reports scrolling to its delegate, so this screen has to pass it on to both pull
// views.
void PredictHomeViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    refreshAllHeaderView_->refreshScrollViewDidScroll(scrollView);
    refreshFooterView_->refreshScrollViewDidScroll(scrollView);
}

void PredictHomeViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    refreshAllHeaderView_->refreshScrollViewDidEndDragging(scrollView);
    refreshFooterView_->refreshScrollViewDidEndDragging(scrollView);
}

long PredictHomeViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(airArray_.size());
}

std::optional<double> PredictHomeViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight * predict_home_detail::s();
}

ui::TableViewCellPtr PredictHomeViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                               const ui::IndexPath& path) {
    // The cast gives null for an empty reuse queue and for a cell of another type; either way a
    // new cell is made.
    auto cell = std::dynamic_pointer_cast<AirInfoCell>(table.dequeueReusableCellWithIdentifier(AirInfoCell::kIdentifier));
    if (!cell) cell = AirInfoCell::createWithStyle<AirInfoCell>(ui::TableViewCellStyle::Default, AirInfoCell::kIdentifier);
    const std::size_t row = static_cast<std::size_t>(path.row);
    // After a pull-down the array can be shorter than the table's row count, so the index is
    // checked; such a cell is returned without an update.
    if (row < airArray_.size()) cell->updateCellWithModel(airArray_[row]);
    if (cell->iconImageView()) cell->iconImageView()->setHidden(true);
    return cell;
}

void PredictHomeViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    const std::size_t row = static_cast<std::size_t>(path.row);
    // Same check as for the cells: a tap on a row whose flight is gone just removes the highlight.
    if (row < airArray_.size()) {
        auto screen = FunctionProxy::makeScreen("PredictViewController");
        if (screen) {
            screen->setValueForKey("flightModel", ns::Value(std::static_pointer_cast<ns::Object>(airArray_[row])));
            if (auto* nav = navigationController()) nav->pushViewController(screen, true);
        }
    }
    table.deselectRowAtIndexPath(path, true);
}
