/*
 * Builds the card for one monitor item, fills it from a model and works out its row height.
 * initWithStyle creates the shared views and just the labels its style needs; fillData picks
 * labels by the model's type, so that type must equal the style the card was created with. The
 * open part's height comes from openViewHeight, which both fillData and cellHeightWithModel use,
 * so row and content agree. Button taps go on to the weakly held delegate.
 */
#include "app/ticket_monitor/MonitorTicketInfoCell.h"

#include <numbers>

#include "ZelCore/Models/TicketMonitorModel.h"
#include "app/ticket_monitor/MonitorCalls.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIImage+Rotate.h"
#include "app/uifoundation/UIView+ZelFrame.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ca/Layer.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(MonitorTicketInfoCell)

using ticket_monitor::s;
using ticket_monitor::str;

namespace monitor_card {
double screenW() { return ZelScreenMetrics::screenWidth(); }
// Unknown types give an empty title here and an empty image name in iconOf, so neither returns
// null.
const char* titleOf(int type) {
    switch (type) {
        case 1: return "客票状态";
        case 2: return "购票种类";
        case 3: return "购票价格";
        case 4: return "个人信息";
        default: return "";
    }
}
const char* iconOf(int type, bool normal) {
    switch (type) {
        case 1: return normal ? "ticket_monitor_ticketstatus_normal" : "ticket_monitor_ticketstatus_abnormal";
        case 2: return normal ? "ticket_monitor_ticketkind_normal" : "ticket_monitor_ticketkind_abnormal";
        case 3: return normal ? "ticket_monitor_price_normal" : "ticket_monitor_price_abnormal";
        case 4: return normal ? "ticket_monitor_personalInfo_normal" : "ticket_monitor_personalInfo_abnormal";
        default: return "";
    }
}
// Measures at size 15, the font of the note and most detail lines. If those labels change their
// font, the heights computed from this have to follow.
double h(const ns::Value& text, double width) {
    return ticket_monitor::textHeight(str(text), ticket_monitor::font(15), width);
}
// Sized to fit, then placed by its left edge and top.
void place(ui::Label& l, double left, double top) {
    ticket_monitor::fit(l);
    ZelFrame::setLeft(l, left);
    ZelFrame::setTop(l, top);
}
// A wrapping label of the given width, sized to fit.
void wrap(ui::Label& l, double width, double left, double top) {
    // The line count has to be set before fit, which would otherwise measure a single line and
    // ignore the width.
    l.setNumberOfLines(0);
    l.setFrame({left, top, width, 0});
    ticket_monitor::fit(l);
    // Sets the width again in case fitting returned a larger one, so the right edge stays where
    // the layout expects it.
    ZelFrame::setWidth(l, width);
    ZelFrame::setLeft(l, left);
    ZelFrame::setTop(l, top);
}
}  // namespace monitor_card

std::shared_ptr<MonitorTicketInfoCell> MonitorTicketInfoCell::createWithStyle(ui::TableViewCellStyle style,
                                                                              std::string reuseIdentifier,
                                                                              int monitorStyle) {
    // The cell is already held by its shared_ptr when initWithStyle runs, because that method
    // calls self to bind the button actions.
    auto cell = std::make_shared<MonitorTicketInfoCell>();
    cell->initWithStyle(style, std::move(reuseIdentifier), monitorStyle);
    return cell;
}

ui::LabelPtr MonitorTicketInfoCell::addLine(double fontSize, const std::string& color, const ui::ViewPtr& parent) {
    auto l = ticket_monitor::label("", ticket_monitor::font(fontSize), color);
    parent->addSubview(l);
    return l;
}

// Every small button starts hidden, and fillData decides whether it shows. It is added to
// openView_, which therefore has to exist first. The size is fixed here at 81 by 26; later code
// only moves the button.
ui::ButtonPtr MonitorTicketInfoCell::smallButton(const std::string& text) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setFrame({0, 0, s(81), s(26)});
    b->setBackgroundColor(qorinColor::hexColor("53ab3a"));
    b->titleLabel()->setFont(ticket_monitor::font(15));
    b->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    if (!text.empty()) b->setTitle(text, ui::ControlStateNormal);
    b->layer()->setCornerRadius(4);
    b->setHidden(true);
    openView_->addSubview(b);
    return b;
}

void MonitorTicketInfoCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier,
                                          int monitorStyle) {
    ZelTableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    monitorStyle_ = monitorStyle;
    const double W = monitor_card::screenW();
    auto content = contentView();
    content->setBackgroundColor(ui::Color::whiteColor());
    auto me = self<MonitorTicketInfoCell>();

    icon_ = ui::ImageView::create();
    icon_->setFrame({s(20), s(16), s(22), s(22)});
    content->addSubview(icon_);
    // It gets no frame until fillData. In a placeholder card its labels are empty and its buttons
    // hidden.
    openView_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    openView_->setBackgroundColor(ui::Color::whiteColor());
    content->addSubview(openView_);
    title_ = addLine(17, "5e5e5e", content);
    subTitle_ = addLine(15, "9f9f9f", content);
    openIcon_ = ui::ImageView::create();
    openIcon_->setFrame({0, 0, s(13), s(8)});
    content->addSubview(openIcon_);
    line1_ = ui::View::create();
    // The line ends at 53.5 + 0.5 = 54, the height of the head row, and fillData starts the open
    // part at that edge.
    line1_->setFrame({s(60), s(53.5), W - s(60), s(0.5)});
    line1_->setBackgroundColor(qorinColor::hexColor("ededed"));
    content->addSubview(line1_);
    line2_ = ui::View::create();
    line2_->setBackgroundColor(qorinColor::hexColor("ededed"));
    openView_->addSubview(line2_);
    reasonLabel_ = addLine(15, "9f9f9f", openView_);
    // Title and action depend on the item's type, so both are set in fillData; the button beside
    // it does the same for every type and is bound here.
    statusInfo_ = smallButton("");
    notRemind_ = smallButton("不再提醒");
    zelAddAction(*notRemind_, zelAction(me, &MonitorTicketInfoCell::didClickNotRemindBtn));

    switch (monitorStyle) {
        case 1:
        case 2:
            title_->setText(monitor_card::titleOf(monitorStyle));
            subTitle_->setText("检测中...");
            icon_->setImage(ui::Image::imageNamed(monitor_card::iconOf(monitorStyle, true)));
            timeLabel_ = addLine(13, "9f9f9f", openView_);
            // Only the label for this style is created. Those of other styles stay null, and so do
            // their getters.
            if (monitorStyle == 1)
                ticketStatusLabel_ = addLine(15, "5e5e5e", openView_);
            else
                ticketKindLabel_ = addLine(15, "5e5e5e", openView_);
            break;
        case 3:
            title_->setText("购票价格");
            subTitle_->setText("检测中...");
            icon_->setImage(ui::Image::imageNamed(monitor_card::iconOf(3, true)));
            priceLabel_ = addLine(15, "5e5e5e", openView_);
            discountLabel_ = addLine(15, "5e5e5e", openView_);
            berthsLabel_ = addLine(15, "5e5e5e", openView_);
            break;
        case 4:
            title_->setText("个人信息");
            subTitle_->setText("检测中...");
            icon_->setImage(ui::Image::imageNamed(monitor_card::iconOf(4, true)));
            nameLabel_ = addLine(15, "5e5e5e", openView_);
            idcardLabel_ = addLine(15, "5e5e5e", openView_);
            visitorCardLabel_ = addLine(15, "5e5e5e", openView_);
            break;
        case 5: {
            // The rights card has no item to show: its title, subtitle and icon stay empty, and
            // the button is added last, above them.
            content->setBackgroundColor(qorinColor::hexColor("eeeeef"));
            rightsBtn_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
            rightsBtn_->setFrame({s(20), s(16), W - s(40), s(40)});
            rightsBtn_->setBackgroundColor(qorinColor::hexColor("53ab3a"));
            rightsBtn_->layer()->setCornerRadius(5);
            rightsBtn_->setTitle(std::string("我要维权"), ui::ControlStateNormal);
            rightsBtn_->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
            rightsBtn_->titleLabel()->setFont(ticket_monitor::font(20));
            zelAddAction(*rightsBtn_, zelAction(me, &MonitorTicketInfoCell::didClickRightsBtn));
            content->addSubview(rightsBtn_);
            break;
        }
        default:
            break;
    }
    // Has to follow the switch, since it measures the texts set there.
    placeHead();
}

// Centres both texts at 27, half of the 54-point head row. The subtitle is right-aligned, so it
// must be fitted before its right edge is set.
void MonitorTicketInfoCell::placeHead() {
    const double W = monitor_card::screenW();
    ticket_monitor::fit(*title_);
    ZelFrame::setLeft(*title_, s(60));
    ZelFrame::setCenterY(*title_, s(27));
    ticket_monitor::fit(*subTitle_);
    ZelFrame::setRight(*subTitle_, W - s(20));
    ZelFrame::setCenterY(*subTitle_, s(27));
}

void MonitorTicketInfoCell::monitorTicketFail() {
    subTitle_->setText("暂无数据");
    // The new text has another width, so it is fitted and aligned again. The margin of 20 is the
    // one placeHead uses for a card without an arrow image.
    ticket_monitor::fit(*subTitle_);
    ZelFrame::setRight(*subTitle_, monitor_card::screenW() - s(20));
    ZelFrame::setCenterY(*subTitle_, s(27));
}

// A null model leaves the card as it is. Otherwise the head is set first, then the details from
// top to bottom, because each label is placed by the frame of the one above it.
void MonitorTicketInfoCell::fillData(const std::shared_ptr<TicketMonitorModel>& m) {
    if (!m) return;
    using namespace monitor_card;
    const double W = screenW();
    const int type = static_cast<int>(m->modelType());
    const bool normal = m->isNormal();

    ZelFrame::setRight(*openIcon_, W - s(20));
    ZelFrame::setCenterY(*openIcon_, s(27));
    auto arrow = ui::Image::imageNamed("monitor_ticket_info_open");
    // A closed item is still filled and laid out in full; its open part is merely hidden, and
    // cellHeightWithModel leaves it out of the row height.
    openView_->setHidden(!m->isOpen());
    // The image is used unchanged for an open item and turned by half a circle for a closed one.
    openIcon_->setImage(m->isOpen() ? arrow : Rotate::rotate(arrow, std::numbers::pi));
    // For an unknown type just the arrow and the visibility of the open part have changed by now;
    // no labels are touched.
    if (type < 1 || type > 4) return;

    auto me = self<MonitorTicketInfoCell>();
    // Filled once: a card never changes its item.
    if (type == 1) {
        statusInfo_->setTitle(std::string("状态详情"), ui::ControlStateNormal);
        zelAddAction(*statusInfo_, zelAction(me, &MonitorTicketInfoCell::didClickStatusDetailInfoBtn));
    } else if (type == 2) {
        statusInfo_->setTitle(std::string("种类详情"), ui::ControlStateNormal);
        zelAddAction(*statusInfo_, zelAction(me, &MonitorTicketInfoCell::didClickKindDetailInfoBtn));
    } else {
        statusInfo_->setHidden(true);
    }
    const double openHeight = openViewHeight(*m);
    openView_->setFrame({0, line1_->frame().maxY(), W, openHeight});
    title_->setText(titleOf(type));
    ticket_monitor::fit(*title_);
    ZelFrame::setLeft(*title_, s(60));
    ZelFrame::setCenterY(*title_, s(27));
    subTitle_->setText(str(m->modelStatus()));
    subTitle_->setTextColor(qorinColor::hexColor(normal ? "53ab3a" : "fc6120"));
    ticket_monitor::fit(*subTitle_);
    // The margin grows from 20 to 47 to make room for the arrow, which is 13 wide and 20 from the
    // edge: 47 - 20 - 13 leaves a gap of 14.
    ZelFrame::setRight(*subTitle_, W - s(47));
    ZelFrame::setCenterY(*subTitle_, s(27));
    icon_->setImage(ui::Image::imageNamed(iconOf(type, normal)));
    // Type 4 gets a line of zero height, so no closing line is visible under its details.
    if (type == 4)
        line2_->setFrame({0, openHeight - (normal ? s(10) : s(0.5)), W, 0});
    else
        line2_->setFrame({0, openHeight - s(0.5), W, s(0.5)});

    // Tracks the lowest detail label, below which the "不再提醒" button of an abnormal item is placed.
    ui::View* last = nullptr;
    switch (type) {
        case 1:
            timeLabel_->setText(str(m->time()));
            place(*timeLabel_, s(60), s(13));
            ticketStatusLabel_->setText(str(m->note()));
            // A normal item leaves room for the button on its right. On a 375-point screen the
            // note runs from 60 to 270 and the button from 274 to 355. An abnormal item has its
            // buttons below, so its note may run to 355.
            wrap(*ticketStatusLabel_, normal ? W - s(165) : W - s(80), s(60), timeLabel_->frame().maxY() + s(16));
            last = ticketStatusLabel_.get();
            if (normal) {
                ZelFrame::setRight(*statusInfo_, W - s(20));
                ZelFrame::setCenterY(*statusInfo_, ZelFrame::centerY(*ticketStatusLabel_));
            }
            statusInfo_->setHidden(false);
            break;
        case 2:
            ticketKindLabel_->setText("您的购票种类为：" + str(m->ticketType()));
            place(*ticketKindLabel_, s(60), s(13));
            last = ticketKindLabel_.get();
            // The button shares the row with the ticket kind, so a normal item needs no second row
            // and its note stays hidden. For an abnormal item the note goes below, and the button
            // is positioned at the end of the method.
            if (normal) {
                reasonLabel_->setHidden(true);
                ZelFrame::setRight(*statusInfo_, W - s(20));
                ZelFrame::setTop(*statusInfo_, s(13));
            } else {
                reasonLabel_->setHidden(false);
                reasonLabel_->setText(str(m->note()));
                wrap(*reasonLabel_, W - s(80), s(60), ticketKindLabel_->frame().maxY() + s(15));
                last = reasonLabel_.get();
            }
            statusInfo_->setHidden(false);
            break;
        case 3:
            // Joins price, fund fee and fuel charge with slashes: 800, 50 and 30 read "¥800/50/30"
            // for a normal item, and the same without the currency sign for an abnormal one.
            priceLabel_->setText((normal ? "票价/民航基金/燃油:¥" : "票价/民航基金/燃油:") + str(m->ticketPrice()) + "/" +
                                 str(m->acFee()) + "/" + str(m->fuelTax()));
            place(*priceLabel_, s(60), s(13));
            discountLabel_->setText("折扣:" + str(m->discount()));
            place(*discountLabel_, s(60), priceLabel_->frame().maxY() + s(15));
            berthsLabel_->setText("舱位:" + str(m->clazz()));
            // Shares the row of the discount and starts 45 points after its end, so the discount
            // has to be fitted first. This is why openViewHeight counts no height for the berth.
            place(*berthsLabel_, discountLabel_->frame().maxX() + s(45), priceLabel_->frame().maxY() + s(15));
            reasonLabel_->setText(str(m->note()));
            wrap(*reasonLabel_, W - s(80), s(60), discountLabel_->frame().maxY() + s(15));
            last = reasonLabel_.get();
            break;
        case 4:
            nameLabel_->setText("姓名:" + str(m->name()));
            place(*nameLabel_, s(60), s(13));
            // The number is only called right for a normal item; an abnormal
            // one says what the server found.
            idcardLabel_->setText(normal ? std::string("购票证件:号码正确") : "购票证件:" + str(m->modelStatus()));
            ticket_monitor::fit(*idcardLabel_);
            // Stands on the row of the name, aligned to the right, and so adds no height of its
            // own in openViewHeight.
            ZelFrame::setRight(*idcardLabel_, W - s(20));
            ZelFrame::setTop(*idcardLabel_, s(13));
            visitorCardLabel_->setText("常客卡:" + str(m->guestCard()));
            place(*visitorCardLabel_, s(60), nameLabel_->frame().maxY() + s(15));
            reasonLabel_->setText(str(m->note()));
            wrap(*reasonLabel_, W - s(80), s(60), visitorCardLabel_->frame().maxY() + s(15));
            last = reasonLabel_.get();
            break;
        default:
            break;
    }
    // A normal item has nothing to silence, and its detail button, if it has one, is already in
    // place.
    if (normal) {
        notRemind_->setHidden(true);
        return;
    }
    ZelFrame::setRight(*notRemind_, W - s(20));
    // The button starts 22 points below the lowest label; openViewHeight includes this gap and the
    // button's 26.
    ZelFrame::setTop(*notRemind_, (last ? last->frame().maxY() : 0) + s(22));
    notRemind_->setHidden(false);
    if (type == 1 || type == 2) {
        // Takes its place from notRemind_, which must be positioned first. On a 375-point screen
        // that button runs from 274 to 355, so this one runs from 173 to 254. Their bottoms are
        // aligned.
        ZelFrame::setRight(*statusInfo_, notRemind_->frame().minX() - s(20));
        ZelFrame::setBottom(*statusInfo_, notRemind_->frame().maxY());
    }
}

// Static, so a height can be computed without a card. The constants add up the gaps that fillData
// uses, so a changed offset there has to be changed here too.
double MonitorTicketInfoCell::openViewHeight(const TicketMonitorModel& m) {
    using monitor_card::h;
    const double W = monitor_card::screenW();
    const bool normal = m.isNormal();
    const bool note = !str(m.note()).empty();
    switch (m.modelType()) {
        case 1:
            // For a normal item 44 is 13 above the time, 16 between time and note, and 15 below.
            // An abnormal one adds the gap of 22 and the button of 26, which gives 92. The note is
            // measured at the narrower width in both cases.
            return h(m.time(), W - s(80)) + h(m.note(), W - s(165)) + s(normal ? 44 : 92);
        case 2:
            return h(m.ticketType(), W - s(80)) + h(m.note(), W - s(165)) +
                   s(normal ? (note ? 60 : 31) : (note ? 94 : 16));
        case 3:
            // With a note, 58 is 13 + 15 + 15 for the gaps above the three rows and 15 below. For
            // an abnormal item 109 is 13 + 15 + 15 + 22 + 26 and 18 below. Type 4 has the same
            // three rows and uses the same numbers.
            return h(m.ticketPrice(), W - s(80)) + h(m.discount(), W - s(80)) + h(m.note(), W - s(80)) +
                   s(normal ? (note ? 58 : 46) : (note ? 109 : 46));
        case 4:
            return h(m.name(), W - s(80)) + h(m.guestCard(), W - s(80)) + h(m.note(), W - s(80)) +
                   s(normal ? (note ? 58 : 46) : (note ? 109 : 46));
        default:
            return 0;
    }
}

// A null model or an unknown type gives 0, so the rights card, which has no model, needs its
// height from elsewhere. A closed item takes the 54-point head alone.
double MonitorTicketInfoCell::cellHeightWithModel(const std::shared_ptr<TicketMonitorModel>& m) {
    if (!m || m->modelType() < 1 || m->modelType() > 4) return 0;
    if (!m->isOpen()) return s(54);
    return s(54) + openViewHeight(*m);
}

void MonitorTicketInfoCell::didClickStatusDetailInfoBtn() {
    // The lock holds the delegate for the length of the call; once the delegate is gone, a tap
    // does nothing. The other three handlers work the same way.
    if (auto d = delegate()) d->didSelectStatusDetailInfoBtn();
}
void MonitorTicketInfoCell::didClickKindDetailInfoBtn() {
    if (auto d = delegate()) d->didSelectTicketKindDetailBtn();
}
void MonitorTicketInfoCell::didClickNotRemindBtn() {
    // Passes the style stored in the card, not the type of the model it was filled with, so
    // setMonitorStyle changes which item is reported.
    if (auto d = delegate()) d->didSelectNotRemindBtnWithStyle(monitorStyle_);
}
void MonitorTicketInfoCell::didClickRightsBtn() {
    if (auto d = delegate()) d->didSelectMantainRights();
}
