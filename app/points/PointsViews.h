#pragma once
// Small pieces the exchange screens share: the 320-point design's lengths,
// labels in hex colours, text measuring, the reading of reply members, the
// picture size written into a gift picture's file name, the attribution
// link of a share and the one-shot share-reward callback.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "cg/Geometry.h"
#include "ZelCore/Models/ReplyValues.h"
#include "ns/Value.h"
#include "ui/Font.h"
#include "ui/Label.h"

namespace pointsViews {

// x and widths (W / 320 on wider screens), y and heights (on screens at
// least 667 high), a rectangle of both, and a font size floored.
double X(double v);
double Y(double v);
cg::Rect R(double x, double y, double w, double h);
double F(double size);

ui::LabelPtr label(const cg::Rect& frame, double fontSize, std::string_view colour, std::string text = {},
                   ui::TextAlignment alignment = ui::TextAlignment::Left);
ui::ViewPtr rule(const cg::Rect& frame, std::string_view colour);

// The size of the text in the font: on one line, or wrapped within width.
cg::Size lineSize(const std::string& text, const ui::FontPtr& font);
cg::Size wrappedSize(const std::string& text, const ui::FontPtr& font, double width);

// A member as text ("" for absent, null and containers), as integer
// (number or digits, else 0). isEmpty: absent, "", "null" or "(null)".
using reply_values::integer;
using reply_values::text;
bool isEmpty(const ns::Value& v);

// The picture size after the URL's first "_": "p_640_418.jpg" gives
// 640 x 418; 0 x 0 when there are not two parts.
cg::Size imageSizeForUrl(const std::string& url);
// The view scaled down (never up) to fit the box and centred in it: the flip
// countdown sizes itself by its digit pictures, larger than the screens' boxes.
void fitInto(ui::View& view, const cg::Rect& box);

// The server's link completed with "sid=" + the device id (or the fixed
// token of the settings) + the user id in lower-case hex, and "&gid=" + gid
// when one is given. Only a product-host link is completed: the ids go to
// nobody else.
std::string attributionLink(const std::string& serverLink, std::optional<std::int64_t> gid);
// The fixed link of a Sina Weibo share: the mobile web host + "/i/a".
std::string sinaShareLink();

// Installs action as the share manager's callback and, with alsoWeixin,
// the application delegate's share callback. The action runs at most once
// for the pair and only while owner lives; both blocks are cleared after it
// ran. releaseShareReward(owner) clears them when they are still owner's.
void installShareReward(const std::shared_ptr<void>& owner, std::function<void()> action, bool alsoWeixin);
void releaseShareReward(const void* owner);

}  // namespace pointsViews
