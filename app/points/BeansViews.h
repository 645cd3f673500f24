#pragma once
// Small pieces the beans screens share: the green submit button of the
// balance cell and the reminder, labels in the system font sized to their
// text, the ends of a call and the request descriptors.

#include <memory>
#include <string>

#include "cg/Geometry.h"
#include "ns/Value.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace beansViews {

// "status_submit_button.png" with caps of 8 on all sides for the normal and
// the highlighted state, a grey title shadow at (0, -1), the default title
// font and colour.
ui::ButtonPtr submitButton(const cg::Rect& frame, const std::string& title);
// A clear one-line label in the system font, clipping.
ui::LabelPtr label(double fontSize, const char* hex, const std::string& text = "");
// The label's size for its text within the box; zero for no text.
cg::Size fit(ui::Label& label, cg::Size within);

}  // namespace beansViews

class ZelService;

namespace beansViews {

// The ends of a call: the overlay for a loading type other than 0, else the
// network indicator only.
void endLoading(const std::shared_ptr<ZelService>& service);
// The request descriptor {"API", "APIKey"} of a service number.
ns::Value api(int number);
// A finished call of the service number whose reply succeeded with its data
// (ServerReply): true, with that data part in data. Anything else leaves
// data alone.
bool acceptedReply(const std::shared_ptr<ZelService>& service, int number, ns::Value& data);
// A failed call of the service number: the console line "API_NAME Failure".
void logFailure(const std::shared_ptr<ZelService>& service, int number);

}  // namespace beansViews
