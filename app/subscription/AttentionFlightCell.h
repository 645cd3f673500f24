#pragma once
// A table row of one followed flight, coloured like its card by date and
// status, with the two badges of the flight: how many persons it is
// subscribed for (SubscribeManView) and whether the traveller follows it.

#include <memory>

#include "app/storage/SubFlightStatus.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"
#include "ui/View.h"

class SubscribeManView : public ui::View {
    ZEL_VIEW(SubscribeManView, ui::View)
public:
    // The image is not used: setGrayImage chooses the pictures.
    static std::shared_ptr<SubscribeManView> createWithFrame(const cg::Rect& frame, const ui::ImagePtr& image);
    void initWithFrame(const cg::Rect& frame) override;
    void setLabelNumber(int number);
    void setGrayImage(bool gray);

    ui::LabelPtr numberLabel;
    ui::ImageViewPtr manView, dotView;
};

class AttentionFlightCell : public ui::TableViewCell {
    ZEL_VIEW(AttentionFlightCell, ui::TableViewCell)
public:
    static constexpr double kHeight = 90;
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void updateCellData(const SubFlightStatus& flight);

    ui::ImageViewPtr statusImageView;
    ui::LabelPtr statusLabel, dateLabel, flightNumLabel, startTimeLabel, startPlaceLabel, endTimeLabel, endPlaceLabel;
    std::shared_ptr<SubscribeManView> subscribeManView;
    ui::ImageViewPtr attentionManView, airImageView;
    ui::LabelPtr startTerm, endTerm;
};
