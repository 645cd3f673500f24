/*
 * Shows the bean history as a table that can be pulled down to reload. requestData fetches the
 * list, the reply replaces dataAry_ and reloads the table, and the cells lay themselves out from
 * their texts. With or without data, a request ends in doneLoadingTableViewData, which lets the
 * pull header finish. The scroll callbacks drive that header, and the header calls back to start
 * the next request. The tab bar and the tab view at the end take no part in this.
 */
#include "app/points/ZELBeanDetailHistoryViewController.h"

#include <cmath>

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Dispatch.h"
#include "ns/StringFormat.h"
#include "ui/Font.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(ZELBeanDetailHistoryCell)
ZEL_DEFINE_CLASS(ZELBeanDetailHistoryViewController)
ZEL_DEFINE_CLASS(ZELBeanDetailTabBar)
ZEL_DEFINE_CLASS(ZELBeanDetailTabView)

namespace bean_history_detail {

// Scale from the 375-point design: a screen 414 wide gives 1.104.
double s() { return ZelScreenMetrics::screenWidth() / 375; }

// The label's size for its whole text on one line.
cg::Size fitted(const ui::Label& label) { return label.sizeThatFits({1e6, 1e6}); }
// Font sizes are floored after scaling: 17 on a screen 320 wide is 14.5 and becomes 14.
double font(double size) { return std::floor(size * s()); }

// The label gets no frame here; the cell sizes it once its text is known.
ui::LabelPtr label(const char* hex, double size) {
    auto l = ui::Label::create();
    l->setBackgroundColor(ui::Color::clearColor());
    l->setTextColor(qorinColor::hexColor(hex));
    l->setFont(ui::Font::systemFontOfSize(font(size)));
    return l;
}

}  // namespace bean_history_detail

// ---- ZELBeanDetailHistoryCell ----

double ZELBeanDetailHistoryCell::rowHeight() { return 67 * bean_history_detail::s(); }

void ZELBeanDetailHistoryCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ZelTableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    using namespace bean_history_detail;
    name_ = label("5e5e5e", 17);
    timeLabel_ = label("858585", 14);
    beanCount_ = label("858585", 14);
    // The line fills the last of the row's 67 design points, so it lies on the bottom edge, and it
    // ends 20 short of the right side.
    seprateLine_ = ui::View::createWithFrame({0, 66 * s(), ZelScreenMetrics::screenWidth() - 20 * s(), 1 * s()});
    seprateLine_->setBackgroundColor(qorinColor::hexColor("eeeeef"));
    for (const ui::ViewPtr& v : {ui::ViewPtr(name_), ui::ViewPtr(timeLabel_), ui::ViewPtr(beanCount_), seprateLine_})
        contentView()->addSubview(v);
}

// Right-aligns the count by its measured width: on a 375-wide screen a text 40 wide starts at 375
// - 20 - 40 = 315. The frame follows the current text, so this must run again after every change
// of it.
void ZELBeanDetailHistoryCell::placeCount() {
    const double s = bean_history_detail::s();
    const cg::Size size = bean_history_detail::fitted(*beanCount_);
    beanCount_->setFrame({ZelScreenMetrics::screenWidth() - 20 * s - size.width, rowHeight() / 2 - size.height / 2,
                          size.width, size.height});
}

// The texts go in first because the frames are measured from them, and the time label takes its
// top from the name's finished frame.
void ZELBeanDetailHistoryCell::fillData(const PeasDetailNewModel& model) {
    const double s = bean_history_detail::s();
    name_->setText(model.title);
    timeLabel_->setText(model.createdate);
    beanCount_->setText(model.peaschange);
    const cg::Size ns = bean_history_detail::fitted(*name_), ts = bean_history_detail::fitted(*timeLabel_);
    name_->setFrame({20 * s, 15 * s, ns.width, ns.height});
    timeLabel_->setFrame({20 * s, name_->frame().maxY() + 10 * s, ts.width, ts.height});
    placeCount();
    // A gain carries no sign of its own.
    if (model.peaschange.find('-') == std::string::npos) {
        // A minus anywhere in the text marks spending; "30" becomes "+30" in the gain colour,
        // while "-30" keeps its text.
        beanCount_->setTextColor(qorinColor::hexColor(kGainColor));
        beanCount_->setText(ns::stringWithFormat("+%@", model.peaschange));
    } else {
        // Both branches set the colour, since a reused cell still carries the one of its former
        // row.
        beanCount_->setTextColor(qorinColor::hexColor(kSpendColor));
    }
    // The added "+" makes the text wider, so the count is measured and placed again to keep its
    // right margin.
    placeCount();
}

// ---- ZELBeanDetailHistoryViewController ----

void ZELBeanDetailHistoryViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    auto me = self<ZELBeanDetailHistoryViewController>();
    setTitle("历史明细");
    cg::Rect frame = ZelExtend::clientRect(*this);
    // The table is placed in this controller's own view, so only the size of the rectangle is kept
    // and the origin starts at that view's corner.
    frame.origin = {0, 0};
    tableView_ = ui::TableView::createWithFrame(frame, ui::TableViewStyle::Plain);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // The controller owns the table, so the table gets weak references back; strong ones would
    // form a cycle and keep both alive.
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    view()->addSubview(tableView_);
    resetHeaderRefreshView();
    // Comes last because the reply's handlers use both the table and the refresh header.
    requestData();
}

void ZELBeanDetailHistoryViewController::resetHeaderRefreshView() {
    const double h = 160 * ZelScreenMetrics::scaleY();
    // Stays null when the picture is not found, and the header is then made without a background.
    ui::ImagePtr background;
    if (auto image = ui::Image::imageNamed("pulldown_bg.png"))
        background = image->stretchableImageWithLeftCapWidth(20, 10);
    // The header sits directly above the first row, from -h to 0, so it comes into sight only when
    // the list is pulled down past its top.
    refreshHeaderView_ = CustomPullRefreshView::createWithFrame({0, -h, tableView_->bounds().size.width, h},
                                                                CustomPullRefreshView::kHeader, background);
    refreshHeaderView_->setDelegate(
        std::weak_ptr<CustomPullRefreshDelegate>(self<ZELBeanDetailHistoryViewController>()));
    tableView_->addSubview(refreshHeaderView_);
    refreshHeaderView_->updateStatusTextColor(qorinColor::hexColor("8E99AC"));
}

void ZELBeanDetailHistoryViewController::requestData() {
    std::weak_ptr<ZELBeanDetailHistoryViewController> weak = self<ZELBeanDetailHistoryViewController>();
    // The end of a pull is queued on the main queue and not run inside the reply's callback. Both
    // closures hold the controller weakly, so a pending request does not keep a closed screen
    // alive.
    const auto finish = [weak] {
        ns::dispatchAsync(ns::mainQueue(), [weak] {
            if (auto me = weak.lock()) me->doneLoadingTableViewData();
        });
    };
    PeasDetailListNewModel::apiRequestwithReturnModelBlock(
        [weak, finish](const PeasDetailListNewModelPtr& model) {
            // The locked pointer keeps the controller alive until this callback is done.
            auto me = weak.lock();
            if (!me) return;
            me->detailListModel_ = model;
            // A null model empties the list. The rows are replaced as a whole, and the reload
            // follows at once so that the table's row count matches dataAry_.
            me->dataAry_ = model ? model->pointslist : std::vector<PeasDetailNewModelPtr>{};
            me->tableView_->reloadData();
            finish();
        },
        // A reply without data keeps the rows but ends a pull all the same.
        finish);
}

void ZELBeanDetailHistoryViewController::doneLoadingTableViewData() {
    reLoading_ = false;
    // A negative offset means the list is still held below its top. A load that ends with the list
    // at rest, as the first one normally does, leaves the header alone.
    if (tableView_->contentOffset().y < 0)
        refreshHeaderView_->refreshScrollViewDataSourceDidFinishedLoading(*tableView_);
}

long ZELBeanDetailHistoryViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return long(dataAry_.size());
}

std::optional<double> ZELBeanDetailHistoryViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                           const ui::IndexPath&) {
    return ZELBeanDetailHistoryCell::rowHeight();
}

ui::TableViewCellPtr ZELBeanDetailHistoryViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                        const ui::IndexPath& path) {
    auto cell =
        std::dynamic_pointer_cast<ZELBeanDetailHistoryCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    // The cast also gives null for a cell of another class, so a new one is made in that case too.
    if (!cell)
        cell = ZELBeanDetailHistoryCell::createWithStyle<ZELBeanDetailHistoryCell>(ui::TableViewCellStyle::Default,
                                                                                   kIdentifier);
    // A negative row turns into a huge unsigned number, so one comparison covers both ends of the
    // range. The entry itself is checked too, because fillData takes a reference.
    if (std::size_t(path.row) < dataAry_.size() && dataAry_[std::size_t(path.row)])
        cell->fillData(*dataAry_[std::size_t(path.row)]);
    return cell;
}

void ZELBeanDetailHistoryViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // The header follows the scrolling only while the list is pulled past its top; ordinary
    // scrolling through the rows does not reach it.
    if (scrollView.contentOffset().y < 0) refreshHeaderView_->refreshScrollViewDidScroll(scrollView);
}

void ZELBeanDetailHistoryViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (scrollView.contentOffset().y < 0) refreshHeaderView_->refreshScrollViewDidEndDragging(scrollView);
}

void ZELBeanDetailHistoryViewController::customPullRefreshDidTriggerRefresh(CustomPullRefreshView& view) {
    // The pull starts the same request as the first load, and its finish handler later closes the
    // header.
    if (&view == refreshHeaderView_.get()) requestData();
}

std::optional<bool> ZELBeanDetailHistoryViewController::customPullRefreshDataSourceIsLoading(CustomPullRefreshView&) {
    return reLoading_;
}

// ---- ZELBeanDetailTabBar ----

void ZELBeanDetailTabBar::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    const double s = bean_history_detail::s(), W = ZelScreenMetrics::screenWidth();
    // Must agree with the loop below, which gives tab 0 the selected colour:
    // updateSelectStateWithIndex takes that colour back from the tab at selectIndex_.
    selectIndex_ = 0;
    btnAry_.clear();
    btnAry_.reserve(5);
    const char* titles[] = {"全部", "预测", "猜一猜", "兑换", "其他"};
    for (int i = 0; i < 5; ++i) {
        auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
        // Five equal tabs: on a 375-wide screen they are 75 wide and start at 0, 75, 150, 225 and
        // 300. W is a double, so the division loses nothing.
        b->setFrame({i * W / 5, 0, W / 5, 44 * s});
        b->setTitle(std::string(titles[i]), ui::ControlStateNormal);
        b->setTitleColor(qorinColor::hexColor(i == 0 ? kSelectedColor : kPlainColor), ui::ControlStateNormal);
        btnAry_.push_back(b);
        addSubview(b);
    }
    // Two points high from 42, so it ends level with the 44-point buttons, and as wide as one tab.
    selectLine_ = ui::View::createWithFrame({0, 42 * s, W / 5, 2 * s});
    addSubview(selectLine_);
}

void ZELBeanDetailTabBar::updateSelectStateWithIndex(long index) {
    // The current index and indexes outside the tabs change nothing; before the buttons exist, the
    // empty vector turns every index away.
    if (index == selectIndex_ || index < 0 || index >= long(btnAry_.size())) return;
    btnAry_[std::size_t(selectIndex_)]->setTitleColor(qorinColor::hexColor(kPlainColor), ui::ControlStateNormal);
    btnAry_[std::size_t(index)]->setTitleColor(qorinColor::hexColor(kSelectedColor), ui::ControlStateNormal);
    // Set last, because the lines above still need the old index to find the tab that loses its
    // colour.
    selectIndex_ = index;
}

// ---- ZELBeanDetailTabView ----

void ZELBeanDetailTabView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    const double s = bean_history_detail::s(), W = ZelScreenMetrics::screenWidth(), H = frame.size.height;
    tabView_ = ui::View::createWithFrame({0, 0, W, 44 * s});
    addSubview(tabView_);
    // The pages get the height left under the strip: at scale 1 a view 600 high leaves 556.
    scrollView_ = ui::ScrollView::createWithFrame({0, 44 * s, W, H - 44 * s});
    scrollView_->setContentSize({5 * W, H - 44 * s});
    scrollView_->setShowsHorizontalScrollIndicator(true);
    scrollView_->setShowsVerticalScrollIndicator(true);
    auto me = self<ZELBeanDetailTabView>();
    scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(me));
    addSubview(scrollView_);
    tableListAry_.reserve(2);
    for (int i = 0; i < 5; ++i) {
        auto table = ui::TableView::createWithFrame(scrollView_->frame(), ui::TableViewStyle::Plain);
        cg::Rect f = table->frame();
        // Page i starts i screen widths along, so on a 375-wide screen the last one begins at
        // 1500, inside the content width of 1875.
        f.origin.x = i * W;
        table->setFrame(f);
        table->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
        scrollView_->addSubview(table);
        tables_.push_back(table);
    }
}
