// The controls: buttons and labels, text input, and the small controls
// (switches, segmented controls, sliders, page controls, progress bars and
// activity indicators), each in its usual states, with Chinese text.

#include <cmath>
#include <numbers>

#include "Gallery.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/BezierPath.h"
#include "ui/Button.h"
#include "ui/GraphicsContext.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/PageControl.h"
#include "ui/ProgressView.h"
#include "ui/SegmentedControl.h"
#include "ui/Slider.h"
#include "ui/Switch.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

namespace gallery {
namespace control_pages {

const ui::Color kGreen = ui::Color::fromRGB(0x53ab3a);
const ui::Color kInk = ui::Color::fromRGB(0x454545);
const ui::Color kMuted = ui::Color::fromRGB(0x7a7f83);

std::shared_ptr<ui::Label> heading(ui::View& parent, double y, const std::string& text) {
    auto l = ui::Label::createWithFrame({12, y, 296, 18});
    l->setText(text);
    l->setFont(ui::Font::systemFontOfSize(12));
    l->setTextColor(kMuted);
    parent.addSubview(l);
    return l;
}

std::shared_ptr<ui::Label> title(ui::View& parent, const std::string& text) {
    auto l = ui::Label::createWithFrame({12, 24, 296, 24});
    l->setText(text);
    l->setFont(ui::Font::boldSystemFontOfSize(18));
    l->setTextColor(kInk);
    parent.addSubview(l);
    return l;
}

ui::ImagePtr drawImage(cg::Size size, const std::function<void(cg::Context&)>& draw) {
    ui::GraphicsBeginImageContextWithOptions(size, false, 0);
    draw(*ui::GraphicsGetCurrentContext());
    auto image = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    return image;
}

// A rounded green plate that stretches between its caps.
ui::ImagePtr plateImage(const ui::Color& color) {
    return drawImage({12, 12},
                     [&](cg::Context& ctx) {
                         ctx.setFillColor(color);
                         ctx.addPath(ui::BezierPath::bezierPathWithRoundedRect({0, 0, 12, 12}, 5).CGPath());
                         ctx.fillPath();
                     })
        ->resizableImageWithCapInsets({5, 5, 5, 5});
}

// A small plane in a circle, 18 points.
ui::ImagePtr planeIcon(const ui::Color& color) {
    return drawImage({18, 18}, [&](cg::Context& ctx) {
        ctx.setStrokeColor(color);
        ctx.setLineWidth(1.5);
        ctx.strokeEllipseInRect({1, 1, 16, 16});
        ctx.setFillColor(color);
        ctx.beginPath();
        ctx.moveToPoint(9, 4);
        ctx.addLineToPoint(13, 13);
        ctx.addLineToPoint(9, 11);
        ctx.addLineToPoint(5, 13);
        ctx.closePath();
        ctx.fillPath();
    });
}

ui::ButtonPtr button(ui::View& parent, ui::ButtonType type, const cg::Rect& frame, const std::string& text) {
    auto b = ui::Button::buttonWithType(type);
    b->setFrame(frame);
    b->setTitle(text, ui::ControlStateNormal);
    parent.addSubview(b);
    return b;
}

// The program's filled action button, as its screens make it.
ui::ButtonPtr filledButton(ui::View& parent, const cg::Rect& frame, const std::string& text) {
    auto b = button(parent, ui::ButtonType::Custom, frame, text);
    b->setBackgroundImage(plateImage(kGreen), ui::ControlStateNormal);
    b->titleLabel()->setFont(ui::Font::systemFontOfSize(16));
    return b;
}

std::shared_ptr<ui::Label> label(ui::View& parent, const cg::Rect& frame, const std::string& text) {
    auto l = ui::Label::createWithFrame(frame);
    l->setText(text);
    l->setFont(ui::Font::systemFontOfSize(14));
    l->setTextColor(kInk);
    parent.addSubview(l);
    return l;
}

// Labels drawn on a faint box so that their bounds show.
std::shared_ptr<ui::Label> boxedLabel(ui::View& parent, const cg::Rect& frame, const std::string& text) {
    auto l = label(parent, frame, text);
    l->setBackgroundColor(ui::Color::fromRGB(0xeef1f3));
    return l;
}

// ---- Buttons and labels --------------------------------------------------------

void buildButtons(ui::Window& window) {
    window.setBackgroundColor(ui::Color::whiteColor());
    title(window, "按钮与标签");

    heading(window, 54, "系统按钮：常态 · 按下 · 不可用 · 选中");
    button(window, ui::ButtonType::System, {12, 72, 70, 30}, "确定");
    button(window, ui::ButtonType::System, {86, 72, 70, 30}, "确定")->setHighlighted(true);
    button(window, ui::ButtonType::System, {160, 72, 70, 30}, "确定")->setEnabled(false);
    auto follow = button(window, ui::ButtonType::System, {234, 72, 74, 30}, "关注");
    follow->setTitle("已关注", ui::ControlStateSelected);
    follow->setTitleColor(kGreen, ui::ControlStateSelected);
    follow->setSelected(true);

    heading(window, 108, "自定义按钮：常态 · 按下（图变暗）· 不可用");
    filledButton(window, {12, 126, 92, 36}, "登录");
    filledButton(window, {114, 126, 92, 36}, "登录")->setHighlighted(true);
    filledButton(window, {216, 126, 92, 36}, "登录")->setEnabled(false);

    heading(window, 168, "描边按钮 · 图片在左 · 图文互换 · 左对齐");
    auto plain = button(window, ui::ButtonType::Custom, {12, 186, 68, 34}, "取消");
    plain->setTitleColor(kGreen, ui::ControlStateNormal);
    plain->layer()->setBorderColor(kGreen);
    plain->layer()->setBorderWidth(1);
    plain->layer()->setCornerRadius(5);
    auto icon = button(window, ui::ButtonType::Custom, {86, 186, 100, 34}, "航班动态");
    icon->setImage(planeIcon(kGreen), ui::ControlStateNormal);
    icon->setTitleColor(kInk, ui::ControlStateNormal);
    icon->setTitleEdgeInsets(ui::EdgeInsetsMake(0, 6, 0, 0));
    icon->setBackgroundColor(ui::Color::fromRGB(0xeef1f3));
    auto swapped = button(window, ui::ButtonType::Custom, {192, 186, 116, 34}, "更多");
    swapped->setImage(planeIcon(kMuted), ui::ControlStateNormal);
    swapped->setTitleColor(kInk, ui::ControlStateNormal);
    swapped->setBackgroundColor(ui::Color::fromRGB(0xeef1f3));
    swapped->layoutIfNeeded();
    const double tw = swapped->titleLabel()->frame().size.width;
    swapped->setTitleEdgeInsets(ui::EdgeInsetsMake(0, -18, 0, 18));
    swapped->setImageEdgeInsets(ui::EdgeInsetsMake(0, tw + 4, 0, -tw - 4));
    auto left = button(window, ui::ButtonType::Custom, {12, 226, 230, 34}, "出发城市：北京");
    left->setImage(planeIcon(kMuted), ui::ControlStateNormal);
    left->setTitleColor(kInk, ui::ControlStateNormal);
    left->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Left);
    left->setContentEdgeInsets(ui::EdgeInsetsMake(0, 10, 0, 10));
    left->setTitleEdgeInsets(ui::EdgeInsetsMake(0, 8, 0, 0));
    left->setBackgroundColor(ui::Color::fromRGB(0xeef1f3));
    // Pressed with showsTouchWhenHighlighted: the glow.
    auto glow = button(window, ui::ButtonType::Custom, {248, 226, 60, 34}, "按下");
    glow->setBackgroundColor(kMuted);
    glow->layer()->setCornerRadius(5);
    glow->setShowsTouchWhenHighlighted(true);
    glow->setHighlighted(true);

    heading(window, 268, "标签：截尾 · 截中 · 截头");
    const std::string route = "北京首都国际机场T3航站楼到上海虹桥国际机场T2航站楼";
    boxedLabel(window, {12, 286, 296, 20}, route);
    boxedLabel(window, {12, 308, 296, 20}, route)->setLineBreakMode(ui::LineBreakMode::ByTruncatingMiddle);
    boxedLabel(window, {12, 330, 296, 20}, route)->setLineBreakMode(ui::LineBreakMode::ByTruncatingHead);

    heading(window, 356, "多行（不限行数）· 两行截尾 · 对齐：左 中 右");
    auto many = boxedLabel(window, {12, 374, 145, 80}, "因航路天气原因，您乘坐的航班预计延误，请留意机场广播。");
    many->setNumberOfLines(0);
    many->setFont(ui::Font::systemFontOfSize(13));
    auto two = boxedLabel(window, {163, 374, 145, 40}, "因航路天气原因，您乘坐的航班预计延误，请留意机场广播。");
    two->setNumberOfLines(2);
    two->setFont(ui::Font::systemFontOfSize(13));
    const ui::TextAlignment aligns[] = {ui::TextAlignment::Left, ui::TextAlignment::Center, ui::TextAlignment::Right};
    for (int i = 0; i < 3; ++i) {
        auto a = boxedLabel(window, {163.0 + 49 * i, 420, 47, 34}, "值机");
        a->setTextAlignment(aligns[i]);
    }

    heading(window, 460, "缩小字号 · 阴影 · 高亮 · 不可用 · 富文本");
    auto shrink = boxedLabel(window, {12, 478, 145, 22}, "航班号 MU5101 准点起飞");
    shrink->setAdjustsFontSizeToFitWidth(true);
    shrink->setMinimumScaleFactor(0.5);
    auto shadow = label(window, {163, 478, 70, 22}, "阴影文字");
    shadow->setShadowColor(ui::Color::fromRGB(0xbbbbbb));
    shadow->setShadowOffset({1, 1});
    auto lit = label(window, {236, 478, 72, 22}, "高亮文字");
    lit->setHighlightedTextColor(ui::Color::fromRGB(0xe74c3c));
    lit->setHighlighted(true);
    label(window, {12, 506, 100, 22}, "不可用标签")->setEnabled(false);
    ui::TextAttributes base;
    base.font = ui::Font::systemFontOfSize(14);
    base.foregroundColor = kInk;
    ui::AttributedString rich("准点率 ", base);
    ui::TextAttributes strong;
    strong.font = ui::Font::boldSystemFontOfSize(18);
    strong.foregroundColor = kGreen;
    rich.append("92%", strong);
    rich.append(" 高于同航线平均", base);
    auto richLabel = ui::Label::createWithFrame({112, 504, 196, 26});
    richLabel->setAttributedText(rich);
    window.addSubview(richLabel);
}

// ---- Text input -----------------------------------------------------------------

ui::TextFieldPtr field(ui::View& parent, const cg::Rect& frame, ui::TextBorderStyle style,
                       const std::string& placeholder) {
    auto f = ui::TextField::createWithFrame(frame);
    f->setBorderStyle(style);
    f->setPlaceholder(placeholder);
    f->setFont(ui::Font::systemFontOfSize(15));
    parent.addSubview(f);
    return f;
}

void buildInputs(ui::Window& window) {
    window.setBackgroundColor(ui::Color::groupTableViewBackgroundColor());
    title(window, "输入框与文本视图");

    heading(window, 54, "圆角边框 · 占位文字");
    field(window, {12, 72, 296, 32}, ui::TextBorderStyle::RoundedRect, "请输入手机号");

    heading(window, 110, "线框 · 凹边 · 无边框（下划线由页面自己画）");
    field(window, {12, 128, 145, 30}, ui::TextBorderStyle::Line, "航班号")->setText("MU5101");
    auto bezel = field(window, {163, 128, 145, 30}, ui::TextBorderStyle::Bezel, "出发城市");
    bezel->setBackgroundColor(ui::Color::whiteColor());
    bezel->setText("北京");
    auto bare = field(window, {12, 164, 296, 30}, ui::TextBorderStyle::None, "请输入姓名（与证件一致）");
    bare->setTextColor(ui::Color::fromRGB(0x7a7f83));
    auto rule = ui::View::createWithFrame({12, 194, 296, 1});
    rule->setBackgroundColor(ui::Color::fromRGB(0xcdcdcd));
    window.addSubview(rule);

    heading(window, 202, "密码（圆点）· 不可用");
    auto secret = field(window, {12, 220, 145, 32}, ui::TextBorderStyle::RoundedRect, "密码");
    secret->setSecureTextEntry(true);
    secret->setText("zel2015密码");
    auto off = field(window, {163, 220, 145, 32}, ui::TextBorderStyle::RoundedRect, "不可编辑");
    off->setText("已锁定的内容");
    off->setEnabled(false);

    heading(window, 258, "编辑中：光标与清除按钮 · 左右附加视图");
    auto editing = field(window, {12, 276, 296, 32}, ui::TextBorderStyle::RoundedRect, "请输入航班号");
    editing->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    editing->setText("CA1501");
    editing->becomeFirstResponder();
    auto sides = field(window, {12, 316, 296, 36}, ui::TextBorderStyle::RoundedRect, "短信验证码");
    auto iconView = ui::ImageView::createWithImage(planeIcon(kMuted));
    iconView->setFrame({0, 0, 30, 18});
    iconView->setContentMode(ui::ViewContentMode::Center);
    sides->setLeftView(iconView);
    sides->setLeftViewMode(ui::TextFieldViewMode::Always);
    auto get = ui::Button::buttonWithType(ui::ButtonType::Custom);
    get->setFrame({0, 0, 96, 28});
    get->setTitle("获取验证码", ui::ControlStateNormal);
    get->titleLabel()->setFont(ui::Font::systemFontOfSize(13));
    get->setBackgroundImage(plateImage(kGreen), ui::ControlStateNormal);
    sides->setRightView(get);
    sides->setRightViewMode(ui::TextFieldViewMode::Always);

    heading(window, 360, "文本视图：多行换行");
    auto text = ui::TextView::createWithFrame({12, 378, 296, 120});
    text->setFont(ui::Font::systemFontOfSize(14));
    text->setTextColor(kInk);
    text->layer()->setCornerRadius(5);
    text->layer()->setBorderWidth(0.5);
    text->layer()->setBorderColor(ui::Color::fromRGB(0xcccccc));
    text->setText(
        "尊敬的旅客：您乘坐的 MU5101 航班因航路天气原因预计延误 40 分钟，"
        "请在登机口附近休息等候，留意机场广播。给您带来的不便，敬请谅解。\n感谢您的耐心！");
    window.addSubview(text);
}

// ---- Small controls -----------------------------------------------------------------

void buildIndicators(ui::Window& window) {
    window.setBackgroundColor(ui::Color::whiteColor());
    title(window, "开关、分段、滑块与指示器");

    heading(window, 54, "开关：开 · 关 · 不可用 · 自定颜色");
    auto on = ui::Switch::createWithFrame({12, 74, 0, 0});
    on->setOn(true);
    window.addSubview(on);
    window.addSubview(ui::Switch::createWithFrame({76, 74, 0, 0}));
    auto disabled = ui::Switch::createWithFrame({140, 74, 0, 0});
    disabled->setOn(true);
    disabled->setEnabled(false);
    window.addSubview(disabled);
    auto orange = ui::Switch::createWithFrame({204, 74, 0, 0});
    orange->setOnTintColor(ui::Color::fromRGB(0xfda731));
    orange->setOn(true);
    window.addSubview(orange);

    heading(window, 112, "分段控件：选中 · 绿色 · 有一段不可用");
    auto twoWay = ui::SegmentedControl::createWithItems({"出港", "进港"});
    twoWay->setFrame({12, 132, 140, 29});
    twoWay->setSelectedSegmentIndex(0);
    window.addSubview(twoWay);
    auto three = ui::SegmentedControl::createWithItems({"全部", "国内", "国际"});
    three->setFrame({160, 132, 148, 29});
    three->setTintColor(kGreen);
    three->setSelectedSegmentIndex(1);
    window.addSubview(three);
    auto partly = ui::SegmentedControl::createWithItems({"经济舱", "公务舱", "头等舱", "其他"});
    partly->setFrame({12, 168, 296, 29});
    partly->setSelectedSegmentIndex(2);
    partly->setEnabled(false, 3);
    window.addSubview(partly);

    heading(window, 206, "滑块：默认 · 自定轨道颜色 · 不可用");
    auto s1 = ui::Slider::createWithFrame({12, 224, 296, 31});
    s1->setValue(0.3f);
    window.addSubview(s1);
    auto s2 = ui::Slider::createWithFrame({12, 258, 296, 31});
    s2->setValue(0.7f);
    s2->setMinimumTrackTintColor(kGreen);
    window.addSubview(s2);
    auto s3 = ui::Slider::createWithFrame({12, 292, 296, 31});
    s3->setValue(0.5f);
    s3->setEnabled(false);
    window.addSubview(s3);

    heading(window, 330, "页码：深色条上 · 自定颜色");
    auto strip = ui::View::createWithFrame({12, 348, 145, 30});
    strip->setBackgroundColor(ui::Color::colorWithWhite(0, 0.55));
    window.addSubview(strip);
    auto pages = ui::PageControl::createWithFrame(strip->bounds());
    pages->setNumberOfPages(5);
    pages->setCurrentPage(2);
    strip->addSubview(pages);
    auto greenPages = ui::PageControl::createWithFrame({163, 348, 145, 30});
    greenPages->setNumberOfPages(4);
    greenPages->setCurrentPage(0);
    greenPages->setPageIndicatorTintColor(ui::Color::fromRGB(0xcdcdcd));
    greenPages->setCurrentPageIndicatorTintColor(kGreen);
    window.addSubview(greenPages);

    heading(window, 386, "进度条：30% · 75% 绿色 · 条形 50%");
    auto p1 = ui::ProgressView::createWithProgressViewStyle(ui::ProgressViewStyle::Default);
    p1->setFrame({12, 410, 296, 2});
    p1->setProgress(0.3f);
    window.addSubview(p1);
    auto p2 = ui::ProgressView::createWithProgressViewStyle(ui::ProgressViewStyle::Default);
    p2->setFrame({12, 424, 296, 2});
    p2->setProgress(0.75f);
    p2->setProgressTintColor(kGreen);
    window.addSubview(p2);
    auto barBack = ui::View::createWithFrame({12, 434, 296, 10});
    barBack->setBackgroundColor(ui::Color::fromRGB(0xeef1f3));
    window.addSubview(barBack);
    auto p3 = ui::ProgressView::createWithProgressViewStyle(ui::ProgressViewStyle::Bar);
    p3->setFrame({0, 4, 296, 2});
    p3->setProgress(0.5f);
    barBack->addSubview(p3);

    heading(window, 452, "菊花：白色大号 · 白色 · 灰色（转动中）");
    auto dark = ui::View::createWithFrame({12, 472, 180, 60});
    dark->setBackgroundColor(ui::Color::colorWithWhite(0, 0.7));
    dark->layer()->setCornerRadius(8);
    window.addSubview(dark);
    auto large =
        ui::ActivityIndicatorView::createWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::WhiteLarge);
    large->setCenter({50, 30});
    dark->addSubview(large);
    large->startAnimating();
    auto small = ui::ActivityIndicatorView::createWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::White);
    small->setCenter({130, 30});
    dark->addSubview(small);
    small->startAnimating();
    auto gray = ui::ActivityIndicatorView::createWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::Gray);
    gray->setCenter({250, 502});
    window.addSubview(gray);
    gray->startAnimating();
}

const PageRegistration buttons({"controls-1-buttons", buildButtons, 0});
const PageRegistration inputs({"controls-2-inputs", buildInputs, 0});
const PageRegistration indicators({"controls-3-indicators", buildIndicators, 0.4});

}  // namespace control_pages
}  // namespace gallery
