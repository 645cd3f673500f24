/*
 * Draws the status steps of a ticket as one vertical timeline in a single cell, with the first
 * step set apart by colour and marker. initWithStyle creates the views and texts for each step,
 * and place, reached from fillData and layoutSubviews, only sizes, positions and hides them. Steps
 * are chained: each takes its left edge and top from the previous time label and its horizontal
 * centre from the previous marker. The arrays share the step index, with connectors one short.
 */
#include "app/ticket_monitor/MonitorTicketStatusDetailInfoCell.h"

#include "ZelCore/Models/TicketMonitorStatusModel.h"
#include "app/ticket_monitor/MonitorCalls.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIView+ZelFrame.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(MonitorTicketStatusDetailInfoCell)

using ticket_monitor::s;
using ticket_monitor::str;

std::shared_ptr<MonitorTicketStatusDetailInfoCell> MonitorTicketStatusDetailInfoCell::createWithStyle(
    ui::TableViewCellStyle style, std::string reuseIdentifier, Steps modelAry) {
    auto cell = std::make_shared<MonitorTicketStatusDetailInfoCell>();
    cell->initWithStyle(style, std::move(reuseIdentifier), std::move(modelAry));
    return cell;
}

// Run once on a new cell, as the arrays are only appended to. A null step still gets a marker and
// three labels with empty values, so the indexes stay aligned.
void MonitorTicketStatusDetailInfoCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier,
                                                      Steps modelAry) {
    ZelBaseTableCell::initWithStyle(style, std::move(reuseIdentifier));
    modelAry_ = std::move(modelAry);
    ticket_monitor::plainRow(*this);
    const std::size_t n = modelAry_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& step = modelAry_[i];
        // A connector takes the colour of the step above it, so the line leaving the first step is
        // green and the later ones are grey.
        const char* color = i == 0 ? "53ab3a" : "9f9f9f";
        if (i + 1 < n) {
            auto connector = ui::View::create();
            connector->setBackgroundColor(qorinColor::hexColor(color));
            contentView()->addSubview(connector);
            lineArray_.push_back(connector);
        }
        auto marker = ui::ImageView::create();
        marker->setImage(
            ui::Image::imageNamed(i == 0 ? "monitor_status_progress_circle" : "monitor_status_progress_dot"));
        marker->setBackgroundColor(ui::Color::clearColor());
        contentView()->addSubview(marker);
        iconImgViewAry_.push_back(marker);
        auto add = [&](const ns::Value& text, double size) {
            auto l = ticket_monitor::label(str(text), ticket_monitor::font(size), color);
            contentView()->addSubview(l);
            return l;
        };
        descLabelAry_.push_back(add(step ? step->statusDesc() : ns::Value(), 14));
        timeLabelAry_.push_back(add(step ? step->optTime() : ns::Value(), 11));
        // Each step gets a note label even when the note is empty; place hides it then, so this
        // array holds no null entries.
        noteLabelAry_.push_back(add(step ? step->note() : ns::Value(), 11));
    }
}

// Replaces the steps but not the label texts, which were set when the cell was built.
void MonitorTicketStatusDetailInfoCell::fillData(Steps modelAry) {
    modelAry_ = std::move(modelAry);
    place();
}

void MonitorTicketStatusDetailInfoCell::layoutSubviews() {
    ZelBaseTableCell::layoutSubviews();
    place();
}

void MonitorTicketStatusDetailInfoCell::place() {
    const double W = ZelScreenMetrics::screenWidth();
    // The smaller count guards the view arrays when the steps differ in number from those the cell
    // was built with.
    const std::size_t n = std::min(modelAry_.size(), descLabelAry_.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto& marker = *iconImgViewAry_[i];
        auto& desc = *descLabelAry_[i];
        auto& note = *noteLabelAry_[i];
        auto& time = *timeLabelAry_[i];
        desc.setNumberOfLines(1);
        ticket_monitor::fit(desc);
        if (i == 0) {
            // The marker spans 23 to 37, so the text column starts at 37 + 23 = 60. Its centre is
            // at x = 30, and the 6-wide dots below, centred on it, span 27 to 33.
            marker.setFrame({s(23), s(28), s(14), s(14)});
            ZelFrame::setLeft(desc, marker.frame().maxX() + s(23));
            ZelFrame::setCenterY(desc, ZelFrame::centerY(marker));
        } else {
            const auto& before = *timeLabelAry_[i - 1];
            const auto& prev = *iconImgViewAry_[i - 1];
            ZelFrame::setLeft(desc, before.frame().minX());
            ZelFrame::setTop(desc, before.frame().maxY() + s(37));
            marker.setFrame({0, 0, s(6), s(6)});
            ZelFrame::setCenterX(marker, ZelFrame::centerX(prev));
            ZelFrame::setCenterY(marker, ZelFrame::centerY(desc));
            auto& connector = *lineArray_[i - 1];
            // The line keeps 2 clear of both markers. From a ring ending at 42 to a dot starting
            // at 120 it starts at 44, is 120 - 42 - 4 = 74 high and ends at 118.
            connector.setFrame({0, prev.frame().maxY() + s(2), s(0.5),
                                marker.frame().minY() - prev.frame().maxY() - s(4)});
            ZelFrame::setCenterX(connector, ZelFrame::centerX(prev));
        }
        double below = desc.frame().maxY();
        // Whether a note shows is decided by the current step and not by the label's text. A
        // hidden note leaves below at the description's edge, so the time label moves up and no
        // gap is left.
        const bool hasNote = !str(modelAry_[i] ? modelAry_[i]->note() : ns::Value()).empty();
        note.setHidden(!hasNote);
        if (hasNote) {
            note.setNumberOfLines(1);
            ticket_monitor::fit(note);
            const double height = note.frame().size.height;
            note.setNumberOfLines(0);
            note.setFrame({desc.frame().minX(), desc.frame().maxY() + s(8), W - s(23) - desc.frame().minX(), height});
            below = note.frame().maxY();
        }
        ticket_monitor::fit(time);
        // Sharing the description's left edge matters beyond this step, because the next
        // description copies its left from this label.
        ZelFrame::setLeft(time, desc.frame().minX());
        ZelFrame::setTop(time, below + s(8));
    }
}
