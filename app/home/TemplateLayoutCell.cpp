/*
 * Gives the template cells their building blocks: each add method makes a view, puts it on the
 * content view and, where it has data to show, stores a fill. Binding a service runs the stored
 * fills in order against the new "tdata". Taps take the other way: they look up page and input in
 * the "tdata" of that moment and end in reportButton.
 */
#include "app/home/TemplateLayoutCell.h"

#include <cmath>

#include "app/uifoundation/UIImage+resizableImage.h"
#include "ui/Image.h"
#include "ui/TapGestureRecognizer.h"

ZEL_DEFINE_CLASS(TemplateLayoutCell)

using namespace home_layout;

void TemplateLayoutCell::setServiceModel(std::shared_ptr<TemplateServiceModel> service) {
    // The base comes first, because the fills must read the "tdata" of the new service.
    TemplateBaseCollectionViewCell::setServiceModel(std::move(service));
    const ns::Value& d = tdata();
    // A fill must not call bind: growing the vector would break this loop.
    for (const Fill& fill : fills_) fill(d);
}

// At a k of 1.1, 77 gives 84.7 and so 84.
double TemplateLayoutCell::floorLen(double v) { return std::floor(v * k()); }

// Fills are not removed again, so bind belongs in the cell's set-up; called at each binding, it
// would make the list grow. A new fill first runs at the next setServiceModel.
void TemplateLayoutCell::bind(Fill fill) { fills_.push_back(std::move(fill)); }

// The width is used as given but the height is scaled here: pass 54, not len(54).
TemplateHeaderViewPtr TemplateLayoutCell::addHeader(double width, double height) {
    auto h = TemplateHeaderView::createWithFrame(cg::Rect(0, 0, width, len(height)));
    contentView()->addSubview(h);
    bind([h](const ns::Value& d) { h->fill(d); });
    return h;
}

ui::LabelPtr TemplateLayoutCell::addLabel(const cg::Rect& frame, double fontSize, std::string_view hex, const char* key,
                                          ui::TextAlignment alignment) {
    auto l = label(frame, font(fontSize), hex, alignment);
    contentView()->addSubview(l);
    // The fill keeps the bare pointer to the key, which must outlive the cell; string literals do.
    if (key) bind([l, key](const ns::Value& d) { l->setText(text(d, key)); });
    return l;
}

TTTableImageItemPtr TemplateLayoutCell::addPicture(const cg::Rect& frame, const char* key) {
    auto p = TTTableImageItem::createWithFrame(frame);
    contentView()->addSubview(p);
    if (key)
        bind([p, key](const ns::Value& d) {
            // Cleared before the load, since clearing afterwards could wipe a picture the load has
            // just set.
            p->setImage(nullptr);
            p->loadURLCenterDefaultImage(text(d, key), nullptr);
        });
    return p;
}

ui::ButtonPtr TemplateLayoutCell::addPageButton(const cg::Rect& frame, const char* pageKey, const char* dataKey) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setFrame(frame);
    reportOnTap(*b, pageKey, dataKey);
    contentView()->addSubview(b);
    return b;
}

// The tag gets a title but no action; a cell that wants one adds reportOnTap.
RoundRectTitleButtonPtr TemplateLayoutCell::addTagButton(const cg::Rect& frame, const char* titleKey) {
    auto b = RoundRectTitleButton::createPlainWithFrame(frame);
    b->titleLabel()->setFont(font(15));
    contentView()->addSubview(b);
    bind([b, titleKey](const ns::Value& d) { b->setTitle(text(d, titleKey), ui::ControlStateNormal); });
    return b;
}

ui::ImageViewPtr TemplateLayoutCell::addTileBackground(const cg::Rect& frame) {
    setBackgroundColor(ui::Color::clearColor());
    contentView()->setBackgroundColor(ui::Color::clearColor());
    // Only the size of the frame is used, as the background starts at the content view's corner.
    auto bg = ui::ImageView::createWithFrame(cg::Rect(0, 0, frame.size.width, frame.size.height));
    bg->setUserInteractionEnabled(true);
    contentView()->addSubview(bg);
    // The tag is read at each binding because a reused cell can move to another index, so it must
    // be set before setServiceModel. Tag 3 takes the right piece, tag 4 the left. The plain this
    // is enough, as the fill is stored in the cell itself.
    bind([this, bg](const ns::Value&) {
        auto image = ui::Image::imageNamed(tag() % 2 != 0 ? "template_bg_right" : "template_bg_left");
        bg->setImage(image ? resizableImage::customizeResizeableImageWithCapInsets(*image, ui::EdgeInsets{5, 5, 0, 0})
                           : nullptr);
    });
    return bg;
}

TTTableImageItemPtr TemplateLayoutCell::addTileIcon(const cg::Rect& frame) {
    auto icon = TTTableImageItem::createWithFrame(frame);
    contentView()->addSubview(icon);
    bind([icon](const ns::Value& d) { icon->loadURLCenterDefaultImage(text(d, "ia"), nullptr); });
    return icon;
}

void TemplateLayoutCell::reportOnTap(ui::Control& control, const char* pageKey, const char* dataKey) {
    // A weak reference, because the cell holds the control through its content view; a strong one
    // would close a cycle and keep both alive.
    std::weak_ptr<TemplateLayoutCell> weak = self<TemplateLayoutCell>();
    control.addTarget(
        [weak, pageKey, dataKey](ui::Control& sender) {
            if (auto c = weak.lock())
                c->reportButton(&sender, text(c->tdata(), pageKey),
                                dataKey ? pmMember(c->tdata(), dataKey) : ns::Value());
        },
        ui::ControlEventTouchUpInside);
}

void TemplateLayoutCell::reportPage(const std::string& pageId, const ns::Value& data) {
    // The button is never put on a view and serves only as the sender; it is a local, so the raw
    // pointer is meant for the length of the call.
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(cg::RectZero);
    reportButton(button.get(), pageId, data);
}

void TemplateLayoutCell::onTap(ui::View& view, std::function<void(TemplateLayoutCell& cell)> action) {
    // Views such as labels and image views take no touches until this is switched on.
    view.setUserInteractionEnabled(true);
    std::weak_ptr<TemplateLayoutCell> weak = self<TemplateLayoutCell>();
    view.addGestureRecognizer(ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>(
        [weak, action = std::move(action)](ui::GestureRecognizer&) {
            if (auto c = weak.lock()) action(*c);
        }));
}
