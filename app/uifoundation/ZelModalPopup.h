#pragma once
// The program's modal pop-up: one shared instance that shows one dialog at a
// time over a screen and closes it again. Its slot holds the dialog's veil
// (a dimmed full-screen view holding the caller's panel); closeAction takes
// the veil off and empties the slot. Two dialogs:
// - the confirm dialog, "取消" and "确定" under the caller's panel; "取消"
//   closes it, "确定" calls the screen's subumitPopView, which closes it
//   when it is done;
// - the progress dialog, a looping ring over "正在抢礼物，请稍候...", until
//   closed.
// Main thread.

#include <memory>
#include <type_traits>

#include "app/widgets/ProgressBarView.h"
#include "ca/Animation.h"
#include "ns/Object.h"
#include "ui/View.h"
#include "ui/ViewController.h"

// What a screen implements to show the confirm dialog.
class ZelPopupSubmitting {
public:
    virtual ~ZelPopupSubmitting() = default;
    // The dialog's "确定".
    virtual void subumitPopView() = 0;
};

class ZelModalPopup : public ns::Object, public ca::AnimationDelegate {
    ZEL_OBJECT(ZelModalPopup, ns::Object)
public:
    static std::shared_ptr<ZelModalPopup> sharedInstance();

    // The confirm dialog around panel, over the screen's view.
    template <class Screen>
    void showWithContentView(const ui::ViewPtr& panel, const std::shared_ptr<Screen>& controller) {
        static_assert(std::is_base_of_v<ui::ViewController, Screen> && std::is_base_of_v<ZelPopupSubmitting, Screen>,
                      "the screen must be a view controller that answers subumitPopView");
        showConfirm(panel, controller, std::weak_ptr<ZelPopupSubmitting>(controller));
    }
    // The progress dialog around panel (which keeps the size the screen gave it).
    void showContentView(const ui::ViewPtr& panel, const std::shared_ptr<ui::ViewController>& controller);
    // Removes the open dialog, if any; the sender is not used.
    void closeAction(const ns::ObjectPtr& sender = nullptr);

    // The open dialog's veil, or null.
    const ui::ViewPtr& contentView() const { return contentView_; }
    // The progress dialog's ring while it shows.
    const ProgressBarViewPtr& progressView1() const { return progressView1_; }

    // The ring's end of stroke: keeps it filling, from empty again once full.
    void animationDidStop(const ca::AnimationPtr& anim, bool finished) override;

private:
    void showConfirm(const ui::ViewPtr& panel, const std::shared_ptr<ui::ViewController>& controller,
                     std::weak_ptr<ZelPopupSubmitting> submitter);
    // The dimmed view over the screen that holds panel; it becomes the slot's.
    ui::ViewPtr makeVeil(const ui::ViewPtr& panel);
    // On the next turn of the main queue: fade in and overshoot to full size.
    static void popIn(const ui::ViewPtr& panel);

    ui::ViewPtr contentView_;
    ProgressBarViewPtr progressView1_;
};
