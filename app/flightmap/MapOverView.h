#pragma once
// The radar map's bottom panels: a view with a resting frame that it slides
// to (shown) or below (hidden), telling its delegate after every move; the
// airport-plans panel with its count text, and its radar-scan animation.

#include <memory>
#include <string>

#include "cg/Geometry.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

class MapOverView;

class MapOverViewDelegate {
public:
    virtual ~MapOverViewDelegate() = default;
    virtual void viewUpdateFrame(MapOverView&, const cg::Rect&) {}
};

class MapOverView : public ui::View {
    ZEL_VIEW(MapOverView, ui::View)
public:
    virtual void moveToShow();
    // Wholly below the resting frame: its own height plus 10 lower.
    virtual void moveToHide();
    const cg::Rect& defaultFrame() const { return defaultFrame_; }
    void setDefaultFrame(const cg::Rect& r) { defaultFrame_ = r; }
    std::shared_ptr<MapOverViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MapOverViewDelegate> d) { delegate_ = std::move(d); }

protected:
    void tellDelegate();

private:
    cg::Rect defaultFrame_{};
    std::weak_ptr<MapOverViewDelegate> delegate_;
};

// The sweep over the little radar: down in 2 s, a pause of 1 s, up in 2 s,
// a pause, for as long as the view is in a window.
class PlanScanView : public ui::ImageView {
    ZEL_VIEW(PlanScanView, ui::ImageView)
public:
    void init() override;
    void initWithFrame(const cg::Rect& frame) override;
    void doAnimation();
    void doAnimationUp();
    void didMoveToWindow() override;
    const ui::ImageViewPtr& planscan() const { return planscan_; }
    bool isScanning() const { return scanning_; }

private:
    // The next half of the cycle one second later, unless the view has left the window.
    void after(void (PlanScanView::*half)());
    void sweep(const char* image, bool down, void (PlanScanView::*next)());
    ui::ImageViewPtr planscan_;
    bool scanning_ = false;
};

class AirportPlansView : public MapOverView {
    ZEL_VIEW(AirportPlansView, MapOverView)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void setPlansText(const std::string& text);
    const ui::LabelPtr& textLabel() const { return textLabel_; }
    const std::shared_ptr<PlanScanView>& scanView() const { return scan_; }

private:
    ui::LabelPtr textLabel_;
    std::shared_ptr<PlanScanView> scan_;
};
