#pragma once
// One leg of an international route in the neighbour-flight list: its
// number badge, departure and arrival times with later-day marks, cities
// with terminals, the cabin and a stop mark. Fixed points, not scaled.

#include <memory>

#include "app/widgets/ImageTextLabel.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

class TicketCellInnerView : public ui::View {
    ZEL_VIEW(TicketCellInnerView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;

    std::shared_ptr<ui::Label> indexLabel, startLabel, arriveLabel, startPortLabel, arrivePortLabel, seatTypeLabel;
    std::shared_ptr<ui::ImageView> stopImageView;
    std::shared_ptr<ImageTextLabel> startTomLabel, arriveTomLabel;
};
using TicketCellInnerViewPtr = std::shared_ptr<TicketCellInnerView>;
