/*
 * Provides a scrolling form: a scroll view filling the client rectangle, helpers that add rows,
 * lines and buttons to it, and keyboard handling that shortens it. Fields made by
 * textfieldWithPlacehoder are also kept in aryTextField_, which is how hideKeyboard finds the one
 * being edited. The keyboard is observed between viewWillAppear and viewWillDisappear. The row
 * helpers need initUI to have made the scroll view first, and each returns its field so that the
 * caller can adjust it. A separate pair of handlers shows and removes a "完成" button, and the print
 * functions write view trees as text for the log.
 */
#include "app/uifoundation/ZelFormViewController.h"

#include <cmath>
#include <cstdio>
#include <iostream>

#include "app/uifoundation/HideKeyboardGestureRecognizer.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelGestureAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "ns/Log.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS(ZelFormViewController)

namespace zel_form_detail {

constexpr double kRowHeight = 44;
constexpr double kLineHeight = 0.5;

ui::Color lineColor() { return ui::Color::colorWithWhite(0.5, 0.5); }

ui::FontPtr scaledFont(double size) { return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(size)); }

// A(x, y, w, h) moved down by dy.
cg::Rect adaptiveBelow(double x, double y, double w, double h, double dy) {
    // Only the design values are scaled; dy is added afterwards and so must already be in screen
    // points.
    cg::Rect r = AdaptiveRectMake(x, y, w, h);
    r.origin.y += dy;
    return r;
}

// All four values scaled by the width factor alone.
cg::Rect widthScaled(double x, double y, double w, double h) {
    // Using one factor for both directions keeps the proportions of an icon on screens of another
    // shape.
    const double k = ZelScreenMetrics::scaleX();
    return {x * k, y * k, w * k, h * k};
}

ui::LabelPtr rowLabel(const cg::Rect& frame, double fontSize, const char* hex, const std::string& text) {
    auto label = ui::Label::createWithFrame(frame);
    label->setFont(scaledFont(fontSize));
    label->setTextColor(qorinColor::hexColor(hex));
    label->setText(text);
    label->setBackgroundColor(ui::Color::clearColor());
    return label;
}

// Two spaces for each level, so level 3 gives six; zero and negative levels give none.
std::string indentation(int level) { return std::string(level > 0 ? std::size_t(level) * 2 : 0, ' '); }

std::string hierarchyLine(const ui::View& view, int level) {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(&view));
    return indentation(level) + view.className() + " " + ZelFormViewController::rectForView(view) + " " + address +
           "\n";
}

}  // namespace zel_form_detail

// Drops every registration still held for this object, whatever its name, in case it goes away
// without a will-disappear.
ZelFormViewController::~ZelFormViewController() { ns::NotificationCenter::defaultCenter()->removeObserver(this); }

void ZelFormViewController::init() {
    ZelUIViewController::init();
    aryTextField_.clear();
    // Only memory for five fields is set aside; a form may add more.
    aryTextField_.reserve(5);
}

void ZelFormViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    initUI();
}

void ZelFormViewController::initUI() {
    const cg::Rect client = ZelExtend::clientRect(*this);
    scrollView_ = ui::ScrollView::createWithFrame(client);
    // One point taller than the frame, so there is something to scroll even while the form is
    // short.
    scrollView_->setContentSize({client.size.width, client.size.height + 1});
    view()->addSubview(scrollView_);
    auto swipe = HideKeyboardGestureRecognizer::createWithTarget(
        zelGestureAction(self<ZelFormViewController>(), &ZelFormViewController::hideKeyboardGestureRecognized));
    scrollView_->addGestureRecognizer(swipe);
}

void ZelFormViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    // A second will-appear without a will-disappear must not double the calls.
    stopObservingKeyboard();
    auto centre = ns::NotificationCenter::defaultCenter();
    auto me = self<ZelFormViewController>();
    centre->addObserver(me, &ZelFormViewController::keyboardWillShow, ui::kKeyboardWillShowNotification);
    centre->addObserver(me, &ZelFormViewController::keyboardWillHidden, ui::kKeyboardWillHideNotification);
}

void ZelFormViewController::viewWillDisappear(bool animated) {
    ZelUIViewController::viewWillDisappear(animated);
    stopObservingKeyboard();
}

void ZelFormViewController::stopObservingKeyboard() {
    auto centre = ns::NotificationCenter::defaultCenter();
    // The two names are removed one by one, so that other notifications registered for this object
    // stay in place.
    centre->removeObserver(this, ui::kKeyboardWillShowNotification);
    centre->removeObserver(this, ui::kKeyboardWillHideNotification);
}

void ZelFormViewController::setConentOffset(const cg::Size& size) {
    // This sets the size of the scrollable content; the scroll position is not written here.
    if (scrollView_) scrollView_->setContentSize(size);
}

void ZelFormViewController::addSubView(const ui::ViewPtr& view) {
    // Before initUI there is no scroll view, and the given view is then dropped without a message.
    if (scrollView_ && view) scrollView_->addSubview(view);
}

// Returns a field with no frame and no parent: the caller has to place it and add it. The number
// pad is only the starting choice, which the addTextFieldTop helpers replace.
ui::TextFieldPtr ZelFormViewController::textfieldWithPlacehoder(const std::string& placeholder) {
    auto field = ui::TextField::create();
    field->setTextColor(qorinColor::hexColor("#adafb2"));
    field->setFont(zel_form_detail::scaledFont(15));
    field->setBorderStyle(ui::TextBorderStyle::None);
    field->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Left);
    field->setContentVerticalAlignment(ui::ControlContentVerticalAlignment::Center);
    field->setPlaceholder(placeholder);
    field->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
    field->setKeyboardType(ui::KeyboardType::NumberPad);
    field->setBackgroundColor(ui::Color::clearColor());
    // Without this entry hideKeyboard could not find the field.
    aryTextField_.push_back(field);
    return field;
}

// Only the position and width of the rectangle count; a height of 1 is still drawn as 0.5.
void ZelFormViewController::addLineWithFrame(const cg::Rect& rect) {
    auto line =
        ui::View::createWithFrame({rect.origin.x, rect.origin.y, rect.size.width, zel_form_detail::kLineHeight});
    line->setBackgroundColor(zel_form_detail::lineColor());
    addSubView(line);
}

std::shared_ptr<RoundRectTitleButton> ZelFormViewController::addButtonAtTop(double top, ZelAction action,
                                                                            const std::string& title) {
    auto button = RoundRectTitleButton::createWithFrame(RoundRectTitleButton::defaultRectAtTop(top));
    // An empty action is skipped by zelAddAction, which leaves a button that does nothing when
    // touched.
    zelAddAction(*button, std::move(action), ui::ControlEventTouchUpInside);
    button->setTitle(title, ui::ControlStateNormal);
    addSubView(button);
    return button;
}

ui::TextFieldPtr ZelFormViewController::addTextFieldTop(float top, const std::string& title,
                                                        const std::string& placeholder, const std::string& desc) {
    namespace d = zel_form_detail;
    // The top is in screen points, while distances inside the row are design values. With a top of
    // 100 and a height factor of 1.5 the row covers 100 to 166 and its title starts at 115.
    const double t = top;
    const double screenWidth = ZelScreenMetrics::screenWidth();
    const double kh = ZelScreenMetrics::scaleY();

    auto background = ui::View::createWithFrame({0, t, screenWidth, d::kRowHeight * kh});
    background->setBackgroundColor(ui::Color::whiteColor());
    if (scrollView_) scrollView_->addSubview(background);

    addSubView(d::rowLabel(d::adaptiveBelow(14, 10, 72, 24, t), 16, "#606060", title));

    auto field = textfieldWithPlacehoder(placeholder);
    field->setKeyboardType(ui::KeyboardType::ASCIICapable);
    field->setFrame(d::adaptiveBelow(90, 10, 207, 24, t));
    addSubView(field);

    // Padding, text and padding add up to 44 design points, the same as kRowHeight, so a change to
    // one must be made to the other as well.
    const double bottom = t + 10 * kh + 24 * kh + 10 * kh;
    addLineWithFrame({0, t, screenWidth, 1});
    addLineWithFrame({0, bottom, screenWidth, 1});

    // The note lies below the row, from 10 to 25 design points under its lower edge, so the caller
    // must leave that room before the next row.
    if (!desc.empty()) addSubView(d::rowLabel(d::adaptiveBelow(90, 10, 215, 15, bottom), 11, "#f35050", desc));
    return field;
}

ui::TextFieldPtr ZelFormViewController::addTextFieldTop(float top, float width, const std::string& title,
                                                        const std::string& placeholder, const std::string& desc) {
    namespace d = zel_form_detail;
    const double t = top;
    // The width is in screen points and is not scaled, unlike the 90 points kept for the title.
    const double rowWidth = width;
    const double kw = ZelScreenMetrics::scaleX();
    const double kh = ZelScreenMetrics::scaleY();

    auto background = ui::View::createWithFrame({0, t, rowWidth, d::kRowHeight * kh});
    background->setBackgroundColor(ui::Color::whiteColor());
    if (scrollView_) scrollView_->addSubview(background);

    addSubView(d::rowLabel(d::adaptiveBelow(10, 10, 92, 24, t), 15, "#606060", title));

    auto field = textfieldWithPlacehoder(placeholder);
    field->setKeyboardType(ui::KeyboardType::ASCIICapable);
    field->setFont(d::scaledFont(13));
    // The field takes what remains to the right of the title: a row of 200 with a factor of 1
    // leaves 110. The width must therefore be larger than 90 * kw.
    field->setFrame({90 * kw, t + 10 * kh, rowWidth - 90 * kw, 24 * kh});
    addSubView(field);

    const double bottom = t + 10 * kh + 24 * kh + 10 * kh;
    addLineWithFrame({0, t, rowWidth, 1});
    addLineWithFrame({0, bottom, rowWidth, 1});

    if (!desc.empty()) addSubView(d::rowLabel(d::adaptiveBelow(90, 10, 215, 15, bottom), 11, "#f35050", desc));
    return field;
}

ui::TextFieldPtr ZelFormViewController::addTextFieldTop(float top, const std::string& placeholder,
                                                        const std::string& icon) {
    namespace d = zel_form_detail;
    const double kh = ZelScreenMetrics::scaleY();
    // Here the icon, field and underline are children of the row, so their frames count from its
    // corner and do not include top.
    auto row = ui::View::createWithFrame({0, top, ZelScreenMetrics::screenWidth(), d::kRowHeight * kh});
    row->setBackgroundColor(ui::Color::clearColor());
    if (scrollView_) scrollView_->addSubview(row);

    auto iconView = ui::ImageView::createWithImage(ui::Image::imageNamed(icon));
    iconView->setFrame(d::widthScaled(25, 10, 24, 23.5));
    row->addSubview(iconView);

    auto field = textfieldWithPlacehoder(placeholder);
    field->setKeyboardType(ui::KeyboardType::Default);
    field->setTextColor(qorinColor::hexColor("#454545"));
    field->setFont(d::scaledFont(17));
    field->setBackgroundColor(ui::Color::clearColor());
    field->setFrame(d::widthScaled(70, 11, 229, 24));
    row->addSubview(field);

    cg::Rect underlineFrame = d::widthScaled(28.5, 42.5, 270, 1);
    // Rounds down to a whole point: with a factor of 1, 42.5 becomes 42.
    underlineFrame.origin.y = std::floor(underlineFrame.origin.y);
    auto underline = ui::View::createWithFrame(underlineFrame);
    underline->setBackgroundColor(d::lineColor());
    row->addSubview(underline);
    return field;
}

void ZelFormViewController::completedWithCode(std::int64_t code) {
    // The delegate is held weakly, and the code is dropped if the screen that opened the form has
    // gone.
    if (auto d = delegate_.lock()) d->zelFormCompletedWithCode(code);
}

void ZelFormViewController::hideKeyboard() {
    for (const auto& field : aryTextField_) {
        // Only one field can have the keyboard, so the search ends at the first match.
        if (field && field->isFirstResponder()) {
            field->resignFirstResponder();
            return;
        }
    }
}

void ZelFormViewController::hideKeyboardGestureRecognized(ui::GestureRecognizer&) { hideKeyboard(); }

bool ZelFormViewController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const {
    return orientation != ui::InterfaceOrientation::PortraitUpsideDown;
}

// The end frame is where the keyboard will sit, so a keyboard that changes
// height while up (a second will-show) is followed; the begin frame of a
// rising keyboard lies below the screen and says nothing about its height.
void ZelFormViewController::keyboardWillShow(const ns::Notification& notification) {
    if (!scrollView_) return;
    const auto end =
        ui::Keyboard::rectFromString(notification.userInfo[ui::kKeyboardFrameEndUserInfoKey].stringValue());
    // Without a readable end frame the scroll view keeps its present size.
    if (!end) return;
    // Starts from the full client rectangle and not from the current frame, so repeated
    // notifications do not add up. With a client height of 400, a keyboard of 216 leaves 184, and
    // one that then grows to 252 leaves 148.
    cg::Rect frame = ZelExtend::clientRect(*this);
    frame.size.height -= end->size.height;
    scrollView_->setFrame(frame);
}

void ZelFormViewController::keyboardWillHidden(const ns::Notification&) {
    // The rectangle is worked out again instead of being restored from a saved one, so it fits the
    // bars as they are now.
    if (scrollView_) scrollView_->setFrame(ZelExtend::clientRect(*this));
}

void ZelFormViewController::keywordboardShow(const ns::Notification& notification) {
    auto app = ui::Application::sharedApplication();
    for (const auto& window : app->windows())
        if (window) ns::logDebug("%s", printHierachy(*window, 0).c_str());

    // Made once and kept for later keyboards; keywordboardHide only takes it out of the view.
    if (!doneInKeyboardButton_) {
        doneInKeyboardButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
        doneInKeyboardButton_->setFrame({0, 0, 106, 53});
        doneInKeyboardButton_->setBackgroundColor(ui::Color::redColor());
        doneInKeyboardButton_->setTitle("完成", ui::ControlStateNormal);
        // The controller owns the button, so the action must not own the controller; zelAction
        // holds it weakly.
        zelAddAction(*doneInKeyboardButton_,
                     zelAction(self<ZelFormViewController>(), &ZelFormViewController::finishAction));
    }
    // A button that already has a parent is on screen, and another notification must not restart
    // its slide.
    if (!ui::Keyboard::shared()->window() || doneInKeyboardButton_->superview()) return;

    const bool tall = ZelScreenMetrics::screenHeight() == 568;
    cg::Rect frame = doneInKeyboardButton_->frame();
    // Starts just under the lower edge of a 568 or 480 point screen. The end positions 235 and 147
    // both lie 333 points higher; a height other than 568 takes the 480 values.
    frame.origin = {0, tall ? 568.0 : 480.0};
    doneInKeyboardButton_->setFrame(frame);
    view()->addSubview(doneInKeyboardButton_);

    double duration = notification.userInfo[ui::kKeyboardAnimationDurationUserInfoKey].doubleValue();
    frame.origin.y = tall ? 235 : 147;
    std::weak_ptr<ui::Button> weak = doneInKeyboardButton_;
    ui::View::animateWithDuration(
        duration, 0, ui::ViewAnimationOptionBeginFromCurrentState,
        [weak, frame] {
            if (auto b = weak.lock()) b->setFrame(frame);
        },
        nullptr);
}

void ZelFormViewController::keywordboardHide(const ns::Notification&) {
    // Removal clears the superview, which keywordboardShow tests before it adds the button again.
    if (doneInKeyboardButton_) doneInKeyboardButton_->removeFromSuperview();
}

void ZelFormViewController::finishAction() {
    // Ends editing in the whole window, so it also reaches fields that are not in aryTextField_.
    if (auto window = ui::Application::sharedApplication()->keyWindow()) window->endEditing(true);
}

std::string ZelFormViewController::rectForView(const ui::View& view) {
    const cg::Rect f = view.frame();
    char text[96];
    // Values are rounded to whole points, so a separator 0.5 high is printed with height 0.
    std::snprintf(text, sizeof text, "[%.0f, %.0f, %.0f, %.0f]", f.origin.x, f.origin.y, f.size.width, f.size.height);
    return text;
}

std::string ZelFormViewController::printHierachy(const ui::View& view, int level) {
    // Writes the view before its children, each one level deeper, so the indentation shows the
    // nesting.
    std::string out = zel_form_detail::hierarchyLine(view, level);
    for (const auto& sub : view.subviews())
        if (sub) out += printHierachy(*sub, level + 1);
    return out;
}

std::string ZelFormViewController::printSuperHierachy(const ui::View& view, int level) {
    std::string out = zel_form_detail::hierarchyLine(view, level);
    // Walks towards the root, so the outermost view comes last and is indented the most, the
    // reverse of printHierachy.
    if (const ui::View* parent = view.superview()) out += printSuperHierachy(*parent, level + 1);
    return out;
}
