#pragma once
// Peek and pop (UIViewControllerPreviewing): a screen registers a source
// view with a delegate; a firm press on it asks the delegate for a preview
// screen (peek), a firmer press commits it, and a swipe up on the preview
// shows the preview's actions. Registrations live as long as their screen
// and source view. The test driver below stands in for the presses.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cg/Geometry.h"
#include "ns/Object.h"

namespace ui {

class View;
class ViewController;
using ViewPtr = std::shared_ptr<View>;
using ViewControllerPtr = std::shared_ptr<ViewController>;

// UIPreviewAction (default style).
struct PreviewAction {
    std::string title;
    std::function<void(const PreviewAction&, ViewController& previewViewController)> handler;
    static PreviewAction actionWithTitle(std::string title,
                                         std::function<void(const PreviewAction&, ViewController&)> handler) {
        return {std::move(title), std::move(handler)};
    }
};

// A preview screen that offers actions answers this.
class PreviewActionItemsProvider {
public:
    virtual ~PreviewActionItemsProvider() = default;
    virtual std::vector<PreviewAction> previewActionItems() = 0;
};

class PreviewingContext;

class ViewControllerPreviewingDelegate {
public:
    virtual ~ViewControllerPreviewingDelegate() = default;
    // location is in the source view's coordinates; nullptr shows no preview.
    virtual ViewControllerPtr previewingContextViewControllerForLocation(PreviewingContext& context,
                                                                         cg::Point location) = 0;
    virtual void previewingContextCommitViewController(PreviewingContext& context,
                                                       const ViewControllerPtr& viewControllerToCommit) = 0;
};

class PreviewingContext : public ns::Object {
    ZEL_OBJECT(PreviewingContext, ns::Object)
public:
    ViewPtr sourceView() const { return sourceView_.lock(); }
    // The area that stays sharp around the press; the source view's bounds until set.
    const std::optional<cg::Rect>& sourceRect() const { return sourceRect_; }
    void setSourceRect(const cg::Rect& r) { sourceRect_ = r; }
    std::shared_ptr<ViewControllerPreviewingDelegate> delegate() const { return delegate_.lock(); }
    ViewController* owner() const;

private:
    friend std::shared_ptr<PreviewingContext> registerForPreviewingWithDelegate(
        ViewController&, std::weak_ptr<ViewControllerPreviewingDelegate>, const ViewPtr&);
    std::weak_ptr<ViewController> owner_;
    std::weak_ptr<View> sourceView_;
    std::weak_ptr<ViewControllerPreviewingDelegate> delegate_;
    std::optional<cg::Rect> sourceRect_;
};
using PreviewingContextPtr = std::shared_ptr<PreviewingContext>;

// registerForPreviewingWithDelegate:sourceView: of the screen; registering a
// source view again for the same screen and delegate gives its context back.
PreviewingContextPtr registerForPreviewingWithDelegate(ViewController& owner,
                                                       std::weak_ptr<ViewControllerPreviewingDelegate> delegate,
                                                       const ViewPtr& sourceView);
void unregisterForPreviewingWithContext(const PreviewingContextPtr& context);
// The live registration whose source view is view or holds it; nullptr when none.
PreviewingContextPtr previewingContextForView(const View& view);

namespace testing {
// A firm press at a point of view (its own coordinates): the preview the
// delegate gives, kept as the current peek; nullptr when none.
ViewControllerPtr peek(const View& view, cg::Point location);
// The press goes on: commits the current peek. False without one.
bool commitPeek();
// Swipe up on the current peek: its action titles.
std::vector<std::string> peekActionTitles();
// Taps an action of the current peek, which ends the peek. False when no such action.
bool choosePeekAction(const std::string& title);
// The press is lifted: the peek ends without a commit.
void endPeek();
}  // namespace testing

}  // namespace ui
