#pragma once
// NSAttributedString / NSMutableAttributedString: UTF-8 text with attribute
// runs over UTF-16 ranges (as Foundation counts). A plain value.

#include <string>
#include <string_view>
#include <vector>

#include "cg/Geometry.h"
#include "ns/String.h"
#include "ui/TextAttributes.h"

namespace ui {

class AttributedString {
public:
    struct Run {
        ns::Range range;
        TextAttributes attributes;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text, TextAttributes attributes = {});

    const std::string& string() const { return text_; }
    // In UTF-16 units.
    std::size_t length() const { return length16_; }
    // Runs covering the whole text in order (none for empty text).
    const std::vector<Run>& runs() const { return runs_; }
    // The attributes at a UTF-16 index (defaults past the end), and the run's range.
    TextAttributes attributesAtIndex(std::size_t index, ns::Range* effectiveRange = nullptr) const;

    // Ranges are cut to the text; an empty range changes nothing.
    void addAttributes(const TextAttributes& attributes, ns::Range range);
    void setAttributes(const TextAttributes& attributes, ns::Range range);
    void addForegroundColor(const Color& color, ns::Range range);
    void addFont(const FontPtr& font, ns::Range range);
    void appendAttributedString(const AttributedString& other);
    void append(std::string_view text, const TextAttributes& attributes = {});

    // NSStringDrawing on the current UIKit context.
    cg::Size size() const;
    cg::Rect boundingRectWithSize(cg::Size size, unsigned options) const;
    void drawAtPoint(cg::Point p) const;
    void drawInRect(const cg::Rect& rect) const;
    void drawWithRect(const cg::Rect& rect, unsigned options) const;

    bool operator==(const AttributedString& o) const;

private:
    void splitAt(std::size_t index16);
    void coalesce();

    std::string text_;
    std::size_t length16_ = 0;
    std::vector<Run> runs_;
};

}  // namespace ui
