/*
 * Draws finger strokes and rubs them out again. The pen collects points into a list of strokes
 * that drawRect() paints. Switching to the eraser flattens what is visible into an image layer and
 * empties the list, and from then on moves cut holes into that image. Touch events reach both
 * modes through touchBegan() and touchMoved().
 */
#include "app/sharing/Canvas.h"

#include <algorithm>
#include <cmath>

#include "app/uifoundation/uiutil/UIImageUtil.h"
#include "cg/Context.h"
#include "ui/GraphicsContext.h"
#include "ui/Touch.h"

ZEL_DEFINE_CLASS(Canvas)

void Canvas::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setMultipleTouchEnabled(false);
    viewJustLoaded();
}

void Canvas::viewJustLoaded() {
    arrayStrokes_.clear();
    currentSize_ = 10;
}

// Created on first use and hidden at first; eraser() is what shows it.
const ui::ImageViewPtr& Canvas::imageView() {
    if (!imageView_) {
        imageView_ = ui::ImageView::createWithFrame(bounds());
        imageView_->setHidden(true);
        addSubview(imageView_);
    }
    return imageView_;
}

void Canvas::brush() {
    canEarse_ = false;
    if (imageView_) imageView_->setHidden(true);
}

void Canvas::eraser() {
    canEarse_ = true;
    auto& layer = imageView();
    // What shows now (a hidden eraser layer is not part of it) moves into the layer.
    ui::GraphicsBeginImageContextWithOptions(bounds().size, false, 1);
    if (ui::GraphicsGetCurrentContext()) {
        if (!layer->isHidden() && layer->image()) layer->image()->drawInRect(bounds());
        // Paints the pen strokes into the image context opened above, on top of the earlier layer
        // picture.
        drawRect(bounds());
    }
    layer->setImage(ui::GraphicsGetImageFromCurrentImageContext());
    ui::GraphicsEndImageContext();
    layer->setHidden(false);
    // The strokes are part of the image now; kept here, they would still show through the places
    // rubbed out.
    arrayStrokes_.clear();
    setNeedsDisplay();
}

void Canvas::touchBegan(cg::Point at) {
    arrayStrokes_.push_back(Stroke{ui::Color::greenColor(), currentSize_, {at}});
}

void Canvas::touchMoved(cg::Point at, cg::Point previous) {
    if (canEarse_) {
        auto& layer = imageView();
        const cg::Size size = layer->bounds().size;
        ui::GraphicsBeginImageContextWithOptions(size, false, 1);
        if (auto* ctx = ui::GraphicsGetCurrentContext()) {
            if (layer->image()) layer->image()->drawInRect({0, 0, size.width, size.height});
            // The touch point is the top left corner of the cleared square, not its centre.
            ctx->clearRect({at.x, at.y, kEraserSide, kEraserSide});
        }
        layer->setImage(ui::GraphicsGetImageFromCurrentImageContext());
        ui::GraphicsEndImageContext();
        return;
    }
    if (arrayStrokes_.empty() || previous.y >= bounds().size.height) return;
    arrayStrokes_.back().points.push_back(at);
    const double w = currentSize_;
    // Redraws only the box around the new segment, widened by the stroke width on each side. From
    // (10, 10) to (14, 13) at width 10 that is origin (0, 0), size 24 by 23.
    setNeedsDisplayInRect({std::min(at.x, previous.x) - w, std::min(at.y, previous.y) - w,
                           std::fabs(at.x - previous.x) + 2 * w, std::fabs(at.y - previous.y) + 2 * w});
}

void Canvas::drawRect(const cg::Rect&) {
    cg::Context* ctx = ui::GraphicsGetCurrentContext();
    if (!ctx) return;
    for (const auto& stroke : arrayStrokes_) {
        // A tap without a move leaves one point, which draws nothing.
        if (stroke.points.size() < 2) continue;
        ctx->setStrokeColor(stroke.color);
        ctx->setLineWidth(stroke.size);
        ctx->setLineJoin(cg::LineJoin::Round);
        ctx->setLineCap(cg::LineCap::Round);
        ctx->beginPath();
        ctx->moveToPoint(stroke.points[0].x, stroke.points[0].y);
        for (std::size_t i = 1; i < stroke.points.size(); ++i)
            ctx->addLineToPoint(stroke.points[i].x, stroke.points[i].y);
        ctx->strokePath();
    }
}

void Canvas::touchesBegan(const ui::TouchSet& touches, const ui::EventPtr&) {
    if (touches.empty() || !touches.front()) return;
    touchBegan(touches.front()->locationInView(this));
}

void Canvas::touchesMoved(const ui::TouchSet& touches, const ui::EventPtr&) {
    if (touches.empty() || !touches.front()) return;
    touchMoved(touches.front()->locationInView(this), touches.front()->previousLocationInView(this));
}
