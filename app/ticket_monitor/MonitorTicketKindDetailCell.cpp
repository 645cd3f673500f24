/*
 * Shows one ticket kind as a table row and works out that row's height. A record is reduced to a
 * kind number and the number picks a set of texts; drawing and measuring both start from these two
 * steps. initWithStyle makes the views without text, then fillData writes the texts and places the
 * views, leaving kinds 2 to 7 to updateFrame. The gaps used in placing are summed again as
 * constants in cellHeightWithModel, so a change to one needs the other.
 */
#include "app/ticket_monitor/MonitorTicketKindDetailCell.h"

#include "ZelCore/Models/TicketMonitorModel.h"
#include "app/ticket_monitor/MonitorCalls.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIView+ZelFrame.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ca/Layer.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(MonitorTicketKindDetailCell)

using ticket_monitor::s;
using ticket_monitor::str;

std::shared_ptr<MonitorTicketKindDetailCell> MonitorTicketKindDetailCell::createWithStyle(
    ui::TableViewCellStyle style, std::string reuseIdentifier, std::shared_ptr<TicketMonitorModel> model) {
    // Construction leaves the view pointers null; initWithStyle has to follow before fillData may
    // touch them.
    auto cell = std::make_shared<MonitorTicketKindDetailCell>();
    cell->initWithStyle(style, std::move(reuseIdentifier), std::move(model));
    return cell;
}

// The position of the first mark set, plus one, is the kind. A record marked both group (index 1)
// and code-share (index 6) is therefore kind 2. A null record and one without marks both give 0,
// which callers take as nothing to show.
int MonitorTicketKindDetailCell::ticketKindForModel(const std::shared_ptr<TicketMonitorModel>& m) {
    if (!m) return 0;
    // This order has to match the case numbers in textsOfKind, or a ticket would get another
    // kind's texts.
    const bool marks[] = {m->isAdTicket(),  m->isGroupTicket(),    m->isConnTicket(), m->isChdTicket(),
                          m->isInfTicket(), m->isStopOverTicket(), m->isShareTicket()};
    for (int i = 0; i < 7; ++i)
        if (marks[i]) return i + 1;
    return 0;
}

// kindLine is a std::string because kind 7 appends the flight number at run time; the other fields
// point at literals, which outlive the call. A number outside 1 to 7 gets empty texts, not null
// pointers.
MonitorTicketKindDetailCell::KindTexts MonitorTicketKindDetailCell::textsOfKind(int kind,
                                                                                 const std::string& optFlightNo) {
    switch (kind) {
        case 1: return {"monitor_kind_ticket_normal", "普通成人票", "您的机票为普通成人票", "", ""};
        case 2:
            return {"monitor_kind_ticket_normal", "团体票", "您的机票为团体票",
                    "请确认自己是否购买团队票，以防退改签困难或机票退回。",
                    "团队机票是指10人以上预订机票,价格比普通机票较为便宜,但是退改签政策严厉,且购票人数达不到团队票规定的人数,"
                    "机票将会退回。如果实际购买非团队票,建议联系出票方更正。"};
        case 3:
            return {"monitor_kind_ticket_normal", "联程票", "您的机票为联程票", "请确认自己是否购买联程票,联程票的退改签费用较高。",
                    "联程票是指一次购买了多段的行程的机票,价格一般会比单独购买其中一段便宜,但是联程票的退改签费用较高,"
                    "如果自己非实际购买联程票,被航空公司识别,很可能被拒绝登机。"};
        case 4:
            return {"monitor_kind_ticket_normal", "儿童票", "您的机票为儿童票", "如果您实际购买非儿童票,请联系出票方更改。",
                    "儿童票是指未满12周岁的儿童,乘坐飞机时购 买的机票。"};
        case 5:
            return {"monitor_kind_ticket_normal", "婴儿票", "您的机票为婴儿票", "如果您实际购买非婴儿票,请联系出票方更改。",
                    "婴儿票是指14天—2周岁的婴儿,乘坐飞机时 购买的机票。"};
        case 6:
            return {"monitor_kind_ticket_normal", "经停票", "您的机票为经停票", "请确认自己是否购买经停票,以防行程时间耽误。",
                    "经停票一般比直达票价格便宜,但是时间较长,不适合时间紧的旅客。"};
        case 7:
            return {"monitor_kind_ticket_share", "共享航班", "您的机票为共享航班，实际承运航班为" + optFlightNo,
                    "共享航班在柜台值机时,需到实际承运航班处值机,建议您通过云翼行记值机。另外,请您注意购买时的改签退升,"
                    "里程累积等政策,以免权益受损。",
                    "共享航班是指2个或2个以上航空公司联合销售同一趟航班的机票,实际承运的是另一家航空公司。"};
        default: return {"", "", "", "", ""};
    }
}

void MonitorTicketKindDetailCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier,
                                                std::shared_ptr<TicketMonitorModel> model) {
    ZelBaseTableCell::initWithStyle(style, std::move(reuseIdentifier));
    model_ = std::move(model);
    kind_ = ticketKindForModel(model_);
    ticket_monitor::plainRow(*this);
    auto content = contentView();
    const double W = ZelScreenMetrics::screenWidth();
    icon_ = ui::ImageView::create();
    icon_->setFrame({0, 0, s(22), s(22)});
    content->addSubview(icon_);
    title_ = ticket_monitor::label("", ticket_monitor::font(16), "5e5e5e");
    content->addSubview(title_);
    ticketKindLabel_ = ticket_monitor::label("", ticket_monitor::font(14), "5e5e5e");
    content->addSubview(ticketKindLabel_);
    attentionLabel_ = ticket_monitor::label("", ticket_monitor::font(14), "9f9f9f");
    attentionLabel_->setNumberOfLines(0);
    attentionLabel_->setLineBreakMode(ui::LineBreakMode::ByWordWrapping);
    content->addSubview(attentionLabel_);
    descBgView_ = ui::View::create();
    descBgView_->setBackgroundColor(qorinColor::hexColor("f3f3f3"));
    descBgView_->layer()->setCornerRadius(4);
    content->addSubview(descBgView_);
    descLabel_ = ticket_monitor::label("", ticket_monitor::font(12), "9f9f9f");
    descLabel_->setNumberOfLines(0);
    descLabel_->setLineBreakMode(ui::LineBreakMode::ByWordWrapping);
    // The label is a child of the box, so its frame is counted from the box's corner and not the
    // row's.
    descBgView_->addSubview(descLabel_);
    sepLine_ = ui::View::create();
    // The line's lower edge is at 39.5 + 0.5 = 40, and everything under the heading is placed from
    // that edge.
    sepLine_->setFrame({s(60), s(39.5), W - s(60), s(0.5)});
    sepLine_->setBackgroundColor(qorinColor::hexColor("ededed"));
    content->addSubview(sepLine_);
    sepView_ = ui::View::create();
    sepView_->setFrame({0, 0, W, s(7)});
    sepView_->setBackgroundColor(qorinColor::hexColor("eeeeef"));
    content->addSubview(sepView_);
}

// For kind 0 it stops before touching the views, which matches the zero height cellHeightWithModel
// gives such a record.
void MonitorTicketKindDetailCell::fillData(const std::shared_ptr<TicketMonitorModel>& model) {
    model_ = model;
    kind_ = ticketKindForModel(model_);
    if (kind_ == 0) return;
    const auto texts = textsOfKind(kind_, model_ ? str(model_->optFlightNo()) : std::string());
    icon_->setImage(ui::Image::imageNamed(texts.icon));
    title_->setText(texts.title);
    ticketKindLabel_->setText(texts.kindLine);
    ZelFrame::setLeft(*icon_, s(20));
    ZelFrame::setCenterY(*icon_, s(20));
    // The title is fitted before it is centred, since centring depends on its final height.
    ticket_monitor::fit(*title_);
    ZelFrame::setLeft(*title_, s(60));
    ZelFrame::setCenterY(*title_, s(20));
    // The ordinary ticket has no warning and no box, so the band goes straight under the sentence
    // and updateFrame is not run.
    if (kind_ == 1) {
        ticket_monitor::fit(*ticketKindLabel_);
        ZelFrame::setLeft(*ticketKindLabel_, s(60));
        ZelFrame::setTop(*ticketKindLabel_, sepLine_->frame().maxY() + s(15));
        ZelFrame::setTop(*sepView_, ticketKindLabel_->frame().maxY() + s(25));
        return;
    }
    attentionLabel_->setText(texts.attention);
    descLabel_->setText(texts.description);
    updateFrame();
}

// Works from the top down: each view starts from the lower edge of the one above, so that one must
// be fitted and placed first. The texts and kind_ must already be set by fillData.
void MonitorTicketKindDetailCell::updateFrame() {
    const double W = ZelScreenMetrics::screenWidth();
    auto& kindLine = *ticketKindLabel_;
    if (kind_ == 7) {
        kindLine.setNumberOfLines(0);
        // The code-share sentence gets its column width before it is fitted, so that it can wrap;
        // the other kinds are fitted first and widened to the column afterwards.
        kindLine.setFrame({s(60), 0, W - s(80), 0});
        ticket_monitor::fit(kindLine);
    } else {
        if (kind_ == 2) kindLine.setNumberOfLines(0);
        kindLine.setFrame({0, 0, 0, 0});
        ticket_monitor::fit(kindLine);
        ZelFrame::setWidth(kindLine, W - s(80));
    }
    ZelFrame::setLeft(kindLine, s(60));
    ZelFrame::setTop(kindLine, sepLine_->frame().maxY() + s(15));
    attentionLabel_->setFrame({s(60), 0, W - s(80), 0});
    ticket_monitor::fit(*attentionLabel_);
    ZelFrame::setTop(*attentionLabel_, kindLine.frame().maxY() + s(13));
    descLabel_->setFrame({s(25), s(17.5), W - s(130), 0});
    ticket_monitor::fit(*descLabel_);
    // Keeps the fitted size and restores the margins. The box then adds both margins to the label:
    // 2 x 25 = 50 across and 2 x 17.5 = 35 down.
    descLabel_->setFrame({s(25), s(17.5), descLabel_->frame().size.width, descLabel_->frame().size.height});
    descBgView_->setFrame({s(60), attentionLabel_->frame().maxY() + s(24), descLabel_->frame().size.width + s(50),
                           descLabel_->frame().size.height + s(35)});
    if (kind_ == 7) {
        // A frame without size removes the band for the code-share row; other kinds only move it
        // and keep its width and height.
        sepView_->setFrame({0, descBgView_->frame().maxY() + s(25), 0, 0});
    } else {
        ZelFrame::setTop(*sepView_, descBgView_->frame().maxY() + s(25));
    }
}

double MonitorTicketKindDetailCell::cellHeightWithModel(const std::shared_ptr<TicketMonitorModel>& model) {
    const int kind = ticketKindForModel(model);
    if (kind == 0) return 0;
    const double W = ZelScreenMetrics::screenWidth();
    const auto texts = textsOfKind(kind, model ? str(model->optFlightNo()) : std::string());
    const auto f14 = ticket_monitor::font(14);
    // 40 down to the line's lower edge, 15 above the sentence, 25 below it and 7 for the band make
    // 87.
    if (kind == 1) return s(87) + ticket_monitor::textHeight(texts.kindLine, f14, W - s(80));
    // The fixed part is 40 + 15 + 13 + 24 + 35 + 25 + 7 = 159: heading, the gaps above the
    // sentence, the warning and the box, the box's inner margins, the gap below it and the band.
    // Each text is measured in its own label's font size.
    return s(159) + ticket_monitor::textHeight(texts.kindLine, f14, W - s(kind == 7 ? 85 : 80)) +
           ticket_monitor::textHeight(texts.attention, f14, W - s(80)) +
           ticket_monitor::textHeight(texts.description, ticket_monitor::font(12), W - s(130));
}
