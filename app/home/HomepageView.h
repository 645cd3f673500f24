#pragma once
// The body of the template home: a vertical grid of the home configuration.
// Section 0 is the next-trip card when the configuration has a future trip
// (or the arrival card when the first service is a template 22), then one
// section per layout block, its services side by side in the cells their
// template ids name. Taps open pages through the screen (its delegate) or the
// page router.

#include <memory>
#include <string>

#include "app/home/TemplateBaseCollectionViewCell.h"
#include "app/home/TemplateRefreshHeader.h"
#include "app/home/ZelCollectionView.h"
#include "ns/Value.h"
#include "ui/CollectionView.h"
#include "ui/View.h"
#include "ui/ViewController.h"

class HomepageConfigureInfoModel;
class TemplateServiceModel;

class HomepageViewDelegate {
public:
    virtual ~HomepageViewDelegate() = default;
    // A new screen not yet shown, and its input (may be null).
    virtual void goToNextViewController(const ui::ViewControllerPtr& screen, const ns::Value& inputData) = 0;
};

class HomepageView : public ui::View,
                     public ui::CollectionViewDataSource,
                     public ui::CollectionViewDelegateFlowLayout,
                     public TemplateCollectionViewCellDelegate {
    ZEL_VIEW(HomepageView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;
    // The grid starts 5 points above the view and is 5 points taller.
    void layoutSubviews() override;

    const ZelCollectionViewPtr& homepageCollectionView() const { return homepageCollectionView_; }
    // Stored only; the owner reloads the grid.
    const std::shared_ptr<HomepageConfigureInfoModel>& homepageConfigureInfoModel() const { return model_; }
    void setHomepageConfigureInfoModel(std::shared_ptr<HomepageConfigureInfoModel> m) { model_ = std::move(m); }
    std::shared_ptr<HomepageViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<HomepageViewDelegate> d) { delegate_ = std::move(d); }

    // The reuse identifier of a template id: "TemplateID%dCell".
    static std::string cellIdentifier(long templateId);

    std::optional<long> numberOfSectionsInCollectionView(ui::CollectionView& cv) override;
    long collectionViewNumberOfItemsInSection(ui::CollectionView& cv, long section) override;
    ui::CollectionViewCellPtr collectionViewCellForItemAtIndexPath(ui::CollectionView& cv,
                                                                   const ui::IndexPath& indexPath) override;
    std::optional<cg::Size> collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView& cv,
                                                                       ui::CollectionViewLayout& layout,
                                                                       const ui::IndexPath& indexPath) override;
    std::optional<ui::EdgeInsets> collectionViewLayoutInsetForSectionAtIndex(ui::CollectionView& cv,
                                                                             ui::CollectionViewLayout& layout,
                                                                             long section) override;
    std::optional<double> collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(ui::CollectionView& cv,
                                                                                       ui::CollectionViewLayout& layout,
                                                                                       long section) override;
    std::optional<double> collectionViewLayoutMinimumLineSpacingForSectionAtIndex(ui::CollectionView& cv,
                                                                                  ui::CollectionViewLayout& layout,
                                                                                  long section) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView& cv, const ui::IndexPath& indexPath) override;
    // Forwarded to the pull-down header.
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    const std::shared_ptr<TemplateRefreshHeader>& refreshHeader() const { return refreshHeader_; }
    void setRefreshHeader(std::shared_ptr<TemplateRefreshHeader> h) { refreshHeader_ = std::move(h); }

    void templateCellButtonClick(TemplateBaseCollectionViewCell& cell, ui::Control* button, const std::string& pageId,
                                 const ns::Value& data) override;

    // The page of the id through the delegate or the router; an empty id or one
    // of no screen opens nothing.
    void openPage(const std::string& pageId, const ns::Value& inputData);

    // The width of an item in a block of n services (W the screen width).
    static double itemWidth(long n);

private:
    bool hasTrip() const;
    bool firstIsArrivalCard() const;
    // The service at a path of a block section, or null.
    std::shared_ptr<TemplateServiceModel> serviceAt(const ui::IndexPath& indexPath) const;

    ZelCollectionViewPtr homepageCollectionView_;
    std::shared_ptr<HomepageConfigureInfoModel> model_;
    std::weak_ptr<HomepageViewDelegate> delegate_;
    std::shared_ptr<TemplateRefreshHeader> refreshHeader_;
};

using HomepageViewPtr = std::shared_ptr<HomepageView>;
