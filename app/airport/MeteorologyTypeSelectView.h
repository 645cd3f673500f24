#pragma once
// The kind picker of the meteorology screen: a dimmed full-screen cover with
// a panel of tiles in rows of three, one a kind; a tap outside the panel or
// on its header closes it. The panel is rebuilt from the delegate whenever
// the view draws.

#include <memory>
#include <optional>

#include "ui/Button.h"
#include "ui/ImageView.h"

class MeteorologyTypeSelectViewDelegate {
public:
    virtual ~MeteorologyTypeSelectViewDelegate() = default;
    virtual long numberOfTypes() = 0;
    virtual ui::ViewPtr typeViewAtIndex(long index) = 0;
    virtual double heightOfRow(long row) = 0;
    // nullopt: the delegate does not answer it.
    virtual std::optional<bool> selectedTypeAtIndex(long index) {
        (void)index;
        return std::nullopt;
    }
};

class MeteorologyTypeSelectView : public ui::View {
    ZEL_VIEW(MeteorologyTypeSelectView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;
    // Fades in on the key window.
    void show();
    // Fades out and leaves the window.
    void hiden();
    void selectedType(ui::Button& tile);
    void drawRect(const cg::Rect& rect) override;
    // The tiles from the delegate (what drawing does).
    void rebuildPanel();

    std::shared_ptr<MeteorologyTypeSelectViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MeteorologyTypeSelectViewDelegate> d) { delegate_ = std::move(d); }
    const ui::ImageViewPtr& contentView() const { return contentView_; }

private:
    std::weak_ptr<MeteorologyTypeSelectViewDelegate> delegate_;
    ui::ImageViewPtr contentView_;
};
