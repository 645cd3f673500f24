#pragma once
// A bottom sheet shown at once over a dimmed backdrop on the window: a green
// 44-point bar with "确定" on the right (and, in the owner's form, "取消" on
// the left and the title between) and, below it, a grey content view for the
// owner's own control. Confirm tells the delegate and takes the
// sheet and its backdrop away; touches on the backdrop do nothing. Main thread.

#include <memory>
#include <optional>
#include <string>

#include "ui/ActionSheet.h"
#include "ui/ScrollView.h"
#include "ui/Toolbar.h"
#include "ui/View.h"
#include "ui/ViewController.h"

class ITevraActionDelegate {
public:
    virtual ~ITevraActionDelegate() = default;
    virtual void buttonDidSelected() {}
    virtual void cancelDidSelected() {}
};

class TevraActionSheet : public ui::View {
    ZEL_VIEW(TevraActionSheet, ui::View)
public:
    // The title is not shown. table: a scroll view whose position comes back on close.
    static std::shared_ptr<TevraActionSheet> createWithHeight(float height, const std::string& title,
                                                              std::shared_ptr<ui::ScrollView> table) {
        auto s = std::make_shared<TevraActionSheet>();
        s->initWithHeight(height, title, std::move(table));
        return s;
    }
    // The owner's sheet: the same green bar with "取消", the title and "确定",
    // over an opaque body; the screen hears that it will show again.
    static std::shared_ptr<TevraActionSheet> createWithHeight(float height, const std::string& title,
                                                              std::shared_ptr<ui::ScrollView> table,
                                                              std::shared_ptr<ui::ViewController> viewController) {
        auto s = std::make_shared<TevraActionSheet>();
        s->initWithHeight(height, title, std::move(table), std::move(viewController));
        return s;
    }
    virtual void initWithHeight(float height, const std::string& title, std::shared_ptr<ui::ScrollView> table);
    virtual void initWithHeight(float height, const std::string& title, std::shared_ptr<ui::ScrollView> table,
                                std::shared_ptr<ui::ViewController> viewController);

    void showInView(const ui::View& view);
    void done();
    void cancel();

    const ui::ViewPtr& view() const { return view_; }
    void setView(ui::ViewPtr v) { view_ = std::move(v); }
    const ui::ToolbarPtr& toolBar() const { return toolBar_; }
    void setToolBar(ui::ToolbarPtr t) { toolBar_ = std::move(t); }
    const std::shared_ptr<ui::ScrollView>& table() const { return table_; }
    void setTable(std::shared_ptr<ui::ScrollView> t) { table_ = std::move(t); }
    std::shared_ptr<ui::ViewController> viewControl() const { return viewControl_.lock(); }
    void setViewControl(const std::shared_ptr<ui::ViewController>& c) { viewControl_ = c; }
    std::shared_ptr<ITevraActionDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ITevraActionDelegate> d) { delegate_ = std::move(d); }
    ui::ViewPtr overView() const { return overView_.lock(); }

private:
    void buildContent(float height);
    void close(bool confirmed);

    float height_ = 0;
    ui::ToolbarPtr toolBar_;
    ui::ViewPtr view_;
    std::shared_ptr<ui::ScrollView> table_;
    cg::Point contentSet_{};
    // The screen that shows the sheet and usually keeps it: never held strongly.
    std::weak_ptr<ui::ViewController> viewControl_;
    // The backdrop holds the sheet; the window holds the backdrop while it shows.
    std::weak_ptr<ui::View> overView_;
    std::weak_ptr<ITevraActionDelegate> delegate_;
};

using TevraActionSheetPtr = std::shared_ptr<TevraActionSheet>;
