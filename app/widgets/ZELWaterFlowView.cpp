#include "app/widgets/ZELWaterFlowView.h"

#include <algorithm>
#include <cmath>

#include "ui/Screen.h"
#include "ui/Touch.h"

ZEL_DEFINE_CLASS(ZELWaterFlowCell)
ZEL_DEFINE_CLASS(ZELWaterFlowView)

namespace zel_water_flow_detail {
constexpr double kSlack = 0.0001;
}
using zel_water_flow_detail::kSlack;

// ---- the cell

ZELWaterFlowCellPtr ZELWaterFlowCell::createWithIdentifier(const std::string& identifier,
                                                           std::weak_ptr<ZELWaterFlowCellDelegate> delegate) {
    return createWithIdentifier<ZELWaterFlowCell>(identifier, std::move(delegate));
}

void ZELWaterFlowCell::initWithIdentifier(const std::string& identifier,
                                          std::weak_ptr<ZELWaterFlowCellDelegate> delegate) {
    ui::View::initWithFrame(cg::Rect());
    setClipsToBounds(true);
    strReuseIndentifier_ = identifier;
    delegate_ = std::move(delegate);
}

void ZELWaterFlowCell::touchesBegan(const ui::TouchSet&, const ui::EventPtr&) {}

void ZELWaterFlowCell::touchesEnded(const ui::TouchSet& touches, const ui::EventPtr&) {
    for (const auto& t : touches) {
        if (t && t->view().get() == this && t->tapCount() == 1) {
            if (auto d = delegate_.lock()) d->selectCell(*this);
            return;
        }
    }
}

// ---- the view

void ZELWaterFlowView::initWithFrame(const cg::Rect& frame) {
    ui::ScrollView::initWithFrame(frame);
    setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self<ZELWaterFlowView>()));
    originY_ = 0;
}

void ZELWaterFlowView::setFlowdelegate(std::weak_ptr<ZELWaterFlowViewDelegate> d) {
    flowdelegate_ = std::move(d);
    didInit();
}

void ZELWaterFlowView::didInit() {
    auto d = flowdelegate();
    if (!d) return;
    nColumns_ = std::max(0, d->numberOfColumnsInFlowView(*this));
    arrCellHeight_.assign(std::size_t(nColumns_), {});
    arrVisibleCells_.assign(std::size_t(nColumns_), {});
    for (auto& v : arrVisibleCells_) v.reserve(12);
    numberOfCells_ = std::max<std::int64_t>(0, d->numberOfCellInFlowView(*this));
    for (std::int64_t i = 0; i < numberOfCells_; ++i) place(i);
    updateContentSize();
    pageChanged();
}

void ZELWaterFlowView::reloadData() {
    for (auto& column : arrVisibleCells_) {
        for (const auto& cell : column) {
            addCellToReuseQueue(cell);
            cell->removeFromSuperview();
        }
        column.clear();
    }
    didInit();
}

void ZELWaterFlowView::reloadAppendData() {
    auto d = flowdelegate();
    if (!d || nColumns_ <= 0) return;
    const std::int64_t count = d->numberOfCellInFlowView(*this);
    for (std::int64_t i = numberOfCells_; i < count; ++i) place(i);
    numberOfCells_ = std::max(numberOfCells_, count);
    updateContentSize();
    pageChanged();
}

double ZELWaterFlowView::columnBottom(std::size_t column) const {
    const auto& c = arrCellHeight_[column];
    return c.empty() ? originY_ : double(c.back().section);
}

void ZELWaterFlowView::place(std::int64_t index) {
    if (nColumns_ <= 0) return;
    std::size_t best = 0;
    for (std::size_t j = 1; j < arrCellHeight_.size(); ++j)
        if (float(columnBottom(j)) < float(columnBottom(best))) best = j;  // leftmost on a tie
    const double h = flowdelegate()->flowViewHeightForCellAtIndex(*this, index);
    const auto bottom = long(std::trunc(columnBottom(best) + h));
    arrCellHeight_[best].push_back(ui::IndexPath::indexPathForRowInSection(long(index), bottom));
}

void ZELWaterFlowView::updateContentSize() {
    double height = 0;
    for (const auto& c : arrCellHeight_)
        if (!c.empty()) height = std::max(height, double(c.back().section));
    if (frame().size.height > height) height = frame().size.height + 1;
    setContentSize({frame().size.width, height});
}

cg::Rect ZELWaterFlowView::cellFrame(std::size_t column, std::size_t position) const {
    // Columns divide the screen's width, not the view's.
    const auto width = float(ui::Screen::mainScreen()->bounds().size.width / nColumns_);
    const auto& c = arrCellHeight_[column];
    const double top = position == 0 ? originY_ : double(c[position - 1].section);
    return cg::Rect(double(float(column) * width), top, double(width), double(c[position].section) - top);
}

ZELWaterFlowCellPtr ZELWaterFlowView::makeCell(std::size_t column, std::size_t position) {
    auto d = flowdelegate();
    if (!d) return nullptr;
    const std::int64_t dataIndex = arrCellHeight_[column][position].row;
    auto cell = d->flowViewCellAtDataIndex(*this, dataIndex);
    if (!cell) return nullptr;
    cell->setDataIndex(dataIndex);
    cell->setIndexPath(ui::IndexPath::indexPathForRowInSection(long(position), long(column)));
    cell->setFrame(cellFrame(column, position));
    addSubview(cell);
    return cell;
}

void ZELWaterFlowView::pageChanged() {
    for (std::size_t j = 0; j < arrVisibleCells_.size() && j < arrCellHeight_.size(); ++j) refreshColumn(j);
}

void ZELWaterFlowView::refreshColumn(std::size_t j) {
    const auto& places = arrCellHeight_[j];
    if (places.empty()) return;
    auto& visible = arrVisibleCells_[j];
    const double o = contentOffset().y, bottomEdge = o + frame().size.height;
    auto position = [](const ZELWaterFlowCellPtr& c) { return std::size_t(c->indexPath().row); };
    auto top = [](const ZELWaterFlowCellPtr& c) { return c->frame().origin.y; };
    auto bottom = [](const ZELWaterFlowCellPtr& c) { return c->frame().maxY(); };
    auto drop = [&](std::vector<ZELWaterFlowCellPtr>::iterator it) {
        (*it)->removeFromSuperview();
        addCellToReuseQueue(*it);
        visible.erase(it);
    };
    // Twice at most: a jump that leaves every shown cell above starts afresh.
    for (int round = 0; round < 2; ++round) {
        if (visible.empty()) {
            std::size_t p = 0;
            while (p + 1 < places.size() && double(places[p].section) < o) ++p;
            auto cell = makeCell(j, p);
            if (!cell) return;
            visible.insert(visible.begin(), std::move(cell));
        }
        while (top(visible.front()) > o + kSlack && position(visible.front()) > 0) {
            auto cell = makeCell(j, position(visible.front()) - 1);
            if (!cell) return;
            visible.insert(visible.begin(), std::move(cell));
        }
        if (top(visible.front()) <= o + kSlack)
            while (!visible.empty() && bottom(visible.front()) < o + kSlack) drop(visible.begin());
        if (!visible.empty()) break;
    }
    if (visible.empty()) return;
    while (bottom(visible.back()) < bottomEdge + kSlack && position(visible.back()) + 1 < places.size()) {
        auto cell = makeCell(j, position(visible.back()) + 1);
        if (!cell) return;
        visible.push_back(std::move(cell));
    }
    if (bottom(visible.back()) >= bottomEdge + kSlack)
        while (visible.size() > 1 && top(visible.back()) > bottomEdge + kSlack) drop(visible.end() - 1);
}

void ZELWaterFlowView::addCellToReuseQueue(const ZELWaterFlowCellPtr& cell) {
    if (!cell || cell->strReuseIndentifier().empty()) return;
    auto& list = dicReuseCells_[cell->strReuseIndentifier()];
    const long c = cell->indexPath().section;
    if (!list.empty() && c >= 1) {
        // Looking back at most c entries, the cell goes in front of the first of a lower column.
        long examined = 0;
        for (auto it = list.end(); it != list.begin() && examined < c; ++examined) {
            --it;
            if ((*it)->indexPath().section < c) {
                list.insert(it, cell);
                return;
            }
        }
    }
    list.push_back(cell);
}

ZELWaterFlowCellPtr ZELWaterFlowView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    if (identifier.empty()) return nullptr;
    auto it = dicReuseCells_.find(identifier);
    if (it == dicReuseCells_.end() || it->second.empty()) return nullptr;
    auto cell = it->second.back();
    it->second.pop_back();
    return cell;
}

void ZELWaterFlowView::selectCell(ZELWaterFlowCell& cell) {
    if (auto d = flowdelegate()) d->flowViewDidSelectCell(*this, cell);
}

std::shared_ptr<ui::ScrollViewDelegate> ZELWaterFlowView::scrollListener() const {
    return std::dynamic_pointer_cast<ui::ScrollViewDelegate>(flowdelegate());
}

void ZELWaterFlowView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    pageChanged();
    if (auto l = scrollListener()) l->scrollViewDidScroll(scrollView);
}

void ZELWaterFlowView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (auto l = scrollListener()) l->scrollViewDidEndDecelerating(scrollView);
}

void ZELWaterFlowView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) {
    if (auto l = scrollListener()) l->scrollViewDidEndDragging(scrollView, willDecelerate);
}

void ZELWaterFlowView::scrollViewDidEndScrollingAnimation(ui::ScrollView&) { pageChanged(); }

std::optional<bool> ZELWaterFlowView::scrollViewShouldScrollToTop(ui::ScrollView&) { return true; }
