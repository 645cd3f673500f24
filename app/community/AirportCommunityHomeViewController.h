#pragma once
// An airport's community page: its photo topics in a two-column waterfall,
// in the server's order, with up to three focus tiles above that open web
// pages, the line "  实景照片" with the time of the last refresh, pull down
// for the first page and up for the next, a camera button that starts a new
// photo post, and a tile tap that opens the topic.
//
// Opened without an area (by class name), it shows the current airport's
// ("historyAirport", PEK when unset). A first-page call gives up a further
// page on its way; each reply is applied as the kind of call it answers; the
// pull views hear the truth about a running load and end on every outcome.
// A page without photos says why: none yet, or the refusal (its perrmsg)
// with a pull to retry; a refused refresh of shown photos says so in a
// notice.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/community/TopicDetailViewController.h"
#include "app/community/ZELCustomWaterFlowView.h"
#include "app/uifoundation/CustomPullRefreshView.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "app/widgets/TTTableImageItem.h"
#include "ui/ActionSheet.h"
#include "ui/ImagePickerController.h"
#include "ui/Label.h"

class Topic;
class TopicArea;
class Foucs;
class CommunityServiceListResponse;

class AirportCommunityHomeViewController : public ZelUIViewController,
                                           public ZELWaterFlowViewDelegate,
                                           public ui::ScrollViewDelegate,
                                           public CustomPullRefreshDelegate,
                                           public TopicDetailViewControllerDelegate,
                                           public ui::ActionSheetDelegate,
                                           public ui::ImagePickerControllerDelegate {
    ZEL_OBJECT(AirportCommunityHomeViewController, ZelUIViewController)
public:
    static constexpr int kPageSize = 20;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const std::shared_ptr<TopicArea>& topicArea() const { return topicArea_; }
    void setTopicArea(std::shared_ptr<TopicArea> area) { topicArea_ = std::move(area); }
    const std::vector<std::shared_ptr<Topic>>& dataArray() const { return dataArray_; }
    const std::vector<std::shared_ptr<Foucs>>& foucsArray() const { return foucsArray_; }
    std::int64_t currentPage() const { return currentPage_; }
    std::int64_t refreshType() const { return refreshType_; }
    bool needRefresh() const { return needRefresh_; }
    const ui::ImagePtr& selectedImage() const { return selectedImage_; }
    const std::shared_ptr<ZELCustomWaterFlowView>& waterFlowView() const { return contentWaterFlowView_; }
    const std::shared_ptr<CustomPullRefreshView>& refreshHeaderView() const { return refreshHeaderView_; }
    const std::shared_ptr<CustomPullRefreshView>& refreshFooterView() const { return refreshFooterView_; }
    const ui::ViewPtr& topView() const { return topView_; }
    const ui::LabelPtr& headView() const { return headView_; }
    const ui::LabelPtr& updateTimeLabel() const { return updateTimeLabel_; }
    const TTTableImageItemPtr& activityImageView() const { return activityImageView_; }
    const TTTableImageItemPtr& hotImageView() const { return hotImageView_; }
    const TTTableImageItemPtr& newImageView() const { return newImageView_; }
    const ui::LabelPtr& activityLabel() const { return activityLabel_; }
    const ui::LabelPtr& hotLabel() const { return hotLabel_; }
    const ui::LabelPtr& newLabel() const { return newLabel_; }
    // The lines over a page without photos, hidden while photos show: why
    // there are none, and under a refusal the pull to retry.
    const ui::LabelPtr& stateLabel() const { return stateLabel_; }
    const ui::LabelPtr& retryLabel() const { return retryLabel_; }
    bool isLoading() const { return !calls_.empty(); }

    static constexpr const char* kNoPhotos = "暂无实景照片";
    static constexpr const char* kLoadFailed = "加载失败";
    static constexpr const char* kPullToRetry = "下拉刷新重试";

    // The tile height of topic i: from the size in its "smallimgurl".
    static double tileHeight(const Topic& topic);
    static std::string favourText(long approvals);

    void getAreaTopicListSuccess(const CommunityServiceListResponse& response, std::int64_t refreshType,
                                 std::int64_t page);
    void doneLoadingTableViewData();
    void goToActivityViewController();
    void goToHotViewController();
    void goToNewViewController();
    void showActionSheetView();

    // Waterfall.
    int numberOfColumnsInFlowView(ZELWaterFlowView& view) override;
    std::int64_t numberOfCellInFlowView(ZELWaterFlowView& view) override;
    double flowViewHeightForCellAtIndex(ZELWaterFlowView& view, std::int64_t index) override;
    ZELWaterFlowCellPtr flowViewCellAtDataIndex(ZELWaterFlowView& view, std::int64_t index) override;
    void flowViewDidSelectCell(ZELWaterFlowView& view, ZELWaterFlowCell& cell) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    // Pull views.
    void customPullRefreshDidTriggerRefresh(CustomPullRefreshView& view) override;
    std::optional<bool> customPullRefreshDataSourceIsLoading(CustomPullRefreshView& view) override;
    // Topic screens.
    void backAndRefreshUIWith(const std::shared_ptr<Topic>& topic) override;
    void topicDeletedAndBackWith(const std::shared_ptr<Topic>& topic) override;
    // New post.
    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, long index) override;
    void imagePickerControllerDidFinishPickingImage(ui::ImagePickerController& picker, const ui::ImagePtr& image,
                                                    const ui::ImagePickerMediaInfo& editingInfo) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
    // Requests.
    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

private:
    struct Call {
        std::int64_t refreshType = 0;
        std::int64_t page = 0;
        std::weak_ptr<ZelService> service;
    };
    void requestPage(long loadingType);
    void callEnded(const std::shared_ptr<ZelService>& service);
    void redraw(std::int64_t refreshType);
    void placeFooter();
    // After a first page or a failed call: nullopt for photos received, else
    // the refusal's text ("" for a list without photos).
    void tell(const std::optional<std::string>& refusal);
    CustomPullRefreshView* activeRefreshView() const;
    ui::ViewPtr getTopView(std::size_t count);
    ui::LabelPtr getHeadView();
    void openFocus(std::size_t index);
    void openCamera();
    void openAlbum();

    std::shared_ptr<TopicArea> topicArea_;
    std::vector<std::shared_ptr<Topic>> dataArray_;
    std::vector<std::shared_ptr<Foucs>> foucsArray_;
    std::int64_t currentPage_ = 0;
    std::int64_t refreshType_ = 0;
    bool needRefresh_ = false;
    ui::ImagePtr selectedImage_;
    std::map<const ZelService*, Call> calls_;
    Call starting_;

    std::shared_ptr<ZELCustomWaterFlowView> contentWaterFlowView_;
    std::shared_ptr<CustomPullRefreshView> refreshHeaderView_, refreshFooterView_;
    ui::ViewPtr topView_;
    std::size_t topViewCount_ = 0;
    ui::LabelPtr headView_, updateTimeLabel_;
    TTTableImageItemPtr activityImageView_, hotImageView_, newImageView_;
    ui::LabelPtr activityLabel_, hotLabel_, newLabel_;
    ui::LabelPtr stateLabel_, retryLabel_;
};
