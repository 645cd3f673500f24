/*
 * Lays the page out once in viewDidLoad from the text strScan_ holds at that moment, so the text
 * must be set before the view loads. The label and the clipboard get the escaped form from
 * scanned_text::shown, while the browser button goes back to the raw strScan_ and lets
 * scanned_text::browsableURL decide. The gray view and the two copy buttons form one layer,
 * switched as a whole by showCopyLayer: a long press on the box opens it, and copying, cancelling
 * or tapping the gray closes it.
 */
#include "app/tools/ScanResultViewController.h"

#include <cmath>

#include "app/tools/ScannedText.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "ca/Layer.h"
#include "ui/Application.h"
#include "ui/Font.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Pasteboard.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"

ZEL_DEFINE_CLASS(ScanResultViewController, [](auto& c) {
    using S = ScanResultViewController;
    // The setter only stores the text. Set after viewDidLoad, it leaves the label and the copied
    // text as they were, while jumpToSafari would already use the new value.
    c.property("strScan", &S::strScan, &S::setStrScan).input();
})

namespace scan_result_detail {

// The 375-point design: lengths x W / 375, font sizes floored.
struct Scale {
    double w = ui::Screen::mainScreen()->bounds().size.width;
    // On a 414-point screen len(20) is 20 x 414 / 375 = 22.08. Heights and y positions are scaled
    // by the width too, so shapes keep their proportions whatever the screen's height.
    double len(double v) const { return w == 375 ? v : v * w / 375; }
    // Rounded down to whole sizes: 17 gives 18.768 and so 18 on a 414-point screen, 14 on a
    // 320-point one.
    double font(double v) const { return w == 375 ? v : std::floor(v * w / 375); }
    cg::Rect rect(double x, double y, double width, double height) const {
        return {len(x), len(y), len(width), len(height)};
    }
    // The screen's own width less a margin of the design.
    double widthLess(double margin) const { return w - len(margin); }
};

ui::LabelPtr label(const cg::Rect& frame, const char* text, ui::FontPtr font) {
    auto l = ui::Label::createWithFrame(frame);
    l->setText(text);
    l->setTextAlignment(ui::TextAlignment::Center);
    l->setFont(std::move(font));
    l->setTextColor(qorinColor::hexColor("#5e5e5e"));
    l->setBackgroundColor(ui::Color::clearColor());
    return l;
}

}  // namespace scan_result_detail

void ScanResultViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    using namespace scan_result_detail;
    setTitle(kTitle);
    view()->setBackgroundColor(ui::Color::whiteColor());
    auto me = self<ScanResultViewController>();
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &ScanResultViewController::back)));

    const Scale s;
    const cg::Size screen = ui::Screen::mainScreen()->bounds().size;
    view()->addSubview(
        label({0, s.len(54), screen.width, s.len(20)}, "温馨提示", ui::Font::systemFontOfSize(s.font(17))));
    const auto thin = ui::Font::systemFontOfSize(s.font(15), ui::FontWeight::Thin);
    view()->addSubview(label({0, s.len(87), screen.width, s.len(20)}, "该信息并非云翼行记提供，请谨慎使用，", thin));
    view()->addSubview(label({0, s.len(110), screen.width, s.len(20)}, "同时要注意保护您的隐私。", thin));

    box_ = ui::View::createWithFrame({s.len(20), s.len(175), s.widthLess(40), s.len(130)});
    box_->setBackgroundColor(qorinColor::hexColor("#fff3db"));
    // The page owns the views whose recognizers keep these closures. A strong pointer inside them
    // would close a cycle and the page would never be freed.
    std::weak_ptr<ScanResultViewController> weak = me;
    box_->addGestureRecognizer(ui::LongPressGestureRecognizer::createWithAction<ui::LongPressGestureRecognizer>(
        [weak](ui::GestureRecognizer& g) {
            if (auto page = weak.lock()) page->longPress(g);
        }));
    view()->addSubview(box_);
    const cg::Size box = box_->bounds().size;
    webLabel_ = ui::Label::createWithFrame({s.len(24), s.len(22), box.width - s.len(48), box.height - s.len(44)});
    // copyWebsite reads the text back from this label, so what is escaped here is also what
    // reaches the clipboard.
    webLabel_->setText(scanned_text::shown(strScan_));
    webLabel_->setTextColor(qorinColor::hexColor("#fc6120"));
    webLabel_->setFont(ui::Font::systemFontOfSize(s.font(14), ui::FontWeight::Light));
    webLabel_->setLineBreakMode(ui::LineBreakMode::ByWordWrapping);
    // Zero lifts the limit on lines; the label's height stays fixed, 130 - 44 = 86 points at the
    // design's width.
    webLabel_->setNumberOfLines(0);
    webLabel_->setBackgroundColor(ui::Color::clearColor());
    box_->addSubview(webLabel_);

    browserButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    browserButton_->setFrame(s.rect(20, 398, 335, 40));
    browserButton_->setTitle(std::string("使用浏览器浏览"), ui::ControlStateNormal);
    browserButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(s.font(20), ui::FontWeight::Light));
    browserButton_->setBackgroundColor(qorinColor::hexColor("#53ab3a"));
    browserButton_->layer()->setCornerRadius(4);
    browserButton_->layer()->setMasksToBounds(true);
    zelAddAction(*browserButton_, zelAction(me, &ScanResultViewController::jumpToSafari));
    view()->addSubview(browserButton_);

    // Added after the page's content and before the copy buttons, so it covers the former and
    // leaves the latter above it with their own taps.
    grayView_ = ui::View::createWithFrame({0, 0, screen.width, screen.height});
    grayView_->setBackgroundColor(ui::Color::colorWithWhite(0, 0.5));
    grayView_->addGestureRecognizer(
        ui::TapGestureRecognizer::createWithAction<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
            if (auto page = weak.lock()) page->cancelCopyWebsite();
        }));
    view()->addSubview(grayView_);
    auto copyButton = [&](double y, const char* title, void (ScanResultViewController::*action)()) {
        auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
        b->setFrame({s.len(40), s.len(y), s.widthLess(80), s.len(40)});
        b->setTitle(std::string(title), ui::ControlStateNormal);
        b->setTitleColor(qorinColor::hexColor("#5e5e5e"), ui::ControlStateNormal);
        b->titleLabel()->setFont(ui::Font::systemFontOfSize(s.font(17)));
        b->setBackgroundColor(ui::Color::whiteColor());
        b->layer()->setBorderColor(ui::Color::grayColor());
        b->layer()->setBorderWidth(0.6);
        b->layer()->setCornerRadius(4);
        zelAddAction(*b, zelAction(me, action));
        view()->addSubview(b);
        return b;
    };
    webCopyBtn_ = copyButton(225, "复制链接", &ScanResultViewController::copyWebsite);
    cancelCopyBtn_ = copyButton(275, "取消", &ScanResultViewController::cancelCopyWebsite);
    // Must come after the three views are made: showCopyLayer skips null ones, and they would then
    // start out visible.
    showCopyLayer(false);
}

void ScanResultViewController::back() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// A text that browsableURL turns down makes the tap do nothing, without a message.
void ScanResultViewController::jumpToSafari() {
    // Only a web address reaches the browser: the program's own schemes would
    // run its commands, and file:, tel: or javascript: have no business here.
    if (auto url = scanned_text::browsableURL(strScan_)) ui::Application::sharedApplication()->openURL(*url);
}

void ScanResultViewController::longPress(ui::GestureRecognizer& gesture) {
    // A long press reports further states as the finger moves and lifts. Acting on Began alone
    // opens the layer once, while the finger is still down.
    if (gesture.state() == ui::GestureRecognizerState::Began) showCopyLayer(true);
}

void ScanResultViewController::copyWebsite() {
    const std::string text = webLabel_ ? webLabel_->text() : std::string();
    // With nothing to copy, the clipboard keeps its content and the layer stays open.
    if (text.empty()) return;
    ui::Pasteboard::generalPasteboard()->setString(text);
    showCopyLayer(false);
}

void ScanResultViewController::cancelCopyWebsite() { showCopyLayer(false); }

void ScanResultViewController::showCopyLayer(bool shown) {
    // The order matters: each view is brought to the front in turn, so the gray one has to come
    // first or it would cover the buttons.
    for (const auto& v : {grayView_, ui::ViewPtr(webCopyBtn_), ui::ViewPtr(cancelCopyBtn_)}) {
        if (!v) continue;
        v->setHidden(!shown);
        if (shown) view()->bringSubviewToFront(v.get());
    }
}
