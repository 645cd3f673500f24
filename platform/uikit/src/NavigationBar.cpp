/*
 * Draws a navigation bar and arranges the title, back button and button views of its topmost item.
 * Changes to the items, bar style or title attributes go through refresh(), which rebuilds the
 * subviews, and layoutSubviews() then places them; tint and image changes only ask for layout or
 * display. The look shared between bars sits in one process-wide slot, and a list of weak
 * references carries a new look to bars that already exist. What was set on a bar itself wins over
 * that look.
 */
#include "ui/NavigationBar.h"

#include "ns/Singleton.h"

#include "ui/BarButtonItem.h"
#include "ui/Font.h"
#include "ui/GraphicsContext.h"

ZEL_DEFINE_CLASS_NAMED(ui::NavigationBar, "UINavigationBar")

namespace ui {

namespace navigation_bar_detail {

constexpr double kSideMargin = 8;
constexpr double kBackWidthMax = 100;

// One drawer serves the whole process, constructed on the first call. While it is empty, drawRect
// paints the bar itself.
NavigationBar::Drawer& drawer() {
    static NavigationBar::Drawer d;
    return d;
}

bool& keepsOwnTouches() {
    static bool on = false;
    return on;
}

// Never destroyed: a bar may be made while the program tears down.
std::vector<std::weak_ptr<NavigationBar>>& liveBars() {
    static auto* bars = new std::vector<std::weak_ptr<NavigationBar>>();
    return *bars;
}

std::shared_ptr<NavigationBar::Appearance> appearanceSlot() {
    return ns::sharedInstance<NavigationBar::Appearance>([] { return std::make_shared<NavigationBar::Appearance>(); });
}

// A colour from an attributes dictionary: a ui::Color object or "#RRGGBB".
std::optional<Color> colorFrom(const ns::Value& v) {
    if (v.isString()) return Color::fromHexString(v.stringValue());
    return std::nullopt;
}

}  // namespace navigation_bar_detail

void NavigationBar::initWithFrame(const cg::Rect& frame) {
    View::initWithFrame(frame);
    setOpaque(false);
    titleLabel_ = Label::createWithFrame(cg::RectZero);
    titleLabel_->setFont(Font::boldSystemFontOfSize(17));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setBackgroundColor(std::nullopt);
    addSubview(titleLabel_);
    // The bar's colour runs on under the status bar, as on iOS 7.
    backdrop_ = View::createWithFrame(cg::RectZero);
    backdrop_->setUserInteractionEnabled(false);
    addSubview(backdrop_);
    // Comes after the title label is made, because the shared look may carry title attributes, and
    // applying those calls refresh(), which uses titleLabel_ without a check.
    applyAppearance();
    auto& bars = navigation_bar_detail::liveBars();
    // Dropping expired entries whenever a bar is made keeps the list from growing with bars that
    // are long gone.
    std::erase_if(bars, [](const std::weak_ptr<NavigationBar>& w) { return w.expired(); });
    bars.push_back(self<NavigationBar>());
}

// Copies the shared look into the fields that this bar's own setters have not claimed. A value
// left unset in the look is skipped, so removing the shared tint later does not take it off bars
// that already have it.
void NavigationBar::applyAppearance() {
    const Appearance look = appearance();
    if (!ownBarTint_ && look.barTintColor && barTintColor_ != look.barTintColor) {
        barTintColor_ = look.barTintColor;
        setNeedsLayout();
        setNeedsDisplay();
    }
    // Title attributes need a full refresh, since the label's colour and font are worked out
    // there; the tint above only feeds fillColor.
    if (!ownTitleTextAttributes_ && !look.titleTextAttributes.isNil() &&
        titleTextAttributes_ != look.titleTextAttributes) {
        titleTextAttributes_ = look.titleTextAttributes;
        refresh();
    }
}



void NavigationBar::setAppearance(Appearance appearance) {
    *navigation_bar_detail::appearanceSlot() = std::move(appearance);
    // Bars made before (a later launch builds its home before it styles its
    // bars) take it too, for what they were not given themselves.
    for (const auto& weak : navigation_bar_detail::liveBars())
        if (auto bar = weak.lock()) bar->applyAppearance();
}

NavigationBar::Appearance NavigationBar::appearance() { return *navigation_bar_detail::appearanceSlot(); }

void NavigationBar::watch(const NavigationItemPtr& item) {
    if (!item) return;
    // The bar holds its items, so a strong reference in an item's handler would make a cycle and
    // keep both alive.
    std::weak_ptr<NavigationBar> weak = self<NavigationBar>();
    item->setChangeHandler([weak] {
        if (auto bar = weak.lock()) bar->refresh();
    });
}

void NavigationBar::setItems(std::vector<NavigationItemPtr> items, bool) {
    // With nulls gone, the size of items_ alone tells whether there is a top item and a back item.
    std::erase(items, nullptr);
    items_ = std::move(items);
    for (auto& i : items_) watch(i);
    refresh();
}

void NavigationBar::pushNavigationItem(const NavigationItemPtr& item, bool) {
    if (!item) return;
    items_.push_back(item);
    watch(item);
    refresh();
}

NavigationItemPtr NavigationBar::popNavigationItem(bool) {
    if (items_.empty()) return nullptr;
    auto top = items_.back();
    items_.pop_back();
    // Later edits to the popped item must not rebuild a bar that no longer shows it.
    top->setChangeHandler({});
    refresh();
    return top;
}

NavigationItemPtr NavigationBar::topItem() const { return items_.empty() ? nullptr : items_.back(); }
// The item beneath the top one: B for [A, B, C], and null when there are fewer than two.
NavigationItemPtr NavigationBar::backItem() const { return items_.size() < 2 ? nullptr : items_[items_.size() - 2]; }

void NavigationBar::setBarStyle(BarStyle style) {
    barStyle_ = style;
    refresh();
}
void NavigationBar::setTranslucent(bool on) {
    translucent_ = on;
    setNeedsLayout();
    setNeedsDisplay();
}
void NavigationBar::setBarTintColor(std::optional<Color> color) {
    // Passing nullopt also counts as the bar's own choice: the shared tint stays out from then on,
    // and fillColor falls back to the bar style.
    ownBarTint_ = true;
    barTintColor_ = color;
    setNeedsLayout();
    setNeedsDisplay();
}
void NavigationBar::tintColorDidChange() {
    // Told before initWithFrame has made the title when set that early.
    if (titleLabel_) refresh();
}
void NavigationBar::setTitleTextAttributes(ns::Value attributes) {
    // From here on applyAppearance leaves the attributes alone, even if the value given is nil.
    ownTitleTextAttributes_ = true;
    titleTextAttributes_ = std::move(attributes);
    refresh();
}

// Two slots cover the metrics: both compact values share one image and the rest share the other.
// An empty slot gives null and does not fall back to the other one.
ImagePtr NavigationBar::backgroundImageForBarMetrics(BarMetrics metrics) const {
    return metrics == BarMetrics::Compact || metrics == BarMetrics::CompactPrompt ? backgroundCompact_ : background_;
}
void NavigationBar::setBackgroundImage(ImagePtr image, BarMetrics metrics) {
    if (metrics == BarMetrics::Compact || metrics == BarMetrics::CompactPrompt)
        backgroundCompact_ = std::move(image);
    else
        background_ = std::move(image);
    setNeedsDisplay();
}
void NavigationBar::setShadowImage(ImagePtr image) {
    shadowImage_ = std::move(image);
    setNeedsDisplay();
}

std::string NavigationBar::backTitleFor(const NavigationItem& item) {
    // Our screens' titles run long; the bar keeps to the short word then.
    const std::string& t = item.title();
    // size() counts bytes, not characters. In UTF-8 most Chinese characters take three, so a title
    // of six (18 bytes) is kept and one of seven is replaced.
    if (t.empty() || t.size() > 18) return "返回";
    return t;
}

void NavigationBar::clearItemViews() {
    // A view that has since been given another superview is left where it is; it is only forgotten
    // here.
    for (auto& v : itemViews_)
        if (v->superview() == this) v->removeFromSuperview();
    itemViews_.clear();
    leftViews_.clear();
    rightViews_.clear();
}

// Rebuilds the bar from topItem() and backItem(). The old item views come off first, then the
// title is styled, the back button decided and the button views added. Each entry in leftViews_
// and rightViews_ pairs a view with its requested width for layoutSubviews to use. The title label
// must exist already.
void NavigationBar::refresh() {
    clearItemViews();
    auto top = topItem();
    auto back = backItem();
    bool black = barStyle_ != BarStyle::Default;
    Color titleColor = black ? Color::whiteColor() : Color::blackColor();
    FontPtr titleFont = Font::boldSystemFontOfSize(17);
    if (titleTextAttributes_.isDictionary()) {
        const ns::Value& c = titleTextAttributes_["NSForegroundColorAttributeName"];
        if (auto hex = navigation_bar_detail::colorFrom(c)) titleColor = *hex;
        const ns::Value& f = titleTextAttributes_["NSFontAttributeName"];
        // The font entry may be a Font or a positive number; 20 gives the bold system font at 20.
        // With neither, the bold 17 chosen above stays.
        if (auto font = f.objectAs<Font>())
            titleFont = font;
        else if (f.isNumber() && f.doubleValue() > 0)
            titleFont = Font::boldSystemFontOfSize(f.doubleValue());
    }
    titleLabel_->setTextColor(titleColor);
    titleLabel_->setFont(titleFont);
    titleLabel_->setText(top ? top->title() : std::string());
    titleLabel_->setHidden(!top || top->titleView());
    // A title view takes the place of the label. Recording it in itemViews_ lets the next refresh
    // take it off again.
    if (top && top->titleView()) {
        addSubview(top->titleView());
        itemViews_.push_back(top->titleView());
    }
    // Left items displace the back button unless the top item asks for both. A lone item has
    // nothing to go back to, so it gets no button.
    bool showBack = top && back && !top->hidesBackButton() &&
                    (top->leftBarButtonItems().empty() || top->leftItemsSupplementBackButton());
    if (showBack) {
        if (!backButton_) {
            backButton_ = Button::buttonWithType(ButtonType::System);
            backButton_->titleLabel()->setFont(Font::systemFontOfSize(17));
            std::weak_ptr<NavigationBar> weak = self<NavigationBar>();
            backButton_->addTarget(
                [weak] {
                    auto bar = weak.lock();
                    if (!bar) return;
                    // With a handler set, the bar leaves its own stack alone and the owner
                    // supplies new items. NavigationController does so: it pops its controller,
                    // then calls setItems.
                    if (bar->onBack_)
                        bar->onBack_();
                    else
                        bar->popNavigationItem(true);
                },
                ControlEventTouchUpInside);
        }
        backButton_->setTitle("‹ " + backTitleFor(*back), ControlStateNormal);
        backButton_->setTitleColor(tintColor(), ControlStateNormal);
        backButton_->setTitleColor(tintColor().colorWithAlphaComponent(0.3), ControlStateHighlighted);
        if (backButton_->superview() != this) addSubview(backButton_);
    } else if (backButton_) {
        // Released rather than hidden, so layoutSubviews reserves no room for it; the next refresh
        // that needs a button makes a new one.
        backButton_->removeFromSuperview();
        backButton_ = nullptr;
    }
    if (top) {
        auto place = [this](const std::vector<BarButtonItemPtr>& items, std::vector<std::pair<ViewPtr, double>>& out) {
            for (auto& item : items) {
                item->setBarTintColor(tintColor());
                ViewPtr v = item->itemView();
                if (!v) {
                    // A fixed space has no view but still takes up its width in the row. Other
                    // items without a view take no room at all.
                    if (item->isFixedSpace()) out.emplace_back(nullptr, item->width());
                    continue;
                }
                addSubview(v);
                itemViews_.push_back(v);
                out.emplace_back(v, item->width());
            }
        };
        if (!showBack || top->leftItemsSupplementBackButton()) place(top->leftBarButtonItems(), leftViews_);
        place(top->rightBarButtonItems(), rightViews_);
    }
    setNeedsLayout();
    setNeedsDisplay();
}

Color NavigationBar::fillColor() const {
    // A tint set on the bar is used exactly as given, even when translucent. Only the style's
    // default grey is thinned to 0.94 alpha.
    Color fill = barTintColor_.value_or(barStyle_ == BarStyle::Default ? Color::colorWithWhite(0.97)
                                                                       : Color::colorWithWhite(0.1));
    if (translucent_ && !barTintColor_) fill = fill.colorWithAlphaComponent(0.94);
    return fill;
}

void NavigationBar::layoutSubviews() {
    cg::Rect b = bounds();
    // Height of the strip that the backdrop fills above the bar, at most 20. A bar at y 20 gets a
    // strip 20 high starting at -20; a bar at y 0 gets none. With a background image the strip is
    // hidden too, as the plain fill would not match it.
    double above = std::min(frame().origin.y, 20.0);
    backdrop_->setHidden(above <= 0 || backgroundImageForBarMetrics(BarMetrics::Default) != nullptr);
    backdrop_->setFrame({0, -above, b.size.width, above});
    backdrop_->setBackgroundColor(fillColor());
    // left and right bound the room still free. Each item moves its bound inwards by its width
    // plus a gap: a back button 60 wide takes left from 8 to 72.
    double left = navigation_bar_detail::kSideMargin;
    double right = b.size.width - navigation_bar_detail::kSideMargin;
    if (backButton_ && backButton_->superview() == this) {
        cg::Size s = backButton_->sizeThatFits({navigation_bar_detail::kBackWidthMax, b.size.height});
        double w = std::min(navigation_bar_detail::kBackWidthMax, s.width);
        backButton_->setFrame({left, 0, w, b.size.height});
        left += w + 4;
    }
    // A requested width comes first, then the width the view already has, then its fitting width
    // up to 120. The result is written into the frame below, so a measured width is found there on
    // the next layout.
    auto widthOf = [&](const std::pair<ViewPtr, double>& e) {
        if (!e.first) return e.second;
        if (e.second > 0) return e.second;
        cg::Size fs = e.first->frame().size;
        if (fs.width > 0) return fs.width;
        return std::min(120.0, e.first->sizeThatFits({120, b.size.height}).width);
    };
    // A view keeps its own height when it fits in the bar; otherwise it gets the full bar height.
    // The callers centre it vertically.
    auto heightOf = [&](const ViewPtr& v) {
        double h = v->frame().size.height;
        return h > 0 && h <= b.size.height ? h : b.size.height;
    };
    for (auto& e : leftViews_) {
        double w = widthOf(e);
        if (e.first) {
            double h = heightOf(e.first);
            e.first->setFrame({left, (b.size.height - h) / 2, w, h});
        }
        left += w + 8;
    }
    // Works inwards from the right edge, so the first right item ends up outermost.
    for (auto& e : rightViews_) {
        double w = widthOf(e);
        if (e.first) {
            double h = heightOf(e.first);
            e.first->setFrame({right - w, (b.size.height - h) / 2, w, h});
        }
        right -= w + 8;
    }
    // The wider of the two sides is kept clear on both, so that the middle stays centred. On a bar
    // 320 wide with left at 72 and right at 272, the sides are 72 and 48, so side is 72 and the
    // centred room is 176. A title 190 wide does not fit there and gets the 200 between left and
    // right instead.
    double side = std::max(left, b.size.width - right);
    auto top = topItem();
    if (top && top->titleView()) {
        cg::Rect f = top->titleView()->frame();
        double w = std::min(f.size.width, b.size.width - 2 * side);
        top->titleView()->setFrame({(b.size.width - w) / 2, (b.size.height - f.size.height) / 2, w, f.size.height});
    }
    // Centred on the bar when it fits between equal sides; otherwise, as the
    // system bar does, in all the room the items leave.
    const double centred = std::max(0.0, b.size.width - 2 * side);
    // The huge width limit asks for the natural length of the text, not one already cut to the
    // bar.
    const double wanted = titleLabel_->sizeThatFits({1e6, b.size.height}).width;
    if (wanted <= centred)
        titleLabel_->setFrame({side, 0, centred, b.size.height});
    else
        titleLabel_->setFrame({left, 0, std::max(0.0, right - left), b.size.height});
}

cg::Size NavigationBar::sizeThatFits(cg::Size size) const { return {size.width, kHeight}; }

void NavigationBar::setDrawer(Drawer drawer) { navigation_bar_detail::drawer() = std::move(drawer); }

void NavigationBar::setKeepsOwnTouches(bool on) { navigation_bar_detail::keepsOwnTouches() = on; }

// The flag is shared by the process and read anew in each touch method, so switching it in the
// middle of a touch would show View only part of the sequence.
void NavigationBar::touchesBegan(const TouchSet& touches, const EventPtr& event) {
    if (!navigation_bar_detail::keepsOwnTouches()) View::touchesBegan(touches, event);
}

void NavigationBar::touchesMoved(const TouchSet& touches, const EventPtr& event) {
    if (!navigation_bar_detail::keepsOwnTouches()) View::touchesMoved(touches, event);
}

void NavigationBar::touchesEnded(const TouchSet& touches, const EventPtr& event) {
    if (!navigation_bar_detail::keepsOwnTouches()) View::touchesEnded(touches, event);
}

void NavigationBar::drawRect(const cg::Rect& rect) {
    // A custom drawer replaces all the painting below, including the background image and the
    // bottom line.
    if (auto& d = navigation_bar_detail::drawer()) {
        d(*this, rect);
        return;
    }
    cg::Context* ctx = GraphicsGetCurrentContext();
    if (!ctx) return;
    cg::Rect b = bounds();
    // The image stands for the whole background: neither the fill nor the shadow is drawn with it.
    if (auto image = backgroundImageForBarMetrics(BarMetrics::Default)) {
        image->drawInRect(b);
        return;
    }
    ctx->setFillColor(fillColor());
    ctx->fillRect(b);
    // The shadow lies inside the bar's bottom edge. An image keeps its own height and is stretched
    // to the bar's width; the default line is half a point high, from 43.5 to 44 on a bar 44 high.
    if (shadowImage_) {
        shadowImage_->drawInRect(
            {0, b.size.height - shadowImage_->size().height, b.size.width, shadowImage_->size().height});
    } else {
        ctx->setFillColor(Color::colorWithWhite(0, 0.3));
        ctx->fillRect({0, b.size.height - 0.5, b.size.width, 0.5});
    }
}

}  // namespace ui
