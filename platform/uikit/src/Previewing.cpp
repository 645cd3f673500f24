#include "ui/Previewing.h"

#include <algorithm>

#include "ui/View.h"
#include "ui/ViewController.h"

ZEL_DEFINE_CLASS_NAMED(ui::PreviewingContext, "UIPreviewingContext")

namespace ui {

namespace {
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
struct Peek {
    PreviewingContextPtr context;
    ViewControllerPtr preview;
};
Peek& currentPeek() {
    static Peek p;
    return p;
}
}  // namespace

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
    currentPeek() = {};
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
            currentPeek() = {};
            if (a.handler) a.handler(a, *p.preview);
            return true;
        }
    return false;
}

void endPeek() { currentPeek() = {}; }

}  // namespace testing
}  // namespace ui
