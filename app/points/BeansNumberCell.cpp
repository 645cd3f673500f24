/*
 * Builds a table row once in initUI, fills in its balance text in loadData and stacks its views in
 * layoutSubviews. The two labels and the button are not kept as members; the later steps find them
 * again by tag in the content view. Setting the number only stores it, so loadData has to be
 * called afterwards for the row to show it.
 */
#include "app/points/BeansNumberCell.h"

#include "app/points/BeansViews.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/ZelUIStyles.h"
#include "ns/StringFormat.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(BeansNumberCell)

void BeansNumberCell::initUI() {
    ZelBaseTableCell::initUI();
    const auto font = [](double size) { return ZelScreenMetrics::fontSize320(size); };
    setBackgroundColor(ZelUIStyles::controllerBackgroundColor());
    contentView()->setBackgroundColor(ui::Color::clearColor());
    if (line()) line()->removeFromSuperview();
    if (arrowImg()) arrowImg()->removeFromSuperview();

    photeView_ = ui::ImageView::createWithImage(ui::Image::imageNamed("bet_beens"));
    contentView()->addSubview(photeView_);
    auto balance = beansViews::label(font(20), "#454545", "您的旅豆:加载中");
    balance->setTag(kBalanceTag);
    contentView()->addSubview(balance);
    auto hint = beansViews::label(font(12), "#7a7f83", "猜延误,得旅豆");
    hint->setTag(kHintTag);
    contentView()->addSubview(hint);
    auto button = beansViews::submitButton({}, "参   加");
    button->setTag(kButtonTag);
    zelAddAction(*button, zelAction(self<BeansNumberCell>(), &BeansNumberCell::zelBeans));
    contentView()->addSubview(button);
}

void BeansNumberCell::loadData() {
    if (auto balance = std::dynamic_pointer_cast<ui::Label>(contentView()->viewWithTag(kBalanceTag))) {
        const ns::Value& n = beanNumber_;
        // A value that is neither string nor number leaves the count blank, giving "您的旅豆:个".
        balance->setText(ns::stringWithFormat("您的旅豆:%@个", n.isString() || n.isNumber() ? n.stringValue() : ""));
    }
    // The balance label is sized to its text, so new text needs a new layout to stay centred.
    setNeedsLayout();
}

void BeansNumberCell::zelBeans() {
    // The delegate is held weakly; once it is gone, a tap does nothing.
    if (auto d = delegate_.lock()) d->zelBeanDetail();
}

void BeansNumberCell::layoutSubviews() {
    ZelBaseTableCell::layoutSubviews();
    const double sx = ZelScreenMetrics::scaleX(), sy = ZelScreenMetrics::scaleY();
    const double W = bounds().size.width;
    if (titleLabel()) titleLabel()->setHidden(true);
    const double pw = 108 * sx, ph = 60 * sx;
    photeView_->setFrame({(W - pw) / 2, 40, pw, ph});
    auto* c = contentView().get();
    // y carries the bottom edge of the last view placed: with sx = sy = 1 the picture ends at 40 +
    // 60 = 100, where the balance starts. A view not found leaves y unchanged, so the next one
    // moves up.
    double y = photeView_->frame().maxY();
    if (auto balance = std::dynamic_pointer_cast<ui::Label>(c->viewWithTag(kBalanceTag))) {
        const cg::Size s = beansViews::fit(*balance, {200, 30});
        balance->setFrame({(W - s.width) / 2, y, s.width, s.height});
        y = balance->frame().maxY();
    }
    if (auto hint = std::dynamic_pointer_cast<ui::Label>(c->viewWithTag(kHintTag))) {
        const cg::Size s = beansViews::fit(*hint, {200, 30});
        hint->setFrame({(W - s.width) / 2, y + 45 * sy, s.width, s.height});
        y = hint->frame().maxY();
    }
    if (auto button = c->viewWithTag(kButtonTag)) button->setFrame({40 * sx, y + 10 * sy, W - 80 * sx, 35 * sy});
}
