#include "app/games/CheinAlertView.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelAction.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS(CheinAlertView)

namespace chein_alert_detail {

ui::LabelPtr line(const cg::Rect& frame, const std::string& text, double size, const char* colour) {
    auto l = ui::Label::createWithFrame(frame);
    l->setText(text);
    l->setFont(ui::Font::systemFontOfSize(size));
    l->setTextColor(qorinColor::hexColor(colour));
    l->setTextAlignment(ui::TextAlignment::Center);
    l->setNumberOfLines(0);
    l->setBackgroundColor(ui::Color::clearColor());
    return l;
}

}  // namespace chein_alert_detail

std::shared_ptr<CheinAlertView> CheinAlertView::showAlertWithTitl(const std::string& title, const std::string& title2,
                                                                  Action action) {
    auto window = ui::Application::sharedApplication()->keyWindow();
    if (!window) return nullptr;
    const cg::Rect b = window->bounds();
    auto alert = CheinAlertView::createWithFrame(b);
    alert->action_ = std::move(action);
    alert->setBackgroundColor(ui::Color::colorWithWhite(0, 0.5));
    const double w = 270, h = 170;
    auto panel = ui::View::createWithFrame({(b.size.width - w) / 2, (b.size.height - h) / 2, w, h});
    panel->setBackgroundColor(ui::Color::whiteColor());
    panel->layer()->setCornerRadius(6);
    panel->addSubview(chein_alert_detail::line({15, 18, w - 30, 44}, title, 16, "#454545"));
    panel->addSubview(chein_alert_detail::line({15, 66, w - 30, 24}, title2, 14, "#fc6120"));
    const char* titles[2] = {"取 消", "兑 换"};
    for (long i = 0; i < 2; ++i) {
        auto b2 = ui::Button::buttonWithType<ui::Button>(ui::ButtonType::Custom);
        b2->setFrame({15 + i * (w - 30 + 10) / 2, h - 60, (w - 40) / 2, 40});
        b2->setTitle(std::string(titles[i]), ui::ControlStateNormal);
        b2->setTitleColor(i == 1 ? ui::Color::whiteColor() : qorinColor::hexColor("#53ab3a"), ui::ControlStateNormal);
        b2->setBackgroundColor(i == 1 ? qorinColor::hexColor("#53ab3a") : ui::Color::whiteColor());
        b2->layer()->setCornerRadius(5);
        b2->layer()->setBorderWidth(1);
        b2->layer()->setBorderColor(qorinColor::hexColor("#53ab3a"));
        std::weak_ptr<CheinAlertView> weak = alert;
        zelAddAction(*b2, [weak, i](ui::Control&) {
            if (auto a = weak.lock()) a->answer(i);
        });
        panel->addSubview(b2);
    }
    alert->addSubview(panel);
    window->addSubview(alert);
    window->bringSubviewToFront(alert.get());
    return alert;
}

void CheinAlertView::answer(long value) {
    auto keep = self<CheinAlertView>();
    removeFromSuperview();
    if (action_) action_(value);
}
