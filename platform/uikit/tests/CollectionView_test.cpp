/*
 * Exercises a collection view with a flow layout inside a key window: line breaking, cell reuse,
 * selection, headers and drags. One Tiles object serves as both data source and delegate; tests
 * feed it counts and sizes and read selections back from its log. SetUp builds the window, source
 * and layout, then a test adjusts them and calls show(), which creates the view and turns the run
 * loop once so that cells exist. Changes to sizes or layout after show() are followed by
 * reloadData() before frames are read.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "UIKitTestSupport.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/Testing.h"
#include "ui/UIKitClasses.h"

namespace collection_view_test {

class TileCell : public ui::CollectionViewCell {
    ZEL_VIEW(TileCell, ui::CollectionViewCell)
public:
    ui::LabelPtr label;
    void initWithFrame(const cg::Rect& frame) override {
        CollectionViewCell::initWithFrame(frame);
        label = ui::Label::createWithFrame(cg::RectZero);
        contentView()->addSubview(label);
    }
};

class HeaderView : public ui::CollectionReusableView {
    ZEL_VIEW(HeaderView, ui::CollectionReusableView)
};

}  // namespace collection_view_test

// Defined outside the namespace under qualified names; the header test finds its views by the same
// spelling, "collection_view_test::HeaderView".
ZEL_DEFINE_CLASS(collection_view_test::TileCell)
ZEL_DEFINE_CLASS(collection_view_test::HeaderView)

namespace collection_view_test {
namespace uikit_collectionview_test {

using ui::IndexPath;

class Tiles : public ui::CollectionViewDataSource, public ui::CollectionViewDelegateFlowLayout {
public:
    // One entry per section, holding its item count. The section number indexes it unchecked, so
    // tests change it before show(), while no view has read the old counts.
    std::vector<long> counts{5};
    // Sizes for single items. A path without an entry yields nullopt, which leaves the item at the
    // layout's itemSize.
    std::map<IndexPath, cg::Size> sizes;
    std::vector<std::string> log;
    int made = 0;

    long collectionViewNumberOfItemsInSection(ui::CollectionView&, long s) override { return counts[std::size_t(s)]; }
    std::optional<long> numberOfSectionsInCollectionView(ui::CollectionView&) override { return long(counts.size()); }
    ui::CollectionViewCellPtr collectionViewCellForItemAtIndexPath(ui::CollectionView& cv,
                                                                   const IndexPath& p) override {
        // The cast also turns a null or differently typed cell into null, so the label is touched
        // only on a real TileCell.
        auto cell = std::dynamic_pointer_cast<TileCell>(cv.dequeueReusableCellWithReuseIdentifier("tile", p));
        if (!cell) return nullptr;
        // Rewritten on every request because a recycled cell still carries its former item's text;
        // item 100 of section 0 reads "0-100".
        cell->label->setText(std::to_string(p.section) + "-" + std::to_string(p.row));
        return cell;
    }
    ui::CollectionReusableViewPtr collectionViewViewForSupplementaryElementOfKind(ui::CollectionView& cv,
                                                                                  const std::string& kind,
                                                                                  const IndexPath& p) override {
        // Only headers have a registered class, so other kinds, footers included, get no view even
        // when the layout reserves room for them.
        if (kind != ui::kCollectionElementKindSectionHeader) return nullptr;
        return cv.dequeueReusableSupplementaryViewOfKind(kind, "header", p);
    }
    std::optional<cg::Size> collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView&, ui::CollectionViewLayout&,
                                                                       const IndexPath& p) override {
        auto it = sizes.find(p);
        if (it == sizes.end()) return std::nullopt;
        return it->second;
    }
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView&, const IndexPath& p) override {
        log.push_back("select " + p.description());
    }
    void collectionViewDidDeselectItemAtIndexPath(ui::CollectionView&, const IndexPath& p) override {
        log.push_back("deselect " + p.description());
    }
};

class CollectionViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::registerClasses();
        window = uikit_test::keyWindow();
        tiles = std::make_shared<Tiles>();
        layout = ui::CollectionViewFlowLayout::create();
    }
    // Classes are registered before the run loop turns, since that turn is when the view asks the
    // source for cells. Counts and layout settings should be in place before the call.
    void show(cg::Rect frame = {0, 0, 320, 568}) {
        cv = ui::CollectionView::createWithFrame(frame, layout);
        cv->registerClass(&TileCell::classObject(), "tile");
        cv->registerClass(&HeaderView::classObject(), ui::kCollectionElementKindSectionHeader, "header");
        cv->setDataSource(tiles);
        cv->setDelegate(tiles);
        window->addSubview(cv);
        ui::testing::runLoopTurn();
    }
    // Dereferences the attributes unchecked, so the path must name an existing item.
    cg::Rect frameOf(const IndexPath& p) { return cv->layoutAttributesForItemAtIndexPath(p)->frame; }

    ui::WindowPtr window;
    std::shared_ptr<Tiles> tiles;
    ui::CollectionViewFlowLayoutPtr layout;
    ui::CollectionViewPtr cv;
};

TEST_F(CollectionViewTest, TheFlowLayoutFillsLinesAndSpreadsThem) {
    layout->setItemSize({100, 50});
    layout->setSectionInset({10, 10, 10, 10});
    layout->setHeaderReferenceSize({0, 30});
    layout->setFooterReferenceSize({0, 20});
    show();
    // 300 points of room: two items a line, spread to the edges; the lone last one centred.
    struct Case {
        IndexPath path;
        cg::Rect frame;
    };
    // With gaps of 10, two items need 210 of the 300 points and three would need 320. The spare 90
    // widens the gap to 100, giving x 10 and 210. The first line starts below header and inset, at
    // 30 + 10 = 40, and the lone item sits at 10 + (300 - 100) / 2 = 110.
    const Case cases[] = {
        {{0, 0}, {10, 40, 100, 50}},   {{0, 1}, {210, 40, 100, 50}},  {{0, 2}, {10, 100, 100, 50}},
        {{0, 3}, {210, 100, 100, 50}}, {{0, 4}, {110, 160, 100, 50}},
    };
    for (const auto& c : cases) EXPECT_EQ(frameOf(c.path), c.frame) << c.path.description();
    EXPECT_EQ(cv->contentSize(), (cg::Size{320, 30 + 10 + 3 * 50 + 2 * 10 + 10 + 20}));
    auto header = layout->layoutAttributesForSupplementaryViewOfKind(ui::kCollectionElementKindSectionHeader, {0, 0});
    ASSERT_TRUE(header);
    EXPECT_EQ(header->frame, (cg::Rect{0, 0, 320, 30}));

    // The delegate's size wins; an item too wide for a line takes one alone.
    tiles->sizes[{0, 1}] = {250, 20};
    cv->reloadData();
    // Item 0 is now alone too, because 100 + 10 + 250 exceeds 300. The wide item is centred at 10
    // + (300 - 250) / 2 = 35, and its height of 20 puts the next line at 100 + 20 + 10 = 130.
    EXPECT_EQ(frameOf({0, 0}), (cg::Rect{110, 40, 100, 50}));
    EXPECT_EQ(frameOf({0, 1}), (cg::Rect{35, 100, 250, 20}));
    EXPECT_EQ(frameOf({0, 2}), (cg::Rect{10, 130, 100, 50}));

    // Across a horizontal flow the lines are columns.
    layout->setScrollDirection(ui::CollectionViewScrollDirection::Horizontal);
    layout->setSectionInset({});
    layout->setHeaderReferenceSize({});
    layout->setFooterReferenceSize({});
    layout->setItemSize({80, 80});
    tiles->sizes.clear();
    // A height of 200 holds two 80-point items and a gap (170) but not three (260), so the second
    // item is pushed to y 120 and the fifth is centred at y 60.
    cv->setFrame({0, 0, 320, 200});
    cv->reloadData();
    EXPECT_EQ(frameOf({0, 0}), (cg::Rect{0, 0, 80, 80}));
    EXPECT_EQ(frameOf({0, 1}), (cg::Rect{0, 120, 80, 80}));
    EXPECT_EQ(frameOf({0, 2}), (cg::Rect{90, 0, 80, 80}));
    EXPECT_EQ(frameOf({0, 4}), (cg::Rect{180, 60, 80, 80}));
    EXPECT_EQ(cv->contentSize(), (cg::Size{260, 200}));
}

TEST_F(CollectionViewTest, CellsComeFromTheRegisteredClassAndAreReused) {
    tiles->counts = {200};
    layout->setItemSize({100, 100});
    layout->setMinimumLineSpacing(0);
    show();
    // Three columns, six rows on screen (568 / 100).
    auto visible = cv->indexPathsForVisibleItems();
    // The sixth row shows only its top 68 points but still counts as visible.
    EXPECT_EQ(visible.size(), 18u);
    // Holding this pointer lets the identity check after the scroll recognise the same cell object
    // under another item.
    auto first = cv->cellForItemAtIndexPath({0, 0});
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isKindOf<TileCell>());
    EXPECT_EQ(first->reuseIdentifier(), "tile");
    EXPECT_EQ(cv->cellForItemAtIndexPath({0, 100}), nullptr);

    cv->scrollToItemAtIndexPath({0, 100}, ui::CollectionViewScrollPositionTop, false);
    // The unanimated scroll moves the offset; this turn lets the view lay out cells for the new
    // position before they are queried.
    ui::testing::runLoopTurn();
    auto cell = cv->cellForItemAtIndexPath({0, 100});
    ASSERT_TRUE(cell);
    // Item 100 lies in row 33 of three columns, at y 3300, far enough from the end of the 67 rows
    // to reach the top edge.
    EXPECT_EQ(cell->frame().minY(), cv->contentOffset().y);
    EXPECT_EQ(static_cast<TileCell&>(*cell).label->text(), "0-100");
    bool reused = false;
    for (auto& c : cv->visibleCells()) reused = reused || c == first;
    EXPECT_TRUE(reused);
    EXPECT_EQ(cv->visibleCells().size(), cv->indexPathsForVisibleItems().size());

    // Unknown identifiers give nothing.
    EXPECT_EQ(cv->dequeueReusableCellWithReuseIdentifier("nobody", {0, 0}), nullptr);
}

TEST_F(CollectionViewTest, ATapSelectsTheItemAndHeadersAreSupplementaryViews) {
    tiles->counts = {4, 4};
    layout->setItemSize({150, 100});
    layout->setHeaderReferenceSize({0, 40});
    show();
    auto header = ui::testing::findViewsOfClass("collection_view_test::HeaderView", cv.get());
    // Two lines per section make 40 + 100 + 10 + 100 = 250 points, so both sections fit in 568 and
    // both headers are on screen without scrolling.
    EXPECT_EQ(header.size(), 2u);

    ASSERT_TRUE(ui::testing::tap(*cv->cellForItemAtIndexPath({0, 1})));
    ASSERT_TRUE(ui::testing::tap(*cv->cellForItemAtIndexPath({1, 2})));
    // With single selection the old item is deselected, and reported, before the new one is.
    EXPECT_EQ(tiles->log, (std::vector<std::string>{"select {0, 1}", "deselect {0, 1}", "select {1, 2}"}));
    EXPECT_EQ(cv->indexPathsForSelectedItems(), (std::vector<IndexPath>{{1, 2}}));
    EXPECT_TRUE(cv->cellForItemAtIndexPath({1, 2})->isSelected());
    EXPECT_FALSE(cv->cellForItemAtIndexPath({0, 1})->isSelected());
    // An item's origin belongs to the item itself, so the top left corner is a hit.
    EXPECT_EQ(cv->indexPathForItemAtPoint(frameOf({1, 3}).origin), (IndexPath{1, 3}));
}

// A drag that the view cannot scroll for (its items fit) is not a tap on the
// item it started on.
TEST_F(CollectionViewTest, ADragTheViewCannotScrollForSelectsNothing) {
    tiles->counts = {4};
    layout->setItemSize({150, 100});
    show();
    auto cell = cv->cellForItemAtIndexPath({0, 1});
    for (auto direction : {ui::testing::SwipeDirection::Up, ui::testing::SwipeDirection::Left}) {
        ASSERT_TRUE(ui::testing::swipe(*cell, direction, 120));
        // Gives any motion or delayed highlight time to finish before the next swipe and the
        // checks.
        ui::testing::advance(0.5);
    }
    EXPECT_TRUE(tiles->log.empty());
    EXPECT_FALSE(cell->isHighlighted());
    // A plain tap still selects, which shows that the drags left no stuck touch state and that the
    // empty log was not due to a dead cell.
    ASSERT_TRUE(ui::testing::tap(*cell));
    EXPECT_EQ(tiles->log, (std::vector<std::string>{"select {0, 1}"}));
}

}  // namespace collection_view_test

}  // namespace uikit_collectionview_test
