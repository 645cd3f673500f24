#pragma once
// UICollectionViewLayout, its attributes, and UICollectionViewFlowLayout.
//
// A layout places the collection view's items and supplementary views: the
// collection view calls prepareLayout after a reload, a change of layout or
// a change of its bounds size, then asks for the content size and for the
// elements in the visible rectangle.
//
// The flow layout puts each section's items in lines across the view
// (vertical scrolling: left to right, lines downwards; horizontal: top to
// bottom, lines to the right), as many as fit with at least the interitem
// spacing between them; a line's items are spread to fill it (a lone item
// is centred) and centred across the line's thickness; lines are
// minimumLineSpacing apart. A section is its header (referenceSize high, or
// wide when horizontal), the section inset around its items, and its footer.
// Sizes, insets and spacings come from the collection view's delegate when
// it is a CollectionViewDelegateFlowLayout and answers, else from the
// layout's own values.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cg/Geometry.h"
#include "ns/Object.h"
#include "ui/EdgeInsets.h"
#include "ui/IndexPath.h"

namespace ui {

class CollectionView;

// UICollectionElementKindSectionHeader / ...Footer.
inline constexpr const char* kCollectionElementKindSectionHeader = "UICollectionElementKindSectionHeader";
inline constexpr const char* kCollectionElementKindSectionFooter = "UICollectionElementKindSectionFooter";

// UIKit's values.
enum class CollectionElementCategory : std::uint8_t { Cell = 0, SupplementaryView = 1 };
enum class CollectionViewScrollDirection : std::uint8_t { Vertical = 0, Horizontal = 1 };

// UICollectionViewLayoutAttributes, as a value.
struct CollectionViewLayoutAttributes {
    IndexPath indexPath;
    CollectionElementCategory category = CollectionElementCategory::Cell;
    std::string kind;  // of a supplementary view
    cg::Rect frame;
    double alpha = 1;
    bool hidden = false;
    long zIndex = 0;

    cg::Point center() const { return {frame.midX(), frame.midY()}; }
    cg::Size size() const { return frame.size; }
};

class CollectionViewLayout : public ns::Object {
    ZEL_OBJECT(CollectionViewLayout, ns::Object)
public:
    // The collection view that uses the layout, or null.
    CollectionView* collectionView() const { return collectionView_; }

    virtual void prepareLayout() {}
    virtual cg::Size collectionViewContentSize() const { return {}; }
    virtual std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const cg::Rect& rect) const;
    virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        const IndexPath& indexPath) const;
    virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryViewOfKind(
        const std::string& kind, const IndexPath& indexPath) const;
    // True when the size changes.
    virtual bool shouldInvalidateLayoutForBoundsChange(const cg::Rect& newBounds) const;
    // prepareLayout runs again before the next layout of the collection view.
    void invalidateLayout();

private:
    friend class CollectionView;
    CollectionView* collectionView_ = nullptr;
};

class CollectionViewFlowLayout : public CollectionViewLayout {
    ZEL_OBJECT(CollectionViewFlowLayout, CollectionViewLayout)
public:
    CollectionViewScrollDirection scrollDirection() const { return scrollDirection_; }
    void setScrollDirection(CollectionViewScrollDirection d);
    // 50 x 50.
    cg::Size itemSize() const { return itemSize_; }
    void setItemSize(cg::Size size);
    // 10 and 10.
    double minimumLineSpacing() const { return lineSpacing_; }
    void setMinimumLineSpacing(double spacing);
    double minimumInteritemSpacing() const { return interitemSpacing_; }
    void setMinimumInteritemSpacing(double spacing);
    const EdgeInsets& sectionInset() const { return sectionInset_; }
    void setSectionInset(const EdgeInsets& inset);
    // Zero: no header / footer.
    cg::Size headerReferenceSize() const { return headerSize_; }
    void setHeaderReferenceSize(cg::Size size);
    cg::Size footerReferenceSize() const { return footerSize_; }
    void setFooterReferenceSize(cg::Size size);

    void prepareLayout() override;
    cg::Size collectionViewContentSize() const override { return contentSize_; }
    std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const cg::Rect& rect) const override;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        const IndexPath& indexPath) const override;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryViewOfKind(
        const std::string& kind, const IndexPath& indexPath) const override;

private:
    struct Section {
        cg::Rect frame;  // header to footer
        std::optional<cg::Rect> header, footer;
        std::vector<cg::Rect> items;
    };

    CollectionViewScrollDirection scrollDirection_ = CollectionViewScrollDirection::Vertical;
    cg::Size itemSize_{50, 50};
    double lineSpacing_ = 10, interitemSpacing_ = 10;
    EdgeInsets sectionInset_;
    cg::Size headerSize_, footerSize_;
    std::vector<Section> sections_;
    cg::Size contentSize_;
};

using CollectionViewLayoutPtr = std::shared_ptr<CollectionViewLayout>;
using CollectionViewFlowLayoutPtr = std::shared_ptr<CollectionViewFlowLayout>;

}  // namespace ui
