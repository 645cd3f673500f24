#include "extensions/common/UIBarButtonItemUtil.h"

#include "ui/Accessibility.h"
#include "ui/Image.h"

std::shared_ptr<ui::Button> UIBarButtonItemUtil::backButton() {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame({0, 0, 45, 30});
    button->setImage(ui::Image::imageNamed("barbuttonitem_back.png"), ui::ControlStateNormal);
    button->setImage(ui::Image::imageNamed("barbuttonitem_back_down.png"), ui::ControlStateHighlighted);
    ui::setAccessibilityLabel(*button, std::string("返回"));
    return button;
}
