/*
 * Widens the label to its text and moves its layer with an endless animation, which stopScroll
 * takes away.
 */
#include "app/widgets/UILabel+Scroll.h"

#include "ca/Animation.h"
#include "ui/StringDrawing.h"

namespace Scroll {

void startScrollWithMaxWidth(ui::Label& label, float maxWidth) {
    if (!label.font()) return;
    const double tw = ui::sizeWithFont(label.text(), *label.font(), {1000, label.frame().height()}).width;
    if (tw <= maxWidth) return;
    cg::Rect f = label.frame();
    f.origin.x += maxWidth;
    f.size.width = tw;
    label.setFrame(f);
    label.layer()->removeAllAnimations();
    auto run = ca::BasicAnimation::animationWithKeyPath("transform.translation.x");
    run->setFromValue(0.0);
    run->setByValue(-(tw + maxWidth));
    // The frame was just widened to tw, so this comes to 10 seconds for any length: a 300 point
    // text with 100 points of room travels 400 points in that time.
    run->setDuration(tw * 10 / label.frame().width());
    run->setRepeatCount(ca::kRepeatForever);
    run->setAutoreverses(false);
    label.layer()->addAnimation(run);
}

void stopScroll(ui::Label& label) { label.layer()->removeAllAnimations(); }

}  // namespace Scroll
