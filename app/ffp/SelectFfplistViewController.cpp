#include "app/ffp/SelectFfplistViewController.h"

#include "app/ffp/FfpCalls.h"
#include "app/ffp/FfpDataManager.h"
#include "app/ffp/SelectFfpcardViewController.h"
#include "app/services/CommonUtil.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(SelectFfplistViewController)

namespace select_ffp_list_detail {

constexpr const char* kCellIdentifier = "FFPCardTableViewCell";
constexpr long kTitleTag = 1, kNumberTag = 2;

ui::LabelPtr label(const cg::Rect& r, double size, const char* colour, long tag) {
    auto l = ui::Label::createWithFrame(AdaptiveRectMake(r.origin.x, r.origin.y, r.size.width, r.size.height));
    l->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(size)));
    l->setTextColor(qorinColor::hexColor(colour));
    l->setBackgroundColor(ui::Color::clearColor());
    l->setTag(tag);
    return l;
}

}  // namespace select_ffp_list_detail

void SelectFfplistViewController::viewDidLoad() {
    FfpScreen::viewDidLoad();
    setTitle("我的常客卡");
    cards_.clear();
    tableView_ = ui::TableView::createWithFrame(ZelExtend::clientRect(*this), ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self<SelectFfplistViewController>()));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self<SelectFfplistViewController>()));
    view()->addSubview(tableView_);
}

void SelectFfplistViewController::viewWillAppear(bool animated) {
    FfpScreen::viewWillAppear(animated);
    send(ffpCalls::kFfpList, ns::Value::emptyDictionary(), 2);
}

void SelectFfplistViewController::replyArrived(long api, const ns::Value& reply) {
    if (api != ffpCalls::kFfpList) return;
    const auto data = ffpCalls::cardListData(reply);
    if (!data) return;
    cards_ = FfpDataManager::cardsFrom((*data)["list"]);
    tableView_->reloadData();
}

long SelectFfplistViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(cards_.size());
}

std::optional<double> SelectFfplistViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                   const ui::IndexPath&) {
    return AdaptiveRectMake(0, 0, 0, 70).size.height;
}

ui::TableViewCellPtr SelectFfplistViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                 const ui::IndexPath& path) {
    namespace d = select_ffp_list_detail;
    auto cell = table.dequeueReusableCellWithIdentifier(d::kCellIdentifier);
    if (!cell) {
        cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, d::kCellIdentifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(ui::Color::clearColor());
        cell->contentView()->addSubview(d::label({23, 10, 280, 20}, 15, "#454545", d::kTitleTag));
        cell->contentView()->addSubview(d::label({23, 37, 200, 16}, 16, "#7a7f83", d::kNumberTag));
        auto line = ui::View::createWithFrame(AdaptiveRectMake(0, 69.5, 320, 0.5));
        line->setBackgroundColor(ui::Color::colorWithWhite(0.5, 0.5));
        cell->contentView()->addSubview(line);
    }
    if (path.row >= static_cast<long>(cards_.size())) return cell;
    const auto& c = *cards_[static_cast<std::size_t>(path.row)];
    const std::string holder = CommonUtil::isNullOrEmptyString(c.ffpUserName) ? std::string() : c.ffpUserName;
    if (auto t = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(d::kTitleTag)))
        t->setText(c.ffpAirline + "-" + c.ffpAirlineName);
    if (auto n = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(d::kNumberTag)))
        n->setText(holder + "  " + c.ffpNum);
    return cell;
}

std::optional<double> SelectFfplistViewController::tableViewHeightForFooterInSection(ui::TableView&, long) {
    return AdaptiveRectMake(0, 0, 0, 57).size.height;
}

ui::ViewPtr SelectFfplistViewController::tableViewViewForFooterInSection(ui::TableView& table, long) {
    auto footer = ui::View::createWithFrame({0, 0, table.bounds().size.width, AdaptiveRectMake(0, 0, 0, 57).size.height});
    auto other = std::make_shared<RoundRectTitleButton>();
    other->initWithFrame(AdaptiveRectMake(10, 15, 302, 42));
    other->setTitle(std::string("其他常客卡"), ui::ControlStateNormal);
    zelAddAction(*other, zelAction(self<SelectFfplistViewController>(), &SelectFfplistViewController::otherCard));
    footer->addSubview(other);
    return footer;
}

void SelectFfplistViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, false);
    auto d = delegate();
    if (!d || path.row >= static_cast<long>(cards_.size())) return;
    d->selectedFfpCard(cards_[static_cast<std::size_t>(path.row)]);
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void SelectFfplistViewController::otherCard() {
    auto typed = SelectFfpcardViewController::create();
    typed->setDataDic(dataDic_);
    typed->setFfpCardDelegate(std::dynamic_pointer_cast<AddFfpCardDelegate>(fromViewController_));
    push(typed);
}
