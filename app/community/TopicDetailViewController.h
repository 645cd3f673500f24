#pragma once
// One community topic ("帖子详情") and its replies, 20 a page: the topic row,
// then the replies; pull down for the first page, up for the next. The tool
// bar offers 评论, 赞 and 分享; the more button 删除帖子 to the author and 举报
// to everybody else; a reply row's 回复 answers that reply; a picture opens
// the viewer. The opener's Topic is updated in place.
//
// A first-page call gives up a further page still on its way, and every
// reply list is applied as the kind of call it answers.

#include <cstdint>
#include <map>
#include <memory>

#include "app/community/InputControlDelegate.h"
#include "app/uifoundation/ZelTableViewController.h"
#include "app/uifoundation/ZelToolBar.h"
#include "ui/ActionSheet.h"

class Topic;
class TopicReply;
class CommunityServiceListResponse;
class CommunityServiceObjectResponse;
class CommunityServiceOptResponse;

class TopicDetailViewControllerDelegate {
public:
    virtual ~TopicDetailViewControllerDelegate() = default;
    virtual void topicDeletedAndBackWith(const std::shared_ptr<Topic>& topic) { (void)topic; }
    virtual void backAndRefreshUIWith(const std::shared_ptr<Topic>& topic) { (void)topic; }
};

class TopicDetailViewController : public ZelTableViewController,
                                  public ui::ActionSheetDelegate,
                                  public InputControlDelegate {
    ZEL_OBJECT(TopicDetailViewController, ZelTableViewController)
public:
    static constexpr int kPageSize = 20;

    void viewDidLoad() override;
    void navBackButtonClicked() override;

    const std::shared_ptr<Topic>& topic() const { return topic_; }
    void setTopic(std::shared_ptr<Topic> topic) { topic_ = std::move(topic); }
    // Held weakly: the opener owns this screen through its stack.
    std::shared_ptr<TopicDetailViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TopicDetailViewControllerDelegate> d) { delegate_ = std::move(d); }
    const std::shared_ptr<ZelToolBar>& toolBar() const { return toolBar_; }
    bool needRefreshListUI() const { return needRefreshListUI_; }

    // The tool bar: 0 reply, 1 praise, 2 share.
    void toolBarClicked(const ns::Value& index);
    void addReply();
    void addPraise();
    void addShare();
    void doMore();
    // Whether the topic is the logged-in user's own.
    bool topicIsMine() const;
    // The topic row drawn into a picture, for the share.
    ui::ImagePtr topicRowImage();

    void getNew() override;
    void getNext(std::int64_t page) override;
    const ns::Class* tableViewCellClassForObject(ui::TableView& tableView, const ns::Value& object) override;
    void tableViewDidSelectRowAtIndexPathWithObject(ui::TableView& tableView, const ui::IndexPath& indexPath,
                                                    const ns::Value& object) override;
    bool performNamedCellAction(const std::string& name, const ns::Value& argument) override;

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, long index) override;
    void inputDidFinished(std::int32_t finished) override;

    void topicDetailRespoinse(const CommunityServiceObjectResponse& response);
    void topicReplyListSuccess(const CommunityServiceListResponse& response, std::int64_t refreshType);
    void praiseResponse(const CommunityServiceOptResponse& response);
    void deltopicResponse(const CommunityServiceOptResponse& response);

private:
    void requestReplies(std::int64_t index, std::int64_t refreshType);
    void requestTopic(bool viewCount);
    // Without a user: the login screen, and true.
    bool needLogin();
    void openEditor(const std::shared_ptr<TopicReply>& reply);
    void openPicture(const ns::Value& bigKey, const ns::Value& previewKey, const std::shared_ptr<ns::Object>& from);
    void replyListEnded(const std::shared_ptr<ZelService>& service);

    std::shared_ptr<Topic> topic_;
    std::weak_ptr<TopicDetailViewControllerDelegate> delegate_;
    std::shared_ptr<ZelToolBar> toolBar_;
    bool needRefreshListUI_ = false;
    // The refresh type each reply-list call on its way was made with.
    std::int64_t startingRefreshType_ = 0;
    std::map<const ZelService*, std::int64_t> replyCalls_;
    std::weak_ptr<ZelService> furtherPageCall_;
};
