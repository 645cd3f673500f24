// Layer geometry, the tree, coordinates and hit testing (model values).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "ca/Layer.h"
#include "ca/ShapeLayer.h"

namespace layer_test {

using ca::Layer;
using ca::LayerPtr;
using cg::Point;
using cg::Rect;

// Compares with a small tolerance, since frames that went through a rotation carry rounding from
// sine and cosine. The label names the step that failed.
void expectRect(const Rect& r, double x, double y, double w, double h, const char* what) {
    EXPECT_NEAR(r.origin.x, x, 1e-9) << what;
    EXPECT_NEAR(r.origin.y, y, 1e-9) << what;
    EXPECT_NEAR(r.size.width, w, 1e-9) << what;
    EXPECT_NEAR(r.size.height, h, 1e-9) << what;
}

// Setting the frame of a new layer gives it bounds at the origin and a position in the middle of
// the frame, as the default anchor is the centre.
LayerPtr layerWithFrame(const Rect& r) {
    auto l = Layer::create();
    l->setFrame(r);
    return l;
}

TEST(Layer, FrameFollowsPositionAnchorAndTransform) {
    auto l = layerWithFrame(Rect(10, 20, 100, 50));
    expectRect(l->bounds(), 0, 0, 100, 50, "bounds");
    // The position is the frame's centre: 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45.
    EXPECT_EQ(l->position(), (Point{60, 45}));

    l->setAnchorPoint({0, 0});  // the position stays, the frame moves
    expectRect(l->frame(), 60, 45, 100, 50, "anchor");
    l->setAnchorPoint({0.5, 0.5});
    l->setTransform(ca::Transform3D::makeRotation(std::numbers::pi / 2, 0, 0, 1));
    // The quarter turn about (60, 45) makes the box 50 x 100, so it starts at 60 - 25 = 35 and 45
    // - 50 = -5.
    expectRect(l->frame(), 35, -5, 50, 100, "rotated");
    l->setTransform(ca::Transform3D::makeScale(2, 2, 1));
    // Doubled to 200 x 100 about the same point: 60 - 100 = -40 and 45 - 50 = -5.
    expectRect(l->frame(), -40, -5, 200, 100, "scaled");
    // The transform is cleared first so that the frame set next maps directly to bounds and
    // position.
    l->setTransform(ca::Transform3D::identity());

    l->setFrame(Rect(0, 0, 40, 40));
    expectRect(l->frame(), 0, 0, 40, 40, "set again");
    l->setBounds(Rect(5, 5, 40, 40));  // a bounds origin moves the content, not the frame
    expectRect(l->frame(), 0, 0, 40, 40, "bounds origin");
}

TEST(Layer, TreeOperationsKeepOrderAndBackPointers) {
    auto root = Layer::create();
    auto a = Layer::create(), b = Layer::create(), c = Layer::create(), d = Layer::create();
    root->addSublayer(a);
    root->addSublayer(b);
    root->insertSublayerAtIndex(c, 0);
    // Above means later in the list, nearer the front, so d lands directly after a.
    root->insertSublayerAbove(d, a.get());
    EXPECT_EQ(root->sublayers(), (std::vector<LayerPtr>{c, a, d, b}));
    EXPECT_EQ(d->superlayer(), root.get());

    root->insertSublayerBelow(b, c.get());  // moving within the same parent
    EXPECT_EQ(root->sublayers(), (std::vector<LayerPtr>{b, c, a, d}));
    // An index past the end counts as the end. b is already a child, so it moves and does not
    // appear twice.
    root->insertSublayerAtIndex(b, 99);
    EXPECT_EQ(root->sublayers(), (std::vector<LayerPtr>{c, a, d, b}));

    auto other = Layer::create();
    other->addSublayer(a);  // taken from its old parent
    EXPECT_EQ(root->sublayers(), (std::vector<LayerPtr>{c, d, b}));
    EXPECT_EQ(a->superlayer(), other.get());

    auto e = Layer::create();
    root->replaceSublayer(d.get(), e);
    EXPECT_EQ(root->sublayers(), (std::vector<LayerPtr>{c, e, b}));
    EXPECT_EQ(d->superlayer(), nullptr);

    // A layer cannot become its own ancestor.
    e->addSublayer(root);
    // e is a child of root here, so taking root as its own child would close a loop. The call
    // leaves root without a parent.
    EXPECT_EQ(root->superlayer(), nullptr);

    // Watches the layer without owning it. Once b lets go, the tree's own reference is what keeps
    // the layer alive.
    std::weak_ptr<Layer> weak = b;
    b.reset();
    b = nullptr;
    ASSERT_FALSE(weak.expired());
    // lock() holds a strong reference until the statement ends, so the layer outlives its own
    // removal and is freed right after.
    weak.lock()->removeFromSuperlayer();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(root->sublayers().size(), 2u);

    // The parent going first leaves no dangling back-pointer.
    auto orphan = Layer::create();
    {
        auto parent = Layer::create();
        parent->addSublayer(orphan);
    }
    EXPECT_EQ(orphan->superlayer(), nullptr);
}

// Removals leave places that later operations must count right: a long run
// of mixed operations, read back only now and then, against a plain list.
TEST(Layer, TreeOperationsAfterRemovalsMatchAPlainList) {
    auto root = Layer::create(), other = Layer::create();
    std::vector<LayerPtr> layers;
    for (int i = 0; i < 12; ++i) layers.push_back(Layer::create());
    // The expected children from back to front. Raw pointers are enough because the layers vector
    // keeps all twelve alive for the whole test.
    std::vector<Layer*> model;
    auto at = [&](const Layer* l) { return std::find(model.begin(), model.end(), l); };
    // Puts l at an index counted before l is taken out. If l stood in front of that index, its
    // removal shifts the target down by one: in [a, b, c], placing a at 2 becomes 1 and gives [b,
    // a, c], still just before c. Too large an index means the end.
    auto place = [&](Layer* l, std::size_t index) {
        if (auto it = at(l); it != model.end()) {
            if (std::size_t(it - model.begin()) < index && index > 0) --index;
            model.erase(it);
        }
        model.insert(model.begin() + std::ptrdiff_t(std::min(index, model.size())), l);
    };
    // A fixed seed gives the same run each time, so a failing step can be repeated.
    std::mt19937 random(11);
    for (int step = 0; step < 3000; ++step) {
        // l and sibling may turn out to be the same layer, or layers that are not in root; the
        // cases below have to cover both.
        const LayerPtr& l = layers[random() % layers.size()];
        const LayerPtr& sibling = layers[random() % layers.size()];
        const bool siblingThere = at(sibling.get()) != model.end();
        // Runs from 0 to 13, so with at most twelve children it also reaches past the end.
        const std::size_t index = random() % 14;
        switch (random() % 8) {
            case 0:
            case 1:
                root->addSublayer(l);
                // One more than the size still means the end after place() lowers it for a layer
                // that is already in the list.
                place(l.get(), model.size() + 1);
                break;
            case 2:
                root->insertSublayerAtIndex(l, index);
                place(l.get(), index);
                break;
            case 3:
                root->insertSublayerBelow(l, sibling.get());
                // The sibling's place is read before l moves. A sibling that is not in root sends
                // l to the end here, but to the front in the insert-above case.
                place(l.get(), siblingThere ? std::size_t(at(sibling.get()) - model.begin()) : model.size() + 1);
                break;
            case 4:
                root->insertSublayerAbove(l, sibling.get());
                place(l.get(), siblingThere ? std::size_t(at(sibling.get()) - model.begin()) + 1 : 0);
                break;
            case 5:
            case 6:
                // Both ways take l out of root, either to no parent or to another one, so the
                // model just drops it.
                if (random() % 2) {
                    l->removeFromSuperlayer();
                } else {
                    other->addSublayer(l);
                }
                if (auto it = at(l.get()); it != model.end()) model.erase(it);
                break;
            default:
                // Replacing a layer that is not a child, or one by itself, is left out of the run.
                if (!siblingThere || sibling == l) break;
                {
                    // The index is noted before the replacement. If l was an earlier child,
                    // place() corrects for it: replacing c by a in [a, b, c] gives [b, a].
                    const std::size_t i = std::size_t(at(sibling.get()) - model.begin());
                    root->replaceSublayer(sibling.get(), l);
                    model.erase(model.begin() + std::ptrdiff_t(i));
                    place(l.get(), i);
                }
                break;
        }
        // Reading the children just once in 11 steps lets several removals and insertions pile up
        // between reads.
        if (step % 11 == 0) {
            std::vector<Layer*> now;
            for (const auto& s : root->sublayers()) {
                now.push_back(s.get());
                ASSERT_EQ(s->superlayer(), root.get());
            }
            ASSERT_EQ(now, model) << "step " << step;
        }
    }
    // The last step, 2999, is not a multiple of 11, so the steps after the last full comparison
    // get at least a check of the count.
    EXPECT_EQ(root->sublayers().size(), model.size());
}

TEST(Layer, ConvertsPointsAndRectsThroughTheTree) {
    auto root = layerWithFrame(Rect(0, 0, 320, 568));
    auto card = layerWithFrame(Rect(10, 100, 300, 200));
    auto icon = layerWithFrame(Rect(20, 30, 40, 40));
    root->addSublayer(card);
    card->addSublayer(icon);
    // The origins add up on the way to the root: 10 + 20 = 30 and 100 + 30 = 130.
    EXPECT_EQ(icon->convertPointToLayer({0, 0}, root.get()), (Point{30, 130}));
    EXPECT_EQ(root->convertPointToLayer({30, 130}, icon.get()), (Point{0, 0}));
    // A null layer stands for the space above the top of the tree. root starts at (0, 0), so it
    // adds nothing.
    EXPECT_EQ(icon->convertPointFromLayer({0, 0}, nullptr), (Point{-30, -130}));

    card->setBounds(Rect(0, 50, 300, 200));  // scrolled by 50
    // The bounds origin is subtracted from the children's positions: 130 - 50 = 80.
    EXPECT_EQ(icon->convertPointToLayer({0, 0}, root.get()), (Point{30, 80}));
    card->setSublayerTransform(ca::Transform3D::makeScale(2, 2, 1));  // about the card's centre
    const Point p = icon->convertPointToLayer({0, 0}, root.get());
    // The card's centre is at (160, 200) in root and at (150, 150) in its own scrolled bounds. The
    // icon's corner (20, 30) is scaled about that centre, giving (-100, -40).
    EXPECT_NEAR(p.x, 160 + 2 * (20 - 150), 1e-9);
    EXPECT_NEAR(p.y, 200 + 2 * (30 - 150), 1e-9);
    card->setSublayerTransform(ca::Transform3D::identity());
    card->setBounds(Rect(0, 0, 300, 200));

    auto side = layerWithFrame(Rect(200, 400, 50, 50));
    root->addSublayer(side);
    // The path goes up to root and down again: the icon's origin is (30, 130) there, and
    // subtracting (200, 400) gives (-170, -270).
    expectRect(icon->convertRectToLayer(Rect(0, 0, 10, 10), side.get()), -170, -270, 10, 10, "to sibling");
    expectRect(side->convertRectFromLayer(Rect(0, 0, 10, 10), icon.get()), -170, -270, 10, 10, "from");
}

TEST(Layer, HitTestFindsTheFrontmostLayer) {
    auto root = layerWithFrame(Rect(0, 0, 200, 200));
    auto back = layerWithFrame(Rect(0, 0, 100, 100));
    auto front = layerWithFrame(Rect(50, 50, 100, 100));
    auto child = layerWithFrame(Rect(80, 80, 40, 40));  // reaches outside front
    root->addSublayer(back);
    root->addSublayer(front);
    front->addSublayer(child);
    // The point lies in back and in front; the later sibling wins.
    EXPECT_EQ(root->hitTest({60, 60}), front);
    EXPECT_EQ(root->hitTest({10, 10}), back);
    // Inside front, child covers 80 to 120, which is 130 to 170 in root. front itself ends at 150,
    // so (160, 160) hits child beyond its parent.
    EXPECT_EQ(root->hitTest({140, 140}), child);
    EXPECT_EQ(root->hitTest({160, 160}), child);  // outside its parent but not clipped
    front->setMasksToBounds(true);
    // Masking cuts off the part of child outside front, and the hit falls through to root.
    EXPECT_EQ(root->hitTest({160, 160}), root);
    front->setHidden(true);
    // A hidden layer takes its whole subtree out of the search.
    EXPECT_EQ(root->hitTest({60, 60}), back);
    back->setZPosition(-1);
    front->setHidden(false);
    EXPECT_EQ(root->hitTest({300, 300}), nullptr);
    // zPosition orders siblings: back drawn behind despite its place in the list.
    root->insertSublayerAtIndex(back, 5);
    // back is now last in the list and would win on order alone; its lower zPosition puts it
    // behind front.
    back->setZPosition(-1);
    EXPECT_EQ(root->hitTest({60, 60}), front);
}

TEST(Layer, PresentationCopyKeepsClassAndSettings) {
    auto shape = ca::ShapeLayer::create();
    cg::Path line;
    line.moveTo(0, 0);
    line.lineTo(100, 0);
    shape->setPath(line);
    shape->setStrokeColor(ui::Color::redColor());
    shape->setCornerRadius(3);
    // The cast succeeds only if the copy is made as the same subclass and not as a plain layer.
    auto shown = std::dynamic_pointer_cast<ca::ShapeLayer>(shape->presentationLayer());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->path(), line);
    EXPECT_EQ(*shown->strokeColor(), ui::Color::redColor());
    EXPECT_DOUBLE_EQ(shown->cornerRadius(), 3);
    EXPECT_TRUE(shown->sublayers().empty());

    // strokeEnd was not set, so this reads its default. A dotted path reaches into a structure,
    // and an unknown key gives a null value, not an error.
    EXPECT_EQ(shape->valueForKeyPath("strokeEnd"), ca::AnimationValue(1.0));
    EXPECT_EQ(shape->valueForKeyPath("bounds.size"), ca::AnimationValue(cg::Size{0, 0}));
    EXPECT_TRUE(shape->valueForKeyPath("no.such.key").isNull());
}

TEST(Layer, DisplayIsAskedForByDrawingAndBoundsChanges) {
    int draws = 0;
    auto l = Layer::create();
    l->setBounds(Rect(0, 0, 10, 10));
    EXPECT_FALSE(l->needsDisplay());
    l->setDrawingDelegate([&](Layer&, cg::Context&) { ++draws; });
    // Setting the delegate asks for a drawing; setting the bounds before it did not.
    EXPECT_TRUE(l->needsDisplay());
    l->displayIfNeeded();
    // The first call draws and clears the request, so the second one does nothing.
    l->displayIfNeeded();
    EXPECT_EQ(draws, 1);
    l->setBounds(Rect(0, 0, 20, 10));  // stretched, not drawn again
    EXPECT_FALSE(l->needsDisplay());
    l->setNeedsDisplayOnBoundsChange(true);
    l->setBounds(Rect(0, 0, 30, 10));
    EXPECT_TRUE(l->needsDisplay());
    // The drawing asked for by the resize is still pending here, so the next call brings the count
    // to 2. The move below asks for none.
    l->setPosition({5, 5});  // a move is not a resize
    l->displayIfNeeded();
    EXPECT_EQ(draws, 2);
    l->setPosition({9, 9});
    EXPECT_FALSE(l->needsDisplay());
}

TEST(Layer, TimeConversionFollowsSpeedAndOffset) {
    auto root = Layer::create(), child = Layer::create();
    root->addSublayer(child);
    child->setSpeed(0.5);
    child->setTimeOffset(10);
    // Local time is (parent time - begin) x speed + offset: 100 x 0.5 + 10 = 60. The way back is
    // (60 - 10) / 0.5 = 100.
    EXPECT_DOUBLE_EQ(child->convertTimeFromLayer(100, nullptr), 60);
    EXPECT_DOUBLE_EQ(child->convertTimeToLayer(60, nullptr), 100);
    root->setBeginTime(20);
    // Starting from root's own time skips root's begin time, so the result stays 60. From above
    // root, 100 first becomes 80 and then 80 x 0.5 + 10 = 50.
    EXPECT_DOUBLE_EQ(child->convertTimeFromLayer(100, root.get()), 60);
    EXPECT_DOUBLE_EQ(child->convertTimeFromLayer(100, nullptr), 50);
}

}  // namespace layer_test
