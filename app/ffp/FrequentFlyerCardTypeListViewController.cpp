#include "app/ffp/FrequentFlyerCardTypeListViewController.h"

#include "ZelCore/Models/ServerReply.h"
#include "app/ffp/FfpCalls.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(FrequentFlyerCardTypeListViewController, [](auto& c) {
    using S = FrequentFlyerCardTypeListViewController;
    c.property("airlinecode", &S::airlinecode, &S::setAirlinecode);
})

namespace card_type_list_detail {

std::optional<std::string> text(const ns::Value& element, const char* key) {
    const ns::Value& v = element[key];
    if (v.isNil()) return std::nullopt;
    return v.stringValue();
}

}  // namespace card_type_list_detail

void FrequentFlyerCardTypeListViewController::viewDidLoad() {
    FfpScreen::viewDidLoad();
    setTitle("选择常客卡类型");
    const cg::Rect b = view()->bounds();
    tableView_ = ui::TableView::createWithFrame({0, 0, b.size.width, std::max(0.0, b.size.height - 64)},
                                                ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self<FrequentFlyerCardTypeListViewController>()));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self<FrequentFlyerCardTypeListViewController>()));
    view()->addSubview(tableView_);
    ffpListType_ = airlinecode_ ? 1 : 0;
    if (airlinecode_)
        send(ffpCalls::kCheckinFfps, ns::Value::dictionary({{"airlinecode", *airlinecode_}}), 2);
    else
        send(ffpCalls::kAirportList, ns::Value::emptyDictionary(), 2);
}

void FrequentFlyerCardTypeListViewController::replyArrived(long api, const ns::Value& reply) {
    namespace d = card_type_list_detail;
    if (api != ffpCalls::kCheckinFfps && api != ffpCalls::kAirportList) return;
    types_.clear();
    const ServerReply r(reply);
    if (ffpCalls::failedWithAlert(r, "常客卡类型获取失败，请稍后再试")) return;
    const bool airlineList = ffpListType_ == 1;
    const ns::Value& list = r.success()[airlineList ? "ffps" : "supportFFPAirlines"];
    if (list.isArray())
        for (const auto& element : list.asArray()) {
            auto type = FrequentFlyerCardType::create();
            if (airlineList) {
                type->airline = d::text(element, "airline");
                type->alliance = d::text(element, "alliance");
                type->ffpDesc = d::text(element, "ffpDesc");
            } else {
                type->airline = d::text(element, "airlineCode");
                type->alliance = d::text(element, "airlineName");
                type->ifNeedVeriCode = element["ifNeedVeriCode"].boolValue();
            }
            types_.push_back(type);
        }
    tableView_->reloadData();
}

std::string FrequentFlyerCardTypeListViewController::rowText(const FrequentFlyerCardType& type) const {
    if (ffpListType_ == 1) return type.ffpDesc.value_or("");
    return type.airline.value_or("") + " " + type.alliance.value_or("");
}

long FrequentFlyerCardTypeListViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(types_.size());
}

std::optional<double> FrequentFlyerCardTypeListViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                               const ui::IndexPath&) {
    const double W = ZelScreenMetrics::screenWidth();
    return ZelScreenMetrics::screenHeight() >= 667 ? 50 * W / 320 : 50;
}

ui::TableViewCellPtr FrequentFlyerCardTypeListViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& path) {
    const char* identifier = "FrequentFlyerCardTypeTableViewIdentifier";
    auto cell = table.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, identifier);
        cell->setBackgroundColor(ui::Color::clearColor());
        auto selected = ui::View::createWithFrame(cg::RectZero);
        selected->setBackgroundColor(ui::Color::whiteColor());
        cell->setSelectedBackgroundView(selected);
        cell->textLabel()->setTextColor(ui::Color::blackColor());
        cell->textLabel()->setHighlightedTextColor(ui::Color::blackColor());
        cell->textLabel()->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(15)));
    }
    if (path.row < static_cast<long>(types_.size()))
        cell->textLabel()->setText(rowText(*types_[static_cast<std::size_t>(path.row)]));
    return cell;
}

void FrequentFlyerCardTypeListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&,
                                                                               const ui::IndexPath& path) {
    auto d = delegate();
    if (!d || path.row >= static_cast<long>(types_.size())) return;
    d->selectedFrequentFlyerCardType(types_[static_cast<std::size_t>(path.row)]);
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
