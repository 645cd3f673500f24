#pragma once
// The row of one international route in the neighbour-flight list: the
// first leg's logo, a title naming every leg's airline, flight and
// aircraft, and one TicketCellInnerView per leg, 37 points apart. It is
// filled once, on a new cell (each fill adds views).

#include <memory>

#include "ns/Value.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class TicketTransferCell : public ui::TableViewCell {
    ZEL_VIEW(TicketTransferCell, ui::TableViewCell)
public:
    // The route's "legInfos".
    void updateCellWith(const ns::Value& legs);

    std::shared_ptr<ui::ImageView> logoImageView;
    std::shared_ptr<ui::Label> flightCodeLabel;
};
using TicketTransferCellPtr = std::shared_ptr<TicketTransferCell>;
