#pragma once
// The tool box, tab "工具箱": the server's tools (363) in three groups, large
// blocks two to a row, full-width bars, small blocks three to a row. A tap
// opens the tool's page; a web tool (200200) the web page with its address and
// title. A no-data picture stands until the first usable reply.

#include <memory>

#include "app/home/TemplateListDataSource.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ui/CollectionView.h"
#include "ui/ImageView.h"

class ToolsBoxConfigureInfoModel;
class ToolsBoxItemModel;

class ToolsBoxViewController : public ZelUIViewController,
                               public ui::CollectionViewDataSource,
                               public ui::CollectionViewDelegateFlowLayout {
    ZEL_OBJECT(ToolsBoxViewController, ZelUIViewController)
public:
    static constexpr const char* kTitle = "工具箱";
    static constexpr const char* kFooterIdentifier = "ToolsBoxReusableView";

    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    const std::shared_ptr<ui::CollectionView>& toolsBoxCollectionView() const { return collectionView_; }
    const ui::ImageViewPtr& noDataView() const { return noDataView_; }
    const std::shared_ptr<ToolsBoxDataSource>& dataSource() const { return dataSource_; }
    const std::shared_ptr<ToolsBoxConfigureInfoModel>& toolsBoxConfigureInfoModel() const { return model_; }

    // The page a tool opens and its input: 200200 with {"url", "title"}, any
    // other page by its number without input.
    static std::pair<std::string, ns::Value> pageOfTool(const ToolsBoxItemModel& item);

    std::optional<long> numberOfSectionsInCollectionView(ui::CollectionView& cv) override;
    long collectionViewNumberOfItemsInSection(ui::CollectionView& cv, long section) override;
    ui::CollectionViewCellPtr collectionViewCellForItemAtIndexPath(ui::CollectionView& cv,
                                                                   const ui::IndexPath& indexPath) override;
    ui::CollectionReusableViewPtr collectionViewViewForSupplementaryElementOfKind(
        ui::CollectionView& cv, const std::string& kind, const ui::IndexPath& indexPath) override;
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
    std::optional<cg::Size> collectionViewLayoutReferenceSizeForFooterInSection(ui::CollectionView& cv,
                                                                                ui::CollectionViewLayout& layout,
                                                                                long section) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView& cv, const ui::IndexPath& indexPath) override;

private:
    const std::vector<std::shared_ptr<ToolsBoxItemModel>>* listOf(long section) const;

    // What the bars leave visible holds the page.
    ui::ViewPtr content_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    ui::ImageViewPtr noDataView_;
    std::shared_ptr<ToolsBoxDataSource> dataSource_;
    std::shared_ptr<ToolsBoxConfigureInfoModel> model_;
};
