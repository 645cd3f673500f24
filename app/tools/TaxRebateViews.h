#pragma once
// What the screens of the tax-rebate flow share: their server calls, the
// label and button look of the flow, and the scroll view that always reaches
// below the last button.

#include <memory>
#include <string>

#include "app/widgets/RoundRectTitleButton.h"
#include "cg/Geometry.h"
#include "ns/Value.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

namespace tax_rebate {

inline constexpr long kUploadApi = 354;
inline constexpr long kSubmitApi = 355;
inline constexpr long kRecordApi = 356;
inline constexpr long kBankListApi = 357;
inline constexpr long kUrlApi = 358;

// {"API": number, "APIKey": name}.
ns::Value descriptor(long api, const char* name);

// A clear label in the system font (points as given) and the colour given.
ui::LabelPtr label(const cg::Rect& frame, const std::string& text, double fontSize, const char* colour);
// The flow's action button, with a background of its own when one is given.
std::shared_ptr<RoundRectTitleButton> button(const cg::Rect& frame, const std::string& title,
                                             const char* background = nullptr);
// A transparent button over frame.
ui::ButtonPtr overlayButton(const cg::Rect& frame);
// When the scroll view is lower than bottom + 20, its content height becomes that.
void reachBelow(ui::ScrollView& scrollView, double bottom);
// A design length scaled like an x value / a y value of the 320-point design.
double sx(double v);
double sy(double v);

}  // namespace tax_rebate
