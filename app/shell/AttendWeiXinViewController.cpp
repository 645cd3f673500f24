#include "app/shell/AttendWeiXinViewController.h"

#include <algorithm>
#include <cmath>

#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UILabel+qorinLabel.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/SavedPhotosAlbum.h"

ZEL_DEFINE_CLASS(AttendWeiXinViewController)

namespace attend_weixin_detail {

ui::LabelPtr label(const cg::Rect& frame, double size, const char* color, long lines, const char* text) {
    auto l = qorinLabel::labelWithRect(frame, ZelScreenMetrics::fontSize320(size), qorinColor::hexColor(color));
    l->setNumberOfLines(lines);
    l->setText(text);
    return l;
}

}  // namespace attend_weixin_detail

void AttendWeiXinViewController::viewDidLoad() {
    using attend_weixin_detail::label;
    ZelUIViewController::viewDidLoad();
    navigationItem()->setLeftBarButtonItem(qorinBarButton::getZelvaneDefaultBackButton(
        zelAction(self<AttendWeiXinViewController>(), &AttendWeiXinViewController::onBack)));
    navigationItem()->setRightBarButtonItem(qorinBarButton::defaultBarButtonItem(
        "保存二维码", zelAction(self<AttendWeiXinViewController>(), &AttendWeiXinViewController::saveCodePhoto)));
    view()->setBackgroundColor(ui::Color::whiteColor());
    setTitle("关注微信");

    // The texts take the lines they need at their width (the fixed frames
    // cut them off with an ellipsis); what follows moves down with them.
    auto fitted = [](ui::LabelPtr l) {
        const cg::Rect f = l->frame();
        const cg::Size fits = l->sizeThatFits({f.size.width, 1e6});
        l->setFrame({f.origin.x, f.origin.y, f.size.width, std::max(f.size.height, std::ceil(fits.height))});
        return l;
    };
    auto bottom = [](const ui::ViewPtr& v) { return v->frame().origin.y + v->frame().size.height; };
    const double gap = AdaptiveRectMake(0, 0, 0, 10).size.height;

    auto card = ui::ImageView::createWithImage(ui::Image::imageNamed("attendWeixin_title_bg.png"));
    card->setFrame(AdaptiveRectMake(16, 15, 289, 130));
    view()->addSubview(card);
    card->addSubview(label(AdaptiveRectMake(25, 40, 145, 18), 18, "#333333", 1, "关注微信公众帐号"));
    card->addSubview(label(AdaptiveRectMake(165, 40, 110, 18), 18, "#599d23", 1, "【云翼行记】"));
    auto lead = fitted(label(AdaptiveRectMake(24, 72, 259, 30), 13, "#333333", 0,
                             "即可查询航班和机场详情, 还可与云翼行记互动, 更有实时飞行图让您的航班一目了然。"));
    card->addSubview(lead);
    const cg::Rect c = card->frame();
    card->setFrame({c.origin.x, c.origin.y, c.size.width, std::max(c.size.height, bottom(lead) + gap)});

    auto first = fitted(label(AdaptiveRectMake(35, 145, 245, 40), 11, "#333333", 0,
                              "方式一：点击微信底部“通讯录”—点击右上角按钮—点击“查找微信公众账号“—搜索“云翼行记”—"
                              "点击搜索结果—点击”关注“"));
    first->setFrame(first->frame().offsetBy(0, std::max(0.0, card->frame().origin.y + card->frame().size.height -
                                                                  first->frame().origin.y)));
    view()->addSubview(first);

    codeImageView_ = ui::ImageView::createWithImage(ui::Image::imageNamed("attendWeiXin_code.jpg"));
    codeImageView_->setFrame(AdaptiveRectMake(80, 190, 158, 158));
    codeImageView_->setFrame(
        codeImageView_->frame().offsetBy(0, std::max(0.0, bottom(first) + gap - codeImageView_->frame().origin.y)));
    view()->addSubview(codeImageView_);

    auto second = fitted(label(AdaptiveRectMake(38, 355, 245, 40), 11, "#333333", 0,
                               "方式二：保存二维码—点击微信底部“通讯录”—点击右上角按钮—点击左下角“相册选择“—"
                               "选择保存的二维码图片—点击”关注”"));
    second->setFrame(
        second->frame().offsetBy(0, std::max(0.0, bottom(codeImageView_) + gap - second->frame().origin.y)));
    view()->addSubview(second);
}

void AttendWeiXinViewController::saveCodePhoto() { getCodeImageAndSave(); }

void AttendWeiXinViewController::getCodeImageAndSave() {
    if (!codeImageView_) return;
    const cg::Size size = codeImageView_->bounds().size;
    ui::GraphicsBeginImageContextWithOptions(size, false, 1);
    if (auto* ctx = ui::GraphicsGetCurrentContext()) codeImageView_->layer()->renderInContext(*ctx);
    auto picture = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    // The alert waits for the album, so it never says "saved" for a refused write.
    ui::SavedPhotosAlbum::writeImage(picture, [](const std::string&, const ns::Error* error) {
        if (!error) {
            UIAlertViewUtil::showAlertViewWithTitle(std::string(""), std::string("二维码图片已成功保存到相册"), {},
                                                    std::string("确定"));
        } else if (error->code() == ui::SavedPhotosAlbum::kAccessDeniedError) {
            UIAlertViewUtil::showAlertViewWithTitle(std::string(""),
                                                    std::string("无法访问相册，请在iPhone的“设置-隐私-照片”中允许访问"),
                                                    {}, std::string("确定"));
        } else {
            UIAlertViewUtil::showAlertViewWithTitle(std::string(""), std::string("二维码图片保存失败，请稍后再试"), {},
                                                    std::string("确定"));
        }
    });
}

void AttendWeiXinViewController::onBack() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
