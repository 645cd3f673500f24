/*
 * Declares a view that is its own grid's data source, layout delegate and cell button delegate, so
 * the grid pulls everything from the members held here. The owner creates it with a frame, sets
 * the delegate and refresh header, then hands over the models and layout list after each reply.
 * Those setters only store, so the grid has to be reloaded before new data shows. Navigation
 * leaves through the delegate, which receives a ready-made screen.
 */
#pragma once
// The body of the journey detail page: one vertical grid whose section 0 holds
// the flight block and the ticket block, and whose further sections show the
// journey's layout blocks as the home's template cells. Taps open pages
// through the delegate or the page router.

#include <memory>
#include <string>
#include <vector>

#include "app/home/TemplateBaseCollectionViewCell.h"
#include "app/home/TemplateRefreshHeader.h"
#include "ns/Value.h"
#include "ui/CollectionView.h"
#include "ui/View.h"
#include "ui/ViewController.h"

class ActivityInforModel;
class FlightStatusInfoModel;
class JourneyInfoView;
class TemplateLayoutModel;
class TicketInfoView;

// Implemented by the owner that performs navigation. The view decides which screen to create, and
// the implementer decides how to show it.
class MyJourneyDetailViewDelegate {
public:
    virtual ~MyJourneyDetailViewDelegate() = default;
    // The screen is never null when called from openPage. The input data is not applied to it
    // beforehand but travels beside it, so the implementer has to pass it on.
    virtual void goToNextViewController(const ui::ViewControllerPtr& screen, const ns::Value& inputData) = 0;
};

class MyJourneyDetailView : public ui::View,
                            public ui::CollectionViewDataSource,
                            public ui::CollectionViewDelegateFlowLayout,
                            public TemplateCollectionViewCellDelegate {
    ZEL_VIEW(MyJourneyDetailView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;

    // Section 0, row 0 and row 1 heights (scaled, not rounded).
    double flightBlockHeight() const;
    double ticketBlockHeight() const;
    // Static because it depends on the screen size alone. In practice it separates the flight
    // block from the ticket block, as the other sections show at most one sized row.
    static double lineSpacing();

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
    void templateCellButtonClick(TemplateBaseCollectionViewCell& cell, ui::Control* button, const std::string& pageId,
                                 const ns::Value& data) override;
    // Forwarded to the pull-down header.
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    const std::shared_ptr<TemplateRefreshHeader>& refreshHeader() const { return refreshHeader_; }
    // The header is driven purely by the two scroll callbacks above; setting null stops the
    // forwarding.
    void setRefreshHeader(std::shared_ptr<TemplateRefreshHeader> h) { refreshHeader_ = std::move(h); }
    // Through the delegate when there is one, else the page router.
    void openPage(const std::string& pageId, const ns::Value& inputData);

    // Null until initWithFrame has run.
    const ui::CollectionViewPtr& collectionView() const { return collectionView_; }
    // This and ticketView() return null until the grid first asks for the matching row, so callers
    // must check before use.
    const std::shared_ptr<JourneyInfoView>& infoView() const { return infoView_; }
    const std::shared_ptr<TicketInfoView>& ticketView() const { return ticketView_; }
    const std::shared_ptr<ActivityInforModel>& activityInforModel() const { return activityInforModel_; }
    // Null is accepted and makes the ticket block fall back to its taller height.
    void setActivityInforModel(std::shared_ptr<ActivityInforModel> m) { activityInforModel_ = std::move(m); }
    const std::shared_ptr<FlightStatusInfoModel>& flightStatusModel() const { return flightStatusModel_; }
    void setFlightStatusModel(std::shared_ptr<FlightStatusInfoModel> m) { flightStatusModel_ = std::move(m); }
    const std::vector<std::shared_ptr<TemplateLayoutModel>>& layoutList() const { return layoutList_; }
    // Entries must not be null, since the callbacks dereference them unchecked. Order matters: the
    // first entry becomes section 1.
    void setLayoutList(std::vector<std::shared_ptr<TemplateLayoutModel>> v) { layoutList_ = std::move(v); }
    std::shared_ptr<MyJourneyDetailViewDelegate> delegate() const { return delegate_.lock(); }
    // Held weakly, so the owner may own this view without a reference cycle.
    void setDelegate(std::weak_ptr<MyJourneyDetailViewDelegate> d) { delegate_ = std::move(d); }

private:
    // The block must already be owned by a shared_ptr, because it is added through
    // shared_from_this.
    void placeBlock(ui::CollectionViewCell& cell, ui::View& block);

    std::shared_ptr<ui::CollectionViewFlowLayout> flowLayout_;
    ui::CollectionViewPtr collectionView_;
    // Both blocks are owned here rather than by a cell, so they and their contents survive cell
    // reuse and reloads.
    std::shared_ptr<JourneyInfoView> infoView_;
    std::shared_ptr<TicketInfoView> ticketView_;
    std::shared_ptr<ActivityInforModel> activityInforModel_;
    std::shared_ptr<FlightStatusInfoModel> flightStatusModel_;
    std::vector<std::shared_ptr<TemplateLayoutModel>> layoutList_;
    std::weak_ptr<MyJourneyDetailViewDelegate> delegate_;
    std::shared_ptr<TemplateRefreshHeader> refreshHeader_;
};

using MyJourneyDetailViewPtr = std::shared_ptr<MyJourneyDetailView>;
