#include "ui/PickerView.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"

namespace ui {
namespace picker_view_detail {

constexpr double kComponentSpacing = 5;
constexpr double kSideMargin = 9;
constexpr double kTitleSize = 21;

double hairline() {
    const double s = Screen::mainScreen()->scale();
    return s > 0 ? 1 / s : 1;
}

// One component: a scroll view whose rows bend onto a cylinder.
class Wheel : public ScrollView {
public:
    PickerView* picker = nullptr;
    long component = 0;
    long rows = 0;
    double rowHeight = PickerView::kDefaultRowHeight;
    long selected = 0;
    bool notifyAfterAnimation = false;
    std::map<long, ViewPtr> rowViews;
    std::vector<ViewPtr> reusable;  // the delegate's views that left the wheel
    std::vector<LabelPtr> labels;   // title labels that left the wheel
    std::map<const View*, long> rowOf;
    std::map<const View*, bool> isTitle;

    double inset() const { return std::max(0.0, (bounds().size.height - rowHeight) / 2); }
    double offsetForRow(long r) const { return double(r) * rowHeight - inset(); }
    long rowAtOffset(double y) const {
        if (rows <= 0) return -1;
        return std::clamp(long(std::lround((y + inset()) / rowHeight)), 0L, rows - 1);
    }

    void dropRow(long r) {
        auto it = rowViews.find(r);
        if (it == rowViews.end()) return;
        ViewPtr v = it->second;
        rowViews.erase(it);
        v->removeFromSuperview();
        v->setTransform(cg::AffineTransform::identity());
        if (isTitle[v.get()])
            labels.push_back(std::static_pointer_cast<Label>(v));
        else
            reusable.push_back(v);
        rowOf.erase(v.get());
        isTitle.erase(v.get());
    }

    void reload() {
        std::vector<long> shown;
        for (auto& [r, v] : rowViews) shown.push_back(r);
        for (long r : shown) dropRow(r);
        auto ds = picker->dataSource();
        auto del = picker->delegate();
        rows = ds ? std::max(0L, ds->pickerViewNumberOfRowsInComponent(*picker, component)) : 0;
        rowHeight = std::max(1.0, (del ? del->pickerViewRowHeightForComponent(*picker, component) : std::nullopt)
                                      .value_or(PickerView::kDefaultRowHeight));
        selected = rows > 0 ? std::clamp(selected, 0L, rows - 1) : 0;
        place();
    }

    // Size, insets and offset for the selected row.
    void place() {
        const double w = bounds().size.width;
        setContentSize({w, double(rows) * rowHeight});
        const double in = inset();
        setContentInset({in, 0, in, 0});
        if (!isDragging() && !isDecelerating()) setContentOffset({0, offsetForRow(selected)}, false);
        setNeedsLayout();
    }

    ViewPtr makeRow(long r) {
        auto del = picker->delegate();
        ViewPtr reuse;
        if (!reusable.empty()) {
            reuse = reusable.back();
            reusable.pop_back();
        }
        ViewPtr v = del ? del->pickerViewViewForRow(*picker, r, component, reuse) : nullptr;
        if (reuse && v != reuse) reusable.push_back(reuse);
        bool title = false;
        if (!v) {
            LabelPtr label;
            if (!labels.empty()) {
                label = labels.back();
                labels.pop_back();
            } else {
                label = Label::createWithFrame(cg::RectZero);
                label->setFont(Font::systemFontOfSize(kTitleSize));
                label->setTextAlignment(TextAlignment::Center);
                label->setBackgroundColor(std::nullopt);
                label->setUserInteractionEnabled(true);
            }
            label->setText((del ? del->pickerViewTitleForRow(*picker, r, component) : std::nullopt).value_or(""));
            v = label;
            title = true;
        }
        rowOf[v.get()] = r;
        isTitle[v.get()] = title;
        addSubview(v);
        return v;
    }

    void layoutSubviews() override {
        ScrollView::layoutSubviews();
        const cg::Rect b = bounds();
        const double radius = b.size.height / 2;
        const double centre = b.origin.y + radius;
        const double reach = radius * std::numbers::pi / 2;
        // The rows within a quarter turn of the middle are on the wheel.
        long first = std::max(0L, long(std::floor((centre - reach) / rowHeight)));
        long last = std::min(rows - 1, long(std::floor((centre + reach) / rowHeight)));
        std::vector<long> gone;
        for (auto& [r, v] : rowViews)
            if (r < first || r > last) gone.push_back(r);
        for (long r : gone) dropRow(r);
        for (long r = first; r <= last; ++r) {
            auto it = rowViews.find(r);
            ViewPtr v = it != rowViews.end() ? it->second : (rowViews[r] = makeRow(r));
            const double arc = (double(r) + 0.5) * rowHeight - centre;
            const double theta = std::clamp(arc / radius, -std::numbers::pi / 2, std::numbers::pi / 2);
            const double c = std::cos(theta);
            v->setTransform(cg::AffineTransform::identity());
            if (!(v->bounds().size == cg::Size{b.size.width, rowHeight})) v->setBounds({0, 0, b.size.width, rowHeight});
            v->setCenter({b.size.width / 2, centre + radius * std::sin(theta)});
            v->setTransform(cg::AffineTransform::makeScale(1, std::max(c, 0.01)));
            v->setAlpha(std::fabs(arc) < rowHeight / 2 ? 1.0 : 0.25 + 0.45 * c);
        }
    }

    void contentTouchEnded(View* target, cg::Point, bool cancelled) override {
        if (cancelled) return;
        for (View* v = target; v && v != this; v = v->superview()) {
            auto it = rowOf.find(v);
            if (it == rowOf.end()) continue;
            if (it->second == rowAtOffset(contentOffset().y)) return;
            notifyAfterAnimation = true;
            setContentOffset({0, offsetForRow(it->second)}, true);
            return;
        }
    }
};

// The wheels' scroll-view delegate: snaps each fling to a row and reports
// where the wheel came to rest.
class WheelDelegate : public ScrollViewDelegate {
public:
    PickerView* picker = nullptr;
    Wheel* wheel = nullptr;

    void scrollViewWillEndDragging(ScrollView&, cg::Point, cg::Point& target) override {
        const long r = wheel->rowAtOffset(target.y);
        if (r >= 0) target.y = wheel->offsetForRow(r);
    }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        if (!decelerate) settle();
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { settle(); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override {
        if (!wheel->notifyAfterAnimation) return;
        wheel->notifyAfterAnimation = false;
        settle();
    }

private:
    void settle() {
        const long r = wheel->rowAtOffset(wheel->contentOffset().y);
        if (r < 0) return;
        // Rest exactly on the row.
        const double y = wheel->offsetForRow(r);
        if (wheel->contentOffset().y != y) wheel->setContentOffset({0, y}, false);
        if (r == wheel->selected) return;
        wheel->selected = r;
        picker->wheelSettled(wheel->component);
    }
};

}  // namespace picker_view_detail

ZEL_DEFINE_CLASS_NAMED(PickerView, "UIPickerView")

PickerView::PickerView() = default;
PickerView::~PickerView() = default;

void PickerView::initWithFrame(const cg::Rect& frame) {
    cg::Rect f = frame;
    if (f.size.height <= 0) f.size.height = kHeight;
    if (f.size.width <= 0) f.size.width = Screen::mainScreen()->bounds().size.width;
    View::initWithFrame(f);
    for (ViewPtr* line : {&topLine_, &bottomLine_}) {
        *line = View::createWithFrame(cg::RectZero);
        (*line)->setBackgroundColor(Color::colorWithWhite(0.8));
        (*line)->setUserInteractionEnabled(false);
        addSubview(*line);
    }
}

void PickerView::setDataSource(std::weak_ptr<PickerViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    needsReload_ = true;
    setNeedsLayout();
}

void PickerView::setDelegate(std::weak_ptr<PickerViewDelegate> delegate) {
    delegate_ = std::move(delegate);
    needsReload_ = true;
    setNeedsLayout();
}

void PickerView::reloadIfNeeded() {
    if (needsReload_) rebuildWheels();
}

void PickerView::rebuildWheels() {
    using namespace picker_view_detail;
    needsReload_ = false;
    auto ds = dataSource();
    const long n = ds ? std::max(0L, ds->numberOfComponentsInPickerView(*this)) : 0;
    while (long(wheels_.size()) > n) {
        wheels_.back()->removeFromSuperview();
        wheels_.pop_back();
        wheelDelegates_.pop_back();
    }
    while (long(wheels_.size()) < n) {
        auto wheel = ScrollView::createWithFrame<Wheel>({0, 0, 1, bounds().size.height});
        wheel->picker = this;
        wheel->component = long(wheels_.size());
        wheel->setShowsVerticalScrollIndicator(false);
        wheel->setShowsHorizontalScrollIndicator(false);
        wheel->setBackgroundColor(std::nullopt);
        wheel->setScrollsToTop(false);
        auto d = std::make_shared<WheelDelegate>();
        d->picker = this;
        d->wheel = wheel.get();
        wheel->setDelegate(d);
        insertSubviewBelowSubview(wheel, topLine_.get());
        wheels_.push_back(wheel);
        wheelDelegates_.push_back(d);
    }
    layoutSubviews();
    for (auto& w : wheels_) w->reload();
}

long PickerView::numberOfComponents() {
    reloadIfNeeded();
    return long(wheels_.size());
}

long PickerView::numberOfRowsInComponent(long component) {
    reloadIfNeeded();
    return component >= 0 && component < long(wheels_.size()) ? wheels_[std::size_t(component)]->rows : 0;
}

cg::Size PickerView::rowSizeForComponent(long component) {
    reloadIfNeeded();
    if (component < 0 || component >= long(wheels_.size())) return {};
    const auto& w = wheels_[std::size_t(component)];
    return {w->bounds().size.width, w->rowHeight};
}

void PickerView::reloadAllComponents() {
    const long before = long(wheels_.size());
    auto ds = dataSource();
    const long now = ds ? std::max(0L, ds->numberOfComponentsInPickerView(*this)) : 0;
    if (needsReload_ || before != now) {
        rebuildWheels();
        return;
    }
    layoutSubviews();
    for (auto& w : wheels_) w->reload();
}

void PickerView::reloadComponent(long component) {
    reloadIfNeeded();
    if (component < 0 || component >= long(wheels_.size())) return;
    wheels_[std::size_t(component)]->reload();
}

void PickerView::selectRow(long row, long component, bool animated) {
    reloadIfNeeded();
    if (component < 0 || component >= long(wheels_.size())) return;
    auto& w = *wheels_[std::size_t(component)];
    if (w.rows <= 0) return;
    w.selected = std::clamp(row, 0L, w.rows - 1);
    w.notifyAfterAnimation = false;
    w.setContentOffset({0, w.offsetForRow(w.selected)}, animated);
}

long PickerView::selectedRowInComponent(long component) {
    reloadIfNeeded();
    if (component < 0 || component >= long(wheels_.size())) return -1;
    const auto& w = *wheels_[std::size_t(component)];
    return w.rows > 0 ? w.selected : -1;
}

ViewPtr PickerView::viewForRow(long row, long component) {
    reloadIfNeeded();
    if (component < 0 || component >= long(wheels_.size())) return nullptr;
    auto& w = *wheels_[std::size_t(component)];
    if (w.needsLayout()) w.layoutIfNeeded();
    auto it = w.rowViews.find(row);
    return it == w.rowViews.end() ? nullptr : it->second;
}

ViewPtr PickerView::wheelForComponent(long component) {
    reloadIfNeeded();
    if (component < 0 || component >= long(wheels_.size())) return nullptr;
    return wheels_[std::size_t(component)];
}

void PickerView::wheelSettled(long component) {
    const auto keep = self<PickerView>();
    if (auto d = delegate()) d->pickerViewDidSelectRow(*this, wheels_[std::size_t(component)]->selected, component);
}

cg::Size PickerView::sizeThatFits(cg::Size size) const {
    return {size.width > 0 ? size.width : Screen::mainScreen()->bounds().size.width, kHeight};
}

void PickerView::layoutSubviews() {
    using namespace picker_view_detail;
    View::layoutSubviews();
    reloadIfNeeded();
    const cg::Size b = bounds().size;
    const long n = long(wheels_.size());
    auto del = delegate();
    std::vector<double> widths(static_cast<std::size_t>(n));
    double total = 0;
    const double even =
        n > 0 ? std::max(0.0, (b.width - 2 * kSideMargin - double(n - 1) * kComponentSpacing) / double(n)) : 0;
    for (long c = 0; c < n; ++c) {
        widths[std::size_t(c)] =
            std::max(0.0, (del ? del->pickerViewWidthForComponent(*this, c) : std::nullopt).value_or(even));
        total += widths[std::size_t(c)];
    }
    double x = std::round((b.width - total - double(std::max(0L, n - 1)) * kComponentSpacing) / 2);
    for (long c = 0; c < n; ++c) {
        auto& w = *wheels_[std::size_t(c)];
        const cg::Rect f{x, 0, widths[std::size_t(c)], b.height};
        if (!(w.frame() == f)) {
            w.setFrame(f);
            w.place();
        }
        x += widths[std::size_t(c)] + kComponentSpacing;
    }
    const double rh = n > 0 ? wheels_.front()->rowHeight : kDefaultRowHeight;
    const double line = hairline();
    topLine_->setFrame({0, std::round((b.height - rh) / 2) - line, b.width, line});
    bottomLine_->setFrame({0, std::round((b.height + rh) / 2), b.width, line});
    bringSubviewToFront(topLine_.get());
    bringSubviewToFront(bottomLine_.get());
}

}  // namespace ui
