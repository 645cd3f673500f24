/*
 * Fills a route's row in one pass over its legs: the first leg alone supplies the logo, while each
 * leg adds its heading to a shared title and gets its own inner block. The title label is made
 * after the loop, once the text is complete. The blocks hang on the cell itself, but logo and
 * title on its content view.
 */
#include "app/ticket/TicketTransferCell.h"

#include "app/storage/CityHelper.h"
#include "app/ticket/TicketCalls.h"
#include "app/ticket/TicketCellInnerView.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "ui/Font.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(TicketTransferCell)

using ticket::str;

namespace ticket_transfer_cell {
// Only a plus sign makes a day mark: "+1" counts, "0" and "1" do not.
bool marked(const ns::Value& v) { return str(v).find('+') != std::string::npos; }
void mark(ImageTextLabel& label, const ns::Value& v) {
    label.setHidden(!marked(v));
    if (marked(v)) label.updateTextLabel(str(v));
}
}  // namespace ticket_transfer_cell

void TicketTransferCell::updateCellWith(const ns::Value& legs) {
    using ticket_transfer_cell::mark;
    std::string title;
    const auto& list = legs.asArray();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ns::Value& leg = list[i];
        const std::string heading =
            str(leg["airLineShortName"]) + "(" + str(leg["flightNo"]) + ") " + str(leg["aircraft"]);
        // An empty list never gets here, so logoImageView stays null although the title label is
        // still made.
        if (i == 0) {
            logoImageView = ui::ImageView::createWithFrame({20, 8, 14, 14});
            auto logo = ui::Image::imageNamed(str(leg["airline"]));
            logoImageView->setImage(logo ? logo : ui::Image::imageNamed("morenairline.png"));
            contentView()->addSubview(logoImageView);
            title += heading;
        } else {
            title += "/" + heading;
        }
        CityHelper cities;
        // An unknown code gives an empty city name, and the port label then shows the terminal
        // alone, such as "T3".
        const std::string from = cities.findCityNameByCode(str(leg["departureAirport"])).value_or("");
        const std::string to = cities.findCityNameByCode(str(leg["arrivalAirport"])).value_or("");
        // Leg 0 sits at y 30 and leg 1 at 67; a height of 34 leaves 3 points between blocks.
        auto block = TicketCellInnerView::createWithFrame({22, 37.0 * static_cast<double>(i) + 30, 262, 34});
        block->indexLabel->setHidden(list.size() == 1);
        block->indexLabel->setText(std::to_string(i + 1));
        block->startLabel->setText(str(leg["departureTime"]));
        block->arriveLabel->setText(str(leg["arrivalTime"]));
        block->startPortLabel->setText(from + str(leg["departureTerm"]));
        block->arrivePortLabel->setText(to + str(leg["arrivalTerm"]));
        mark(*block->startTomLabel, leg["depad"]);
        mark(*block->arriveTomLabel, leg["arrad"]);
        block->seatTypeLabel->setText(str(leg["selectedCabinDesc"]));
        block->stopImageView->setHidden(ticket::intOf(leg["stop"]) == 0);
        addSubview(block);
    }
    flightCodeLabel = ui::Label::createWithFrame({35, 6, 250, 20});
    flightCodeLabel->setFont(ui::Font::boldSystemFontOfSize(14));
    flightCodeLabel->setTextColor(ui::Color::colorWithRed(38 / 255.0, 38 / 255.0, 38 / 255.0, 1));
    flightCodeLabel->setBackgroundColor(ui::Color::clearColor());
    flightCodeLabel->setTag(112);
    flightCodeLabel->setText(title);
    flightCodeLabel->setHighlightedTextColor(ui::Color::whiteColor());
    contentView()->addSubview(flightCodeLabel);
    contentView()->setBackgroundColor(ui::Color::whiteColor());
    auto selected = ui::View::createWithFrame(bounds());
    selected->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    setSelectedBackgroundView(selected);
}
