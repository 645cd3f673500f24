#pragma once
// Interface descriptions (the nibs of this platform): "<name>.nib.json" in
// the main bundle, a tree of views and the owner's outlets:
//
//   {"objects": [VIEW, ...],
//    "connections": [{"outlet": "contentView", "object": "content"}]}
//   VIEW: {"id": "content", "class": "UIView", "frame": [x, y, w, h],
//          "backgroundColor": "#rrggbb", "alpha": 1, "hidden": false,
//          "tag": 0, "text": "...", "textColor": "#rrggbb", "fontSize": 13,
//          "subviews": [VIEW, ...]}
//
// Views are made by their registered class (a view class or subclass);
// "text", "textColor" and "fontSize" apply to labels. Each outlet is set on
// the owner by key-value coding (the owner's property of that name). Then
// every made object that is NibAwaking hears awakeFromNib, parents first.
// A missing or malformed file, an unknown class or a connection to an
// unknown id loads nothing. Main thread.

#include <string_view>
#include <vector>

#include "ns/Object.h"
#include "ui/View.h"

namespace ui {

// A view that does work when a nib made it.
class NibAwaking {
public:
    virtual ~NibAwaking() = default;
    virtual void awakeFromNib() = 0;
};

// loadNibNamed:owner:options: of the main bundle: the top-level views.
std::vector<ViewPtr> loadNibNamed(std::string_view name, ns::Object* owner);

}  // namespace ui
