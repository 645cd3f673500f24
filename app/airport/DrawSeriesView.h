#pragma once
// What the two drawing views of the trend charts share: the chart kind, the
// point list (actual or only values), the reserve list (planned values) and
// the hour whose dot shows large (the last one after creation and a reset).

#include <cstdint>
#include <memory>
#include <optional>

#include "ns/Value.h"
#include "ui/View.h"

class DrawSeriesView : public ui::View {
    ZEL_VIEW(DrawSeriesView, ui::View)
public:
    using ui::View::initWithFrame;
    virtual void initWithFrame(const cg::Rect& frame, const ns::Value& points, const std::optional<ns::Value>& reserve,
                               std::int32_t chatType);
    // Without a reserve list the earlier one stays; the caller redraws.
    void resetPointArray(const ns::Value& points, const std::optional<ns::Value>& reserve);

    std::int32_t type() const { return type_; }
    const ns::Value& pointArray() const { return pointArray_; }
    const ns::Value& reserveArray() const { return reserveArray_; }
    long selectedButtonIndex() const { return selectedButtonIndex_; }

protected:
    template <class T>
    static std::shared_ptr<T> make(const cg::Rect& frame, const ns::Value& points,
                                   const std::optional<ns::Value>& reserve, std::int32_t chatType) {
        auto v = std::make_shared<T>();
        v->initWithFrame(frame, points, reserve, chatType);
        return v;
    }

    std::int32_t type_ = 0;
    ns::Value pointArray_, reserveArray_;
    long selectedButtonIndex_ = -1;
};
