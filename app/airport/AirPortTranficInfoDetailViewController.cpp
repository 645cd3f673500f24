/*
 * Turns one ground-traffic record into a grouped table with four rows for each run that has a
 * start. The record has to be set before the table asks for its rows; runs() then derives the
 * section list anew at each call, and field() uses it to get from a section back to the numbered
 * keys of the record. Heights and cells both read their text through field() and measure it with
 * textHeight(), which keeps a row as tall as the text drawn in it.
 */
#include "app/airport/AirPortTranficInfoDetailViewController.h"

#include "app/airport/AirportCalls.h"
#include "app/services/CommonUtil.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/StringDrawing.h"

ZEL_DEFINE_CLASS(AirPortTranficInfoDetailViewController, [](auto& c) {
    using S = AirPortTranficInfoDetailViewController;
    c.property("airportInfo", &S::airportInfo, &S::setAirportInfo).input();
})

namespace traffic_detail {
ui::FontPtr rowFont() { return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(15)); }
ui::LabelPtr label(const cg::Rect& r, const ui::Color& color) {
    // Callers pass unscaled design coordinates; the scaling happens here, so a rectangle that is
    // already scaled must not be passed in.
    auto l = ui::Label::createWithFrame(AdaptiveRectMake(r.origin.x, r.origin.y, r.size.width, r.size.height));
    l->setFont(rowFont());
    l->setTextColor(color);
    l->setBackgroundColor(ui::Color::clearColor());
    return l;
}
}  // namespace traffic_detail

void AirPortTranficInfoDetailViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    initUI();
}

void AirPortTranficInfoDetailViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    qorinUIViewController::hiddenTabbar(*this);
}

void AirPortTranficInfoDetailViewController::viewWillDisappear(bool animated) {
    ZelUIViewController::viewWillDisappear(animated);
    // Undoes the hiding done in viewWillAppear(); without it the tab bar would stay hidden on the
    // next screen.
    qorinUIViewController::showTabbar(*this);
}

void AirPortTranficInfoDetailViewController::initUI() {
    navigationItem()->setLeftBarButtonItem(qorinBarButton::getZelvaneDefaultBackButton(
        zelAction(self<AirPortTranficInfoDetailViewController>(), &AirPortTranficInfoDetailViewController::onBack)));
    view()->setBackgroundColor(qorinColor::hexColor("#f3f3f3"));
    const double h = ZelScreenMetrics::screenHeight();
    // Screens taller than 480 get a top margin of 20, which is also taken off the table height. A
    // height of 568 gives y = 20 and a table of 568 - 20 - 44 - 20 = 484; a height of 480 gives y
    // = 0 and 416.
    const double y = h > 480 ? 20 : 0;
    const cg::Rect scaled = AdaptiveRectMake(10, 0, 300, 0);
    tableView_ = ui::TableView::createWithFrame({scaled.origin.x, y, scaled.size.width, h - 20 - 44 - y},
                                                ui::TableViewStyle::Grouped);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setBackgroundView(nullptr);
    auto me = self<AirPortTranficInfoDetailViewController>();
    // The controller owns the table, so the links back are weak; strong ones would form a cycle
    // that keeps both alive.
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    view()->addSubview(tableView_);
}

void AirPortTranficInfoDetailViewController::onBack() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

std::vector<int> AirPortTranficInfoDetailViewController::runs() const {
    std::vector<int> out;
    // A value that is not a string counts as not given, just like an empty one, so a numeric start
    // would leave its run out.
    auto given = [&](const char* key) {
        const ns::Value& v = airportInfo_[key];
        return !CommonUtil::isNullOrEmptyString(v.isString() ? std::optional<std::string>(v.stringValue())
                                                             : std::nullopt);
    };
    if (given("pbeg1")) out.push_back(1);
    if (given("pbeg2")) out.push_back(2);
    return out;
}

std::string AirPortTranficInfoDetailViewController::field(const char* key, const ui::IndexPath& ip) const {
    const auto r = runs();
    // Maps the section to its run number: if only "pbeg2" is given, runs() is {2}, and "pend" in
    // section 0 is read from "pend2". The sign is tested before the cast because a negative
    // section would turn into a huge index; a section outside the list falls back to run 1.
    const int run = ip.section >= 0 && std::size_t(ip.section) < r.size() ? r[std::size_t(ip.section)] : 1;
    return airport::text(airportInfo_[std::string(key) + std::to_string(run)]);
}

double AirPortTranficInfoDetailViewController::textHeight(const std::string& text) {
    // The 190 has to match the width of the value label in the cell method, or the text would wrap
    // differently from how it was measured. Heights are capped at 1000.
    const double width = ZelScreenMetrics::length320(190);
    return ui::sizeWithFont(text, *traffic_detail::rowFont(), {width, 1000}, ui::LineBreakMode::ByWordWrapping).height;
}

std::optional<double> AirPortTranficInfoDetailViewController::tableViewHeightForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& ip) {
    const double k = ZelScreenMetrics::scaleY();
    switch (ip.row) {
        case 0: return float(40 * k);
        case 1: return float(50 * k);
        // The 28 stands for the 14 above the text, where the label starts, and as much below it.
        // With k = 1 and a text 36 high the row becomes 64.
        case 2: return float(textHeight(field("prunline", ip)) + 28 * k);
        default: return float(textHeight(field("pruntime", ip)) + 28 * k);
    }
}

ui::TableViewCellPtr AirPortTranficInfoDetailViewController::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                                            const ui::IndexPath& ip) {
    using traffic_detail::label;
    // A new cell is built on each call, so there are no subviews of an earlier row to remove.
    auto cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const ui::Color grey = ui::Color::grayColor();
    auto value = [&](const std::string& text, const ui::Color& color) {
        auto l = label({85, 14, 190, 15}, color);
        l->setNumberOfLines(0);
        l->setLineBreakMode(ui::LineBreakMode::ByWordWrapping);
        l->setText(text);
        auto f = l->frame();
        // The measured height is already in screen units, so it is put into the finished frame;
        // passing it through label() would scale it a second time.
        f.size.height = textHeight(text);
        l->setFrame(f);
        cell->contentView()->addSubview(l);
    };
    if (ip.row == 0) {
        auto title = label({10, 14, 290, 15}, ui::Color::whiteColor());
        title->setText(field("pbeg", ip) + "-" + field("pend", ip));
        cell->contentView()->setBackgroundColor(qorinColor::hexColor("#76bc55"));
        cell->contentView()->addSubview(title);
    } else if (ip.row == 1) {
        auto caption = label({10, 14, 225, 15}, grey);
        caption->setText(field("pexp", ip));
        cell->contentView()->addSubview(caption);
    } else {
        auto caption = label({10, 14, 75, 15}, grey);
        caption->setText(ip.row == 2 ? "行驶路线：" : "运营时间：");
        cell->contentView()->addSubview(caption);
        if (ip.row == 2)
            value(field("prunline", ip), grey);
        else
            value(field("pruntime", ip), qorinColor::hexColor("#58aa25"));
    }
    return cell;
}
