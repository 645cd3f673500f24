#pragma once
// A label whose text can be pinned to the top, bottom, left, right or centre
// of its frame, described in a chained style:
//   label->textAlign([](ZWMaker& make) { make.addAlignType()(12)->addAlignType()(11); });
// pins it to the bottom left. The edges ever applied are remembered, and a
// later centre sees them. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ns/Object.h"
#include "ui/Label.h"

// The alignment types; other values are ignored.
namespace ZWAlignType {
inline constexpr unsigned Top = 10;
inline constexpr unsigned Left = 11;
inline constexpr unsigned Bottom = 12;
inline constexpr unsigned Right = 13;
inline constexpr unsigned Center = 14;
}  // namespace ZWAlignType

class ZWMaker : public ns::Object {
    ZEL_OBJECT(ZWMaker, ns::Object)
public:
    // Appends a type and hands the maker back, for chaining. The function
    // holds the maker weakly: call it inside the textAlign block.
    std::function<ZWMaker*(unsigned type)> addAlignType();
    const std::vector<unsigned>& typeArray() const { return typeArray_; }

private:
    std::vector<unsigned> typeArray_;
};

class ZWVerticalAlignLabel : public ui::Label {
    ZEL_VIEW(ZWVerticalAlignLabel, ui::Label)
public:
    void textAlign(const std::function<void(ZWMaker& make)>& block);

    cg::Rect textRectForBounds(const cg::Rect& bounds, long numberOfLines) const override;
    void drawTextInRect(const cg::Rect& rect) override;

    bool hasTop() const { return hasTop_; }
    void setHasTop(bool on) { hasTop_ = on; }
    bool hasLeft() const { return hasLeft_; }
    void setHasLeft(bool on) { hasLeft_ = on; }
    bool hasBottom() const { return hasBottom_; }
    void setHasBottom(bool on) { hasBottom_ = on; }
    bool hasRight() const { return hasRight_; }
    void setHasRight(bool on) { hasRight_ = on; }
    const std::optional<std::vector<unsigned>>& typeArray() const { return typeArray_; }
    void setTypeArray(std::optional<std::vector<unsigned>> types) {
        typeArray_ = std::move(types);
        setNeedsDisplay();
    }

private:
    // The placement remembers edges, as the platform calls it from const paths.
    mutable bool hasTop_ = false, hasLeft_ = false, hasBottom_ = false, hasRight_ = false;
    std::optional<std::vector<unsigned>> typeArray_;
};
