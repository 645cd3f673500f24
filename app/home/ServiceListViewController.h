/*
 * Declares the page that turns one server reply into a scrolling list of template cells. It is its
 * own data source, layout delegate and cell delegate, so those callbacks share model_, which stays
 * null until a usable reply has come. The input has to be set before the page appears, and
 * viewDidLoad has to have made the collection view before a reply can reload it.
 */
#pragma once
// "可享服务": a server-chosen list of services in the template cells, loaded
// with the page input the router handed over ({"templatePM": input as JSON
// text}) at every appearance and on a pull. A failed, cancelled or empty reply
// keeps the list shown. Each cell opens its own page through the router.

#include <memory>

#include "app/home/TemplateBaseCollectionViewCell.h"
#include "app/home/TemplateListDataSource.h"
#include "app/home/TemplateRefreshHeader.h"
#include "app/home/ZelCollectionView.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ui/CollectionView.h"

class ServiceListLayoutModel;

class ServiceListViewController : public ZelUIViewController,
                                  public ui::CollectionViewDataSource,
                                  public ui::CollectionViewDelegateFlowLayout,
                                  public TemplateCollectionViewCellDelegate {
    ZEL_OBJECT(ServiceListViewController, ZelUIViewController)
public:
    static constexpr const char* kTitle = "可享服务";

    // Builds the request from the page input; without one, loading is skipped.
    void setInputData(const ns::Value& input) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Called at appearance and by the refresh header; replaces dataSource_ on each run that has a
    // request.
    void loadList();

    // Null before the first usable reply.
    const std::shared_ptr<ServiceListLayoutModel>& serviceListLayoutModel() const { return model_; }
    // Null until setInputData has received a non-null input.
    const std::shared_ptr<BaseRequest>& getServiceListRequest() const { return request_; }
    const ZelCollectionViewPtr& serviceListCollectionView() const { return collectionView_; }
    const std::shared_ptr<ServiceListDataSource>& dataSource() const { return dataSource_; }
    const std::shared_ptr<TemplateRefreshHeader>& refreshHeader() const { return refreshHeader_; }

    // Follows the layout list of the model, one section for each entry.
    std::optional<long> numberOfSectionsInCollectionView(ui::CollectionView& cv) override;
    long collectionViewNumberOfItemsInSection(ui::CollectionView& cv, long section) override;
    // Expects a path within the current counts.
    ui::CollectionViewCellPtr collectionViewCellForItemAtIndexPath(ui::CollectionView& cv,
                                                                   const ui::IndexPath& indexPath) override;
    // Expects a path within the current counts, like the cell callback, and needs no cell on
    // screen.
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
    // Opens the page of the whole cell; controls inside a cell come through
    // templateCellButtonClick.
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView& cv, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    void templateCellButtonClick(TemplateBaseCollectionViewCell& cell, ui::Control* button, const std::string& pageId,
                                 const ns::Value& data) override;

private:
    // Kept as a member so that the fetch has an owner after loadList returns.
    std::shared_ptr<ServiceListDataSource> dataSource_;
    // Replaced as a whole by a reply with at least one layout, never changed in place by this
    // class.
    std::shared_ptr<ServiceListLayoutModel> model_;
    // Kept between fetches, so a pull asks again with the same page input.
    std::shared_ptr<BaseRequest> request_;
    ZelCollectionViewPtr collectionView_;
    // Made last in viewDidLoad, so the scroll callbacks check it for null.
    std::shared_ptr<TemplateRefreshHeader> refreshHeader_;
};
