#include "ui/Previewing.h"

#include <algorithm>

#include "ui/ActionSheet.h"
#include "ui/Application.h"
#include "ui/GraphicsContext.h"
#include "ui/ImageEffects.h"
#include "ui/ImageView.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/Screen.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS_NAMED(ui::PreviewingContext, "UIPreviewingContext")

namespace ui {

namespace previewing_detail {
std::vector<PreviewingContextPtr>& registrations() {
    static std::vector<PreviewingContextPtr> all;
    return all;
}
void prune() {
    auto& all = registrations();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [](const PreviewingContextPtr& c) { return !c->sourceView() || !c->owner(); }),
              all.end());
}
// The actions of a shown peek, as a sheet; the sheet's choice picks one.
class ActionsSheetDelegate : public ns::Object, public ActionSheetDelegate {
    ZEL_OBJECT(ActionsSheetDelegate, ns::Object)
public:
    void actionSheetClickedButtonAtIndex(ActionSheet& sheet, long index) override {
        if (index == sheet.cancelButtonIndex()) return testing::endPeek();
        testing::choosePeekAction(sheet.buttonTitleAtIndex(index));
    }
};

struct Peek {
    PreviewingContextPtr context;
    ViewControllerPtr preview;
    WindowPtr overlay;  // while the peek shows on screen
    std::shared_ptr<ActionsSheetDelegate> sheetDelegate;
};
Peek& currentPeek() {
    static Peek p;
    return p;
}
void clearPeek() {
    auto& p = currentPeek();
    if (p.overlay) p.overlay->setHidden(true);
    p = {};
}

void showActions() {
    auto& p = currentPeek();
    auto provider = std::dynamic_pointer_cast<PreviewActionItemsProvider>(p.preview);
    if (!provider || !p.overlay) return;
    std::vector<std::string> titles;
    for (const auto& a : provider->previewActionItems()) titles.push_back(a.title);
    p.sheetDelegate = ActionsSheetDelegate::create();
    ActionSheet::createWithTitle("", p.sheetDelegate, "取消", std::nullopt, titles)->showInView(p.overlay.get());
}

// The preview over everything: a second press commits it, a swipe up shows its actions.
// What lies under the overlay, blurred as the system blurs it behind a
// preview, so that the screen's texts do not read through the card.
ImagePtr blurredBackdrop(const cg::Rect& bounds) {
    auto key = Application::sharedApplication()->keyWindow();
    if (!key) return nullptr;
    GraphicsBeginImageContextWithOptions(bounds.size, true, 1);
    if (auto* context = GraphicsGetCurrentContext()) key->layer()->renderInContext(*context);
    auto shot = GraphicsGetImageFromCurrentImageContext();
    GraphicsEndImageContext();
    return shot ? applyBlurWithRadius(*shot, 12, Color::colorWithWhite(0.1, 0.45), 1.4) : nullptr;
}

void showOverlay() {
    auto& p = currentPeek();
    const auto bounds = Screen::mainScreen()->bounds();
    auto overlay = Window::create();
    overlay->setFrame(bounds);
    overlay->setWindowLevel(WindowLevelAlert - 1);
    overlay->setBackgroundColor(Color::colorWithWhite(0, 0.4));
    if (auto backdrop = blurredBackdrop(bounds)) {
        auto picture = ImageView::createWithImage(backdrop);
        picture->setFrame(bounds);
        overlay->addSubview(picture);
    }
    const auto& view = p.preview->view();
    view->setFrame(bounds);
    view->setBackgroundColor(Color::clearColor());
    overlay->addSubview(view);
    auto press =
        GestureRecognizer::createWithAction<TapGestureRecognizer>([](GestureRecognizer&) { testing::commitPeek(); });
    overlay->addGestureRecognizer(press);
    auto swipe = GestureRecognizer::createWithAction<SwipeGestureRecognizer>([](GestureRecognizer&) { showActions(); });
    swipe->setDirection(SwipeGestureRecognizerDirectionUp);
    overlay->addGestureRecognizer(swipe);
    overlay->setHidden(false);
    p.overlay = overlay;
}

// One long press on the screen's view serves all its source views (a table
// takes its cells' touches itself): it peeks the source view under the finger.
void attachPress(ViewController& owner) {
    static std::vector<std::weak_ptr<ViewController>> served;
    served.erase(std::remove_if(served.begin(), served.end(), [](const auto& w) { return w.expired(); }), served.end());
    for (const auto& w : served)
        if (w.lock().get() == &owner) return;
    served.push_back(owner.self<ViewController>());
    std::weak_ptr<ViewController> weakOwner = owner.self<ViewController>();
    auto press = GestureRecognizer::createWithAction<LongPressGestureRecognizer>([weakOwner](GestureRecognizer& g) {
        auto o = weakOwner.lock();
        if (!o || g.state() != GestureRecognizerState::Began) return;
        prune();
        for (auto it = registrations().rbegin(); it != registrations().rend(); ++it) {
            auto source = (*it)->sourceView();
            if ((*it)->owner() != o.get() || !source || !source->window()) continue;
            const auto point = g.locationInView(source.get());
            if (!source->bounds().contains(point)) continue;
            if (testing::peek(*source, point)) showOverlay();
            return;
        }
    });
    owner.view()->addGestureRecognizer(press);
}
}  // namespace previewing_detail

using namespace previewing_detail;

ViewController* PreviewingContext::owner() const { return owner_.lock().get(); }

PreviewingContextPtr registerForPreviewingWithDelegate(ViewController& owner,
                                                       std::weak_ptr<ViewControllerPreviewingDelegate> delegate,
                                                       const ViewPtr& sourceView) {
    prune();
    auto d = delegate.lock();
    for (const auto& c : registrations())
        if (c->owner() == &owner && c->sourceView() == sourceView && c->delegate() == d) return c;
    auto c = PreviewingContext::create();
    c->owner_ = owner.self<ViewController>();
    c->sourceView_ = sourceView;
    c->delegate_ = std::move(delegate);
    registrations().push_back(c);
    attachPress(owner);
    return c;
}

void unregisterForPreviewingWithContext(const PreviewingContextPtr& context) {
    auto& all = registrations();
    all.erase(std::remove(all.begin(), all.end(), context), all.end());
}

PreviewingContextPtr previewingContextForView(const View& view) {
    prune();
    for (const View* v = &view; v; v = v->superview())
        for (auto it = registrations().rbegin(); it != registrations().rend(); ++it)
            if ((*it)->sourceView().get() == v) return *it;
    return nullptr;
}

namespace testing {

ViewControllerPtr peek(const View& view, cg::Point location) {
    endPeek();
    auto context = previewingContextForView(view);
    if (!context) return nullptr;
    auto delegate = context->delegate();
    auto source = context->sourceView();
    if (!delegate || !source) return nullptr;
    const auto point = view.convertPointToView(location, source.get());
    auto preview = delegate->previewingContextViewControllerForLocation(*context, point);
    if (preview) currentPeek() = {context, preview};
    return preview;
}

bool commitPeek() {
    auto p = currentPeek();
    clearPeek();
    if (!p.preview) return false;
    if (auto d = p.context->delegate()) d->previewingContextCommitViewController(*p.context, p.preview);
    return true;
}

std::vector<std::string> peekActionTitles() {
    std::vector<std::string> titles;
    if (auto provider = std::dynamic_pointer_cast<PreviewActionItemsProvider>(currentPeek().preview))
        for (const auto& a : provider->previewActionItems()) titles.push_back(a.title);
    return titles;
}

bool choosePeekAction(const std::string& title) {
    auto p = currentPeek();
    auto provider = std::dynamic_pointer_cast<PreviewActionItemsProvider>(p.preview);
    if (!provider) return false;
    for (const auto& a : provider->previewActionItems())
        if (a.title == title) {
            clearPeek();
            if (a.handler) a.handler(a, *p.preview);
            return true;
        }
    return false;
}

void endPeek() { clearPeek(); }

}  // namespace testing
}  // namespace ui

ZEL_DEFINE_CLASS_NAMED(ui::previewing_detail::ActionsSheetDelegate, "UIPreviewActionsSheetDelegate")
