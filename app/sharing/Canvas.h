#pragma once
// The drawing surface of the brush editor: green strokes of the current
// width; in eraser mode the drawing so far lives in an image layer that a
// 30-point square clears wherever the touch moves. One touch at a time.

#include <memory>
#include <vector>

#include "ui/Color.h"
#include "ui/ImageView.h"
#include "ui/View.h"

class Canvas : public ui::View {
    ZEL_VIEW(Canvas, ui::View)
public:
    struct Stroke {
        ui::Color color;
        float size = 10;
        std::vector<cg::Point> points;
    };
    static constexpr double kEraserSide = 30;

    void initWithFrame(const cg::Rect& frame) override;
    void viewJustLoaded();

    float currentSize() const { return currentSize_; }
    void setCurrentSize(float size) { currentSize_ = size; }
    bool canEarse() const { return canEarse_; }
    void setCanEarse(bool on) { canEarse_ = on; }
    // Pen mode; eraser mode.
    void brush();
    void eraser();
    // The eraser layer, made on first use.
    const ui::ImageViewPtr& imageView();
    bool hasImageView() const { return imageView_ != nullptr; }
    const std::vector<Stroke>& arrayStrokes() const { return arrayStrokes_; }

    // The touches, by position in the canvas.
    void touchBegan(cg::Point at);
    void touchMoved(cg::Point at, cg::Point previous);

    void drawRect(const cg::Rect& rect) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::EventPtr& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::EventPtr& event) override;

private:
    std::vector<Stroke> arrayStrokes_;
    float currentSize_ = 10;
    bool canEarse_ = false;
    ui::ImageViewPtr imageView_;
};
