#include "app/widgets/ZWVerticalAlignLabel.h"

ZEL_DEFINE_CLASS(ZWMaker)
ZEL_DEFINE_CLASS(ZWVerticalAlignLabel)

std::function<ZWMaker*(unsigned)> ZWMaker::addAlignType() {
    std::weak_ptr<ZWMaker> weak = self<ZWMaker>();
    return [weak](unsigned type) -> ZWMaker* {
        auto me = weak.lock();
        if (!me) return nullptr;
        me->typeArray_.push_back(type);
        return me.get();
    };
}

void ZWVerticalAlignLabel::textAlign(const std::function<void(ZWMaker&)>& block) {
    auto maker = ZWMaker::create();
    if (block) block(*maker);
    setTypeArray(maker->typeArray());
}

cg::Rect ZWVerticalAlignLabel::textRectForBounds(const cg::Rect& bounds, long numberOfLines) const {
    cg::Rect r = ui::Label::textRectForBounds(bounds, numberOfLines);
    if (!typeArray_ || typeArray_->empty()) return r;
    const double dx = bounds.width() - r.width(), dy = bounds.height() - r.height();
    for (unsigned type : *typeArray_) {
        switch (type) {
            case ZWAlignType::Top:
                hasTop_ = true;
                r.origin.y = bounds.minY();
                break;
            case ZWAlignType::Left:
                hasLeft_ = true;
                r.origin.x = bounds.minX();
                break;
            case ZWAlignType::Bottom:
                hasBottom_ = true;
                r.origin.y = dy;
                break;
            case ZWAlignType::Right:
                hasRight_ = true;
                r.origin.x = dx;
                break;
            case ZWAlignType::Center:
                if (hasTop_)
                    r.origin.x = dx / 2;
                else if (hasLeft_)
                    r.origin.y = dy / 2;
                else if (hasBottom_)
                    r.origin.x = dx / 2;
                else if (hasRight_)
                    r.origin.y = dy / 2;
                else
                    r.origin = {dx / 2, dy / 2};
                break;
            default:
                break;
        }
    }
    return r;
}

void ZWVerticalAlignLabel::drawTextInRect(const cg::Rect& rect) {
    if (typeArray_)
        ui::Label::drawTextInRect(textRectForBounds(rect, numberOfLines()));
    else
        ui::Label::drawTextInRect(rect);
}
