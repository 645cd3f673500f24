/*
 * Shared helpers of the flight status screens: factories for their labels, arrows and icons, the
 * conversion of record values to text, and the common check of a list reply, which shows the alert
 * itself so that the caller only has to return.
 */
#include "app/flightstatus/FlightStatusLayout.h"

#include "ZelCore/Models/ServerReply.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIUtils.h"
#include "ui/Font.h"
#include "ui/Image.h"

namespace flightstatus {

ui::LabelPtr makeLabel(const cg::Rect& frame, double fontSize, std::string_view colour, ui::TextAlignment alignment,
                       const std::string& text) {
    auto l =
        UIUtils::getLabel(frame, ui::Font::systemFontOfSize(fontSize), qorinColor::hexColor(colour), alignment, text);
    l->setNumberOfLines(1);
    return l;
}

ui::ImageViewPtr makeArrow(const cg::Rect& frame) {
    auto arrow = ui::ImageView::create();
    arrow->setFrame(frame);
    arrow->setImage(ui::Image::imageNamed("new_flightstatus_arrow"));
    arrow->setContentMode(ui::ViewContentMode::Center);
    arrow->setBackgroundColor(ui::Color::clearColor());
    return arrow;
}

ui::ImageViewPtr makeIcon(const cg::Rect& frame) {
    auto icon = ui::ImageView::create();
    icon->setFrame(frame);
    icon->setBackgroundColor(ui::Color::clearColor());
    return icon;
}

// Nil and null both become "", so callers can test a field with empty() alone.
std::string text(const ns::Value& v) { return v.isNil() || v.isNull() ? std::string() : v.stringValue(); }

bool failedWithAlert(const ServerReply& reply, const std::string& failure) {
    if (!reply.succeeded()) {
        UIAlertViewUtil::showAlertViewWithTitle(std::string(), reply.message(failure), {}, std::string("好的"));
        return true;
    }
    // A reply that succeeded can still carry an "error" text, so success alone does not make it
    // usable. A missing or empty text counts as no error.
    const std::string error = text(reply.success()["error"]);
    if (error.empty()) return false;
    UIAlertViewUtil::showAlertViewWithTitle(std::string(), error, {}, std::string("取消"), {"好的"});
    return true;
}

}  // namespace flightstatus
