#include "UpdateCycle.h"

#include <unordered_set>

#include "ns/Singleton.h"
#include "ui/View.h"

namespace ui {
namespace update_cycle_detail {
// Layout that asks for more layout settles within this many rounds of one pass.
constexpr int kMaxLayoutRounds = 8;
}  // namespace update_cycle_detail

UpdateCycle& UpdateCycle::shared() {
    return *ns::sharedInstance<UpdateCycle>([] { return std::make_shared<UpdateCycle>(); });
}

UpdateCycle::UpdateCycle() {
    observer_ = ns::RunLoop::main().addObserver(
        ns::RunLoop::BeforeWaiting, [this](ns::RunLoop::Activity) { run(); }, kObserverOrder);
}

UpdateCycle::~UpdateCycle() { ns::RunLoop::main().removeObserver(observer_); }

void UpdateCycle::layoutNeeded(View& view) { layout_.push_back(view.weakSelf<View>()); }

void UpdateCycle::displayNeeded(View& view) { display_.push_back(view.weakSelf<View>()); }

void UpdateCycle::run() {
    if (running_) return;
    running_ = true;
    layoutPass();
    displayPass();
    running_ = false;
}

void UpdateCycle::layoutPass() {
    for (int round = 0; round < update_cycle_detail::kMaxLayoutRounds && !layout_.empty(); ++round) {
        auto pending = std::move(layout_);
        layout_.clear();
        std::unordered_set<View*> roots;
        std::vector<ViewPtr> order;
        for (auto& weak : pending) {
            auto v = weak.lock();
            if (!v || !(v->needsLayout_ || v->subtreeNeedsLayout_)) continue;
            // The view may have moved since it asked: mark its present ancestors.
            v->markAncestorsForLayout();
            View* root = v.get();
            while (root->superview_) root = root->superview_;
            if (roots.insert(root).second) order.push_back(root->self<View>());
        }
        for (auto& root : order) root->layoutSubtree();
    }
}

void UpdateCycle::displayPass() {
    auto pending = std::move(display_);
    display_.clear();
    for (auto& weak : pending)
        if (auto v = weak.lock()) v->layer()->displayIfNeeded();
}

}  // namespace ui
