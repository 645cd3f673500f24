#pragma once
// The rows of the settings screen and the trip "more" page.

#include <string>

#include "app/uifoundation/CustomizedTableViewCell.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"
#include "ui/View.h"

// A settings row: the title and an arrow, a separator at the bottom.
class SettingsTableViewCellPlain : public ui::TableViewCell {
    ZEL_VIEW(SettingsTableViewCellPlain, ui::TableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "SettingsCellPlain";
    // 44 points below 667 points of screen height, else floor(W × 44 / 320).
    static double rowHeight();

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void layoutSubviews() override;
    void updateCellInfo(const std::string& title);

    const ui::LabelPtr& titleLabel() const { return titleLabel_; }
    const ui::ImageViewPtr& arrowImg() const { return arrowImg_; }

private:
    ui::LabelPtr titleLabel_;
    ui::ImageViewPtr arrowImg_;
    ui::ViewPtr separator_;
};

// A row with an icon, the title, an arrow and a bottom line; no selection highlight.
class SettingsTableViewCell : public CustomizedTableViewCell {
    ZEL_VIEW(SettingsTableViewCell, CustomizedTableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "SettingsCell";

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void layoutSubviews() override;
    // The title and the icon named title + ".png".
    void updateCellInfo(const std::string& title);
    void updateCellInfo(const std::string& title, const std::string& imageName);

    const ui::ImageViewPtr& iconImageView() const { return icon_; }
    const ui::ImageViewPtr& arrowImageView() const { return arrow_; }

private:
    ui::ImageViewPtr icon_;
    ui::ImageViewPtr arrow_;
    ui::ViewPtr bottomLine_;
};
