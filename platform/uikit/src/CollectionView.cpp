/*
 * Shows a scrolling set of cells and supplementary views, keeping live only those the layout
 * reports inside the current bounds. A new data source, delegate, layout or size just raises
 * needsReload_ or needsPrepare_; the next layout pass then rereads the counts, lets the layout
 * compute its geometry, and swaps views between the live maps and the reuse pools. Queries for
 * visible items run a pending pass first. Selection is a set of index paths kept apart from the
 * cells, so it outlasts recycling. A touch becomes a pressed path and then a tap, which is where
 * the delegate hears about selection.
 */
#include "ui/CollectionView.h"

#include <algorithm>
#include <cstdio>

#include "ns/Log.h"
#include "ns/Object.h"
#include "ui/Control.h"

namespace ui {
namespace collection_view_detail {

// Cells use an empty kind, so a cell and a header registered under the same identifier still get
// separate pools. The newline keeps pairs such as ("ab", "c") and ("a", "bc") from giving the same
// key.
std::string poolKey(const std::string& kind, const std::string& identifier) { return kind + "\n" + identifier; }

}  // namespace collection_view_detail

ZEL_DEFINE_CLASS_NAMED(CollectionView, "UICollectionView")

CollectionView::CollectionView() = default;

CollectionView::~CollectionView() {
    // The layout is shared and may outlive this view, so its raw back pointer is cleared here. The
    // test leaves the pointer alone when another collection view has taken the layout over.
    if (layout_ && layout_->collectionView_ == this) layout_->collectionView_ = nullptr;
}

void CollectionView::initWithFrame(const cg::Rect& frame) { initWithFrame(frame, CollectionViewFlowLayout::create()); }

void CollectionView::initWithFrame(const cg::Rect& frame, CollectionViewLayoutPtr layout) {
    ScrollView::initWithFrame(frame);
    setBackgroundColor(Color::blackColor());
    // Falling back to a flow layout keeps layout_ non-null from here on, which the layout and
    // query methods rely on when they dereference it.
    setCollectionViewLayout(layout ? std::move(layout) : CollectionViewFlowLayout::create());
}

void CollectionView::setCollectionViewLayout(CollectionViewLayoutPtr layout) {
    if (!layout || layout == layout_) return;
    if (layout_ && layout_->collectionView_ == this) layout_->collectionView_ = nullptr;
    layout_ = std::move(layout);
    layout_->collectionView_ = this;
    needsPrepare_ = true;
    setNeedsLayout();
}

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    needsReload_ = true;
    setNeedsLayout();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) {
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
    collectionDelegate_ = std::move(delegate);
    needsPrepare_ = true;
    setNeedsLayout();
}

void CollectionView::setBackgroundView(ViewPtr view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        backgroundView_->setUserInteractionEnabled(false);
        insertSubviewAtIndex(backgroundView_, 0);
    }
    setNeedsLayout();
}

void CollectionView::setBounds(const cg::Rect& b) {
    // The layout must be asked before the base class stores b, since the default test compares the
    // size of b with the current bounds. A change of origin alone, as in scrolling, then keeps the
    // prepared geometry.
    if (layout_ && layout_->shouldInvalidateLayoutForBoundsChange(b)) needsPrepare_ = true;
    ScrollView::setBounds(b);
}

void CollectionView::setFrame(const cg::Rect& frame) {
    const cg::Size old = bounds().size;
    ScrollView::setFrame(frame);
    if (!(old == bounds().size)) needsPrepare_ = true;
}

// ---- Reuse --------------------------------------------------------------------

void CollectionView::registerClass(const ns::Class* cellClass, const std::string& identifier) {
    registerClass(cellClass, std::string(), identifier);
}

void CollectionView::registerClass(const ns::Class* viewClass, const std::string& kind, const std::string& identifier) {
    const std::string key = collection_view_detail::poolKey(kind, identifier);
    if (viewClass)
        registered_[key] = viewClass;
    else
        registered_.erase(key);
}

// Takes a view off screen and files it for reuse. It must run before the view is erased from
// supplementary_, because the kind of a supplementary view is found by searching that map. A
// cell's kind stays empty.
void CollectionView::enqueue(const CollectionReusableViewPtr& view) {
    view->layer()->removeAllAnimations();
    view->removeFromSuperview();
    std::string kind;
    if (auto* cell = dynamic_cast<CollectionViewCell*>(view.get())) {
        cell->setSelected(false);
        cell->setHighlighted(false);
    } else {
        for (const auto& [key, v] : supplementary_)
            if (v == view) kind = key.first;
    }
    if (view->reuseIdentifier().empty()) return;
    reusePool_[collection_view_detail::poolKey(kind, view->reuseIdentifier())].push_back(view);
}

// Prefers the most recently pooled cell and builds one from the registered class when the pool has
// none. The result is null, with a warning, if no class is registered or the class does not make a
// cell.
CollectionViewCellPtr CollectionView::dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                                                             const IndexPath& indexPath) {
    const std::string key = collection_view_detail::poolKey(std::string(), identifier);
    auto& pool = reusePool_[key];
    if (!pool.empty()) {
        auto cell = std::dynamic_pointer_cast<CollectionViewCell>(pool.back());
        pool.pop_back();
        if (cell) {
            cell->prepareForReuse();
            return cell;
        }
    }
    auto it = registered_.find(key);
    if (it == registered_.end()) {
        ns::logWarning("ui::CollectionView: no cell class registered for identifier \"%s\"\n",
                     identifier.c_str());
        return nullptr;
    }
    // Made with the item's frame, as a cell's initWithFrame expects.
    cg::Rect frame = cg::RectZero;
    if (auto a = layout_->layoutAttributesForItemAtIndexPath(indexPath)) frame = a->frame;
    CollectionViewCellPtr cell;
    {
        View::InitFrameScope scope(frame);
        cell = std::dynamic_pointer_cast<CollectionViewCell>(it->second->createInstance());
    }
    if (!cell) {
        ns::logWarning("ui::CollectionView: class %s makes no cell\n", it->second->name().c_str());
        return nullptr;
    }
    cell->reuseIdentifier_ = identifier;
    cell->setFrame(frame);
    return cell;
}

CollectionReusableViewPtr CollectionView::dequeueReusableSupplementaryViewOfKind(const std::string& kind,
                                                                                 const std::string& identifier,
                                                                                 const IndexPath& indexPath) {
    const std::string key = collection_view_detail::poolKey(kind, identifier);
    auto& pool = reusePool_[key];
    if (!pool.empty()) {
        auto view = pool.back();
        pool.pop_back();
        view->prepareForReuse();
        return view;
    }
    auto it = registered_.find(key);
    if (it == registered_.end()) {
        ns::logWarning("ui::CollectionView: no %s class registered for identifier \"%s\"\n", kind.c_str(),
                     identifier.c_str());
        return nullptr;
    }
    auto view = std::dynamic_pointer_cast<CollectionReusableView>(it->second->createInstance());
    if (!view) return nullptr;
    view->reuseIdentifier_ = identifier;
    if (auto a = layout_->layoutAttributesForSupplementaryViewOfKind(kind, indexPath)) view->setFrame(a->frame);
    return view;
}

// ---- Data and layout ----------------------------------------------------------

void CollectionView::reloadIfNeeded() {
    if (!needsReload_) return;
    // Cleared first, because the data source may ask for numberOfSections while it is being
    // counted, and that call would otherwise start the reload again.
    needsReload_ = false;
    for (auto& [p, c] : cells_) enqueue(c);
    for (auto& [k, v] : supplementary_) enqueue(v);
    cells_.clear();
    supplementary_.clear();
    counts_.clear();
    auto ds = dataSource();
    // No data source means no sections, while one that gives no section count gets a single
    // section. Negative counts become 0, so an answer of -3 items makes an empty section.
    const long n = ds ? std::max(0L, ds->numberOfSectionsInCollectionView(*this).value_or(1)) : 0;
    for (long s = 0; s < n; ++s) counts_.push_back(std::max(0L, ds->collectionViewNumberOfItemsInSection(*this, s)));
    needsPrepare_ = true;
}

void CollectionView::prepareIfNeeded() {
    reloadIfNeeded();
    if (!needsPrepare_) return;
    // Lowered before the call, so that an invalidation raised while the layout prepares is kept
    // for a later pass.
    needsPrepare_ = false;
    layout_->prepareLayout();
    setContentSize(layout_->collectionViewContentSize());
}

void CollectionView::reloadData() {
    // Selected and pressed paths refer to the old data, so they are dropped. The reload runs at
    // once, which makes the counts current on return, while new cells wait for the next layout
    // pass.
    needsReload_ = true;
    selected_.clear();
    pressed_.reset();
    reloadIfNeeded();
    setNeedsLayout();
}

long CollectionView::numberOfSections() {
    reloadIfNeeded();
    return long(counts_.size());
}

long CollectionView::numberOfItemsInSection(long section) {
    reloadIfNeeded();
    return section >= 0 && section < long(counts_.size()) ? counts_[std::size_t(section)] : 0;
}

// inLayout_ blocks nested passes. Data source and delegate callbacks run inside this method and
// may call visibleCells or the like, which could otherwise start a second pass while the maps are
// changing.
void CollectionView::layoutSubviews() {
    if (inLayout_) return;
    inLayout_ = true;
    prepareIfNeeded();
    layoutElements();
    if (backgroundView_) backgroundView_->setFrame(bounds());
    ScrollView::layoutSubviews();
    inLayout_ = false;
}

// Brings the live views in line with the layout's attributes in three steps: recycle what left,
// create and place what is wanted, then announce the new cells. Recycling first lets a cell that
// just left serve an item that just appeared.
void CollectionView::layoutElements() {
    auto ds = dataSource();
    const auto attrs = layout_->layoutAttributesForElementsInRect(bounds());
    std::set<IndexPath> wantCells;
    std::set<SupplementaryKey> wantSupp;
    for (const auto& a : attrs) {
        if (a.category == CollectionElementCategory::Cell)
            wantCells.insert(a.indexPath);
        else
            wantSupp.insert({a.kind, a.indexPath});
    }
    // What left the visible area goes back to the pools first.
    for (auto it = cells_.begin(); it != cells_.end();) {
        if (wantCells.count(it->first)) {
            ++it;
            continue;
        }
        enqueue(it->second);
        it = cells_.erase(it);
    }
    for (auto it = supplementary_.begin(); it != supplementary_.end();) {
        if (wantSupp.count(it->first)) {
            ++it;
            continue;
        }
        enqueue(it->second);
        it = supplementary_.erase(it);
    }
    std::vector<std::pair<IndexPath, CollectionViewCellPtr>> fresh;
    const std::size_t insertAt = backgroundView_ ? 1 : 0;
    for (const auto& a : attrs) {
        CollectionReusableViewPtr view;
        if (a.category == CollectionElementCategory::Cell) {
            auto it = cells_.find(a.indexPath);
            if (it != cells_.end()) {
                view = it->second;
            } else {
                auto cell = ds ? ds->collectionViewCellForItemAtIndexPath(*this, a.indexPath) : nullptr;
                if (!cell) {
                    ns::logWarning("ui::CollectionView: the data source gave no cell for item %s\n",
                                 a.indexPath.description().c_str());
                    continue;
                }
                cells_[a.indexPath] = cell;
                // enqueue cleared the flag on a reused cell, so the state is restored from
                // selected_.
                cell->setSelected(selected_.count(a.indexPath) != 0);
                fresh.push_back({a.indexPath, cell});
                view = cell;
            }
        } else {
            const SupplementaryKey key{a.kind, a.indexPath};
            auto it = supplementary_.find(key);
            if (it != supplementary_.end()) {
                view = it->second;
            } else {
                view = ds ? ds->collectionViewViewForSupplementaryElementOfKind(*this, a.kind, a.indexPath) : nullptr;
                if (!view) continue;
                supplementary_[key] = view;
            }
        }
        if (view->superview() != this) {
            if (view->superview()) view->removeFromSuperview();
            insertSubviewAtIndex(view, insertAt);
        }
        if (!(view->frame() == a.frame)) view->setFrame(a.frame);
        view->setAlpha(a.alpha);
        view->setHidden(a.hidden);
        view->applyLayoutAttributes(a);
    }
    // The delegate is called after the loop, when the cells have their final frames. Iterating
    // over fresh lets a callback change cells_ without upsetting the iteration.
    if (auto del = delegate())
        for (auto& [p, c] : fresh) del->collectionViewWillDisplayCell(*this, *c, p);
}

// Runs a pending pass now, so that the queries that call this see current cells. During a pass it
// does nothing, and a query then gets the cells recorded so far.
void CollectionView::updateVisibleIfNeeded() {
    if (inLayout_) return;
    if (needsReload_ || needsPrepare_) setNeedsLayout();
    if (needsLayout()) layoutIfNeeded();
}

CollectionViewCellPtr CollectionView::cellForItemAtIndexPath(const IndexPath& indexPath) {
    updateVisibleIfNeeded();
    auto it = cells_.find(indexPath);
    return it == cells_.end() ? nullptr : it->second;
}

std::vector<CollectionViewCellPtr> CollectionView::visibleCells() {
    updateVisibleIfNeeded();
    std::vector<CollectionViewCellPtr> out;
    for (auto& [p, c] : cells_) out.push_back(c);
    return out;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() {
    updateVisibleIfNeeded();
    std::vector<IndexPath> out;
    for (auto& [p, c] : cells_) out.push_back(p);
    return out;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) {
    for (auto& [p, c] : cells_)
        if (c.get() == &cell) return p;
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(cg::Point point) {
    updateVisibleIfNeeded();
    // The 1 by 1 probe can touch a neighbour, so contains decides. With items at x 0 to 10 and 10
    // to 20, a point at x 9.5 probes 9.5 to 10.5 and finds both, but just the first one contains
    // it.
    for (const auto& a : layout_->layoutAttributesForElementsInRect({point.x, point.y, 1, 1}))
        if (a.category == CollectionElementCategory::Cell && a.frame.contains(point)) return a.indexPath;
    return std::nullopt;
}

std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForItemAtIndexPath(
    const IndexPath& indexPath) {
    prepareIfNeeded();
    return layout_->layoutAttributesForItemAtIndexPath(indexPath);
}

void CollectionView::scrollToItemAtIndexPath(const IndexPath& indexPath, CollectionViewScrollPosition position,
                                             bool animated) {
    const auto a = layoutAttributesForItemAtIndexPath(indexPath);
    if (!a) return;
    const cg::Rect f = a->frame;
    const cg::Size b = bounds().size;
    const EdgeInsets in = contentInset();
    cg::Point o = contentOffset();
    // Flags for the two axes can be combined; on the same axis the later test wins. For an item at
    // y 500 to 544 in a view 400 high without insets, Top gives 500, CenteredVertically gives 522
    // - 200 = 322 and Bottom gives 544 - 400 = 144.
    if (position & CollectionViewScrollPositionTop) o.y = f.minY() - in.top;
    if (position & CollectionViewScrollPositionCenteredVertically) o.y = f.midY() - b.height / 2;
    if (position & CollectionViewScrollPositionBottom) o.y = f.maxY() - b.height + in.bottom;
    if (position & CollectionViewScrollPositionLeft) o.x = f.minX() - in.left;
    if (position & CollectionViewScrollPositionCenteredHorizontally) o.x = f.midX() - b.width / 2;
    if (position & CollectionViewScrollPositionRight) o.x = f.maxX() - b.width + in.right;
    if (position == CollectionViewScrollPositionNone) {
        scrollRectToVisible(f, animated);
        return;
    }
    const cg::Point lo = minimumContentOffset(), hi = maximumContentOffset();
    setContentOffset({std::clamp(o.x, lo.x, hi.x), std::clamp(o.y, lo.y, hi.y)}, animated);
}

// ---- Selection ----------------------------------------------------------------

void CollectionView::setItemSelected(const IndexPath& path, bool selected) {
    if (selected)
        selected_.insert(path);
    else
        selected_.erase(path);
    auto it = cells_.find(path);
    if (it != cells_.end()) it->second->setSelected(selected);
}

void CollectionView::selectItemAtIndexPath(const std::optional<IndexPath>& indexPath, bool animated,
                                           CollectionViewScrollPosition position) {
    // The loop runs over a copy, since setItemSelected erases from selected_. The requested item
    // is skipped so that it is not switched off and on again.
    if (!indexPath || !allowsMultipleSelection_)
        for (const auto& p : std::set<IndexPath>(selected_))
            if (!indexPath || p != *indexPath) setItemSelected(p, false);
    if (!indexPath) return;
    setItemSelected(*indexPath, true);
    if (position != CollectionViewScrollPositionNone) scrollToItemAtIndexPath(*indexPath, position, animated);
}

void CollectionView::deselectItemAtIndexPath(const IndexPath& indexPath, bool) { setItemSelected(indexPath, false); }

// Climbs from the view to the direct child of this collection view that holds it. A direct child
// that is not a live cell, such as a header or the background, ends the search with null.
CollectionViewCell* CollectionView::cellContaining(View* view) const {
    for (View* v = view; v; v = v->superview()) {
        if (v->superview() != this) continue;
        for (auto& [p, c] : cells_)
            if (c.get() == v) return c.get();
        return nullptr;
    }
    return nullptr;
}

void CollectionView::contentTouchBegan(View* target, cg::Point) {
    pressed_.reset();
    if (!allowsSelection_) return;
    CollectionViewCell* cell = cellContaining(target);
    if (!cell) return;
    // A control inside the cell, such as a button, keeps the touch for itself, so the cell is
    // neither highlighted nor selected.
    for (View* v = target; v && v != cell; v = v->superview())
        if (v->isKindOf<Control>()) return;
    pressed_ = indexPathForCell(*cell);
    if (pressed_) cell->setHighlighted(true);
}

void CollectionView::contentTouchEnded(View*, cg::Point, bool cancelled) {
    if (!pressed_) return;
    const IndexPath path = *pressed_;
    pressed_.reset();
    auto it = cells_.find(path);
    if (it != cells_.end()) it->second->setHighlighted(false);
    if (!cancelled) tapped(path);
}

void CollectionView::tapped(const IndexPath& path) {
    // Holds a strong reference, as a delegate callback may release the last outside owner of this
    // view while the method is still running.
    const auto keep = self<CollectionView>();
    auto del = delegate();
    if (allowsMultipleSelection_ && selected_.count(path)) {
        setItemSelected(path, false);
        if (del) del->collectionViewDidDeselectItemAtIndexPath(*this, path);
        return;
    }
    if (del && !del->collectionViewShouldSelectItemAtIndexPath(*this, path).value_or(true)) return;
    if (!allowsMultipleSelection_) {
        // With item 2 selected, a tap on item 5 reports that 2 was deselected and then that 5 was
        // selected. A second tap on 5 deselects nothing but reports the selection again.
        for (const auto& p : std::set<IndexPath>(selected_)) {
            if (p == path) continue;
            setItemSelected(p, false);
            if (del) del->collectionViewDidDeselectItemAtIndexPath(*this, p);
        }
    }
    setItemSelected(path, true);
    if (del) del->collectionViewDidSelectItemAtIndexPath(*this, path);
}

}  // namespace ui
