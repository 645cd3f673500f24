/*
 * Draws a list of monitor records as one vertical timeline inside a single cell. initWithStyle
 * builds the views for each record and sets their texts; place only computes frames, and runs from
 * both fillData and layoutSubviews. The view arrays run parallel by record index, except that
 * there is one connector fewer than there are dots. Each record is placed from the time label and
 * dot of the one before it, so the order of the loop matters.
 */
#include "app/ticket_monitor/MonitorTicketRecordCell.h"

#include "ZelCore/Models/TicketMonitorModel.h"
#include "app/ticket_monitor/MonitorCalls.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIView+ZelFrame.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(MonitorTicketRecordCell)

using ticket_monitor::s;
using ticket_monitor::str;

std::shared_ptr<MonitorTicketRecordCell> MonitorTicketRecordCell::createWithStyle(ui::TableViewCellStyle style,
                                                                                  std::string reuseIdentifier,
                                                                                  Records modelAry) {
    auto cell = std::make_shared<MonitorTicketRecordCell>();
    cell->initWithStyle(style, std::move(reuseIdentifier), std::move(modelAry));
    return cell;
}

std::string MonitorTicketRecordCell::stringForTitle(long kind) {
    switch (kind) {
        case 1: return "客票状态 提示";
        case 2: return "购票种类 提示";
        case 3: return "购票价格 提示";
        case 4: return "个人信息 提示";
        default: return "";
    }
}

// Appends to the view arrays without clearing them, so it is meant to run once on a new cell. A
// null record still gets its dot and labels, with empty texts, which keeps the indexes in step.
void MonitorTicketRecordCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier,
                                            Records modelAry) {
    ZelBaseTableCell::initWithStyle(style, std::move(reuseIdentifier));
    modelAry_ = std::move(modelAry);
    ticket_monitor::plainRow(*this);
    auto content = contentView();
    for (std::size_t i = 0; i < modelAry_.size(); ++i) {
        const auto& record = modelAry_[i];
        // The last record gets no connector: three records give three dots and two lines, and line
        // i joins dots i and i + 1.
        if (i + 1 < modelAry_.size()) {
            auto connector = ui::View::create();
            connector->setBackgroundColor(qorinColor::hexColor("53ab3a"));
            content->addSubview(connector);
            lineArray_.push_back(connector);
        }
        auto dot = ui::ImageView::create();
        dot->setImage(ui::Image::imageNamed("monitor_record_progress_dot_green"));
        dot->setBackgroundColor(ui::Color::clearColor());
        content->addSubview(dot);
        iconImgViewAry_.push_back(dot);
        auto add = [&](const std::string& text, double size, const char* color) {
            auto l = ticket_monitor::label(text, ticket_monitor::font(size), color);
            content->addSubview(l);
            return l;
        };
        titleLabelAry_.push_back(add(stringForTitle(record ? record->modelType() : 0), 14, "5e5e5e"));
        descLabelAry_.push_back(add(record ? str(record->modelStatus()) : std::string(), 14, "fc6120"));
        timeLabelAry_.push_back(add(record ? str(record->time()) : std::string(), 11, "9f9f9f"));
        const std::string note = record ? str(record->note()) : std::string();
        ui::LabelPtr noteLabel;
        if (!note.empty()) {
            noteLabel = add(note, 11, "9f9f9f");
            noteLabel->setNumberOfLines(0);
        }
        // A null entry is stored for a record without a note, so that noteLabelAry_[i] still
        // belongs to record i.
        noteLabelAry_.push_back(noteLabel);
    }
}

// Makes no views and rewrites no texts; the labels keep what initWithStyle gave them.
void MonitorTicketRecordCell::fillData(Records modelAry) {
    modelAry_ = std::move(modelAry);
    place();
}

void MonitorTicketRecordCell::layoutSubviews() {
    ZelBaseTableCell::layoutSubviews();
    place();
}

// Every frame is worked out afresh from the first dot's fixed position, so repeated layout passes
// do not add up.
void MonitorTicketRecordCell::place() {
    const double W = ZelScreenMetrics::screenWidth();
    // Taking the smaller count keeps the indexes inside the view arrays: five records given to a
    // cell built for three lay out three.
    const std::size_t n = std::min(modelAry_.size(), titleLabelAry_.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto& dot = *iconImgViewAry_[i];
        auto& title = *titleLabelAry_[i];
        auto& status = *descLabelAry_[i];
        auto& time = *timeLabelAry_[i];
        ticket_monitor::fit(title);
        ticket_monitor::fit(status);
        // The first dot has a fixed place and its labels are centred on it. Later records go the
        // other way: the labels hang under the previous time, and the dot is centred on the
        // status.
        if (i == 0) {
            dot.setFrame({s(23), s(28), s(6), s(6)});
            ZelFrame::setLeft(title, s(61));
            ZelFrame::setCenterY(title, ZelFrame::centerY(dot));
            ZelFrame::setLeft(status, title.frame().maxX() + s(10));
            ZelFrame::setCenterY(status, ZelFrame::centerY(dot));
        } else {
            const auto& before = *timeLabelAry_[i - 1];
            const auto& prev = *iconImgViewAry_[i - 1];
            ZelFrame::setLeft(title, before.frame().minX());
            ZelFrame::setTop(title, before.frame().maxY() + s(37));
            ZelFrame::setLeft(status, title.frame().maxX() + s(10));
            ZelFrame::setTop(status, title.frame().minY());
            dot.setFrame({0, 0, s(6), s(6)});
            ZelFrame::setCenterX(dot, ZelFrame::centerX(prev));
            ZelFrame::setCenterY(dot, ZelFrame::centerY(status));
            auto& connector = *lineArray_[i - 1];
            // Leaves a gap of 2 at both ends, hence the 4. With the previous dot ending at 34 and
            // this one starting at 120, the line starts at 36, is 120 - 34 - 4 = 82 high and ends
            // at 118.
            connector.setFrame({0, prev.frame().maxY() + s(2), s(0.5), dot.frame().minY() - prev.frame().maxY() - s(4)});
            ZelFrame::setCenterX(connector, ZelFrame::centerX(prev));
        }
        // Tracks the lowest edge so far, so the time label follows the note where there is one and
        // the title line otherwise.
        double below = std::max(title.frame().maxY(), status.frame().maxY());
        if (const auto& note = noteLabelAry_[i]) {
            const double width = W - s(23) - (i == 0 ? title.frame().minX() : status.frame().minX());
            note->setFrame({title.frame().minX(), below + s(8), width, 0});
            ticket_monitor::fit(*note);
            // Fitting may change the width, so the intended one is set again while the fitted
            // height stays.
            ZelFrame::setWidth(*note, width);
            below = note->frame().maxY();
        }
        ticket_monitor::fit(time);
        ZelFrame::setLeft(time, title.frame().minX());
        ZelFrame::setTop(time, below + s(8));
    }
}
