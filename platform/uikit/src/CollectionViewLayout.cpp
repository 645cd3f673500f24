/*
 * Computes where a collection view's items, headers and footers go. The base class gives empty
 * answers and passes invalidation on to its collection view, while the flow layout fills lines
 * with items and stacks the lines into sections. Its prepareLayout does the arithmetic once and
 * stores it in sections_; the const queries read that, so they answer for the last prepared state.
 * A changed property marks the collection view for a new prepare instead of recomputing at once,
 * so several changes in a row can share one pass.
 */
#include "ui/CollectionViewLayout.h"

#include <algorithm>

#include "ui/CollectionView.h"

namespace ui {

ZEL_DEFINE_CLASS_NAMED(CollectionViewLayout, "UICollectionViewLayout")
ZEL_DEFINE_CLASS_NAMED(CollectionViewFlowLayout, "UICollectionViewFlowLayout")

std::vector<CollectionViewLayoutAttributes> CollectionViewLayout::layoutAttributesForElementsInRect(
    const cg::Rect&) const {
    return {};
}

std::optional<CollectionViewLayoutAttributes> CollectionViewLayout::layoutAttributesForItemAtIndexPath(
    const IndexPath&) const {
    return std::nullopt;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewLayout::layoutAttributesForSupplementaryViewOfKind(
    const std::string&, const IndexPath&) const {
    return std::nullopt;
}

// By default a new size needs a fresh prepare while a move of the origin does not. The answer is
// useful only if asked before the collection view has stored newBounds.
bool CollectionViewLayout::shouldInvalidateLayoutForBoundsChange(const cg::Rect& newBounds) const {
    return collectionView_ && !(collectionView_->bounds().size == newBounds.size);
}

void CollectionViewLayout::invalidateLayout() {
    // With no collection view there is nothing to mark; attaching the layout later requests a
    // prepare anyway.
    if (!collectionView_) return;
    collectionView_->needsPrepare_ = true;
    collectionView_->setNeedsLayout();
}

// ---- Flow layout --------------------------------------------------------------

void CollectionViewFlowLayout::setScrollDirection(CollectionViewScrollDirection d) {
    scrollDirection_ = d;
    invalidateLayout();
}
void CollectionViewFlowLayout::setItemSize(cg::Size size) {
    itemSize_ = size;
    invalidateLayout();
}
void CollectionViewFlowLayout::setMinimumLineSpacing(double spacing) {
    lineSpacing_ = spacing;
    invalidateLayout();
}
void CollectionViewFlowLayout::setMinimumInteritemSpacing(double spacing) {
    interitemSpacing_ = spacing;
    invalidateLayout();
}
void CollectionViewFlowLayout::setSectionInset(const EdgeInsets& inset) {
    sectionInset_ = inset;
    invalidateLayout();
}
void CollectionViewFlowLayout::setHeaderReferenceSize(cg::Size size) {
    headerSize_ = size;
    invalidateLayout();
}
void CollectionViewFlowLayout::setFooterReferenceSize(cg::Size size) {
    footerSize_ = size;
    invalidateLayout();
}

void CollectionViewFlowLayout::prepareLayout() {
    sections_.clear();
    contentSize_ = {};
    CollectionView* cv = collectionView();
    if (!cv) return;
    // The delegate is optional and so are its answers. A value it does not give falls back to the
    // layout's own property, section by section or, for sizes, item by item.
    auto flow = std::dynamic_pointer_cast<CollectionViewDelegateFlowLayout>(cv->delegate());
    const bool vertical = scrollDirection_ == CollectionViewScrollDirection::Vertical;
    const cg::Size bounds = cv->bounds().size;
    // Work in (along, across): along the scrolling axis, across the lines.
    const double across = vertical ? bounds.width : bounds.height;
    // Turns (along, across) back into x and y. When vertical, position 40 along and 10 across with
    // sizes 50 and 100 gives x 10, y 40, width 100, height 50.
    auto rect = [vertical](double along, double acrossPos, double alongSize, double acrossSize) {
        return vertical ? cg::Rect{acrossPos, along, acrossSize, alongSize}
                        : cg::Rect{along, acrossPos, alongSize, acrossSize};
    };
    double pos = 0;
    const long n = cv->numberOfSections();
    for (long s = 0; s < n; ++s) {
        Section sec;
        const double start = pos;
        const long items = cv->numberOfItemsInSection(s);
        const EdgeInsets inset = (flow ? flow->collectionViewLayoutInsetForSectionAtIndex(*cv, *this, s) : std::nullopt)
                                     .value_or(sectionInset_);
        const double lineSpacing =
            (flow ? flow->collectionViewLayoutMinimumLineSpacingForSectionAtIndex(*cv, *this, s) : std::nullopt)
                .value_or(lineSpacing_);
        const double interSpacing =
            (flow ? flow->collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(*cv, *this, s) : std::nullopt)
                .value_or(interitemSpacing_);
        const cg::Size header =
            (flow ? flow->collectionViewLayoutReferenceSizeForHeaderInSection(*cv, *this, s) : std::nullopt)
                .value_or(headerSize_);
        const cg::Size footer =
            (flow ? flow->collectionViewLayoutReferenceSizeForFooterInSection(*cv, *this, s) : std::nullopt)
                .value_or(footerSize_);

        const double headerAlong = vertical ? header.height : header.width;
        if (headerAlong > 0) {
            sec.header = rect(pos, 0, headerAlong, across);
            pos += headerAlong;
        }
        // Insets are added just when there are items, so an empty section is as long as its header
        // and footer together.
        if (items > 0) {
            const double insetLo = vertical ? inset.left : inset.top, insetHi = vertical ? inset.right : inset.bottom;
            const double room = std::max(0.0, across - insetLo - insetHi);
            pos += vertical ? inset.top : inset.left;
            std::vector<cg::Size> sizes(static_cast<std::size_t>(items));
            for (long i = 0; i < items; ++i)
                sizes[std::size_t(i)] =
                    (flow ? flow->collectionViewLayoutSizeForItemAtIndexPath(*cv, *this, {s, i}) : std::nullopt)
                        .value_or(itemSize_);
            sec.items.resize(std::size_t(items));
            long first = 0;
            while (first < items) {
                // Fill a line.
                long last = first;
                // The first item is taken whatever its size, so one wider than the room gets a
                // line of its own and the outer loop still moves on.
                double used = vertical ? sizes[std::size_t(first)].width : sizes[std::size_t(first)].height;
                while (last + 1 < items) {
                    const cg::Size next = sizes[std::size_t(last + 1)];
                    const double w = vertical ? next.width : next.height;
                    // The tiny tolerance keeps rounding errors from pushing an item that fits
                    // exactly onto the next line. With room 300, items 100 wide and spacing 10,
                    // two items use 210 and a third would need 320, so the line ends at two.
                    if (used + interSpacing + w > room + 1e-9) break;
                    used += interSpacing + w;
                    ++last;
                }
                const long count = last - first + 1;
                double thickness = 0, widths = 0;
                for (long i = first; i <= last; ++i) {
                    const cg::Size sz = sizes[std::size_t(i)];
                    thickness = std::max(thickness, vertical ? sz.height : sz.width);
                    widths += vertical ? sz.width : sz.height;
                }
                double x = insetLo, gap = interSpacing;
                // A lone item is centred; otherwise the spare room is shared out between the
                // items, so the first and last touch the insets. With room 300, a left inset of 10
                // and items 100 wide, two items get a gap of (300 - 200) / 1 = 100 and start at 10
                // and 210, while a lone one starts at 10 + 200 / 2 = 110.
                if (count == 1)
                    x = insetLo + std::max(0.0, (room - widths) / 2);
                else
                    gap = std::max(interSpacing, (room - widths) / double(count - 1));
                for (long i = first; i <= last; ++i) {
                    const cg::Size sz = sizes[std::size_t(i)];
                    const double w = vertical ? sz.width : sz.height, t = vertical ? sz.height : sz.width;
                    sec.items[std::size_t(i)] = rect(pos + (thickness - t) / 2, x, t, w);
                    x += w + gap;
                }
                pos += thickness;
                first = last + 1;
                // Line spacing goes between lines, not after the last one. A header of 40, a top
                // inset of 10, two lines of 50 with spacing 8 and a bottom inset of 10 bring the
                // section to 168 before its footer.
                if (first < items) pos += lineSpacing;
            }
            pos += vertical ? inset.bottom : inset.right;
        }
        const double footerAlong = vertical ? footer.height : footer.width;
        if (footerAlong > 0) {
            sec.footer = rect(pos, 0, footerAlong, across);
            pos += footerAlong;
        }
        sec.frame = rect(start, 0, pos - start, across);
        sections_.push_back(std::move(sec));
    }
    contentSize_ = vertical ? cg::Size{bounds.width, pos} : cg::Size{pos, bounds.height};
}

std::vector<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForElementsInRect(
    const cg::Rect& rect) const {
    std::vector<CollectionViewLayoutAttributes> out;
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const Section& sec = sections_[s];
        // A section outside rect is skipped without looking at its items. One with an empty frame
        // is tested by its origin instead, so a section made up of zero-height items can still
        // produce cells.
        if (!sec.frame.intersects(rect) && !(sec.frame.isEmpty() && rect.contains(sec.frame.origin))) continue;
        if (sec.header && sec.header->intersects(rect))
            out.push_back({{long(s), 0},
                           CollectionElementCategory::SupplementaryView,
                           kCollectionElementKindSectionHeader,
                           *sec.header});
        for (std::size_t i = 0; i < sec.items.size(); ++i) {
            const cg::Rect& f = sec.items[i];
            // Empty items count where they sit, so that they are made as cells too.
            if (f.intersects(rect) || ((f.size.width == 0 || f.size.height == 0) && rect.contains(f.origin)))
                out.push_back({{long(s), long(i)}, CollectionElementCategory::Cell, std::string(), f});
        }
        if (sec.footer && sec.footer->intersects(rect))
            out.push_back({{long(s), 0},
                           CollectionElementCategory::SupplementaryView,
                           kCollectionElementKindSectionFooter,
                           *sec.footer});
    }
    return out;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(
    const IndexPath& p) const {
    // This also covers a call before the first prepare, when sections_ is empty.
    if (p.section < 0 || p.section >= long(sections_.size())) return std::nullopt;
    const auto& items = sections_[std::size_t(p.section)].items;
    if (p.row < 0 || p.row >= long(items.size())) return std::nullopt;
    return CollectionViewLayoutAttributes{p, CollectionElementCategory::Cell, std::string(), items[std::size_t(p.row)]};
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForSupplementaryViewOfKind(
    const std::string& kind, const IndexPath& p) const {
    if (p.section < 0 || p.section >= long(sections_.size())) return std::nullopt;
    const Section& sec = sections_[std::size_t(p.section)];
    // A kind that is neither header nor footer yields no value. The last branch is a temporary, so
    // the conditional produces a copy, and binding it to the reference keeps that copy alive until
    // the function returns.
    const auto& r = kind == kCollectionElementKindSectionHeader   ? sec.header
                    : kind == kCollectionElementKindSectionFooter ? sec.footer
                                                                  : std::optional<cg::Rect>();
    if (!r) return std::nullopt;
    return CollectionViewLayoutAttributes{p, CollectionElementCategory::SupplementaryView, kind, *r};
}

}  // namespace ui
