/*
 * Shows a picker panel over the key window and reports the tapped tile's index to the delegate.
 * show asks for a redraw, drawing calls rebuildPanel, and that throws the old tiles away and asks
 * the delegate for count, row heights and tile views afresh. A tile carries its index in its tag,
 * which selectedType turns back into the index. Choosing a tile does not close the picker here;
 * only the cover and the panel's header call hiden.
 */
#include "app/airport/MeteorologyTypeSelectView.h"

#include <algorithm>

#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS(MeteorologyTypeSelectView)

void MeteorologyTypeSelectView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(ui::Color::colorWithWhite(0, 0.5));
    // Added before contentView_, so it lies beneath the panel and gets just the taps that miss it.
    auto outside = ui::Control::createWithFrame(bounds());
    outside->setBackgroundColor(ui::Color::clearColor());
    std::weak_ptr<MeteorologyTypeSelectView> weak = self<MeteorologyTypeSelectView>();
    outside->addTarget(
        [weak](ui::Control&) {
            if (auto me = weak.lock()) me->hiden();
        },
        ui::ControlEventTouchUpInside);
    addSubview(outside);
    contentView_ = ui::ImageView::createWithImage(nullptr);
    // Image views ignore touches by default, and the tiles and header inside would then get none.
    contentView_->setUserInteractionEnabled(true);
    addSubview(contentView_);
}

void MeteorologyTypeSelectView::show() {
    auto window = ui::Application::sharedApplication()->keyWindow();
    if (!window) return;
    // The kinds may have changed since the panel was drawn last.
    setNeedsDisplay();
    window->addSubview(self<MeteorologyTypeSelectView>());
    window->bringSubviewToFront(this);
    // Starts from transparent so that the animation has something to fade from.
    setAlpha(0);
    ui::View::animateWithDuration(0.3, [this] { setAlpha(1); });
}

void MeteorologyTypeSelectView::hiden() {
    std::weak_ptr<MeteorologyTypeSelectView> weak = self<MeteorologyTypeSelectView>();
    ui::View::animateWithDuration(
        0.3, [this] { setAlpha(0); },
        [weak](bool) {
            // The view leaves the window only once the fade is over; removing it at once would cut
            // the fade off.
            if (auto me = weak.lock()) me->removeFromSuperview();
        });
}

void MeteorologyTypeSelectView::drawRect(const cg::Rect&) { rebuildPanel(); }

void MeteorologyTypeSelectView::rebuildPanel() {
    // Walks a copy, because each removal changes the panel's own list of subviews.
    for (const auto& v : std::vector<ui::ViewPtr>(contentView_->subviews())) v->removeFromSuperview();
    const double width = bounds().size.width;
    std::weak_ptr<MeteorologyTypeSelectView> weak = self<MeteorologyTypeSelectView>();
    auto header = ui::Button::buttonWithType(ui::ButtonType::Custom);
    header->setFrame({0, 0, width - 30, 35});
    header->setBackgroundColor(ui::Color::clearColor());
    header->addTarget(
        [weak](ui::Control&) {
            if (auto me = weak.lock()) me->hiden();
        },
        ui::ControlEventTouchUpInside);
    contentView_->addSubview(header);
    auto d = delegate();
    // Without a delegate, or with a negative count, n is 0; the row loop then does not run, so d
    // is not used while null.
    const long n = d ? std::max(0L, d->numberOfTypes()) : 0;
    // Rounds up to whole rows: 7 kinds give 9 / 3 = 3 rows, and 0 kinds give none.
    const long rows = (n + 2) / 3;
    double top = 44;
    for (long r = 0; r < rows; ++r) {
        const double rowHeight = d->heightOfRow(r);
        for (long c = 0; c < 3; ++c) {
            const long i = 3 * r + c;
            // Ends a part-filled last row: with 7 kinds, row 2 holds index 6 and stops at 7.
            if (i >= n) break;
            ui::ViewPtr tileView = d->typeViewAtIndex(i);
            auto tile = ui::Button::buttonWithType(ui::ButtonType::Custom);
            // One more than the index, keeping 0, the tag of an untagged view, out of use;
            // selectedType takes the 1 off again.
            tile->setTag(i + 1);
            // The column spacing follows the delegate's view, while the button stays 94 wide. With
            // views 94 wide the columns start at 6, 100 and 194.
            const double tileWidth = tileView ? tileView->frame().size.width : 94;
            tile->setFrame({6 + double(c) * tileWidth, top, 94, rowHeight});
            tile->setBackgroundColor(ui::Color::clearColor());
            if (tileView) {
                // Otherwise the delegate's view could take the touch and the button around it
                // would not fire.
                tileView->setUserInteractionEnabled(false);
                tile->addSubview(tileView);
            }
            tile->addTarget(
                [weak](ui::Control& control) {
                    auto me = weak.lock();
                    if (auto* b = dynamic_cast<ui::Button*>(&control); me && b) me->selectedType(*b);
                },
                ui::ControlEventTouchUpInside);
            contentView_->addSubview(tile);
        }
        top += rowHeight;
    }
    // Comes after the loop because the height depends on the rows: three rows of 80 give 44 + 240
    // + 17 = 301.
    contentView_->setFrame({15, 95, width - 30, top + 17});
    contentView_->setBackgroundColor(backgroundColor());
    if (auto panel = ui::Image::imageNamed("meteorology_popViewBg"))
        contentView_->setImage(panel->resizableImageWithCapInsets(ui::EdgeInsets{45, 5, 5, 50}));
}

void MeteorologyTypeSelectView::selectedType(ui::Button& tile) {
    if (auto d = delegate()) d->selectedTypeAtIndex(tile.tag() - 1);
}
