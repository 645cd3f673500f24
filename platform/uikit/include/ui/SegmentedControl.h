#pragma once
// UISegmentedControl: a row of segments, each a title or an image, of which
// one is selected (or none, -1). Touching a segment highlights it; lifting
// inside it selects it and, when the selection changed (or the control is
// momentary), sends value-changed. Drawn in the tint colour: an outline,
// dividers, and the selected segment filled.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/Color.h"
#include "ui/Control.h"
#include "ui/Image.h"
#include "ui/TextAttributes.h"

namespace ui {

class SegmentedControl;
using SegmentedControlPtr = std::shared_ptr<SegmentedControl>;

// UISegmentedControlNoSegment.
inline constexpr long SegmentedControlNoSegment = -1;

class SegmentedControl : public Control {
    ZEL_VIEW(SegmentedControl, Control)
public:
    // One segment's content.
    struct Item {
        std::optional<std::string> title;
        ImagePtr image;
        Item() = default;
        Item(std::string t) : title(std::move(t)) {}
        Item(const char* t) : title(std::string(t)) {}
        Item(ImagePtr i) : image(std::move(i)) {}
    };

    // initWithItems: sized to fit (29 points high).
    template <class Self_ = SegmentedControl>
    static std::shared_ptr<Self_> createWithItems(std::vector<Item> items) {
        auto c = std::make_shared<Self_>();
        c->initWithItems(std::move(items));
        return c;
    }

    static constexpr double kDefaultHeight = 29;

    void initWithFrame(const cg::Rect& frame) override;
    virtual void initWithItems(std::vector<Item> items);

    std::size_t numberOfSegments() const { return segments_.size(); }
    // An index past the end appends.
    void insertSegmentWithTitle(std::string title, std::size_t segment, bool animated = false);
    void insertSegmentWithImage(ImagePtr image, std::size_t segment, bool animated = false);
    void removeSegmentAtIndex(std::size_t segment, bool animated = false);
    void removeAllSegments();
    // setTitle:forSegmentAtIndex: and the rest; an index out of range does nothing.
    void setTitle(std::optional<std::string> title, std::size_t segment);
    std::optional<std::string> titleForSegmentAtIndex(std::size_t segment) const;
    void setImage(ImagePtr image, std::size_t segment);
    ImagePtr imageForSegmentAtIndex(std::size_t segment) const;
    // 0: shares the room left by the fixed widths (the default).
    void setWidth(double width, std::size_t segment);
    double widthForSegmentAtIndex(std::size_t segment) const;
    using Control::setEnabled;
    void setEnabled(bool enabled, std::size_t segment);
    bool isEnabledForSegmentAtIndex(std::size_t segment) const;

    // -1: none. Setting it sends no event.
    long selectedSegmentIndex() const { return selected_; }
    void setSelectedSegmentIndex(long index);
    // Momentary: a touched segment lights up while touched but does not stay selected.
    bool isMomentary() const { return momentary_; }
    void setMomentary(bool on) { momentary_ = on; }
    // Segment widths follow their contents instead of being equal.
    bool apportionsSegmentWidthsByContent() const { return apportions_; }
    void setApportionsSegmentWidthsByContent(bool on);

    // Title attributes for a state (normal, selected, highlighted, disabled);
    // a state without its own uses the normal state's.
    void setTitleTextAttributes(std::optional<TextAttributes> attributes, ControlState state);
    std::optional<TextAttributes> titleTextAttributesForState(ControlState state) const;

    // The segment's frame in the control's coordinates.
    cg::Rect rectForSegmentAtIndex(std::size_t segment) const;
    // The segment under a point, or -1.
    long segmentAtPoint(cg::Point point) const;

    // A drawing step that every segmented control runs before its segments
    // (the program's background look; nothing by default).
    using BackgroundDrawer = std::function<void(SegmentedControl& control, const cg::Rect& rect)>;
    static void setBackgroundDrawer(BackgroundDrawer drawer);

    cg::Size sizeThatFits(cg::Size size) const override;
    void drawRect(const cg::Rect& rect) override;
    void tintColorDidChange() override;
    std::string visibleText() const override;

    bool beginTrackingWithTouch(const TouchPtr& touch, const EventPtr& event) override;
    bool continueTrackingWithTouch(const TouchPtr& touch, const EventPtr& event) override;
    void endTrackingWithTouch(const TouchPtr& touch, const EventPtr& event) override;
    void cancelTrackingWithEvent(const EventPtr& event) override;

private:
    struct Segment {
        Item item;
        double width = 0;
        bool enabled = true;
    };
    std::vector<double> segmentWidths(double total) const;
    double contentWidth(const Segment& s) const;
    TextAttributes attributesFor(ControlState state) const;

    std::vector<Segment> segments_;
    std::map<ControlState, TextAttributes> titleAttributes_;
    long selected_ = SegmentedControlNoSegment;
    long highlightedSegment_ = -1;
    bool momentary_ = false;
    bool apportions_ = false;
};

}  // namespace ui
