/*
 * Declares a cell that lays itself out directly on TemplateBaseCollectionViewCell and not through
 * TemplateLayoutCell. Views are made in initWithFrame, setServiceModel takes the data to show, and
 * the two click handlers answer the buttons.
 */
#pragma once
// Template 22: the full-width arrival card with the weather at the airport,
// filled entirely from "tdata". The card opens "ju", the bottom strip "ja".

#include "app/home/HomeLayout.h"
#include "app/home/TemplateBaseCollectionViewCell.h"
#include "app/widgets/TTTableImageItem.h"
#include "ui/Button.h"
#include "ui/Label.h"

class TemplateID22Cell : public TemplateBaseCollectionViewCell {
    ZEL_VIEW(TemplateID22Cell, TemplateBaseCollectionViewCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    // The list of fills kept by TemplateLayoutCell is not inherited here, so a view added to this
    // card is not filled by a key given at its making.
    void setServiceModel(std::shared_ptr<TemplateServiceModel> service) override;
    void arriveButtonClick(ui::Control& button);
    void nextButtonClick(ui::Control& button);

    // The macro takes the name without its trailing underscore: as in the sibling cells,
    // headerView is assigned as headerView_.
    ZEL_HOME_VIEW(TTTableImageItemPtr, arrivebackImageView)
    ZEL_HOME_VIEW(TTTableImageItemPtr, airIconImageView)
    ZEL_HOME_VIEW(ui::LabelPtr, dateLabel)
    ZEL_HOME_VIEW(ui::LabelPtr, statusLabel)
    ZEL_HOME_VIEW(ui::LabelPtr, airlineLabel)
    ZEL_HOME_VIEW(ui::LabelPtr, tempunitLabel)
    ZEL_HOME_VIEW(ui::LabelPtr, tempLabel)
    ZEL_HOME_VIEW(ui::LabelPtr, airportLabel)
    ZEL_HOME_VIEW(TTTableImageItemPtr, weatherImage)
    ZEL_HOME_VIEW(ui::LabelPtr, weatherLabel)
    ZEL_HOME_VIEW(ui::LabelPtr, title1Label)
    ZEL_HOME_VIEW(ui::LabelPtr, title2Label)
    ZEL_HOME_VIEW(ui::LabelPtr, title3Label)
    ZEL_HOME_VIEW(ui::LabelPtr, value1Label)
    ZEL_HOME_VIEW(ui::LabelPtr, value2Label)
    ZEL_HOME_VIEW(ui::LabelPtr, value3Label)
    ZEL_HOME_VIEW(ui::LabelPtr, tilteLabel)
    ZEL_HOME_VIEW(ui::LabelPtr, contentLabel)
    ZEL_HOME_VIEW(ui::LabelPtr, tipLabel)
    ZEL_HOME_VIEW(ui::ButtonPtr, arriveButton)
    ZEL_HOME_VIEW(ui::ButtonPtr, nextButton)
};
