/*
 * Declares a scrolling item view together with the interfaces it talks to. Counts and views come
 * in from the data source, geometry from a shared layout object, and choices and notifications go
 * through the delegate, whose flow-layout extension adds per-item and per-section measurements.
 * The view owns its layout but holds the data source and delegate weakly, so something else must
 * keep those two alive. Private state is keyed by index path: live cells, supplementary views and
 * the selection are separate collections, while idle views wait in pools keyed by string. Reload
 * and prepare flags both start set, so a new view begins with its data and layout pending.
 */
#pragma once
// UICollectionView: items of sections placed by a layout (a flow layout
// unless given another), in a scroll view. Only the elements in the
// visible area have views, made by the data source through the reuse
// queues: dequeueReusableCellWithReuseIdentifier always gives a cell of the
// class registered for the identifier (made through the class registry).
// A tap on a cell highlights and selects it (not when it lands on a control).
//
// Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ui/CollectionViewCell.h"
#include "ui/CollectionViewLayout.h"
#include "ui/IndexPath.h"
#include "ui/ScrollView.h"

namespace ns {
// A forward declaration is enough because only pointers to ns::Class appear below.
class Class;
}

namespace ui {

// Needed this early because the data source and delegate interfaces take a CollectionView& before
// the class is defined.
class CollectionView;

// UICollectionViewScrollPosition, UIKit's bits.
using CollectionViewScrollPosition = unsigned;
// Zero has no bit of its own, so `position & CollectionViewScrollPositionNone` is 0 for every
// position; compare with == to detect it.
inline constexpr CollectionViewScrollPosition CollectionViewScrollPositionNone = 0;
// One bit per position lets a vertical and a horizontal choice share one value: Top | Left is 1 |
// 8 = 9. The alias is a plain unsigned, so combining needs no cast.
inline constexpr CollectionViewScrollPosition CollectionViewScrollPositionTop = 1u << 0;
inline constexpr CollectionViewScrollPosition CollectionViewScrollPositionCenteredVertically = 1u << 1;
inline constexpr CollectionViewScrollPosition CollectionViewScrollPositionBottom = 1u << 2;
// The horizontal choices use bits 3 to 5 (mask 56) and the vertical ones bits 0 to 2 (mask 7), so
// each axis can be tested alone. Centred both ways is 2 | 16 = 18.
inline constexpr CollectionViewScrollPosition CollectionViewScrollPositionLeft = 1u << 3;
inline constexpr CollectionViewScrollPosition CollectionViewScrollPositionCenteredHorizontally = 1u << 4;
inline constexpr CollectionViewScrollPosition CollectionViewScrollPositionRight = 1u << 5;

// UICollectionViewDataSource. The first two are required.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual long collectionViewNumberOfItemsInSection(CollectionView& collectionView, long section) = 0;
    // The view is passed non-const so that an implementation can call its dequeue methods to
    // obtain the cell it returns.
    virtual CollectionViewCellPtr collectionViewCellForItemAtIndexPath(CollectionView& collectionView,
                                                                       const IndexPath& indexPath) = 0;
    // nullopt: one section.
    virtual std::optional<long> numberOfSectionsInCollectionView(CollectionView& collectionView) {
        (void)collectionView;
        // The optional keeps "not answered" apart from an actual count: an override returning 0
        // reports no sections, which is not the same as nullopt.
        return std::nullopt;
    }
    // Headers and footers the layout asks for; null: none shown.
    virtual CollectionReusableViewPtr collectionViewViewForSupplementaryElementOfKind(CollectionView& collectionView,
                                                                                      const std::string& kind,
                                                                                      const IndexPath& indexPath) {
        (void)collectionView;
        (void)kind;
        (void)indexPath;
        return nullptr;
    }
};

// UICollectionViewDelegate; every operation is optional.
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    // nullopt: true.
    virtual std::optional<bool> collectionViewShouldSelectItemAtIndexPath(CollectionView& collectionView,
                                                                          const IndexPath& indexPath) {
        (void)collectionView;
        (void)indexPath;
        // Callers have to read this as value_or(true). Testing the optional itself gives the
        // opposite result in both cases: one holding false converts to true, and nullopt converts
        // to false.
        return std::nullopt;
    }
    virtual void collectionViewDidSelectItemAtIndexPath(CollectionView& collectionView, const IndexPath& indexPath) {
        (void)collectionView;
        (void)indexPath;
    }
    virtual void collectionViewDidDeselectItemAtIndexPath(CollectionView& collectionView, const IndexPath& indexPath) {
        (void)collectionView;
        (void)indexPath;
    }
    // The cell arrives as a reference, so storing its address does not keep it alive, and a reused
    // cell may later show another item.
    virtual void collectionViewWillDisplayCell(CollectionView& collectionView, CollectionViewCell& cell,
                                               const IndexPath& indexPath) {
        (void)collectionView;
        (void)cell;
        (void)indexPath;
    }
};

// UICollectionViewDelegateFlowLayout: what the flow layout asks of the
// delegate; nullopt: the layout's own value.
class CollectionViewDelegateFlowLayout : public CollectionViewDelegate {
public:
    // These methods are not reachable through the CollectionViewDelegate pointer the view stores;
    // a caller has to downcast first, and a delegate of the plainer type simply lacks them.
    virtual std::optional<cg::Size> collectionViewLayoutSizeForItemAtIndexPath(CollectionView& collectionView,
                                                                               CollectionViewLayout& layout,
                                                                               const IndexPath& indexPath) {
        (void)collectionView;
        (void)layout;
        (void)indexPath;
        return std::nullopt;
    }
    virtual std::optional<EdgeInsets> collectionViewLayoutInsetForSectionAtIndex(CollectionView& collectionView,
                                                                                 CollectionViewLayout& layout,
                                                                                 long section) {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> collectionViewLayoutMinimumLineSpacingForSectionAtIndex(
        CollectionView& collectionView, CollectionViewLayout& layout, long section) {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(
        CollectionView& collectionView, CollectionViewLayout& layout, long section) {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
    // A returned zero size is an answer and replaces the layout's own value; only nullopt falls
    // back to it.
    virtual std::optional<cg::Size> collectionViewLayoutReferenceSizeForHeaderInSection(CollectionView& collectionView,
                                                                                        CollectionViewLayout& layout,
                                                                                        long section) {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<cg::Size> collectionViewLayoutReferenceSizeForFooterInSection(CollectionView& collectionView,
                                                                                        CollectionViewLayout& layout,
                                                                                        long section) {
        (void)collectionView;
        (void)layout;
        (void)section;
        return std::nullopt;
    }
};

class CollectionView : public ScrollView {
    ZEL_VIEW(CollectionView, ScrollView)
public:
    // initWithFrame:collectionViewLayout:.
    template <class Self_ = CollectionView>
    static std::shared_ptr<Self_> createWithFrame(const cg::Rect& frame, CollectionViewLayoutPtr layout) {
        // Construction comes before initialisation so that a shared pointer already owns the
        // object, and its dynamic type is complete, when the virtual initWithFrame runs. Self_
        // must expose the two-argument overload: a subclass that declares only the one-argument
        // form hides it unless it adds a using-declaration.
        auto v = std::make_shared<Self_>();
        v->initWithFrame(frame, std::move(layout));
        return v;
    }

    CollectionView();
    ~CollectionView() override;
    // With a new flow layout.
    void initWithFrame(const cg::Rect& frame) override;
    virtual void initWithFrame(const cg::Rect& frame, CollectionViewLayoutPtr layout);

    const CollectionViewLayoutPtr& collectionViewLayout() const { return layout_; }
    void setCollectionViewLayout(CollectionViewLayoutPtr layout);

    // Held weakly. The delegate is the scroll view's delegate too.
    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    // A shared pointer converts implicitly, but passing a freshly made temporary leaves no owner
    // after the call, and dataSource() then returns null.
    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
    // Null when no delegate was set or it has been destroyed. The returned shared pointer keeps
    // the delegate alive while the caller uses it.
    std::shared_ptr<CollectionViewDelegate> delegate() const { return collectionDelegate_.lock(); }
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);

    // Behind the items, filling the visible area.
    const ViewPtr& backgroundView() const { return backgroundView_; }
    void setBackgroundView(ViewPtr view);

    // Reuse. registerClass:forCellWithReuseIdentifier: and
    // registerClass:forSupplementaryViewOfKind:withReuseIdentifier: (null unregisters).
    void registerClass(const ns::Class* cellClass, const std::string& identifier);
    void registerClass(const ns::Class* viewClass, const std::string& kind, const std::string& identifier);
    // A free view of the identifier, or a new one of its registered class
    // (null and a log line when none is registered).
    virtual CollectionViewCellPtr dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                                                         const IndexPath& indexPath);
    virtual CollectionReusableViewPtr dequeueReusableSupplementaryViewOfKind(const std::string& kind,
                                                                             const std::string& identifier,
                                                                             const IndexPath& indexPath);

    // Data (read on reloadData and at the first layout).
    void reloadData();
    long numberOfSections();
    long numberOfItemsInSection(long section);

    // Views on screen (laid out first when needed).
    CollectionViewCellPtr cellForItemAtIndexPath(const IndexPath& indexPath);
    // The vector is a snapshot that shares ownership of the cells. A cell kept from it may be
    // reused for another item, so ask indexPathForCell again instead of remembering its path.
    std::vector<CollectionViewCellPtr> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleItems();
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell);
    std::optional<IndexPath> indexPathForItemAtPoint(cg::Point point);
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath& indexPath);
    void scrollToItemAtIndexPath(const IndexPath& indexPath, CollectionViewScrollPosition position, bool animated);

    // Selection.
    bool allowsSelection() const { return allowsSelection_; }
    // Only stores the flag: items already in selected_ stay there until they are deselected.
    void setAllowsSelection(bool on) { allowsSelection_ = on; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    // Turning this off with three items selected leaves all three in selected_.
    void setAllowsMultipleSelection(bool on) { allowsMultipleSelection_ = on; }
    // Copied from a set, so there are no duplicates and the order is IndexPath's own, not the
    // order of selection. Being a copy, it can be looped over while deselecting items.
    std::vector<IndexPath> indexPathsForSelectedItems() const { return {selected_.begin(), selected_.end()}; }
    // Tells the delegate nothing.
    void selectItemAtIndexPath(const std::optional<IndexPath>& indexPath, bool animated,
                               CollectionViewScrollPosition position);
    void deselectItemAtIndexPath(const IndexPath& indexPath, bool animated);

    void layoutSubviews() override;
    // Bounds and frame changes can move or resize the visible area, and with it the set of
    // elements that need views.
    void setBounds(const cg::Rect& bounds) override;
    void setFrame(const cg::Rect& frame) override;

protected:
    void contentTouchBegan(View* target, cg::Point location) override;
    // Cancelled touches arrive here too, so an end is a possible tap only when cancelled is false.
    void contentTouchEnded(View* target, cg::Point location, bool cancelled) override;

private:
    using SupplementaryKey = std::pair<std::string, IndexPath>;

    void reloadIfNeeded();
    void prepareIfNeeded();
    void layoutElements();
    void updateVisibleIfNeeded();
    void enqueue(const CollectionReusableViewPtr& view);
    CollectionViewCell* cellContaining(View* view) const;
    void tapped(const IndexPath& path);
    void setItemSelected(const IndexPath& path, bool selected);

    CollectionViewLayoutPtr layout_;
    // Weak because the object that owns the view is often its data source as well; a strong
    // pointer would then form a cycle and neither would be freed.
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> collectionDelegate_;
    ViewPtr backgroundView_;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;

    bool needsReload_ = true;
    bool needsPrepare_ = true;
    bool inLayout_ = false;
    // Indexed by section, so its size is the number of sections: {3, 0, 5} means three sections,
    // the middle one empty, and eight items.
    std::vector<long> counts_;  // items per section
    std::map<IndexPath, CollectionViewCellPtr> cells_;
    // The kind is part of the key because a header and a footer may share an index path; with the
    // path alone, one would displace the other.
    std::map<SupplementaryKey, CollectionReusableViewPtr> supplementary_;
    // The separator keeps pairs distinct: "ab" with "c" gives "ab\nc" and "a" with "bc" gives
    // "a\nbc", where plain joining would make both "abc".
    std::map<std::string, std::vector<CollectionReusableViewPtr>> reusePool_;  // by kind + "\n" + identifier
    // The class pointers are not owned, so a class must outlive its registration.
    std::map<std::string, const ns::Class*> registered_;                       // the same keys
    // Kept by path and not in the cells, so a selection does not depend on its item having a view.
    // A path names a position, not a particular piece of data.
    std::set<IndexPath> selected_;
    std::optional<IndexPath> pressed_;

    // Friendship is not inherited: layouts derived from CollectionViewLayout cannot touch these
    // private members directly and must go through what that base class offers.
    friend class CollectionViewLayout;
};

using CollectionViewPtr = std::shared_ptr<CollectionView>;

}  // namespace ui
