/*
 * Keeps a stack of transaction frames in one shared State. Settings go to the top frame, while
 * lookups walk from the innermost frame outwards until one has the value. A setting made with
 * nothing open creates an implicit frame, which a run-loop observer commits before the loop waits.
 * Completion blocks sit in groups that count running animations; a block may run once its frame is
 * committed and the count is back at zero.
 */
#include "ca/Transaction.h"

#include "LayerInternal.h"
#include "ns/RunLoop.h"
#include "ns/Singleton.h"

namespace ca {

namespace transaction_detail {

// A completion block and the animations it waits for.
struct Group {
    std::function<void()> block;
    long pending = 0;
    bool committed = false;
    bool fired = false;
};

// An empty optional means the frame has no say and the lookup moves on to the frame outside it.
// Timing needs its own flag, because an empty timing is itself a value that can be set.
struct Frame {
    bool implicit = false;
    std::optional<bool> disableActions;
    std::optional<double> duration;
    bool timingSet = false;
    std::optional<MediaTimingFunction> timing;
    std::vector<std::shared_ptr<Group>> groups;
};

struct State {
    std::vector<Frame> stack;
    ns::RunLoop::ObserverId observer = 0;
    ~State() {
        if (observer) ns::RunLoop::main().removeObserver(observer);
    }
};

// After the other observers of the turn, as Core Animation's commit.
constexpr int kCommitOrder = 2000000;

std::shared_ptr<State> state() {
    return ns::sharedInstance<State>([] { return std::make_shared<State>(); });
}

// The flag is set and the block moved out before the call, so a block that leads back here finds
// nothing left to run.
void fireGroup(const std::shared_ptr<Group>& g) {
    if (g->fired) return;
    g->fired = true;
    auto block = std::move(g->block);
    g->block = nullptr;
    if (block) block();
}

Frame& top() {
    auto st = state();
    if (st->stack.empty()) {
        Frame f;
        f.implicit = true;
        st->stack.push_back(std::move(f));
        if (!st->observer) {
            st->observer = ns::RunLoop::main().addObserver(
                ns::RunLoop::BeforeWaiting, [](ns::RunLoop::Activity) { Transaction::flush(); }, kCommitOrder,
                ns::RunLoop::kCommonModes);
        }
    }
    return st->stack.back();
}

void commitFrame(Frame& f) {
    for (auto& g : f.groups) {
        g->committed = true;
        // Posted even when nothing is pending, so the block runs from the run loop and not inside
        // commit().
        if (g->pending <= 0) ns::RunLoop::main().post([g] { fireGroup(g); });
    }
}

}  // namespace transaction_detail

void Transaction::begin() {
    auto st = transaction_detail::state();
    st->stack.emplace_back();
}

void Transaction::commit() {
    auto st = transaction_detail::state();
    if (st->stack.empty()) return;
    transaction_detail::Frame f = std::move(st->stack.back());
    st->stack.pop_back();
    transaction_detail::commitFrame(f);
}

void Transaction::flush() {
    auto st = transaction_detail::state();
    // With begin() called over an implicit frame the size is 2, so both stay open until a later
    // turn.
    if (st->stack.size() == 1 && st->stack.front().implicit) commit();
}

bool Transaction::disableActions() {
    auto st = transaction_detail::state();
    for (auto it = st->stack.rbegin(); it != st->stack.rend(); ++it)
        if (it->disableActions) return *it->disableActions;
    return false;
}

void Transaction::setDisableActions(bool disable) { transaction_detail::top().disableActions = disable; }

double Transaction::animationDuration() {
    auto st = transaction_detail::state();
    for (auto it = st->stack.rbegin(); it != st->stack.rend(); ++it)
        if (it->duration) return *it->duration;
    return 0.25;
}

void Transaction::setAnimationDuration(double seconds) { transaction_detail::top().duration = seconds; }

std::optional<MediaTimingFunction> Transaction::animationTimingFunction() {
    auto st = transaction_detail::state();
    for (auto it = st->stack.rbegin(); it != st->stack.rend(); ++it)
        if (it->timingSet) return it->timing;
    return std::nullopt;
}

void Transaction::setAnimationTimingFunction(std::optional<MediaTimingFunction> f) {
    auto& t = transaction_detail::top();
    t.timingSet = true;
    t.timing = std::move(f);
}

// A second call in one frame adds a group and keeps the first; animations added later count
// towards the newest.
void Transaction::setCompletionBlock(std::function<void()> block) {
    auto g = std::make_shared<transaction_detail::Group>();
    g->block = std::move(block);
    transaction_detail::top().groups.push_back(std::move(g));
}

int Transaction::depth() { return int(transaction_detail::state()->stack.size()); }

namespace transaction_internal {

// Outer frames are included, so an animation added in a nested transaction also holds back the
// outer block. The caller must pass the result to animationEnded once, or the counts stay above
// zero.
std::vector<std::shared_ptr<void>> currentGroups() {
    std::vector<std::shared_ptr<void>> out;
    auto st = transaction_detail::state();
    for (auto& f : st->stack) {
        if (f.groups.empty()) continue;
        auto& g = f.groups.back();
        ++g->pending;
        out.push_back(g);
    }
    return out;
}

void animationEnded(const std::vector<std::shared_ptr<void>>& groups) {
    for (const auto& p : groups) {
        auto g = std::static_pointer_cast<transaction_detail::Group>(p);
        --g->pending;
        // Before the commit a zero count is not final, as more animations may join; commitFrame
        // then posts the block.
        if (g->committed && g->pending <= 0) transaction_detail::fireGroup(g);
    }
}

}  // namespace transaction_internal
}  // namespace ca
