#pragma once
// The weather row of the real-time page: the big weather picture, the
// temperature range, the weather text, and wind and visibility lines with
// their icons. The page fills the texts and the picture.

#include <memory>

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class AirportWeatherInfoTableViewCell : public ui::TableViewCell {
    ZEL_VIEW(AirportWeatherInfoTableViewCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    // The weather text takes the room right of the temperature's text, in
    // up to two lines, so that it shows whole; run after the texts change.
    void fitWeatherText();
    void layoutSubviews() override;

    const ui::ImageViewPtr& weatherImageView() const { return weatherImageView_; }
    const std::shared_ptr<ui::Label>& temperatureLabel() const { return temperatureLabel_; }
    const std::shared_ptr<ui::Label>& weatherLabel() const { return weatherLabel_; }
    const std::shared_ptr<ui::Label>& windLabel() const { return windLabel_; }
    const std::shared_ptr<ui::Label>& visibilityLabel() const { return visibilityLabel_; }

private:
    ui::ImageViewPtr weatherImageView_;
    std::shared_ptr<ui::Label> temperatureLabel_, weatherLabel_, windLabel_, visibilityLabel_;
};
