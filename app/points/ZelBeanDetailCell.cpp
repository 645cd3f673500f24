/*
 * Draws one deal as a card with a left and a right area. initUI creates the views once, loadData
 * fills them from a deal and remembers whether it is an activity, and layoutSubviews then measures
 * the texts and sets the frames. The layout therefore depends on what loadData left in the labels
 * and in is_activity_. heightFor stands apart, because the table needs a height without having a
 * cell.
 */
#include "app/points/ZelBeanDetailCell.h"

#include <algorithm>

#include "app/points/BeansViews.h"
#include "app/storage/CityHelper.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/StringFormat.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(ZelBeanDetailCell)

namespace zel_bean_detail_cell_detail {

std::string text(const ns::Value& v) { return v.isString() || v.isNumber() ? v.stringValue() : std::string(); }

// The airport's short name; the code itself when the table has no name for it.
std::string shortName(CityHelper& cities, const ns::Value& code) {
    const std::string c = text(code);
    auto city = c.empty() ? nullptr : cities.findAirportByCode(c);
    // An empty code skips the lookup. A missing city, a missing name and an empty name all fall
    // back to the code, so the route shows whatever the server sent.
    return city && city->cNbabla && !city->cNbabla->empty() ? *city->cNbabla : c;
}

void place(ui::Label& label, double x, double y, cg::Size within) {
    const cg::Size s = beansViews::fit(label, within);
    label.setFrame({x, y, s.width, s.height});
}

}  // namespace zel_bean_detail_cell_detail

double ZelBeanDetailCell::heightFor(const ZelBeanDetail& detail) {
    // The date strip takes 27 of this, so at scale 1 the card is 96 high for a flight and 64 for
    // an activity. A change here must go together with the offsets in layoutSubviews.
    return (detail.isActivity() ? 91 : 123) * ZelScreenMetrics::scaleY();
}

void ZelBeanDetailCell::initUI() {
    ZelBaseTableCell::initUI();
    using beansViews::label;
    const auto font = [](double size) { return ZelScreenMetrics::fontSize320(size); };
    setBackgroundColor(ui::Color::clearColor());
    contentView()->setBackgroundColor(ui::Color::clearColor());
    // The base class's own line, arrow and title are taken out, because this row brings its own
    // title_. Each may be null, hence the check.
    for (const ui::ViewPtr& v : {ui::ViewPtr(line()), ui::ViewPtr(arrowImg()), ui::ViewPtr(titleLabel())})
        if (v) v->removeFromSuperview();

    card_ = ui::View::create();
    card_->setBackgroundColor(ui::Color::whiteColor());
    card_->layer()->setCornerRadius(6);
    contentView()->addSubview(card_);
    date_ = label(font(12), "#7a7f83");
    date_->setTextAlignment(ui::TextAlignment::Right);
    contentView()->addSubview(date_);

    left_ = ui::View::create();
    right_ = ui::View::create();
    contentView()->addSubview(left_);
    contentView()->addSubview(right_);
    title_ = label(font(16), "#454545");
    hint_ = label(font(12), "#7a7f83");
    flightNo_ = label(font(16), "#7a7f83");
    route_ = label(font(12), "#7a7f83");
    for (const auto& l : {title_, hint_, flightNo_, route_}) left_->addSubview(l);
    amount_ = label(font(22), "#000000");
    amount_->setTextColor(ui::Color::blackColor());
    cost_ = label(font(12), "#7a7f83");
    gain_ = label(font(12), "#7a7f83");
    for (const auto& l : {amount_, cost_, gain_}) right_->addSubview(l);
}

void ZelBeanDetailCell::loadData(const ZelBeanDetail& d) {
    using namespace zel_bean_detail_cell_detail;
    title_->setText(d.titleText());
    hint_->setText(d.hintText());
    date_->setText(text(d.date));
    flightNo_->setText(text(d.flightno));
    cost_->setText(ns::stringWithFormat("投注消耗:%@", text(d.costpeas)));
    gain_->setText(ns::stringWithFormat("延误获取:%@", text(d.gainpeas)));
    // Kept in the cell because layoutSubviews runs later, without the deal at hand.
    is_activity_ = d.isActivity();
    // Sets the flag both ways: a reused cell that last showed an activity must get its flight
    // labels back.
    for (const auto& l : {route_, cost_, gain_, hint_, flightNo_}) l->setHidden(is_activity_);
    if (!is_activity_) {
        CityHelper cities;
        route_->setText(ns::stringWithFormat("%@-%@", shortName(cities, d.deptcity), shortName(cities, d.destcity)));
    }
    amount_->setText(text(d.peaschange));
    // "待结算" and other text read as 0.
    const long gain = d.gainpeas.intValue(), cost = d.costpeas.intValue();
    // Each of the three branches sets a colour, so a reused cell can't keep the one of its former
    // deal. A win of 300 on a stake of 100 takes kWinColor, and equal amounts give black.
    if (gain > cost)
        amount_->setTextColor(qorinColor::hexColor(kWinColor));
    else if (gain < cost)
        amount_->setTextColor(qorinColor::hexColor(kLossColor));
    else
        amount_->setTextColor(ui::Color::blackColor());
    // The frames are measured from the texts, so new texts need a new layout even when the cell's
    // size stays the same.
    setNeedsLayout();
}

void ZelBeanDetailCell::layoutSubviews() {
    ZelBaseTableCell::layoutSubviews();
    using zel_bean_detail_cell_detail::place;
    const double sx = ZelScreenMetrics::scaleX(), sy = ZelScreenMetrics::scaleY();
    const double W = bounds().size.width, H = bounds().size.height;
    card_->setFrame({16 * sx, 27 * sy, W - 32 * sx, H - 27 * sy});
    date_->setFrame({16 * sx, 9 * sy, W - 32 * sx, 13 * sy});
    const double leftW = W * 2 / 3 - 40 * sx, areaH = H - 27 * sy;
    left_->setFrame({20 * sx, 27 * sy, leftW, areaH});
    const double rightX = left_->frame().maxX();
    // With W 320 at scale 1, leftW is 173.33 and the left area ends at 193.33, which leaves 96.67
    // for the right one, ending at 290. The clamp keeps the width from going negative in a very
    // narrow cell.
    const double rightW = std::max(0.0, W - 30 * sx - rightX);
    right_->setFrame({rightX, 27 * sy, rightW, areaH});
    const cg::Size leftBox{leftW, areaH}, rightBox{rightW, areaH};

    // An activity centres its two labels vertically and returns early. The flight labels keep
    // their old frames, which doesn't show because loadData has hidden them.
    if (is_activity_) {
        const cg::Size t = beansViews::fit(*title_, leftBox);
        title_->setFrame({10 * sx, (areaH - t.height) / 2, t.width, t.height});
        const cg::Size a = beansViews::fit(*amount_, rightBox);
        amount_->setFrame({rightW - 10 * sx - a.width, (areaH - a.height) / 2, a.width, a.height});
        return;
    }
    // Flight number, route and title are stacked, each starting from the bottom edge of the one
    // before, so their order here can't be changed.
    place(*flightNo_, 10 * sx, 17 * sy, leftBox);
    place(*route_, 10 * sx, flightNo_->frame().maxY(), leftBox);
    place(*title_, 10 * sx, route_->frame().maxY() + 14 * sy, leftBox);
    const cg::Size h = beansViews::fit(*hint_, leftBox);
    // Needs the title's final frame: the hint starts 5 to the right of it, with its top 18 above
    // the title's bottom edge, both scaled.
    hint_->setFrame({title_->frame().maxX() + 5 * sx, title_->frame().maxY() - 18 * sy, h.width, h.height});

    const cg::Size g = beansViews::fit(*gain_, rightBox);
    const cg::Size c = beansViews::fit(*cost_, rightBox);
    // Both lines start together, the longer one ending at the area's edge, so
    // that neither loses its number.
    const double lineX = rightW - std::max(g.width, c.width);
    cost_->setFrame({lineX, 17 * sy, c.width, c.height});
    gain_->setFrame({lineX, cost_->frame().maxY(), g.width, g.height});
    const cg::Size a = beansViews::fit(*amount_, rightBox);
    amount_->setFrame({rightW - 10 * sx - a.width, gain_->frame().maxY() + 11 * sy, a.width, a.height});
}
