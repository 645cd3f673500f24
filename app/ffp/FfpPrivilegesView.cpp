#include "app/ffp/FfpPrivilegesView.h"

#include <algorithm>
#include <cmath>

#include "ZelCore/Models/ServerReply.h"
#include "app/ffp/FfpCalls.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/ZelTitleContentCell.h"
#include "ui/Font.h"
#include "ui/StringDrawing.h"

ZEL_DEFINE_CLASS(FfpPrivilegesView)

std::shared_ptr<FfpPrivilegesView> FfpPrivilegesView::createWithFrame(const cg::Rect& frame, double tableTop,
                                                                      double tableHeight, bool cellPerTab) {
    auto v = std::make_shared<FfpPrivilegesView>();
    v->initWithFrame(frame);
    v->cellPerTab_ = cellPerTab;
    v->build(tableTop, tableHeight);
    return v;
}

std::string FfpPrivilegesView::tierName(long tier) {
    return tier == 1 ? "银卡" : tier == 2 ? "金卡" : tier == 3 ? "白金卡" : "普通卡";
}

void FfpPrivilegesView::build(double tableTop, double tableHeight) {
    const double W = bounds().size.width;
    const double barHeight = 37 * ZelScreenMetrics::scaleY();
    segmentedControl_ = HYSegmentedControl::createWithFrame({0, 0, W, barHeight}, nullptr);
    segmentedControl_->setDelegate(std::weak_ptr<HYSegmentedControlDelegate>(self<FfpPrivilegesView>()));
    segmentedControl_->setHidden(true);
    auto line = ui::View::createWithFrame({0, 36 * ZelScreenMetrics::scaleY(), W, 1});
    line->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    segmentedControl_->addSubview(line);
    addSubview(segmentedControl_);
    tableView_ = ui::TableView::createWithFrame({0, tableTop, W, std::max(0.0, tableHeight)}, ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setBackgroundView(nullptr);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self<FfpPrivilegesView>()));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self<FfpPrivilegesView>()));
    addSubview(tableView_);
}

void FfpPrivilegesView::showPrivilegesOf(const ns::Value& reply, long cardTier) {
    const ServerReply r(reply);
    if (!ffpCalls::failedWithAlert(r, "权益信息获取失败，请稍后再试"))
        showPrivileges(r.success()["privilegeMap"], cardTier);
}

void FfpPrivilegesView::showPrivileges(const ns::Value& map, long cardTier) {
    if (!map.isDictionary() || map.asDictionary().empty()) return;
    keys_ = map.asDictionary().keys();
    std::stable_sort(keys_.begin(), keys_.end(), [](const std::string& a, const std::string& b) {
        return ns::Value(a).integerValue() < ns::Value(b).integerValue();
    });
    std::vector<std::string> titles;
    for (const auto& k : keys_) titles.push_back(tierName(ns::Value(k).integerValue()));
    segmentedControl_->setHidden(false);
    segmentedControl_->setTitles(titles);
    privilegeDic_ = map;
    selected_ = 0;
    dataArray_ = map[keys_.front()].isArray() ? map[keys_.front()] : ns::Value::emptyArray();
    // The card's own tier when the programme has it; else the first tab stays.
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (ns::Value(keys_[i]).integerValue() == cardTier) {
            segmentedControl_->changeSegmentedControlWithIndex(static_cast<std::int64_t>(i));
            break;
        }
    tableView_->reloadData();
}

void FfpPrivilegesView::hySegmentedControlSelectAtIndex(std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(keys_.size())) return;
    selected_ = index;
    const ns::Value& rows = privilegeDic_[keys_[static_cast<std::size_t>(index)]];
    dataArray_ = rows.isArray() ? rows : ns::Value::emptyArray();
    tableView_->reloadData();
}

long FfpPrivilegesView::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(dataArray_.count());
}

namespace ffp_privileges_detail {

// A text value's label: 115 wide at x 195; one line high at y 10, or two at y 3.
// Words wrap, so no line starts with a comma.
struct ValueLayout {
    ui::FontPtr font;
    double width, lineHeight;
    bool twoLines;
};
ValueLayout valueLayout(const std::string& text) {
    auto font = ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(14));
    const double width = 115 * ZelScreenMetrics::scaleX();
    const double one = ui::sizeWithFont("sigileSize", *font).height;
    const double needed = ui::sizeWithFont(text, *font, {width, 5000}, ui::LineBreakMode::ByWordWrapping).height;
    return {font, width, one, needed > one};
}

}  // namespace ffp_privileges_detail

std::optional<double> FfpPrivilegesView::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    const double plain = std::floor(41 * ZelScreenMetrics::scaleY());
    const ns::Value& row = path.row >= 0 ? dataArray_[path.row] : ns::Value();
    if (row["valueType"].integerValue() != 2) return plain;
    // A two-line value keeps the margin above it below it too, so the row does not cut it.
    const auto layout = ffp_privileges_detail::valueLayout(row["value"].stringValue());
    if (!layout.twoLines) return plain;
    return std::max(plain, std::ceil(2 * 3 * ZelScreenMetrics::scaleY() + 2 * layout.lineHeight));
}

ui::TableViewCellPtr FfpPrivilegesView::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                       const ui::IndexPath& path) {
    const std::string identifier =
        cellPerTab_ ? "FfpInforCellPlain" + std::to_string(selected_) : std::string("FfpInforCellPlain");
    auto cell = std::dynamic_pointer_cast<ZelTitleContentCell>(table.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = ZelTitleContentCell::createWithStyle<ZelTitleContentCell>(ui::TableViewCellStyle::Default, identifier);
        cell->setIsConfig(true);
        cell->titleLabel()->setFrame(AdaptiveRectMake(10, 10, 142, 24));
        cell->arrowImg()->setFrame(AdaptiveRectMake(280, 20, 17, 12));
    }
    const ns::Value& row = dataArray_[path.row];
    cell->titleLabel()->setText(row["title"].stringValue());
    auto mark = cell->arrowImg();
    auto value = cell->subLabel();
    mark->setHidden(true);
    mark->setImage(nullptr);
    const long type = row["valueType"].integerValue();
    if (type == 1) {
        value->setText("");
        if (row["value"].integerValue() == 1) {
            mark->setImage(ui::Image::imageNamed("cell_selected.png"));
            mark->setHidden(false);
        }
    } else if (type == 2) {
        const std::string text = row["value"].stringValue();
        const auto layout = ffp_privileges_detail::valueLayout(text);
        value->setText(text);
        value->setTextAlignment(ui::TextAlignment::Left);
        value->setFont(layout.font);
        value->setLineBreakMode(ui::LineBreakMode::ByWordWrapping);
        const double y = (layout.twoLines ? 3 : 10) * ZelScreenMetrics::scaleY();
        value->setFrame({195 * ZelScreenMetrics::scaleX(), y, layout.width,
                         layout.twoLines ? 2 * layout.lineHeight : layout.lineHeight});
    } else {
        value->setText("");
    }
    return cell;
}

void FfpPrivilegesView::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
}
