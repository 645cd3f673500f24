/*
 * Drives ui::View from outside through its public interface: touches, layout, autoresizing, the
 * order of the tree, coordinates, drawing and class lookup. Small subclasses override one or more
 * hooks and count or log the calls, and the tests compare those records with what each operation
 * should cause. Layout and drawing are put off until the run loop turns, so those tests change a
 * view, call ui::testing::runLoopTurn() and then read the counters. Autoresizing and changes to
 * the tree take effect within the call and are read back at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "UIKitTestSupport.h"
#include "ui/GraphicsContext.h"
#include "ui/Testing.h"
#include "ui/UIKitClasses.h"

namespace uikit_view_test {

using uikit_test::viewAt;

// ---- Hit testing --------------------------------------------------------------

// A view that answers touches within 20 points around its bounds.
class GenerousView : public ui::View {
public:
    // Negative insets enlarge the rectangle: bounds of 100 by 100 at the origin accept x and y
    // from -20 to 120.
    bool pointInside(cg::Point p, const ui::EventPtr&) const override { return bounds().insetBy(-20, -20).contains(p); }
};

// The point (20, 20) lies in both the child (10 to 60 each way) and the root. A child that refuses
// the touch therefore yields the root and not null, which shows that the search falls back to the
// view behind it.
TEST(ViewHitTest, SkipsWhatAPersonCannotTouch) {
    struct Case {
        const char* name;
        std::function<void(ui::View& child)> change;
        bool hitsChild;
    };
    const Case cases[] = {
        {"plain", [](ui::View&) {}, true},
        {"hidden", [](ui::View& c) { c.setHidden(true); }, false},
        {"no interaction", [](ui::View& c) { c.setUserInteractionEnabled(false); }, false},
        {"alpha below 0.01", [](ui::View& c) { c.setAlpha(0.005); }, false},
        {"alpha 0.01", [](ui::View& c) { c.setAlpha(0.01); }, true},
    };
    for (const auto& c : cases) {
        auto root = viewAt(0, 0, 100, 100);
        auto child = viewAt(10, 10, 50, 50);
        root->addSubview(child);
        c.change(*child);
        auto hit = root->hitTest({20, 20}, nullptr);
        EXPECT_EQ(hit.get(), c.hitsChild ? child.get() : root.get()) << c.name;
    }
}

// The point (130, 10) is inside the outside view (x 120 to 170) but past the parent's width of
// 100. The parent's own pointInside fails first, so its subviews are not asked. Turning clipping
// on afterwards shows that the answer does not depend on what is visible.
TEST(ViewHitTest, ASubviewOutsideItsSuperviewIsReachedOnlyThroughPointInside) {
    auto root = viewAt(0, 0, 300, 300);
    auto parent = viewAt(0, 0, 100, 100);
    auto outside = viewAt(120, 0, 50, 50);  // beyond the parent's bounds
    root->addSubview(parent);
    parent->addSubview(outside);
    EXPECT_EQ(root->hitTest({130, 10}, nullptr).get(), root.get());
    parent->setClipsToBounds(true);
    EXPECT_EQ(root->hitTest({130, 10}, nullptr).get(), root.get());

    // A parent that answers beyond its bounds lets the touch through.
    auto generous = ui::View::createWithFrame<GenerousView>({0, 150, 100, 100});
    auto near = viewAt(105, 10, 30, 30);
    root->addSubview(generous);
    generous->addSubview(near);
    // In the generous view this is (110, 15): past its width of 100 but within the 20 point
    // margin, and (5, 5) inside the near view.
    EXPECT_EQ(root->hitTest({110, 165}, nullptr).get(), near.get());
    // This is (50, 90) in the generous view, clear of the near view, so the parent itself answers.
    EXPECT_EQ(root->hitTest({50, 240}, nullptr).get(), generous.get());
}

// The two views overlap from 50 to 100 each way, and the one added last lies in front. Hit testing
// has to go through the transform as well: the untransformed bounds of the front view would still
// claim (75, 75) after it shrinks.
TEST(ViewHitTest, FrontmostSubviewWinsAndTransformsApply) {
    auto root = viewAt(0, 0, 200, 200);
    auto back = viewAt(0, 0, 100, 100);
    auto front = viewAt(50, 50, 100, 100);
    root->addSubview(back);
    root->addSubview(front);
    EXPECT_EQ(root->hitTest({75, 75}, nullptr).get(), front.get());
    EXPECT_EQ(root->hitTest({25, 25}, nullptr).get(), back.get());
    // Shrunk to a tenth about its centre (100, 100): (75, 75) falls to the back view.
    front->setTransform(cg::AffineTransform::makeScale(0.1, 0.1));
    EXPECT_EQ(root->hitTest({75, 75}, nullptr).get(), back.get());
    // The shrunken front view covers 95 to 105 each way, so its centre still belongs to it.
    EXPECT_EQ(root->hitTest({100, 100}, nullptr).get(), front.get());
}

// ---- Layout -------------------------------------------------------------------

class CountingView : public ui::View {
public:
    // Tests set this back to zero after a first turn, so that layout left over from building the
    // views is not counted.
    int layouts = 0;
    // Runs inside the layout pass, after the count goes up, so a test can resize children at the
    // moment a real parent would.
    std::function<void(CountingView&)> onLayout;
    void layoutSubviews() override {
        ++layouts;
        if (onLayout) onLayout(*this);
    }
};

// Several requests before a turn merge into one pass: two calls of setNeedsLayout and a change of
// size give a single layoutSubviews. The count of 0 before the turn shows that none of the three
// lays out on the spot.
TEST(ViewLayout, RunsOncePerTurn) {
    auto v = ui::View::createWithFrame<CountingView>({0, 0, 100, 100});
    ui::testing::runLoopTurn();
    v->layouts = 0;
    v->setNeedsLayout();
    v->setNeedsLayout();
    v->setFrame({0, 0, 120, 100});
    EXPECT_EQ(v->layouts, 0);
    ui::testing::runLoopTurn();
    EXPECT_EQ(v->layouts, 1);
    ui::testing::runLoopTurn();
    EXPECT_EQ(v->layouts, 1);
    // A move that keeps the size asks for nothing.
    v->setFrame({10, 10, 120, 100});
    ui::testing::runLoopTurn();
    EXPECT_EQ(v->layouts, 1);
}

// The child is not asked for layout directly. Its turn comes because the parent's layout changes
// its width, from 50 to 100, and the pass must pick that up after the parent and before the turn
// ends.
TEST(ViewLayout, ParentFirstAndChildrenItResizesInTheSamePass) {
    auto parent = ui::View::createWithFrame<CountingView>({0, 0, 100, 100});
    auto child = ui::View::createWithFrame<CountingView>({0, 0, 10, 10});
    parent->addSubview(child);
    std::vector<std::string> order;
    // The captures are by reference, so the callback stored in the parent does not keep the child
    // alive.
    parent->onLayout = [&](CountingView& p) {
        order.push_back("parent");
        child->setFrame({0, 0, p.bounds().size.width / 2, 10});
    };
    child->onLayout = [&](CountingView&) { order.push_back("child"); };
    // Settles the first layout, in which the child goes from 10 to 50 wide, before the log is
    // cleared. Without this turn the log would mix the initial layout with the one under test.
    ui::testing::runLoopTurn();
    order.clear();
    parent->setFrame({0, 0, 200, 100});
    ui::testing::runLoopTurn();
    EXPECT_EQ(order, (std::vector<std::string>{"parent", "child"}));
    EXPECT_EQ(child->frame().size.width, 100);
}

// The parent waits for layout and the child does not, yet the call on the child runs the parent's
// layout at once. The child's count stays 0 because nothing marked it or changed its size, and the
// later turn finds the parent's request already used up.
TEST(ViewLayout, LayoutIfNeededStartsAtTheTopmostAncestorThatWaits) {
    auto parent = ui::View::createWithFrame<CountingView>({0, 0, 100, 100});
    auto child = ui::View::createWithFrame<CountingView>({0, 0, 10, 10});
    parent->addSubview(child);
    ui::testing::runLoopTurn();
    parent->layouts = child->layouts = 0;
    parent->setNeedsLayout();
    child->layoutIfNeeded();
    EXPECT_EQ(parent->layouts, 1);
    EXPECT_EQ(child->layouts, 0);
    ui::testing::runLoopTurn();
    EXPECT_EQ(parent->layouts, 1);
}

// Growth of 100 goes to the parts the mask names, in proportion to their sizes before the change.
// The parts are left margin 20, width 100 and right margin 200. With both margins flexible they
// share it as 1:10, so x becomes 20 + 9.09, about 29.09, and the width stays 100.
TEST(ViewAutoresizing, SharesTheGrowthAmongTheFlexibleParts) {
    // The superview grows from 320 to 420 wide; the child is at x 20, 100 wide.
    struct Case {
        // The mask under test, then the child's expected x and width once the superview is 420
        // wide.
        ui::ViewAutoresizing mask;
        double x, width;
    };
    const Case cases[] = {
        {ui::ViewAutoresizingNone, 20, 100},
        {ui::ViewAutoresizingFlexibleWidth, 20, 200},
        {ui::ViewAutoresizingFlexibleRightMargin, 20, 100},
        {ui::ViewAutoresizingFlexibleLeftMargin, 120, 100},
        // In proportion: width 100 and right margin 200 share 100 as 1:2.
        {ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleRightMargin, 20, 100 + 100.0 / 3},
        // Both margins: it stays centred.
        {ui::ViewAutoresizingFlexibleLeftMargin | ui::ViewAutoresizingFlexibleRightMargin, 20 + 100.0 * 20 / 220, 100},
    };
    for (const auto& c : cases) {
        auto parent = viewAt(0, 0, 320, 100);
        auto child = viewAt(20, 10, 100, 30);
        child->setAutoresizingMask(c.mask);
        // The child must be in the tree before the superview changes size, because the change of
        // size is what moves it.
        parent->addSubview(child);
        parent->setFrame({0, 0, 420, 100});
        // Thirds and elevenths have no exact binary form, hence the tolerance. The vertical values
        // are compared exactly, since the superview keeps its height of 100.
        EXPECT_NEAR(child->frame().origin.x, c.x, 1e-9) << c.mask;
        EXPECT_NEAR(child->frame().size.width, c.width, 1e-9) << c.mask;
        EXPECT_EQ(child->frame().origin.y, 10);
        EXPECT_EQ(child->frame().size.height, 30);
    }
}

// Changes made while the switch is off are not made up for later. The child stays 320 by 30 while
// the parent shrinks to 100 by 50. After the switch is on, growth counts from that size: 100 more
// in width and 50 more in height give 420 by 80.
TEST(ViewAutoresizing, OffWhenTheSuperviewDoesNotResizeItsSubviews) {
    auto parent = viewAt(0, 0, 320, 100);
    auto child = viewAt(0, 0, 320, 30);
    child->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    parent->addSubview(child);
    parent->setAutoresizesSubviews(false);
    parent->setBounds({0, 0, 100, 50});
    EXPECT_EQ(child->frame(), cg::Rect(0, 0, 320, 30));
    parent->setAutoresizesSubviews(true);
    parent->setBounds({0, 0, 200, 100});
    EXPECT_EQ(child->frame(), cg::Rect(0, 0, 420, 80));
}

// ---- The tree -----------------------------------------------------------------

std::vector<long> tags(const ui::View& v) {
    // Back to front: index 0 is the rearmost subview and the last is the frontmost.
    std::vector<long> out;
    for (const auto& s : v.subviews()) out.push_back(s->tag());
    return out;
}

// Walks the sublayers in their own order and gives the tag of the subview that owns each.
// Comparing the result with tags() catches a layer out of order and also a missing one, which
// makes the list shorter.
std::vector<long> layerOrder(const ui::View& v) {
    std::vector<long> out;
    for (const auto& l : v.layer()->sublayers())
        for (const auto& s : v.subviews())
            if (s->layer() == l) out.push_back(s->tag());
    return out;
}

// Each step starts from the order the one before it left, so steps cannot be moved or dropped
// without working out the later lists again.
TEST(ViewTree, OrderOperationsKeepViewsAndLayersInStep) {
    auto root = viewAt(0, 0, 100, 100);
    std::vector<ui::ViewPtr> v;
    for (long t = 1; t <= 4; ++t) {
        v.push_back(viewAt(0, 0, 10, 10));
        v.back()->setTag(t);
    }
    root->addSubview(v[0]);
    root->addSubview(v[1]);
    root->insertSubviewAtIndex(v[2], 0);
    EXPECT_EQ(tags(*root), (std::vector<long>{3, 1, 2}));
    root->insertSubviewAboveSubview(v[3], v[2].get());
    EXPECT_EQ(tags(*root), (std::vector<long>{3, 4, 1, 2}));
    root->bringSubviewToFront(v[2].get());
    EXPECT_EQ(tags(*root), (std::vector<long>{4, 1, 2, 3}));
    root->sendSubviewToBack(v[1].get());
    EXPECT_EQ(tags(*root), (std::vector<long>{2, 4, 1, 3}));
    // Taking 3 out of {2, 4, 1, 3} leaves {2, 4, 1}, and placing it just behind 1 gives {2, 4, 3,
    // 1}.
    root->insertSubviewBelowSubview(v[2], v[0].get());  // already a subview: moves
    EXPECT_EQ(tags(*root), (std::vector<long>{2, 4, 3, 1}));
    root->exchangeSubviewAtIndex(0, 3);
    EXPECT_EQ(tags(*root), (std::vector<long>{1, 4, 3, 2}));
    root->addSubview(v[3]);  // to the front
    EXPECT_EQ(tags(*root), (std::vector<long>{1, 3, 2, 4}));
    EXPECT_EQ(layerOrder(*root), tags(*root));

    // Removal has to cut both links, the view's to its superview and the layer's to its
    // superlayer.
    v[0]->removeFromSuperview();
    EXPECT_EQ(tags(*root), (std::vector<long>{3, 2, 4}));
    EXPECT_EQ(v[0]->superview(), nullptr);
    EXPECT_EQ(v[0]->layer()->superlayer(), nullptr);
    EXPECT_EQ(root->viewWithTag(4), v[3]);
    EXPECT_EQ(root->viewWithTag(9), nullptr);
}

// Removals leave places that later operations must count right: a long run
// of mixed operations, read back only now and then, against a plain list.
TEST(ViewTree, OrderOperationsAfterRemovalsMatchAPlainList) {
    auto root = viewAt(0, 0, 100, 100), other = viewAt(0, 0, 100, 100);
    std::vector<ui::ViewPtr> views;
    for (long t = 1; t <= 12; ++t) {
        views.push_back(viewAt(0, 0, 10, 10));
        views.back()->setTag(t);
    }
    // The expected tags of root's subviews, back to front. Every operation on root is repeated
    // here by plain erase and insert.
    std::vector<long> model;
    auto at = [&](long t) { return std::find(model.begin(), model.end(), t); };
    // The old entry goes first, so index counts places in the list without t, and one past the end
    // means the front. With {1, 2, 3}, place(1, 5) erases to {2, 3}, cuts 5 down to 2 and gives
    // {2, 3, 1}.
    auto place = [&](long t, std::size_t index) {
        if (auto it = at(t); it != model.end()) model.erase(it);
        model.insert(model.begin() + std::ptrdiff_t(std::min(index, model.size())), t);
    };
    // The fixed seed gives the same run each time, so a step number in a failure can be reached
    // again.
    std::mt19937 random(7);
    for (int step = 0; step < 3000; ++step) {
        const auto& v = views[random() % views.size()];
        const auto& sibling = views[random() % views.size()];
        const long t = v->tag(), s = sibling->tag();
        // A sibling that is not in root, or is the view itself, gives no place to aim at. The
        // model then expects the view at the front.
        const bool siblingThere = at(s) != model.end() && s != t;
        // Goes up to 13 while root holds at most 12 views, so indexes past the end are tried too.
        std::size_t index = random() % 14;
        switch (random() % 8) {
            case 0:
            case 1:
                root->addSubview(v);
                place(t, model.size());
                break;
            case 2:
                root->insertSubviewAtIndex(v, index);
                place(t, index);
                break;
            case 3:
            case 4:
                root->insertSubviewAboveSubview(v, sibling.get());
                index = siblingThere ? std::size_t(at(s) - model.begin()) + 1 : model.size();
                // place() erases t before it inserts, which shifts everything after t down by one.
                // With {1, 2, 3}, moving 1 above 3 starts at index 3, drops to 2 because 1 stood
                // before it, and gives {2, 3, 1}.
                if (siblingThere && at(t) != model.end() && std::size_t(at(t) - model.begin()) < index) --index;
                place(t, index);
                break;
            case 5:
                root->insertSubviewBelowSubview(v, sibling.get());
                index = siblingThere ? std::size_t(at(s) - model.begin()) : model.size();
                // The same shift for a place behind the sibling: with {1, 2, 3}, moving 1 below 3
                // starts at index 2, drops to 1 and gives {2, 1, 3}.
                if (siblingThere && at(t) != model.end() && std::size_t(at(t) - model.begin()) < index) --index;
                place(t, index);
                break;
            case 6:
                // A view can leave root in two ways, by removal or by joining another superview.
                // The one picked may already be off root, and then the model stays as it is.
                if (random() % 2) {
                    v->removeFromSuperview();
                } else {
                    other->addSubview(v);
                }
                if (auto it = at(t); it != model.end()) model.erase(it);
                break;
            default:
                // Raising or lowering is tried just for views that are in root; place() would
                // otherwise add the tag to the model.
                if (at(t) == model.end()) break;
                if (random() % 2) {
                    root->bringSubviewToFront(v.get());
                    place(t, model.size());
                } else {
                    root->sendSubviewToBack(v.get());
                    place(t, 0);
                }
                break;
        }
        // Exchange works by index, so it fails if places left by removals are counted. The two
        // indexes may be equal, which must change nothing.
        if (step % 5 == 0 && model.size() >= 2) {
            const std::size_t i = random() % model.size(), j = random() % model.size();
            root->exchangeSubviewAtIndex(i, j);
            std::swap(model[i], model[j]);
        }
        if (step % 11 == 0) {
            // Stops at the first difference, since once the lists part the later steps would
            // differ as well.
            ASSERT_EQ(tags(*root), model) << "step " << step;
            ASSERT_EQ(layerOrder(*root), model) << "step " << step;
            for (const auto& sub : root->subviews()) ASSERT_EQ(sub->superview(), root.get());
        }
    }
    EXPECT_EQ(tags(*root), model);
}

TEST(ViewTree, AddingToAnotherSuperviewMovesTheViewAndRefusesCycles) {
    auto a = viewAt(0, 0, 10, 10);
    auto b = viewAt(0, 0, 10, 10);
    auto child = viewAt(0, 0, 5, 5);
    a->addSubview(child);
    b->addSubview(child);
    EXPECT_TRUE(a->subviews().empty());
    EXPECT_EQ(child->superview(), b.get());
    EXPECT_EQ(child->layer()->superlayer(), b->layer().get());
    // The call has to leave child without subviews and b without a superview, or the two would own
    // each other.
    child->addSubview(b);  // b is an ancestor of child
    EXPECT_EQ(b->superview(), nullptr);
    EXPECT_TRUE(child->subviews().empty());
}

class NotingView : public ui::View {
public:
    // Shared by several views so that one list shows the order of calls between them. It must be
    // set before the first move, because the hooks use it without a check.
    std::vector<std::string>* log = nullptr;
    void willMoveToSuperview(ui::View* s) override { log->push_back(s ? "willMoveToSuperview" : "willMoveToNil"); }
    void didMoveToSuperview() override { log->push_back("didMoveToSuperview"); }
    void willMoveToWindow(ui::Window* w) override { log->push_back(w ? "willMoveToWindow" : "willMoveToNoWindow"); }
    void didMoveToWindow() override { log->push_back("didMoveToWindow"); }
    void didAddSubview(ui::View*) override { log->push_back("didAddSubview"); }
    void willRemoveSubview(ui::View*) override { log->push_back("willRemoveSubview"); }
};

// Child and grandchild both change window, so each window hook appears twice, while the superview
// hooks appear once, for the child that was moved. The parent speaks last on adding
// (didAddSubview) and first on removal (willRemoveSubview).
TEST(ViewTree, TellsTheViewsOfEachMove) {
    std::vector<std::string> log;
    auto window = uikit_test::keyWindow();
    auto parent = ui::View::createWithFrame<NotingView>({0, 0, 10, 10});
    auto child = ui::View::createWithFrame<NotingView>({0, 0, 10, 10});
    auto grandchild = ui::View::createWithFrame<NotingView>({0, 0, 10, 10});
    parent->log = child->log = grandchild->log = &log;
    child->addSubview(grandchild);
    // The parent joins the window first, so that adding the child later changes the window as well
    // as the superview.
    window->addSubview(parent);
    log.clear();

    parent->addSubview(child);
    EXPECT_EQ(
        log, (std::vector<std::string>{"willMoveToSuperview", "willMoveToWindow", "willMoveToWindow", "didMoveToWindow",
                                       "didMoveToWindow", "didMoveToSuperview", "didAddSubview"}));
    EXPECT_EQ(grandchild->window(), window.get());
    log.clear();
    child->removeFromSuperview();
    EXPECT_EQ(
        log, (std::vector<std::string>{"willRemoveSubview", "willMoveToNil", "willMoveToNoWindow", "willMoveToNoWindow",
                                       "didMoveToWindow", "didMoveToWindow", "didMoveToSuperview"}));
    EXPECT_EQ(grandchild->window(), nullptr);
}

// What a window keeps alive may, while the window goes, take a view off it.
class Keeper : public ns::Object {
public:
    ui::ViewPtr onWindow;
    // Runs in the middle of the window's own teardown when the window held the last reference, and
    // changes the tree from there.
    ~Keeper() override {
        if (onWindow) onWindow->removeFromSuperview();
    }
};

TEST(ViewTree, AViewTakenOffAWindowThatIsGoingIsLeftAlone) {
    auto keeper = std::make_shared<Keeper>();
    keeper->onWindow = viewAt(0, 0, 10, 10);
    // A second owner, so that the view outlives the keeper and can be examined afterwards.
    const ui::ViewPtr guide = keeper->onWindow;
    {
        auto window = ui::Window::create();  // hidden: nothing else keeps it
        window->addSubview(guide);
        // Leaves a layout request on the view before it meets the window's end.
        guide->setNeedsLayout();
        // Moving the pointer leaves the window as the keeper's sole owner; a copy kept here would
        // put the keeper's end off past the window's.
        window->setRootController(std::move(keeper));
        ui::testing::advance(0.1);
        ASSERT_EQ(guide->window(), window.get());
    }  // the window's end ends the keeper, which takes the guide off
    EXPECT_EQ(guide->superview(), nullptr);
    // Lets the run loop go on once the window is gone, so that work still waiting for the view
    // would show itself.
    ui::testing::advance(0.1);
}

// ---- Coordinates --------------------------------------------------------------

void expectNear(cg::Point a, cg::Point b) {
    // The tolerance is needed because the cosine of pi / 2 in floating point is not exactly 0.
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
}

TEST(ViewCoordinates, ConvertBetweenNestedAndTransformedViews) {
    auto window = uikit_test::keyWindow();
    auto outer = viewAt(10, 20, 200, 200);
    auto inner = viewAt(30, 40, 100, 100);
    window->addSubview(outer);
    outer->addSubview(inner);
    // A null target means window coordinates: 10 + 30 + 1 = 41 and 20 + 40 + 2 = 62. Naming the
    // outer view leaves out its own origin and gives (31, 42).
    expectNear(inner->convertPointToView({1, 2}, nullptr), {41, 62});
    expectNear(inner->convertPointToView({1, 2}, outer.get()), {31, 42});
    expectNear(outer->convertPointFromView({1, 2}, inner.get()), {31, 42});
    EXPECT_EQ(inner->convertRectToView({0, 0, 10, 10}, nullptr), cg::Rect(40, 60, 10, 10));

    // Bounds origin scrolls the content.
    outer->setBounds({0, 50, 200, 200});
    // The bounds origin is subtracted from the child's position: 20 + 40 - 50 = 10 down, while x
    // stays 10 + 30 = 40.
    expectNear(inner->convertPointToView({0, 0}, nullptr), {40, 10});

    // A quarter turn about inner's centre (80, 90 in outer): its top-left
    // corner ends at the top right.
    outer->setBounds({0, 0, 200, 200});
    inner->setTransform(cg::AffineTransform::makeRotation(std::numbers::pi / 2));
    // Measured from the centre the corner is at (-50, -50), which the turn takes to (50, -50), and
    // so to (130, 40).
    expectNear(inner->convertPointToView({0, 0}, outer.get()), {130, 40});
    expectNear(inner->convertPointFromView({130, 40}, outer.get()), {0, 0});

    // Between two trees: through the screen.
    auto other = ui::Window::createWithFrame({0, 100, 320, 200});
    auto there = viewAt(5, 5, 10, 10);
    other->addSubview(there);
    // The point is (5, 105) on the screen, 5 + 100 down, and the outer view starts at (10, 20)
    // there, which leaves (-5, 85).
    expectNear(there->convertPointToView({0, 0}, outer.get()), {-5, 85});
    expectNear(other->convertPointToWindow({0, 0}, nullptr), {0, 100});
    expectNear(window->convertPointFromWindow({0, 0}, other.get()), {0, 100});
}

// ---- Drawing ------------------------------------------------------------------

class DrawingView : public ui::View {
public:
    int draws = 0;
    cg::Rect lastRect;
    bool hadContext = false;
    void drawRect(const cg::Rect& rect) override {
        ++draws;
        lastRect = rect;
        // Read during the call, which is when a context has to be current.
        hadContext = ui::GraphicsGetCurrentContext() != nullptr;
    }
};

// The view sits in no window, and a turn of the run loop draws it all the same. A request for the
// whole view and one for a part of it merge into one more draw.
TEST(ViewDrawing, DrawRectRunsOnceAfterRequestsOnlyForViewsThatDraw) {
    auto drawing = ui::View::createWithFrame<DrawingView>({0, 0, 40, 30});
    ui::testing::runLoopTurn();
    EXPECT_EQ(drawing->draws, 1);  // drawn when first shown
    EXPECT_TRUE(drawing->hadContext);
    EXPECT_EQ(drawing->lastRect, cg::Rect(0, 0, 40, 30));
    drawing->setNeedsDisplay();
    drawing->setNeedsDisplayInRect({0, 0, 5, 5});
    ui::testing::runLoopTurn();
    EXPECT_EQ(drawing->draws, 2);
    // The stretched picture serves a new size, unless the mode is Redraw.
    drawing->setFrame({0, 0, 80, 30});
    ui::testing::runLoopTurn();
    EXPECT_EQ(drawing->draws, 2);
    drawing->setContentMode(ui::ViewContentMode::Redraw);
    drawing->setFrame({0, 0, 90, 30});
    ui::testing::runLoopTurn();
    EXPECT_EQ(drawing->draws, 3);

    auto plain = viewAt(0, 0, 40, 30);
    plain->setNeedsDisplay();
    // A view whose class does not override drawRect has nothing to draw, so the request must not
    // mark its layer.
    EXPECT_FALSE(plain->layer()->needsDisplay());
}

// Views must also be reachable by name: the class found as "UIView" makes a complete view with its
// layer, and a value set under the key "tag" arrives in the property itself.
TEST(ViewClasses, AreRegisteredUnderUIKitNames) {
    ui::registerClasses();
    const ns::Class* cls = ns::Class::named("UIView");
    ASSERT_NE(cls, nullptr);
    auto made = std::dynamic_pointer_cast<ui::View>(cls->createInstance());
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->layer(), nullptr);
    EXPECT_TRUE(ui::Window::classObject().isSubclassOfClass(*cls));
    EXPECT_EQ(ui::Window::classObject().name(), "UIWindow");
    auto v = viewAt(0, 0, 1, 1);
    EXPECT_TRUE(v->setValueForKey("tag", ns::Value(7)));
    EXPECT_EQ(v->tag(), 7);
}

}  // namespace uikit_view_test
