#include "app/widgets/ZelPickerView.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelGestureAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/TapGestureRecognizer.h"

ZEL_DEFINE_CLASS(ZelPickerView)

void ZelPickerView::initWithFrame(const cg::Rect& F) {
    ui::View::initWithFrame({0, 0, ZelScreenMetrics::screenWidth(), ZelScreenMetrics::screenHeight()});
    setBackgroundColor(ui::Color::clearColor());
    auto me = self<ZelPickerView>();

    maskView_ = ui::View::createWithFrame(bounds());
    maskView_->setBackgroundColor(ui::Color::blackColor());
    maskView_->setAlpha(0);
    maskView_->addGestureRecognizer(ui::TapGestureRecognizer::createWithAction<ui::TapGestureRecognizer>(
        zelGestureAction(me, &ZelPickerView::hidenView)));
    addSubview(maskView_);

    contentView_ = ui::View::createWithFrame(F);
    contentView_->setBackgroundColor(ui::Color::whiteColor());
    contentView_->setAlpha(1);
    addSubview(contentView_);
    isHidden_ = true;

    auto button = [&](const char* title, double x, ZelAction action) {
        auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
        b->setFrame({x, 0, 60, 44});
        b->setTitle(std::string(title), ui::ControlStateNormal);
        b->setTitleColor(qorinColor::hexColor("#454545"), ui::ControlStateNormal);
        b->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
        zelAddAction(*b, std::move(action));
        contentView_->addSubview(b);
    };
    button("取消", 0, zelAction(me, &ZelPickerView::hidenView));
    button("确定", F.size.width - 60, zelAction(me, &ZelPickerView::commit));

    auto line = ui::View::createWithFrame({0, 44, bounds().size.width, 1});
    line->layer()->setBorderWidth(1);
    line->layer()->setBorderColor(qorinColor::hexColor("d8d8d9"));
    contentView_->addSubview(line);

    picker_ = ui::PickerView::createWithFrame({0, 45, bounds().size.width, F.size.height - 44});
    picker_->setShowsSelectionIndicator(true);
    contentView_->addSubview(picker_);
}

void ZelPickerView::showPickerInView(const ui::ViewPtr& view) {
    if (!superview() && view) view->addSubview(self<ZelPickerView>());
    if (!isHidden_) return;
    isHidden_ = false;
    ui::ViewPtr content = contentView_, mask = maskView_;
    ui::View::animateWithDuration(kSlideDuration, [content, mask] {
        cg::Rect f = content->frame();
        content->setFrame({0, f.origin.y - f.size.height, f.size.width, f.size.height});
        mask->setAlpha(0.5);
    });
}

void ZelPickerView::hidenView() {
    if (isHidden_) return;
    isHidden_ = true;
    ui::ViewPtr content = contentView_, mask = maskView_;
    std::weak_ptr<ZelPickerView> weak = self<ZelPickerView>();
    ui::View::animateWithDuration(
        kSlideDuration,
        [content, mask] {
            cg::Rect f = content->frame();
            content->setFrame({0, f.origin.y + f.size.height, f.size.width, f.size.height});
            mask->setAlpha(0);
        },
        [weak](bool) {
            // Shown again meanwhile: it stays.
            if (auto s = weak.lock(); s && s->isHidden_) s->removeFromSuperview();
        });
}

void ZelPickerView::commit() {
    if (auto d = delegate()) d->commit();
    hidenView();
}
