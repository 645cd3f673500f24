/*
 * Stores the kind and value lists for the chart views and resets the selection with each new point
 * list.
 */
#include "app/airport/DrawSeriesView.h"

ZEL_DEFINE_CLASS(DrawSeriesView)

void DrawSeriesView::initWithFrame(const cg::Rect& frame, const ns::Value& points,
                                   const std::optional<ns::Value>& reserve, std::int32_t chatType) {
    ui::View::initWithFrame(frame);
    type_ = chatType;
    resetPointArray(points, reserve);
}

void DrawSeriesView::resetPointArray(const ns::Value& points, const std::optional<ns::Value>& reserve) {
    pointArray_ = points.isArray() ? points : ns::Value::emptyArray();
    // 24 points select index 23; an empty or non-array list gives -1, meaning no hour.
    selectedButtonIndex_ = long(pointArray_.count()) - 1;
    if (reserve) reserveArray_ = *reserve;
}
