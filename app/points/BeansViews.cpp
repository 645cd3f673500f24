/*
 * Builds the buttons and labels and wraps the start and end of a service call in small stateless
 * functions. On the call side, api() makes the descriptor that names a request. When the call
 * ends, endLoading() takes its indicator down, and acceptedReply() or logFailure() then handles
 * the outcome if the service number matches. Nothing is kept between calls, so the functions
 * depend only on their arguments and on the shared loading view.
 */
#include "app/points/BeansViews.h"

#include <algorithm>
#include <cstdio>

#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "ZelCore/Network/ZelService.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIImage+resizableImage.h"
#include "ns/Log.h"
#include "ui/Font.h"
#include "ui/Image.h"

namespace beansViews {

ui::ButtonPtr submitButton(const cg::Rect& frame, const std::string& title) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setFrame(frame);
    // Stays null when the picture is missing; the button then gets a null background for both
    // states and still carries its title.
    ui::ImagePtr background;
    if (auto image = ui::Image::imageNamed("status_submit_button.png"))
        background = resizableImage::customizeResizeableImageWithCapInsets(*image, ui::EdgeInsets{8, 8, 8, 8});
    b->setBackgroundImage(background, ui::ControlStateNormal);
    b->setBackgroundImage(background, ui::ControlStateHighlighted);
    b->setTitle(title, ui::ControlStateNormal);
    b->setTitleShadowColor(ui::Color::grayColor(), ui::ControlStateNormal);
    b->titleLabel()->setShadowOffset({0, -1});
    return b;
}

ui::LabelPtr label(double fontSize, const char* hex, const std::string& text) {
    auto l = ui::Label::create();
    l->setBackgroundColor(ui::Color::clearColor());
    l->setFont(ui::Font::systemFontOfSize(fontSize));
    l->setTextColor(qorinColor::hexColor(hex));
    l->setLineBreakMode(ui::LineBreakMode::ByClipping);
    l->setText(text);
    return l;
}

// Measures first and then clamps each side on its own: a measured 120 x 18 within 100 x 40 gives
// 100 x 18.
cg::Size fit(ui::Label& label, cg::Size within) {
    if (label.text().empty()) return {0, 0};
    const cg::Size s = label.sizeThatFits(within);
    return {std::min(s.width, within.width), std::min(s.height, within.height)};
}

}  // namespace beansViews

namespace beansViews {

// A null service takes the indicator branch, since there is no loading style to ask for.
void endLoading(const std::shared_ptr<ZelService>& service) {
    if (service && service->loadingStyle() != 0)
        LoadingView::getInstance()->hiddenLoading(service);
    else
        LoadingView::getInstance()->hiddenActivityIndicator();
}

bool acceptedReply(const std::shared_ptr<ZelService>& service, int number, ns::Value& data) {
    // The number is compared before the reply is parsed, so a caller handling several services can
    // try one number after another with the same service.
    if (!service || service->serviceType() != number) return false;
    const ServerReply r(service->data());
    if (!r.succeeded()) return false;
    data = r.success();
    return true;
}

void logFailure(const std::shared_ptr<ZelService>& service, int number) {
    // The name is copied into a std::string to get terminated text for %s; that temporary lives
    // until the log call has returned.
    if (service && service->serviceType() == number)
        ns::logDebug("%s Failure\n", std::string(ZelApi::nameForNumber(number)).c_str());
}

ns::Value api(int number) {
    return ns::Value::dictionary({{"API", number}, {"APIKey", std::string(ZelApi::nameForNumber(number))}});
}

}  // namespace beansViews
