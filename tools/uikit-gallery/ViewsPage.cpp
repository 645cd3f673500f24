// The first page: plain views (clipping, transforms, alpha, corners,
// autoresizing, a pattern background), image views in each content mode,
// a view that draws with drawRect, and a block animation caught half-way.

#include <cmath>
#include <numbers>

#include "Gallery.h"
#include "ui/Font.h"
#include "ui/GraphicsContext.h"
#include "ui/ImageView.h"
#include "ui/StringDrawing.h"

namespace gallery {
namespace views_page {

// A caption drawn by drawRect (labels come with the controls).
class Caption : public ui::View {
public:
    // Plain fields, read when the view draws. Changing them later does not by itself cause a
    // redraw, so caption() fills them in before adding the view.
    std::string text;
    double size = 13;
    void drawRect(const cg::Rect& rect) override {
        ui::GraphicsGetCurrentContext()->setFillColor(ui::Color::fromRGB(0x333333));
        ui::drawInRect(text, rect, *ui::Font::systemFontOfSize(size));
    }
};

// Passes its own default of 11 points, so the 13 in the class applies just to a Caption created
// without this helper.
std::shared_ptr<Caption> caption(ui::View& parent, const cg::Rect& frame, std::string text, double size = 11) {
    auto c = ui::View::createWithFrame<Caption>(frame);
    c->text = std::move(text);
    c->size = size;
    c->setBackgroundColor(std::nullopt);
    parent.addSubview(c);
    return c;
}

// The parent keeps the view once it is added; the returned pointer lets the caller go on to style
// it or put children inside.
ui::ViewPtr box(ui::View& parent, const cg::Rect& frame, const ui::Color& color) {
    auto v = ui::View::createWithFrame(frame);
    v->setBackgroundColor(color);
    parent.addSubview(v);
    return v;
}

// A picture for the image views: a sun over stripes, 60 x 40 points.
ui::ImagePtr samplePicture() {
    ui::GraphicsBeginImageContextWithOptions({60, 40}, false, 0);
    auto* ctx = ui::GraphicsGetCurrentContext();
    for (int i = 0; i < 4; ++i) {
        // Odd stripes are the darker blue. Four stripes of 10 points fill the 40-point height
        // exactly.
        ctx->setFillColor(i % 2 ? ui::Color::fromRGB(0x4a90d9) : ui::Color::fromRGB(0x7fb3e8));
        ctx->fillRect({0, 10.0 * i, 60, 10});
    }
    ctx->setFillColor(ui::Color::fromRGB(0xf5a623));
    ctx->fillEllipseInRect({20, 8, 24, 24});
    auto image = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    return image;
}

// A rounded, outlined pill whose caps stay when it is stretched.
ui::ImagePtr pillImage() {
    ui::GraphicsBeginImageContextWithOptions({30, 30}, false, 0);
    auto* ctx = ui::GraphicsGetCurrentContext();
    ctx->setFillColor(ui::Color::fromRGB(0x53ab3a));
    ctx->beginPath();
    // A full circle of radius 15, touching all four edges of the 30-point canvas.
    ctx->addArc(15, 15, 15, 0, 2 * std::numbers::pi, false);
    ctx->fillPath();
    auto image = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    // Caps of 14 on each side leave a 2-point middle as the part that stretches. At the 180 by 30
    // size used in build(), that middle grows to 152 points across while the round ends keep their
    // shape.
    return image->resizableImageWithCapInsets({14, 14, 14, 14});
}

// One tile of the pattern: two grey 6-point squares on the diagonal over white. Repeated every 12
// points, it continues without a seam.
ui::ImagePtr checker() {
    ui::GraphicsBeginImageContextWithOptions({12, 12}, false, 0);
    auto* ctx = ui::GraphicsGetCurrentContext();
    ctx->setFillColor(ui::Color::whiteColor());
    ctx->fillRect({0, 0, 12, 12});
    ctx->setFillColor(ui::Color::fromRGB(0xdddddd));
    ctx->fillRect({0, 0, 6, 6});
    ctx->fillRect({6, 6, 6, 6});
    auto image = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    return image;
}

void build(ui::Window& window) {
    window.setBackgroundColor(ui::Color::groupTableViewBackgroundColor());
    caption(window, {12, 22, 296, 26}, "UIView 与 UIImageView", 17);

    // Clipping, transform, alpha, corners and border.
    caption(window, {12, 52, 296, 14}, "clipsToBounds 关 / 开 · 旋转 · 半透明 · 圆角");
    for (int i = 0; i < 2; ++i) {
        auto parent = box(window, {12.0 + 64 * i, 70, 50, 50}, ui::Color::fromRGB(0xcfd8dc));
        // The same child sits in both boxes and reaches 65, which is 15 points past the 50-point
        // parent; the second box cuts it off.
        parent->setClipsToBounds(i == 1);
        box(*parent, {25, 25, 40, 40}, ui::Color::fromRGB(0xe74c3c));
    }
    auto turned = box(window, {148, 72, 46, 46}, ui::Color::fromRGB(0x9b59b6));
    // A twelfth of pi is 15 degrees, turned about the centre of the view.
    turned->setTransform(cg::AffineTransform::makeRotation(std::numbers::pi / 12));
    box(window, {208, 70, 50, 50}, ui::Color::fromRGB(0x2ecc71))->setAlpha(0.5);
    auto rounded = box(window, {266, 70, 44, 50}, ui::Color::whiteColor());
    rounded->layer()->setCornerRadius(10);
    rounded->layer()->setBorderWidth(2);
    rounded->layer()->setBorderColor(ui::Color::fromRGB(0x34495e));

    // Autoresizing: made 150 wide, then grown to 296.
    caption(window, {12, 134, 296, 14}, "自动调整：宽度可变 · 右边距可变 · 左边距可变");
    auto container = box(window, {12, 152, 150, 54}, ui::Color::fromRGB(0xeceff1));
    auto wide = box(*container, {10, 6, 130, 12}, ui::Color::fromRGB(0x3498db));
    wide->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth);
    auto left = box(*container, {10, 22, 40, 12}, ui::Color::fromRGB(0xe67e22));
    left->setAutoresizingMask(ui::ViewAutoresizingFlexibleRightMargin);
    auto right = box(*container, {100, 38, 40, 12}, ui::Color::fromRGB(0x1abc9c));
    right->setAutoresizingMask(ui::ViewAutoresizingFlexibleLeftMargin);
    // The masks have to be in place by now, because this resize is what applies them. The
    // container gains 146 points: the first bar widens from 130 to 276, the second stays at x 10,
    // and the third moves from x 100 to 246.
    container->setFrame({12, 152, 296, 54});

    // Image views, 70 x 50, in four content modes.
    caption(window, {12, 218, 296, 14}, "缩放填充 · 适应 · 填满 · 居中");
    const auto picture = samplePicture();
    // The 60 by 40 picture in a 70 by 50 view becomes 70 by 50 when filled, about 70 by 47 when
    // fitted and 75 by 50 when aspect-filled, and stays 60 by 40 when centred.
    const ui::ViewContentMode modes[] = {ui::ViewContentMode::ScaleToFill, ui::ViewContentMode::ScaleAspectFit,
                                         ui::ViewContentMode::ScaleAspectFill, ui::ViewContentMode::Center};
    for (int i = 0; i < 4; ++i) {
        auto frame = box(window, {12.0 + 75 * i, 236, 71, 51}, ui::Color::fromRGB(0x90a4ae));
        auto image = ui::ImageView::createWithImage(picture);
        // The half-point offset inside the 71 by 51 box lets the box show through as a thin
        // outline.
        image->setFrame({0.5, 0.5, 70, 50});
        image->setContentMode(modes[i]);
        // Needed for the aspect-fill case, where the picture is 5 points wider than its view.
        image->setClipsToBounds(true);
        image->setBackgroundColor(ui::Color::whiteColor());
        frame->addSubview(image);
    }

    // A stretched resizable image and a pattern background.
    caption(window, {12, 298, 296, 14}, "可拉伸图片 · 图案背景");
    auto pill = ui::ImageView::createWithImage(pillImage());
    pill->setFrame({12, 316, 180, 30});
    window.addSubview(pill);
    box(window, {204, 316, 104, 30}, ui::Color::colorWithPatternImage(checker()));

    // A block animation, pictured half-way: the box slides from the left
    // ghost to the right one and fades in.
    caption(window, {12, 360, 296, 14}, "动画进行到一半（1 秒，线性）");
    auto track = box(window, {12, 378, 296, 60}, ui::Color::whiteColor());
    // The two outlines mark the start and end positions of the mover and must match its frames
    // below.
    for (double x : {8.0, 244.0}) {
        auto ghost = box(*track, {x, 8, 44, 44}, ui::Color::clearColor());
        ghost->layer()->setBorderWidth(1);
        ghost->layer()->setBorderColor(ui::Color::fromRGB(0xb0bec5));
    }
    auto mover = box(*track, {8, 8, 44, 44}, ui::Color::fromRGB(0xe74c3c));
    // Start values have to be set before the animation call, which runs from the current state to
    // the one set in the block.
    mover->setAlpha(0.2);
    ui::View::animateWithDuration(
        1.0, 0, ui::ViewAnimationOptionCurveLinear,
        [mover] {
            // Half a second into this one-second linear run, x is 8 + 236 / 2 = 126 and alpha is
            // 0.2 + 0.8 / 2 = 0.6.
            mover->setFrame({244, 8, 44, 44});
            mover->setAlpha(1);
        },
        nullptr);
}

// The 0.5 is half the animation's duration; change both together or the picture no longer shows
// the midpoint.
const PageRegistration registration({"views", build, 0.5});

}  // namespace views_page
}  // namespace gallery
