/*
 * Shows a free baggage allowance in a fixed three-row table and, beneath it, a band with either a
 * table of special baggage charges or a note when there are none. The screen serves both tables as
 * data source and delegate, so the callbacks first tell them apart by address. One helper builds
 * and measures the allowance label for the table height, the row height and the cell, which keeps
 * the three in agreement. The reply must be in data_ before the view loads, because the layout is
 * computed from it there.
 */
#include "app/airport/BaggageDetailViewController.h"

#include <algorithm>

#include "app/airport/AirportCalls.h"
#include "app/airport/AirportScale.h"
#include "app/airport/BaggageTableViewCell.h"
#include "app/sharing/ShareManager.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIImageUtil.h"
#include "ns/Settings.h"
#include "ns/String.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(BaggageDetailViewController)

using airport_scale::s;

namespace baggage_detail_screen {
ui::FontPtr font(double size) { return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(size)); }
// The allowance label: as wide as the row leaves it, as many lines as its text takes.
ui::LabelPtr allowanceLabel(const std::string& text) {
    const double w = ZelScreenMetrics::screenWidth();
    auto label = ui::Label::createWithFrame({s(60), s(14), w - s(70), 0});
    label->setFont(font(14));
    label->setNumberOfLines(0);
    label->setTextColor(qorinColor::hexColor("#858585"));
    label->setText(text);
    cg::Rect f = label->frame();
    // The width is fixed and the height open, 10000 standing for no limit, so the label comes out
    // exactly as tall as its wrapped text.
    f.size.height = label->sizeThatFits({f.size.width, 10000}).height;
    label->setFrame(f);
    return label;
}
// Row 1: the 54 of the design, or more when the whole allowance needs it.
double allowanceRowHeight(const std::string& text) {
    // Builds a label only to measure it. In unscaled units a text 20 high ends at 34 and needs 48
    // with the margin, so the row stays at 54; a text 60 high makes it 88.
    const auto label = allowanceLabel(text);
    return std::max(s(54), label->frame().maxY() + s(14));
}
ui::ViewPtr line(double y) {
    const double w = ZelScreenMetrics::screenWidth();
    auto v = ui::View::createWithFrame({s(60), y, w - s(60), 1});
    v->setBackgroundColor(qorinColor::hexColor("#f3f3f3"));
    return v;
}
}  // namespace baggage_detail_screen

void BaggageDetailViewController::viewDidLoad() {
    using namespace baggage_detail_screen;
    ZelUIViewController::viewDidLoad();
    setTitle("行李限额");
    view()->setBackgroundColor(ui::Color::whiteColor());
    auto me = self<BaggageDetailViewController>();
    // The back button's handler holds the screen weakly, because the screen owns the navigation
    // item and through it the button; a strong hold would close a cycle and keep the screen alive.
    std::weak_ptr<BaggageDetailViewController> weak = me;
    navigationItem()->setLeftBarButtonItem(qorinBarButton::getZelvaneDefaultBackButton([weak](ui::Control&) {
        // Inside the handler, s is the locked screen and hides the scaling function of that name.
        // Nothing happens once the screen is gone or has no navigation controller.
        if (auto s = weak.lock(); s && s->navigationController()) s->navigationController()->popViewControllerAnimated(true);
    }));
    navigationItem()->setRightBarButtonItem(
        qorinBarButton::getZelvaneShareButton(zelAction(me, &BaggageDetailViewController::shareToWeibo)));
    const double w = ZelScreenMetrics::screenWidth(), h = ZelScreenMetrics::screenHeight();

    // The sum of the three row heights the delegate returns. Scrolling is off, so a row height
    // changed there must be changed here too, or the last rows are cut. With the smallest
    // allowance row it comes to 54 + 54 + 7 = 115 unscaled.
    const double topHeight = s(54) + allowanceRowHeight(airport::text(data_["freeBagInfoCN"])) + s(7);
    topTable_ = ui::TableView::createWithFrame({0, 0, w, topHeight}, ui::TableViewStyle::Plain);
    topTable_->setScrollEnabled(false);
    topTable_->setAllowsSelection(false);
    topTable_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    topTable_->setBackgroundColor(ui::Color::clearColor());
    // The screen holds the table, so it hands itself over as a weak pointer, and likewise for the
    // charge table below.
    topTable_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    topTable_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    view()->addSubview(topTable_);

    // What the allowance row adds to the top table is taken from the band, so the band's bottom
    // edge stays at h - 163 + s(115) however long the text is.
    auto band = ui::View::createWithFrame({0, topHeight, w, h - 163 - (topHeight - s(115))});
    auto icon = ui::ImageView::createWithImage(ui::Image::imageNamed("unusualBaggage@2x"));
    icon->setFrame({s(20), s(19), s(22), s(22)});
    auto heading = ui::Label::createWithFrame({s(60), s(8), s(310), s(45)});
    heading->setText("特殊行李类型");
    heading->setFont(font(15));
    heading->setTextColor(qorinColor::hexColor("#5e5e5e"));
    band->addSubview(icon);
    band->addSubview(heading);
    band->addSubview(line(s(54)));
    const ns::Value& charges = data_["specialBagChargeArray"];
    // A missing value, a value that is no list and an empty list all lead to the note, and
    // specialTable_ is then not created.
    if (charges.isArray() && charges.count() > 0) {
        specialTable_ = ui::TableView::createWithFrame({0, s(54), w, band->bounds().size.height - 35},
                                                       ui::TableViewStyle::Plain);
        specialTable_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        specialTable_->setBackgroundColor(ui::Color::clearColor());
        specialTable_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
        specialTable_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
        band->addSubview(specialTable_);
    } else {
        noSpecialLabel_ = ui::Label::createWithFrame({s(30), s(115), s(240), s(40)});
        noSpecialLabel_->setTextAlignment(ui::TextAlignment::Center);
        noSpecialLabel_->setNumberOfLines(0);
        noSpecialLabel_->setFont(font(14));
        noSpecialLabel_->setTextColor(qorinColor::hexColor("#858585"));
        noSpecialLabel_->setText(airport::text(data_["noSpecialBagComment"]));
        band->addSubview(noSpecialLabel_);
    }
    view()->addSubview(band);
}

long BaggageDetailViewController::tableViewNumberOfRowsInSection(ui::TableView& tableView, long) {
    // The fixed rows are the heading from "ariline", the allowance and a grey strip.
    if (&tableView == topTable_.get()) return 3;
    const ns::Value& charges = data_["specialBagChargeArray"];
    return charges.isArray() ? long(charges.count()) : 0;
}

std::optional<double> BaggageDetailViewController::tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                                                    const ui::IndexPath& ip) {
    if (&tableView == topTable_.get()) {
        // Measured from the same text as in viewDidLoad, so the row fills exactly the room
        // reserved for it.
        if (ip.row == 1) return baggage_detail_screen::allowanceRowHeight(airport::text(data_["freeBagInfoCN"]));
        return ip.row == 2 ? s(7) : s(54);
    }
    return s(108);
}

ui::TableViewCellPtr BaggageDetailViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                 const ui::IndexPath& ip) {
    using namespace baggage_detail_screen;
    if (&tableView != topTable_.get()) {
        auto cell = std::dynamic_pointer_cast<BaggageTableViewCell>(tableView.dequeueReusableCellWithIdentifier("charge"));
        if (!cell) cell = BaggageTableViewCell::createWithStyle<BaggageTableViewCell>(ui::TableViewCellStyle::Default, "charge");
        // Set on reused cells too, so that none keeps an earlier charge. The index is in range
        // because the row count is taken from this same list.
        cell->setCharge(data_["specialBagChargeArray"][std::size_t(ip.row)]);
        return cell;
    }
    // The three top rows differ in content and there are only three, so each is built anew instead
    // of being looked up for reuse.
    auto cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double w = ZelScreenMetrics::screenWidth();
    if (ip.row == 0) {
        auto icon = ui::ImageView::createWithImage(ui::Image::imageNamed("cangwei@2x"));
        icon->setFrame({s(20), s(19), s(22), s(22)});
        auto text = ui::Label::createWithFrame({s(60), s(19), w - s(70), s(20)});
        text->setFont(font(15));
        text->setTextColor(qorinColor::hexColor("#5e5e5e"));
        text->setText(airport::text(data_["ariline"]));
        cell->contentView()->addSubview(icon);
        cell->contentView()->addSubview(text);
        cell->contentView()->addSubview(line(s(53)));
    } else if (ip.row == 1) {
        // The allowance is often longer than a line: the row grows to show it whole.
        const std::string allowance = airport::text(data_["freeBagInfoCN"]);
        cell->contentView()->addSubview(allowanceLabel(allowance));
        // The line is 1 point high and so starts one point above the row's end: a row of 88 has it
        // at 87.
        cell->contentView()->addSubview(line(allowanceRowHeight(allowance) - 1));
    } else {
        cell->contentView()->setBackgroundColor(qorinColor::hexColor("#f3f3f3"));
    }
    return cell;
}

std::string BaggageDetailViewController::shareText() const {
    return "#云翼行记#行李限额 " + airport::text(data_["startAndEnd"]) + " " +
           "自动行程管理、实时航班延误信息及全程信息提醒请下载云翼行记" +
           ns::Settings::shared()->string("share.downloadURL");
}

std::string BaggageDetailViewController::getWeixinTitle() const { return airport::text(data_["startAndEnd"]); }

std::string BaggageDetailViewController::getWeixinContent() const {
    // The text is split at each "-": "A-B" gives "A公司的B" followed by the allowance. With no "-"
    // the second piece is left out, and pieces after the second are ignored; the size tests keep
    // the indexing in range.
    const auto parts = ns::componentsSeparatedByString(airport::text(data_["ariline"]), "-");
    return (parts.size() > 0 ? parts[0] : "") + "公司的" + (parts.size() > 1 ? parts[1] : "") +
           airport::text(data_["freeBagInfoCN"]);
}

void BaggageDetailViewController::shareToWeibo() {
    // The screen is captured before sharing starts, so the picture cannot include anything the
    // share call puts on top.
    shareImage_ = UIImageUtil::currentScreenImage();
    ShareManager::shareImage(shareImage_, getWeixinTitle(), getWeixinContent(), shareText(),
                             self<BaggageDetailViewController>(), false);
}
