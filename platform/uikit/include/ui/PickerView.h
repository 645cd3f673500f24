#pragma once
// UIPickerView: one spinning wheel per component, drawn as the platform's
// wheels (rows bend away on a cylinder and fade towards the edges) with the
// selection band across the middle; 216 points tall.
//
// Each wheel is a scroll view of its rows; a drag or flick ends with the
// wheel aligned on a row, which then becomes the component's selection
// (pickerViewDidSelectRow). A tap on a row turns the wheel to it.
// selectRow turns the wheel without telling the delegate. Rows come from
// the delegate as titles or as views (handed back for reuse when they
// leave the wheel); only the rows on the wheel have views.
//
// Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/Font.h"
#include "ui/View.h"

namespace ui {

class PickerView;

// UIPickerViewDataSource: both required.
class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual long numberOfComponentsInPickerView(PickerView& pickerView) = 0;
    virtual long pickerViewNumberOfRowsInComponent(PickerView& pickerView, long component) = 0;
};

// UIPickerViewDelegate; every operation is optional.
class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    // nullopt: the width shared out evenly.
    virtual std::optional<double> pickerViewWidthForComponent(PickerView& pickerView, long component) {
        (void)pickerView;
        (void)component;
        return std::nullopt;
    }
    // nullopt: 32.
    virtual std::optional<double> pickerViewRowHeightForComponent(PickerView& pickerView, long component) {
        (void)pickerView;
        (void)component;
        return std::nullopt;
    }
    virtual std::optional<std::string> pickerViewTitleForRow(PickerView& pickerView, long row, long component) {
        (void)pickerView;
        (void)row;
        (void)component;
        return std::nullopt;
    }
    // A view for the row, which may be reusingView (a row view that left the
    // wheel); null: the title is shown instead.
    virtual ViewPtr pickerViewViewForRow(PickerView& pickerView, long row, long component, ViewPtr reusingView) {
        (void)pickerView;
        (void)row;
        (void)component;
        (void)reusingView;
        return nullptr;
    }
    virtual void pickerViewDidSelectRow(PickerView& pickerView, long row, long component) {
        (void)pickerView;
        (void)row;
        (void)component;
    }
};

namespace picker_view_detail {
class Wheel;
class WheelDelegate;
}  // namespace picker_view_detail

class PickerView : public View {
    ZEL_VIEW(PickerView, View)
public:
    static constexpr double kHeight = 216;
    static constexpr double kDefaultRowHeight = 32;

    PickerView();
    ~PickerView() override;
    // A zero height becomes 216, a zero width the screen's.
    void initWithFrame(const cg::Rect& frame) override;

    // Held weakly.
    std::shared_ptr<PickerViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<PickerViewDataSource> dataSource);
    std::shared_ptr<PickerViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PickerViewDelegate> delegate);

    // The band's lines show always, as on the platform; kept for code that sets it.
    bool showsSelectionIndicator() const { return showsSelectionIndicator_; }
    void setShowsSelectionIndicator(bool on) { showsSelectionIndicator_ = on; }

    long numberOfComponents();
    long numberOfRowsInComponent(long component);
    cg::Size rowSizeForComponent(long component);
    // Counts and rows read again; selections past the end move to the last row.
    void reloadAllComponents();
    void reloadComponent(long component);
    // Turns the wheel to the row (clamped), animated or at once; the
    // delegate is not told.
    void selectRow(long row, long component, bool animated);
    // -1 when the component has no rows.
    long selectedRowInComponent(long component);
    // The row's view while it is on the wheel, else null.
    ViewPtr viewForRow(long row, long component);
    // The component's wheel (a scroll view), for the test driver; null when none.
    ViewPtr wheelForComponent(long component);

    cg::Size sizeThatFits(cg::Size size) const override;
    void layoutSubviews() override;

private:
    friend class picker_view_detail::Wheel;
    friend class picker_view_detail::WheelDelegate;

    void reloadIfNeeded();
    void rebuildWheels();
    void wheelSettled(long component);

    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    bool showsSelectionIndicator_ = false;
    bool needsReload_ = true;
    std::vector<std::shared_ptr<picker_view_detail::Wheel>> wheels_;
    std::vector<std::shared_ptr<picker_view_detail::WheelDelegate>> wheelDelegates_;
    ViewPtr topLine_, bottomLine_;
};

using PickerViewPtr = std::shared_ptr<PickerView>;

}  // namespace ui
