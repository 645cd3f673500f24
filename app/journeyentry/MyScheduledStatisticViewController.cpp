/*
 * Builds a four-row table screen from a journeys' summary and a separately requested percentage.
 * viewDidLoad creates the table, starts the request, then has fillRows turn the summary into two
 * parallel arrays, which the cell callback reads at row minus one. Those arrays are filled once,
 * so the summary has to be set before the view loads. Row 0 is a header whose ring and aeroplane
 * overlay are kept in members, because the request's answer turns the overlay later.
 */
#include "app/journeyentry/MyScheduledStatisticViewController.h"

#include <algorithm>

#include "ZelCore/Models/MyJourneyConfigModel.h"
#include "app/journeyentry/MyStatisticCell.h"
#include "app/sharing/ShareManager.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIImageUtil.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(MyScheduledStatisticViewController, [](auto& c) {
    using S = MyScheduledStatisticViewController;
    c.property("myJourneyConfigModel", &S::myJourneyConfigModel, &S::setMyJourneyConfigModel);
    c.property("selectYear", &S::selectYear, &S::setSelectYear);
    c.property("toYear", &S::toYear, &S::setToYear);
    c.property("shareDictionary", &S::shareDictionary, &S::setShareDictionary);
    // Reading this property gives an empty value, whatever was set. Writing anything that is not
    // an object of type SharePlatDelegate clears the delegate, and a real one is held weakly, so
    // its owner has to keep it alive.
    c.property(
        "sharePlatDelegate", [](const S&) { return ns::Value(); },
        [](S& s, const ns::Value& v) {
            s.setSharePlatDelegate(v.isObject() ? std::dynamic_pointer_cast<SharePlatDelegate>(v.asObject())
                                                : std::shared_ptr<SharePlatDelegate>());
        });
})

namespace statistic_screen_detail {

constexpr const char* kHeaderCell = "HeaderCellIdentifier";

double L(double v) { return ZelScreenMetrics::length375(v); }

// Strings and numbers become text; everything else becomes an empty string, which fillRows takes
// as "no value".
std::string text(const ns::Value& v) { return v.isString() || v.isNumber() ? v.stringValue() : std::string(); }

}  // namespace statistic_screen_detail

void MyScheduledStatisticViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    auto me = self<MyScheduledStatisticViewController>();
    navigationItem()->setRightBarButtonItem(
        qorinBarButton::getZelvaneShareButton(zelAction(me, &MyScheduledStatisticViewController::onSendButtonClicked)));
    setTitle("飞行统计");
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &MyScheduledStatisticViewController::goBack)));
    contentTableView_ = ui::TableView::createWithFrame(ZelExtend::clientRect(*this), ui::TableViewStyle::Plain);
    contentTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    contentTableView_->setBackgroundColor(ui::Color::whiteColor());
    // The controller owns the table, so the table gets weak references back; strong ones would
    // form a cycle and keep both alive.
    contentTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    contentTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    view()->addSubview(contentTableView_);
    flightStatusModel_ = FlightStatusModel::create();
    // The delegate is set before the request starts, so the answer has a receiver. The rows below
    // do not wait for it, since they come from the summary alone.
    flightStatusModel_->setDelegate(std::weak_ptr<FlightStatusModelDelegate>(me));
    flightStatusModel_->flightStatusStaticsRequest();
    fillRows();
    contentTableView_->reloadData();
}

// A value that is not a dictionary gives an empty list, and fewer than three entries give a
// shorter one, so callers must not count on three pairs.
std::vector<std::pair<std::string, long long>> MyScheduledStatisticViewController::topThree(const ns::Value& map) {
    std::vector<std::pair<std::string, long long>> pairs;
    if (map.isDictionary())
        for (const auto& [key, value] : map.asDictionary()) pairs.emplace_back(key, value.longLongValue());
    // The sort is stable: equal counts stay in the order the map yields them. Entries CA 2, CZ 5,
    // HU 2, MU 1 become CZ 5, CA 2, HU 2, and MU is cut off.
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    if (pairs.size() > 3) pairs.resize(3);
    return pairs;
}

void MyScheduledStatisticViewController::fillRows() {
    using statistic_screen_detail::text;
    const auto& m = myJourneyConfigModel_;
    // Both arrays are reset to three empty groups (totals, airlines, cities), so running this
    // again replaces the rows instead of appending to them. Within a group, a title and its
    // content share the same column index.
    titleArray_.assign(3, {});
    contentArray_.assign(3, {});
    titleArray_[0] = {"飞行里程", "飞行时间", "飞行次数"};
    if (m) {
        const std::string count = text(m->totalFlyCount()), time = text(m->totalFlyTime()),
                          mileage = text(m->totalMilage());
        // The totals are all or nothing: if one of the three texts is empty, the group stays empty
        // and the cell shows "--" under each title.
        if (!count.empty() && !time.empty() && !mileage.empty()) contentArray_[0] = {mileage, time, count};
        for (const auto& [code, n] : topThree(m->airlineCountMap())) {
            auto airline = LocalDataManager::getAirlineByCodeOrName(code);
            // The airline's name is preferred, then aircorpName. An unknown code still pushes a
            // blank title, because skipping it would shift later titles away from their counts.
            titleArray_[1].push_back(airline ? airline->name.value_or(airline->aircorpName.value_or("")) : "");
            contentArray_[1].push_back(std::to_string(n) + "次");
        }
        for (const auto& [code, n] : topThree(m->deptCountMap())) {
            // As with the airlines, an unknown city code keeps its column with a blank title above
            // the count.
            titleArray_[2].push_back(LocalDataManager::getCityNameByCode(code).value_or(""));
            contentArray_[2].push_back(std::to_string(n) + "次");
        }
    }
}

ui::TableViewCellPtr MyScheduledStatisticViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                        const ui::IndexPath& ip) {
    using namespace statistic_screen_detail;
    if (ip.row == 0) {
        // A reused header is returned as it stands, so its text and the overlay's rotation survive
        // scrolling. The views below are made only when no header is waiting for reuse.
        if (auto cell = tableView.dequeueReusableCellWithIdentifier(kHeaderCell)) return cell;
        auto cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, kHeaderCell);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->contentView()->setBackgroundColor(qorinColor::hexColor("56aa41"));
        cell->setBackgroundColor(qorinColor::hexColor("56aa41"));
        const double W = ZelScreenMetrics::screenWidth();
        // The strip starts at 267 and is 38 high, so it ends at 305, the height given for row 0.
        // Change these numbers together.
        titleLabel_ = ui::Label::createWithFrame(cg::Rect(0, L(267), W, L(38)));
        titleLabel_->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(13)));
        titleLabel_->setTextColor(ui::Color::whiteColor());
        titleLabel_->setTextAlignment(ui::TextAlignment::Center);
        titleLabel_->setBackgroundColor(qorinColor::hexColor("4e9d3d"));
        titleLabel_->setText(myJourneyConfigModel_ ? text(myJourneyConfigModel_->desc()) : std::string());
        currentCircleView_ = JourneyCircleView::createWithFrame(cg::Rect(L(72), L(15), L(233), L(233)),
                                                                qorinColor::hexColor("#FFFFFF", 0.39f),
                                                                qorinColor::hexColor("#E1F0DD", 1));
        // A transparent square, 249 wide against the ring's 233, shares the ring's centre and so
        // reaches 8 units past it on each side. The 16-unit aeroplane at its top edge is thus
        // centred vertically on the top of the ring's frame, and turning the square carries it
        // round the ring.
        clearSquareBack_ = ui::View::createWithFrame(cg::Rect(0, 0, L(249), L(249)));
        clearSquareBack_->setCenter(currentCircleView_->center());
        clearSquareBack_->setClipsToBounds(true);
        clearSquareBack_->layer()->setCornerRadius(L(249) / 2);
        clearSquareBack_->setBackgroundColor(ui::Color::clearColor());
        auto plane = ui::ImageView::createWithImage(ui::Image::imageNamed("whiteAirplane"));
        plane->setFrame(cg::Rect(L(249) / 2, 0, L(16), L(16)));
        clearSquareBack_->addSubview(plane);
        cell->contentView()->addSubview(titleLabel_);
        cell->contentView()->addSubview(currentCircleView_);
        cell->contentView()->addSubview(clearSquareBack_);
        return cell;
    }
    // The cast gives null when nothing was dequeued, and a new cell is made then.
    auto cell = std::dynamic_pointer_cast<MyStatisticCell>(
        tableView.dequeueReusableCellWithIdentifier(MyStatisticCell::kReuseIdentifier));
    if (!cell)
        cell = ui::TableViewCell::createWithStyle<MyStatisticCell>(ui::TableViewCellStyle::Default,
                                                                   MyStatisticCell::kReuseIdentifier);
    // Table row 1 reads group 0, because the header takes row 0. A group outside the arrays is
    // passed as empty vectors, which the cell shows as "--".
    const std::size_t i = std::size_t(ip.row - 1);
    cell->setTitle(i < titleArray_.size() ? titleArray_[i] : std::vector<std::string>{},
                   i < contentArray_.size() ? contentArray_[i] : std::vector<std::string>{});
    return cell;
}

std::optional<double> MyScheduledStatisticViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                          const ui::IndexPath& ip) {
    return statistic_screen_detail::L(ip.row == 0 ? 305 : 92);
}

void MyScheduledStatisticViewController::flightStatusStaticsRequestSuccess(
    const std::shared_ptr<FlightStatusModel>& model) {
    flightStatusModel_ = model;
    // There is nothing to turn until the header row has been built, and an empty percentage leaves
    // the aeroplane at its starting place.
    if (!model || model->percent.empty() || !currentCircleView_) return;
    // The percentage arrives as text and is passed on as a fraction: "85" becomes 0.85.
    currentCircleView_->rotateViewAnimated(clearSquareBack_, ns::Value(model->percent).doubleValue() / 100, true);
}

void MyScheduledStatisticViewController::onSendButtonClicked() {
    const std::string text =
        myJourneyConfigModel_ ? statistic_screen_detail::text(myJourneyConfigModel_->descShare()) : std::string();
    // The screen is captured before ShareManager is called, so nothing that call puts up can
    // appear in the picture.
    shareImage_ = UIImageUtil::currentScreenImage();
    ShareManager::shareImage(shareImage_, std::string(), "分享航班", text, text,
                             self<MyScheduledStatisticViewController>(), true,
                             {"新浪微博分享", "QQ空间", "微信分享", "微信朋友圈分享"});
}

void MyScheduledStatisticViewController::goBack() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
