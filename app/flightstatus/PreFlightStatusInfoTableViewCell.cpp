/*
 * Shows the flight the aircraft makes before this one, in one of two layouts that share the same
 * labels. With a previous flight number, preFlightCityLabel holds the route on the second line;
 * without one it grows into a tall explanation and the other labels are emptied. cityFrame_ keeps
 * the normal place of that label, so that a reused cell can return to it.
 */
#include "app/flightstatus/PreFlightStatusInfoTableViewCell.h"

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "app/flightstatus/FlightStatusLayout.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"

ZEL_DEFINE_CLASS(PreFlightStatusInfoTableViewCell)

using namespace flightstatus;

void PreFlightStatusInfoTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // The grey lies on the cell itself, so the content view has to be clear for it to show.
    setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    contentView()->setBackgroundColor(ui::Color::clearColor());
    auto content = contentView();
    arrowImageView = makeArrow({screenW() - ws(26), ts(20), ws(9), ts(16)});
    arrowImageView->setTag(1003);
    preFlightNoLabel = makeLabel({ws(19), ts(15), ws(245), ts(12)}, wsFont(11), "#858585");
    preFlightNoLabel->setTag(1001);
    preFlightNoLabel->setUserInteractionEnabled(false);
    const auto n = preFlightNoLabel->frame();
    // The second line starts ts(3) below the number label and takes over its left edge, width and
    // height.
    cityFrame_ = {n.origin.x, n.origin.y + n.size.height + ts(3), n.size.width, n.size.height};
    preFlightCityLabel = makeLabel(cityFrame_, wsFont(11), "#858585");
    preFlightCityLabel->setTag(1000);
    preFlightStatusLabel =
        makeLabel({cityFrame_.origin.x + cityFrame_.size.width, ts(15), ws(30), ts(12)}, wsFont(11), "#484848");
    preFlightStatusLabel->setTag(1002);
    const auto s = preFlightStatusLabel->frame();
    preFlightStatusDescLabel = makeLabel({ws(160), s.origin.y + s.size.height + ts(2), ws(123), ts(12)}, wsFont(11),
                                         "#858585", ui::TextAlignment::Right);
    preFlightStatusDescLabel->setTag(1004);
    for (const ui::ViewPtr& v : std::initializer_list<ui::ViewPtr>{arrowImageView, preFlightNoLabel, preFlightCityLabel,
                                                                   preFlightStatusLabel, preFlightStatusDescLabel})
        content->addSubview(v);
}

// Null is stored too, so flightStatusData() then returns null while the labels keep their former
// texts.
void PreFlightStatusInfoTableViewCell::setFlightStatusData(const std::shared_ptr<FlightStatusInfoModel>& flight) {
    flightStatusData_ = flight;
    if (!flight) return;
    const std::string preFlightNo = text(flight->preFlightNo());
    if (!preFlightNo.empty()) {
        arrowImageView->setHidden(false);
        // An earlier fill without a previous flight may have left the label tall and moved up.
        preFlightCityLabel->setFrame(cityFrame_);
        preFlightNoLabel->setText("前序航班:" + preFlightNo);
        preFlightStatusLabel->setText(text(flight->preFlightStatus()));
        // A code the reference data does not know shows as itself.
        auto name = [](const std::string& code) {
            // Both a missing and an empty name fall back to the code, so neither end of the route
            // is blank unless its code is.
            auto n = LocalDataManager::getAirportNameByCode(code);
            return n && !n->empty() ? *n : code;
        };
        preFlightCityLabel->setText(name(text(flight->preDeptCity())) + "－" + name(text(flight->preDestCity())));
        preFlightStatusDescLabel->setText(text(flight->preFlightStatusDesc()));
    } else {
        arrowImageView->setHidden(true);
        preFlightNoLabel->setText("");
        preFlightStatusLabel->setText("");
        preFlightStatusDescLabel->setText("");
        // From ts(12) with a height of ts(40) the label covers the space of both lines, which is
        // why the other texts are emptied first.
        preFlightCityLabel->setFrame({cityFrame_.origin.x, ts(12), cityFrame_.size.width, ts(40)});
        const std::string desc = text(flight->preFlightStatusDesc());
        // The server's own explanation comes first; the fixed text stands in only when that is
        // empty.
        preFlightCityLabel->setText(desc.empty() ? std::string("暂无前序航班") : desc);
    }
}
