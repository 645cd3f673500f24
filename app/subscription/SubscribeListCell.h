#pragma once
// The rows of the subscription list: a flight followed for oneself, and a
// flight subscribed for other people with a strip naming how many persons
// get its messages. The screen fills the views, then asks for the layout.

#include <memory>

#include "app/uifoundation/ZelTableViewModelCell.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

class TTTableImageItem;

class SubscribeListCell : public ZelTableViewModelCell {
    ZEL_VIEW(SubscribeListCell, ZelTableViewModelCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void setSelected(bool selected, bool animated) override { ZelTableViewModelCell::setSelected(selected, animated); }
    // Sizes the labels to their texts and places them around the plane.
    void reLayoutSubviewsFrame();
    // Edit mode narrows the content: the parts follow its right edge.
    void layoutSubviews() override;

    ui::ImageViewPtr stateImageView;
    ui::LabelPtr stateLabel;
    std::shared_ptr<TTTableImageItem> iconView;
    ui::LabelPtr flightLabel, dateLabel, takeOffAirportLabel, landAirportLabel;
    ui::ImageViewPtr imView;
    ui::LabelPtr takeOffTimeLabel, landTimeLabel;

protected:
    // Row height and the logo's top, in the 375-point design.
    virtual double designRowHeight() const { return 102; }
    virtual double designLogoTop() const { return 14; }
    // The plane's top and its centre's offset from the band.
    virtual double designPlaneTop() const { return 63; }
    virtual double designPlaneShift() const { return 60; }
    void buildViews();
    // The content's width: the screen's, less the edit mode's circle while editing.
    double contentWidth() const;
};

class SubscribeForOtherListCell : public SubscribeListCell {
    ZEL_VIEW(SubscribeForOtherListCell, SubscribeListCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void relayoutSubviewsFrame();
    void layoutSubviews() override;

    ui::ViewPtr lineView, friendsNumView;
    ui::ImageViewPtr headImageView, arrowImageView;
    ui::LabelPtr txtLabel;
    ui::ButtonPtr bottomBtn;

protected:
    double designRowHeight() const override { return 143; }
    double designLogoTop() const override { return 13; }
    double designPlaneTop() const override { return 60; }
    double designPlaneShift() const override { return 63; }
};
