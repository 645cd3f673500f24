#include "app/points/ZelBeanRemindView.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelUIStyles.h"
#include "ns/StringFormat.h"
#include "ui/Font.h"
#include "ui/Label.h"

ZEL_DEFINE_CLASS(ZelBeanRemindView)

namespace zel_bean_remind_detail {

ui::LabelPtr centred(const cg::Rect& frame, const std::string& text, double size, const char* hex) {
    auto label = ui::Label::createWithFrame(frame);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::systemFontOfSize(size));
    label->setTextColor(qorinColor::colorWithHexString(hex).value_or(ui::Color::blackColor()));
    label->setText(text);
    return label;
}

ui::ButtonPtr button(const cg::Rect& frame, const std::string& title, const char* backgroundHex, const char* titleHex) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setFrame(frame);
    b->setTitle(title, ui::ControlStateNormal);
    b->setTitleColor(qorinColor::colorWithHexString(titleHex).value_or(ui::Color::whiteColor()),
                     ui::ControlStateNormal);
    b->setBackgroundColor(qorinColor::colorWithHexString(backgroundHex).value_or(ui::Color::whiteColor()));
    b->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    b->layer()->setCornerRadius(4);
    return b;
}

}  // namespace zel_bean_remind_detail

std::shared_ptr<ZelBeanRemindView> ZelBeanRemindView::createWithFrame(const cg::Rect& frame, const ns::Value& dic) {
    auto view = ZelBeanRemindView::createWithFrame<ZelBeanRemindView>(frame);
    view->build(dic);
    return view;
}

void ZelBeanRemindView::build(const ns::Value& dic) {
    using namespace zel_bean_remind_detail;
    setBackgroundColor(ui::Color::blackColor().colorWithAlphaComponent(0.6));
    const double w = 260, h = 200;
    auto box = ui::View::createWithFrame(cg::Rect((bounds().size.width - w) / 2, (bounds().size.height - h) / 2, w, h));
    box->setBackgroundColor(ui::Color::whiteColor());
    box->layer()->setCornerRadius(6);
    addSubview(box);
    box->addSubview(centred(cg::Rect(0, 14, w, 24), "旅豆提醒", 18, "#454545"));
    box->addSubview(centred(cg::Rect(10, 52, w - 20, 22), dic["title"].stringValue(), 15, "#454545"));
    box->addSubview(centred(cg::Rect(10, 80, w - 20, 22),
                            ns::stringWithFormat("系统赠送您:%@旅豆", dic["gainpeas"].stringValue()), 15, "#53ab3a"));

    std::weak_ptr<ZelBeanRemindView> weak = self<ZelBeanRemindView>();
    attend_ = button(cg::Rect(20, 130, 100, 36), "参   加", "#53ab3a", "#ffffff");
    attend_->addTarget(
        [weak](ui::Control&) {
            if (auto v = weak.lock()) {
                if (auto d = v->delegate_.lock()) d->zelBeanAttend();
                v->removeFromSuperview();
            }
        },
        ui::ControlEventTouchUpInside);
    about_ = button(cg::Rect(140, 130, 100, 36), "了解旅豆", "#eeeeef", "#454545");
    about_->addTarget(
        [weak](ui::Control&) {
            if (auto v = weak.lock()) {
                if (auto d = v->delegate_.lock()) d->zelBeanAbout();
                v->removeFromSuperview();
            }
        },
        ui::ControlEventTouchUpInside);
    close_ = button(cg::Rect(w - 34, 4, 30, 30), "×", "#ffffff", "#7a7f83");
    close_->addTarget(
        [weak](ui::Control&) {
            if (auto v = weak.lock()) v->removeFromSuperview();
        },
        ui::ControlEventTouchUpInside);
    box->addSubview(attend_);
    box->addSubview(about_);
    box->addSubview(close_);
}
