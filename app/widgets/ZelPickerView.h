#pragma once
// A bottom panel for a platform picker: "取消" and "确定" above the picker,
// sliding up over a darkened screen and back down when dismissed. The owner
// fills the picker and hears of "确定" through the delegate. Main thread.

#include <memory>

#include "ui/PickerView.h"
#include "ui/View.h"

class ZelPickerViewDelegate {
public:
    virtual ~ZelPickerViewDelegate() = default;
    // nullopt: the delegate does not answer it.
    virtual std::optional<bool> commit() { return std::nullopt; }
};

class ZelPickerView : public ui::View {
    ZEL_VIEW(ZelPickerView, ui::View)
public:
    static constexpr double kSlideDuration = 0.3;

    // frame: the panel's, in the coordinates of the view it is shown in; the
    // sheet itself always covers the screen.
    void initWithFrame(const cg::Rect& frame) override;
    void showPickerInView(const ui::ViewPtr& view);
    void hidenView();
    void commit();

    const ui::PickerViewPtr& picker() const { return picker_; }
    void setPicker(ui::PickerViewPtr p) { picker_ = std::move(p); }
    std::shared_ptr<ZelPickerViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZelPickerViewDelegate> d) { delegate_ = std::move(d); }
    bool isHidden() const { return isHidden_; }
    void setIsHidden(bool on) { isHidden_ = on; }
    const ui::ViewPtr& contentView() const { return contentView_; }
    const ui::ViewPtr& maskView() const { return maskView_; }

private:
    ui::ViewPtr contentView_;
    ui::ViewPtr maskView_;
    bool isHidden_ = true;
    std::weak_ptr<ZelPickerViewDelegate> delegate_;
    ui::PickerViewPtr picker_;
};

using ZelPickerViewPtr = std::shared_ptr<ZelPickerView>;
