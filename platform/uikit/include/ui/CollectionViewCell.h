#pragma once
// UICollectionReusableView and UICollectionViewCell: the views a collection
// view shows for its supplementary elements and its items, handed out
// again through the reuse queue of their identifier.
//
// A cell's content view holds what the item shows; the background view sits
// under it and the selected background view over that while the cell is
// selected or highlighted.

#include <memory>
#include <string>

#include "ui/CollectionViewLayout.h"
#include "ui/View.h"

namespace ns {
class Class;
}

namespace ui {

class CollectionReusableView : public View {
    ZEL_VIEW(CollectionReusableView, View)
public:
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // Called before the collection view hands the view out again.
    virtual void prepareForReuse() {}
    // The layout's attributes for the view, after its frame has been set.
    virtual void applyLayoutAttributes(const CollectionViewLayoutAttributes& attributes) { (void)attributes; }

private:
    friend class CollectionView;
    std::string reuseIdentifier_;
};

class CollectionViewCell : public CollectionReusableView {
    ZEL_VIEW(CollectionViewCell, CollectionReusableView)
public:
    void initWithFrame(const cg::Rect& frame) override;

    const ViewPtr& contentView() const { return contentView_; }
    const ViewPtr& backgroundView() const { return backgroundView_; }
    void setBackgroundView(ViewPtr view);
    const ViewPtr& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(ViewPtr view);

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);

    void layoutSubviews() override;

private:
    void updateSelectedBackground();

    ViewPtr contentView_, backgroundView_, selectedBackgroundView_;
    bool selected_ = false;
    bool highlighted_ = false;
};

using CollectionReusableViewPtr = std::shared_ptr<CollectionReusableView>;
using CollectionViewCellPtr = std::shared_ptr<CollectionViewCell>;

}  // namespace ui
