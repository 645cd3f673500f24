/*
 * Shows two captioned city names with a button between them, and turns taps into a number for the
 * owner. initSubView creates the subviews and wires both halves and the button to clicked(), which
 * forwards to the target while it lives. The city setters update the stored text and its label
 * together, then ask for a layout. layoutSubviews places the button first, because the text widths
 * and tap areas are measured from its frame.
 */
#include "app/widgets/StartEndCitySelectView.h"

#include <algorithm>

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/TapGestureRecognizer.h"

ZEL_DEFINE_CLASS(StartEndCitySelectView)

namespace start_end_city_detail {

double S(double v) { return ZelScreenMetrics::length375(v); }
ui::FontPtr font(double size) { return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(size)); }

}  // namespace start_end_city_detail

StartEndCitySelectView::~StartEndCitySelectView() {
    startCity_.clear();
    endCity_.clear();
}

void StartEndCitySelectView::initWithFrame(const cg::Rect& frame) {
    ZelUIView::initWithFrame(frame);
    initSubView();
}

void StartEndCitySelectView::initSubView() {
    using namespace start_end_city_detail;
    // The tap closures belong to subviews that this view owns, so a strong capture would form a
    // cycle and keep the view alive for good.
    std::weak_ptr<StartEndCitySelectView> weak = self<StartEndCitySelectView>();
    auto area = [&](long which) {
        auto v = ui::View::createWithFrame(cg::RectZero);
        v->addGestureRecognizer(
            ui::TapGestureRecognizer::createWithAction<ui::TapGestureRecognizer>([weak, which](ui::GestureRecognizer&) {
                if (auto s = weak.lock()) s->clicked(which);
            }));
        addSubview(v);
        return v;
    };
    // The tap areas are added before the labels and the button, so they lie beneath them and the
    // button stays on top.
    startArea_ = area(0);
    endArea_ = area(1);

    auto label = [&](const char* text, const char* color, double size, bool right) {
        auto l = ui::Label::createWithFrame(cg::RectZero);
        l->setBackgroundColor(ui::Color::clearColor());
        l->setTextColor(qorinColor::hexColor(color));
        l->setFont(font(size));
        l->setText(text);
        if (right) l->setTextAlignment(ui::TextAlignment::Right);
        addSubview(l);
        return l;
    };
    startCityTitle_ = label("出发城市", "#858585", 15, false);
    endCityTitle_ = label("到达城市", "#858585", 15, true);
    startCityLabel_ = label("北京首都", "#5e5e5e", 23, false);
    endCityLabel_ = label("上海虹桥", "#5e5e5e", 23, true);
    // The stored texts start equal to the labels, because the setters compare against them and
    // skip the label update when nothing differs.
    startCity_ = startCityLabel_->text();
    endCity_ = endCityLabel_->text();

    switchButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    switchButton_->setImage(ui::Image::imageNamed("cityswitch"), ui::ControlStateNormal);
    switchButton_->addTarget(
        [weak](ui::Control&) {
            if (auto s = weak.lock()) s->clicked(2);
        },
        ui::ControlEventTouchUpInside);
    addSubview(switchButton_);

    for (auto* line : {&leftLine_, &rightLine_}) {
        *line = ui::View::createWithFrame(cg::RectZero);
        (*line)->setBackgroundColor(qorinColor::hexColor("d4d4d4"));
        addSubview(*line);
    }
}

void StartEndCitySelectView::setStartCity(const std::string& text) {
    if (text == startCity_) return;
    startCity_ = text;
    startCityLabel_->setText(text);
    setNeedsLayout();
}

void StartEndCitySelectView::setEndCity(const std::string& text) {
    if (text == endCity_) return;
    endCity_ = text;
    endCityLabel_->setText(text);
    setNeedsLayout();
}

void StartEndCitySelectView::setTarget(std::weak_ptr<ns::Object> target, Action action) {
    target_ = std::move(target);
    action_ = std::move(action);
}

void StartEndCitySelectView::clicked(long which) {
    // The lock keeps the target alive for the whole call, even if the action drops the last other
    // reference to it.
    auto target = target_.lock();
    if (!target || !action_) return;
    action_(*target, which);
}

// The size passed in is ignored; the labels are measured against the current bounds. The width
// counts the city names but not the captions: names of 92 each give 92 + 92 + 38 + 40 = 262, where
// 38 is the button's width.
cg::Size StartEndCitySelectView::sizeThatFits(cg::Size) const {
    const cg::Size own = bounds().size;
    const cg::Size t1 = startCityTitle_->sizeThatFits(own), l1 = startCityLabel_->sizeThatFits(own);
    const cg::Size l2 = endCityLabel_->sizeThatFits(own);
    return {l1.width + l2.width + 38 + 40, t1.height + l1.height + 16};
}

void StartEndCitySelectView::layoutSubviews() {
    using namespace start_end_city_detail;
    ZelUIView::layoutSubviews();
    const cg::Rect b = bounds();
    const double W = b.size.width, H = b.size.height;
    switchButton_->setFrame({W / 2 - 19, H / 2 - 19, 38, 38});
    const cg::Rect sw = switchButton_->frame();
    const cg::Size fit{W, H};
    const cg::Size t1 = startCityTitle_->sizeThatFits(fit), l1 = startCityLabel_->sizeThatFits(fit);
    const cg::Size t2 = endCityTitle_->sizeThatFits(fit), l2 = endCityLabel_->sizeThatFits(fit);
    // Top of the text block, centred with 16 points of spacing. With H 100, a caption 18 high and
    // a name 28 high, top is 19, the caption starts at 9 and the name at 19 + 18 + 6 = 43.
    const double top = static_cast<float>((H - (t1.height + l1.height + 16)) / 2);
    // The left column is as wide as its wider text but stops at the button: with W 335 the limit
    // is 167.5 - 19 = 148.5.
    const double leftWidth = std::min(std::max(t1.width, l1.width), W / 2 - sw.size.width / 2);
    startCityTitle_->setFrame({0, top - 10, leftWidth, t1.height});
    startCityLabel_->setFrame({0, top + t1.height + 6, leftWidth, l1.height});
    leftLine_->setFrame({startCityLabel_->frame().origin.x, H - 1, S(135), 0.5});
    const double rightWidth = std::min(std::max(t2.width, l2.width), W - sw.origin.x - sw.size.width);
    endCityTitle_->setFrame({frame().size.width - S(80), top - 10, S(80), t2.height});
    endCityLabel_->setFrame({W - rightWidth, top + t2.height + 6, l2.width, l2.height});
    rightLine_->setFrame({S(200), H - 1, S(135), 0.5});
    // The departure half ends 20 points before the button: with W 335 the button starts at 148.5,
    // so this area is 128.5 wide.
    startArea_->setFrame({b.origin.x, b.origin.y, sw.origin.x - 20 - b.origin.x, H});
    // The arrival half answers as the departure half does, whatever its text's
    // width (an empty city leaves only the caption's width at the right end).
    const double endX = std::min(W - rightWidth, sw.origin.x + sw.size.width + 20);
    // With W 335 the button ends at 186.5. A right column of 60 gives endX = min(275, 206.5) =
    // 206.5, while one of 148.5 pulls it left to 186.5, so the area covers the whole text.
    endArea_->setFrame({endX, b.origin.y, W - endX, H});
}
