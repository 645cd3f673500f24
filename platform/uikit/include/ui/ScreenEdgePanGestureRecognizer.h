#pragma once
// UIScreenEdgePanGestureRecognizer: a pan whose touch comes down within 20
// points of one of the given edges of its window (the screen).

#include "ui/PanGestureRecognizer.h"
#include "ui/ViewController.h"

namespace ui {

class ScreenEdgePanGestureRecognizer : public PanGestureRecognizer {
    ZEL_OBJECT(ScreenEdgePanGestureRecognizer, PanGestureRecognizer)
public:
    static constexpr double kEdgeWidth = 20;

    RectEdge edges() const { return edges_; }
    void setEdges(RectEdge edges) { edges_ = edges; }

    void touchesBegan(const TouchSet& touches, const EventPtr& event) override;

private:
    RectEdge edges_ = RectEdgeNone;
};

}  // namespace ui
