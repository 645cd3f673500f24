/*
 * Lays out a share sheet over the screen and turns a tap on one of its choices into a number for
 * whoever opened it. The share methods differ only in the number they pass to choose, which runs
 * the stored block and then closes the sheet through the same path as the cancel button. The block
 * has to be set before a tap; without one, a choice just closes the sheet.
 */
#include "app/points/BetShareTypeSelectView.h"

#include "app/points/PointsViews.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"
#include "ui/ImageView.h"

ZEL_DEFINE_CLASS(BetShareTypeSelectView)

void BetShareTypeSelectView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    using pointsViews::X;
    using pointsViews::Y;
    setBackgroundColor(qorinColor::hexColor("000000", 0.7f));
    setClipsToBounds(true);
    setUserInteractionEnabled(true);
    const double W = ZelScreenMetrics::screenWidth(), H = ZelScreenMetrics::screenHeight();
    const double panelH = Y(200);
    mainView_ = ui::View::createWithFrame({0, H - panelH, W, panelH});
    mainView_->setBackgroundColor(ui::Color::whiteColor());
    addSubview(mainView_);

    shareToLabel_ = pointsViews::label({X(5), 0, W, Y(35)}, 15, "", "分享到:");
    mainView_->addSubview(shareToLabel_);
    topLine_ = pointsViews::rule({0, Y(35), W, Y(1)}, "#eeeeef");
    mainView_->addSubview(topLine_);
    closeButton_ = ui::Button::buttonWithType<ui::Button>(ui::ButtonType::Custom);
    closeButton_->setFrame({0, panelH - Y(35), W, Y(35)});
    closeButton_->setTitle(std::string("取消"), ui::ControlStateNormal);
    closeButton_->setTitleColor(qorinColor::hexColor("#7a7f83"), ui::ControlStateNormal);
    // The buttons belong to this view and keep their handlers, so a strong pointer in a handler
    // would form a cycle and the sheet would never be freed.
    std::weak_ptr<BetShareTypeSelectView> weak = self<BetShareTypeSelectView>();
    closeButton_->addTarget([weak] {
        if (auto s = weak.lock()) s->closeClicked();
    }, ui::ControlEventTouchUpInside);
    mainView_->addSubview(closeButton_);
    bottomLine_ = pointsViews::rule({0, panelH - Y(35) - Y(1), W, Y(1)}, "#eeeeef");
    mainView_->addSubview(bottomLine_);
    // The choices get what is left between the two rules. In unscaled numbers, bgTop is 35 + 1 =
    // 36 and bgH is 200 - 35 - 1 - 36 = 128.
    const double bgTop = Y(35) + Y(1), bgH = panelH - Y(35) - Y(1) - bgTop;
    shareTypeBg_ = ui::View::createWithFrame({0, bgTop, W, bgH});
    shareTypeBg_->setBackgroundColor(ui::Color::whiteColor());
    mainView_->addSubview(shareTypeBg_);

    struct Choice {
        const char* picture;
        const char* text;
        void (BetShareTypeSelectView::*action)();
    };
    const Choice choices[2] = {{"invite_wechat_pyq", "微信朋友圈", &BetShareTypeSelectView::shareToWeixinFriends},
                               {"invite_sina", "新浪微博", &BetShareTypeSelectView::shareToSinaWeibo}};
    // Each choice takes half the width: on a 320-point screen the first starts at 0 and the second
    // at 160.
    for (int i = 0; i < 2; ++i) {
        auto b = TopImageBottomTextButton::createWithFrame<TopImageBottomTextButton>({W / 2 * i, 0, W / 2, bgH});
        const double side = X(52);
        b->imageView()->setFrame({(W / 2 - side) / 2, (bgH - Y(30) - side) / 2, side, side});
        b->imageView()->setImage(ui::Image::imageNamed(choices[i].picture));
        b->textLabel()->setText(choices[i].text);
        b->textLabel()->setFont(ui::Font::systemFontOfSize(pointsViews::F(12)));
        b->textLabel()->setTextColor(qorinColor::hexColor("#454545"));
        b->initUI();
        b->addTarget([weak, action = choices[i].action] {
            if (auto s = weak.lock()) ((*s).*action)();
        }, ui::ControlEventTouchUpInside);
        shareTypeBg_->addSubview(b);
        (i == 0 ? wechat_pyqIamgeTextView_ : sinaIamgeTextView_) = b;
    }
}

void BetShareTypeSelectView::choose(long type) {
    // The block may drop the caller's last pointer to the sheet, so this one keeps it alive until
    // closeClicked has run.
    const auto keep = self<BetShareTypeSelectView>();
    if (shareTypeBlcok_) shareTypeBlcok_(type);
    closeClicked();
}

void BetShareTypeSelectView::shareToWeixinFriends() { choose(2); }
void BetShareTypeSelectView::shareToSinaWeibo() { choose(3); }
void BetShareTypeSelectView::shareToWeixin() { choose(1); }
void BetShareTypeSelectView::closeClicked() { removeFromSuperview(); }
