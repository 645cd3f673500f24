/*
 * Keeps a topic's praise count, praise state and pinned state next to the views that show them.
 * These three change through setters, so that value and view stay in step, while picture and
 * caption have no setter here and are reached through the views the getters hand out.
 */
#pragma once
// A tile of the community waterfall: the topic's picture 155.5 wide, a white
// caption strip with its text, the praise badge in the picture's corner and
// the "置顶" mark on pinned topics.

#include <memory>
#include <string>

#include "app/widgets/TTTableImageItem.h"
#include "app/widgets/ZELWaterFlowView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

class AirportCommunityWaterFlowCell : public ZELWaterFlowCell {
    ZEL_VIEW(AirportCommunityWaterFlowCell, ZELWaterFlowCell)
public:
    static constexpr const char* kIdentifier = "AirportCommunityWaterFlowCellIdentifier";
    // Unscaled: layoutSubviews multiplies it by the screen scale.
    static constexpr double kImageWidth = 155.5;

    void initWithIdentifier(const std::string& identifier, std::weak_ptr<ZELWaterFlowCellDelegate> delegate) override;
    void layoutSubviews() override;

    const TTTableImageItemPtr& contentImageView() const { return contentImageView_; }
    const ui::ImageViewPtr& defaultImageView() const { return defaultImageView_; }
    const ui::LabelPtr& titleLabel() const { return titleLabel_; }
    const ui::ButtonPtr& favourButton() const { return favourButton_; }
    const ui::LabelPtr& topLabel() const { return topLabel_; }
    const std::string& favourNumber() const { return favourNumber_; }
    void setFavourNumber(std::string n);
    bool isTop() const { return isTop_; }
    void setIsTop(bool top);
    bool haveFavoured() const { return haveFavoured_; }
    void setHaveFavoured(bool on);

private:
    // Writes count, colour and icon together from the two praise fields, so the order of the
    // setter calls does not matter.
    void updateBadge();

    TTTableImageItemPtr contentImageView_;
    ui::ImageViewPtr defaultImageView_;
    ui::ViewPtr bottomView_;
    ui::LabelPtr titleLabel_;
    ui::ButtonPtr favourButton_;
    // Null unless the tile is pinned; setIsTop makes and drops it.
    ui::LabelPtr topLabel_;
    std::string favourNumber_;
    bool isTop_ = false;
    bool haveFavoured_ = false;
};
