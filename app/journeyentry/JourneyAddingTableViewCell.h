#pragma once
// One row of "添加记录": when the trip was submitted, its e-ticket number (or
// flight number and date without one) and its review status in white on a
// coloured card; status 2 offers checkButton over the status text. Main
// thread.

#include <string>

#include "app/uifoundation/ZelTableViewModelCell.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

class JourneyAddingTableViewCell : public ZelTableViewModelCell {
    ZEL_VIEW(JourneyAddingTableViewCell, ZelTableViewModelCell)
public:
    static double tableViewRowHeightForObject(ui::TableView& tableView, const ns::Value& object);
    // The status text and background of a status; an unknown one has no text.
    struct Look {
        const char* text;
        const char* background;
    };
    static Look lookForStatus(long status);

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void updateCellWithObject(const ns::Value& object) override;

    const ui::ButtonPtr& checkButton() const { return checkButton_; }
    const ui::ImageViewPtr& backgroundImageView() const { return background_; }
    const ui::LabelPtr& dateLabel() const { return dateLabel_; }
    const ui::LabelPtr& ticketLabel() const { return ticketLabel_; }
    const ui::LabelPtr& statusLabel() const { return statusLabel_; }
    // The name of the background picture now shown.
    const std::string& backgroundName() const { return backgroundName_; }

private:
    ui::ImageViewPtr background_;
    ui::LabelPtr dateLabel_, ticketLabel_, statusLabel_;
    ui::ButtonPtr checkButton_;
    std::string backgroundName_;
};
