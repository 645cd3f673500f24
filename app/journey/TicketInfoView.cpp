/*
 * Builds the ticket block once in initWithFrame and refills it from the detail record in
 * updateViewWithData. The blocks stack downwards: a header of 54, the grid, then the price row,
 * and the grid's height decides where the price row and the view itself end. Setting a new model
 * changes nothing on screen until updateViewWithData runs, and that needs the labels initWithFrame
 * made. The helpers in ticket_info_detail draw the separators, arrows and grid rows that both grid
 * lines share.
 */
#include "app/journey/TicketInfoView.h"

#include "app/journey/ActivityInforModel.h"
#include "app/journey/JourneyLayout.h"
#include "app/services/CommonUtil.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UILabel+qorinLabel.h"
#include "app/uifoundation/ZelScreenMetrics.h"

ZEL_DEFINE_CLASS(TicketInfoView)

namespace ticket_info_detail {

using journey_layout::font375;
using journey_layout::l375;
using journey_layout::rect375;

// Heights of the grid before scaling. updateViewWithData picks one of them, and half of kTwoRows
// is also the height of the second row.
constexpr double kTwoRows = 100;
constexpr double kOneRow = 57;

ui::ViewPtr line(ui::View& parent, const cg::Rect& frame) {
    auto v = ui::View::createWithFrame(frame);
    v->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    parent.addSubview(v);
    return v;
}

// The y of 23 is only a placeholder: the origin is recomputed from the scaled height, so the arrow
// is centred on centreY. With a height of 15 and a centre of 32 it starts at 24.5.
ui::ImageViewPtr arrow(ui::View& parent, double centreY) {
    auto a = ui::ImageView::createWithImage(ui::Image::imageNamed("arrow.png"));
    a->setFrame(rect375(346.5, 23, 10, 15));
    cg::Rect f = a->frame();
    f.origin.y = centreY - f.size.height / 2;
    a->setFrame(f);
    parent.addSubview(a);
    return a;
}

// One grid row: three titles over three values, with the two separators.
void gridRow(ui::View& parent, const char* const titles[3], ui::LabelPtr* values[3]) {
    // Each column starts where the one before ends: 60 + 83 = 143 and 143 + 110 = 253. The
    // separators below stand on those two edges, so a changed width means moving them too.
    const double xs[3] = {60, 143, 253}, ws[3] = {83, 110, 102};
    for (int i = 0; i < 3; ++i) {
        auto title = qorinLabel::labelWithRect(rect375(xs[i], 14, ws[i], 10), 10, qorinColor::hexColor("#7a7f83"));
        title->setTextAlignment(ui::TextAlignment::Center);
        title->setText(titles[i]);
        parent.addSubview(title);
        auto value =
            qorinLabel::labelWithRect(rect375(xs[i], 30, ws[i], 15), font375(15), qorinColor::hexColor("#454545"));
        value->setTextAlignment(ui::TextAlignment::Center);
        parent.addSubview(value);
        *values[i] = value;
    }
    line(parent, rect375(143, 16.5, 1, 22.5));
    line(parent, rect375(253, 16.5, 1, 22.5));
}

bool empty(const std::string& v) { return CommonUtil::isNullOrEmptyString(v); }
std::string orDashes(const std::string& v) { return empty(v) ? "--" : v; }

}  // namespace ticket_info_detail

void TicketInfoView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    using namespace ticket_info_detail;
    const double W = ZelScreenMetrics::screenWidth();
    const double centre = l375(27);
    setBackgroundColor(ui::Color::whiteColor());

    iconImage_ = ui::ImageView::createWithImage(ui::Image::imageNamed("ticket_icon.png"));
    iconImage_->setFrame(rect375(20, 17, 22, 22));
    iconImage_->setCenter(cg::Point(iconImage_->center().x, centre));
    addSubview(iconImage_);
    auto title = qorinLabel::labelWithRect(rect375(60, 20, 80.4, 16), 16, qorinColor::hexColor("#454545"));
    title->setText("客票信息");
    title->setCenter(cg::Point(title->center().x, centre));
    addSubview(title);
    line(*this, rect375(59.5, 54, 337, 1));
    // The clear button covers the header and is added after the icon and the title, so it lies
    // over both. The arrow and the status label come later and lie above it.
    monitorBtn_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    monitorBtn_->setFrame(cg::Rect(0, 0, W, l375(54)));
    monitorBtn_->setBackgroundColor(ui::Color::clearColor());
    addSubview(monitorBtn_);
    arrowImg_ = ui::ImageView::createWithImage(ui::Image::imageNamed("arrow.png"));
    arrowImg_->setFrame(rect375(346.5, 23, 10, 15));
    cg::Rect af = arrowImg_->frame();
    af.origin.x = W - l375(20) - af.size.width;
    af.origin.y = centre - af.size.height / 2;
    arrowImg_->setFrame(af);
    addSubview(arrowImg_);
    // Right-aligned text ends 39 from the right edge, which leaves room for the arrow. Where l375
    // leaves lengths unchanged, the arrow spans 30 to 20 from that edge, a gap of 9.
    monitorStatusLabel_ = qorinLabel::labelWithRect(cg::Rect(0, l375(23.5), W - 39, l375(15)), font375(15),
                                                    qorinColor::hexColor("#7a7f83"));
    monitorStatusLabel_->setTextAlignment(ui::TextAlignment::Right);
    monitorStatusLabel_->setCenter(cg::Point(monitorStatusLabel_->center().x, centre));
    addSubview(monitorStatusLabel_);

    ticketInfoView_ = ui::View::createWithFrame(rect375(0, 54, 377, kTwoRows));
    ticketInfoView_->setBackgroundColor(ui::Color::clearColor());
    addSubview(ticketInfoView_);
    const char* const first[3] = {"餐食", "行李限额", "舱位等级"};
    // gridRow writes the labels it makes through these pointers into the members, so their order
    // must match the titles above.
    ui::LabelPtr* firstValues[3] = {&mealLabelValue_, &packageLabelValue_, &cabinLabelValue_};
    gridRow(*ticketInfoView_, first, firstValues);
    additionView_ = ui::View::createWithFrame(cg::Rect(0, 44, W, l375(kTwoRows) / 2));
    additionView_->setBackgroundColor(ui::Color::clearColor());
    additionView_->setHidden(true);
    ticketInfoView_->addSubview(additionView_);
    const char* const second[3] = {"行李件数", "行李重量", "座位号"};
    ui::LabelPtr* secondValues[3] = {&packageNumLabelValue_, &weightLabelValue_, &seatLabelValue_};
    gridRow(*additionView_, second, secondValues);
    additionInfoBtn_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    additionInfoBtn_->setFrame(additionView_->bounds());
    additionInfoBtn_->setBackgroundColor(ui::Color::clearColor());
    additionView_->addSubview(additionInfoBtn_);
    // This arrow hangs on ticketInfoView_, not on additionView_, so hiding the second row does not
    // hide it. It has its own hidden flag.
    additionInfoArrow_ = arrow(*ticketInfoView_, l375(kTwoRows) / 2);
    additionInfoArrow_->setHidden(true);

    priceInfoView_ = ui::View::createWithFrame(cg::Rect(0, ticketInfoView_->frame().maxY(), W, l375(64)));
    priceInfoView_->setBackgroundColor(ui::Color::clearColor());
    addSubview(priceInfoView_);
    line(*priceInfoView_, rect375(60, 2, 337, 1));
    ticketNumLabel_ = qorinLabel::labelWithRect(rect375(60, 15, 204.6, 12), 12, qorinColor::hexColor("#454545"));
    priceInfoView_->addSubview(ticketNumLabel_);
    priceLabel_ = qorinLabel::labelWithRect(rect375(60, 40, 222.6, 12), 12, qorinColor::hexColor("#454545"));
    priceInfoView_->addSubview(priceLabel_);
    arrow(*priceInfoView_, l375(32));
    ticketInfoBtn_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    // The button takes the price row's size once. updateViewWithData moves that row but keeps its
    // width and height, so the button still fits.
    ticketInfoBtn_->setFrame(priceInfoView_->bounds());
    ticketInfoBtn_->setBackgroundColor(ui::Color::clearColor());
    priceInfoView_->addSubview(ticketInfoBtn_);
}

void TicketInfoView::updateViewWithData() {
    using namespace ticket_info_detail;
    // Without a record an empty one stands in, so the labels are still rewritten and keep nothing
    // of an earlier trip.
    auto m = activityInforModel_ ? activityInforModel_ : ActivityInforModel::create();
    const double W = ZelScreenMetrics::screenWidth();
    mealLabelValue_->setText(orDashes(m->meal));
    packageLabelValue_->setText(orDashes(m->bagWeightAllow));
    cabinLabelValue_->setText(orDashes(m->cabin));
    ticketNumLabel_->setText("电子客票号 " + m->tktNo);
    priceLabel_->setText("票价/民航基金/燃油 ￥" + m->tktFare + "/" + m->acfee + "/" + m->fuelTax);
    // Just the value 1 gives a single row; 0 or 2 shows both. Where l375 leaves lengths unchanged,
    // the view is 54 + 57 + 64 = 175 high with one row and 54 + 100 + 64 = 218 with two.
    const bool oneRow = m->showLineNum == 1;
    ticketInfoView_->setFrame(rect375(0, 54, 377, oneRow ? kOneRow : kTwoRows));
    // Must follow the resize of ticketInfoView_, whose lower edge it reads.
    priceInfoView_->setFrame(cg::Rect(0, ticketInfoView_->frame().maxY(), W, l375(64)));
    additionView_->setHidden(oneRow);
    if (!oneRow) {
        seatLabelValue_->setText(orDashes(m->seatNo));
        // The unit is added only to a usable weight, so a missing one reads "--" and not "--KG".
        weightLabelValue_->setText(CommonUtil::isNotValidString(m->bagWeight) ? "--" : m->bagWeight + "KG");
        packageNumLabelValue_->setText(orDashes(m->bagPiece));
    }
    // The origin goes back to 0, 0 along with the new height, so a page that places this block
    // elsewhere has to position it after this call.
    setFrame(cg::Rect(0, 0, W, priceInfoView_->frame().maxY()));
}
