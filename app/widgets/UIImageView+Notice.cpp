/*
 * Creation only reads the user defaults and dismissal writes them, so a view already on screen
 * stays until dissmissWithTag hides it; later calls with that tag give nullptr.
 */
#include "app/widgets/UIImageView+Notice.h"

#include "ns/UserDefaults.h"

namespace Notice {

ui::ImageViewPtr initWithFrame(const cg::Rect& frame, std::string_view tag) {
    if (ns::UserDefaults::standardUserDefaults()->objectForKey(tag).isString()) return nullptr;
    return ui::ImageView::createWithFrame(frame);
}

void dissmissWithTag(ui::ImageView& mark, std::string_view tag) {
    auto defaults = ns::UserDefaults::standardUserDefaults();
    defaults->setObject(ns::Value("1"), tag);
    defaults->synchronize();
    mark.setHidden(true);
}

}  // namespace Notice
