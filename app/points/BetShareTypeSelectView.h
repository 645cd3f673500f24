#pragma once
// The sheet in which an exchange result picks where to share: a dimmed
// cover over the whole window with a white panel at the bottom offering
// WeChat Moments (2) and Sina Weibo (3), and "取消". It reports the choice
// through its block and removes itself; it sends nothing.

#include <functional>
#include <memory>

#include "app/widgets/TopImageBottomTextButton.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/View.h"

class BetShareTypeSelectView : public ui::View {
    ZEL_VIEW(BetShareTypeSelectView, ui::View)
public:
    using ShareTypeBlock = std::function<void(long shareType)>;

    void initWithFrame(const cg::Rect& frame) override;

    const ShareTypeBlock& shareTypeBlcok() const { return shareTypeBlcok_; }
    void setShareTypeBlcok(ShareTypeBlock block) { shareTypeBlcok_ = std::move(block); }

    void shareToWeixinFriends();
    void shareToSinaWeibo();
    void shareToWeixin();
    void closeClicked();

    const ui::ViewPtr& mainView() const { return mainView_; }
    const ui::ButtonPtr& closeButton() const { return closeButton_; }
    const std::shared_ptr<TopImageBottomTextButton>& wechatPyqButton() const { return wechat_pyqIamgeTextView_; }
    const std::shared_ptr<TopImageBottomTextButton>& sinaButton() const { return sinaIamgeTextView_; }

private:
    void choose(long type);

    ui::ViewPtr mainView_, topLine_, shareTypeBg_, bottomLine_;
    ui::LabelPtr shareToLabel_;
    std::shared_ptr<TopImageBottomTextButton> wechat_pyqIamgeTextView_, sinaIamgeTextView_;
    ui::ButtonPtr closeButton_;
    ShareTypeBlock shareTypeBlcok_;
};
