/*
 * Shows a long list of sectioned rows while keeping cells just for those in view. computeGeometry
 * asks the data source and delegate for counts, heights and titles and stores each edge in
 * sections_; queries and layout then search these numbers. On a layout pass, layoutRows returns
 * cells that scrolled away to reusePool_, fetches missing ones and keeps visible_ sorted by path,
 * which later searches depend on. Setters mostly mark the table stale, and reloadIfNeeded catches
 * up before an answer is given. Batched edits gather in pending_ and are checked, mapped and
 * animated by applyUpdates.
 */
#include "ui/TableView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ns/Log.h"
#include "ns/Object.h"
#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/GraphicsContext.h"
#include "ui/Label.h"
#include "ui/StringDrawing.h"

namespace ui {
namespace table_view_detail {

constexpr double kUpdateAnimation = 0.3;
// Used for the first grouped section when neither the delegate nor a title sets its height. Later
// sections get a default header of 17.5 below a footer of 17.5, so the gap between them is also
// 35.
constexpr double kGroupedFirstHeader = 35;
constexpr double kGroupedTitleHeight = 38;
constexpr double kGroupedSpacing = 17.5;
constexpr double kTitleMargin = 15;
constexpr double kMinIndexWidth = 15;
// A swipe released past this share of the delete button's width (or this
// fast, points per millisecond to the left) leaves the button showing.
constexpr double kSwipeRevealShare = 0.5;
constexpr double kSwipeRevealSpeed = 0.3;
// Limits how far a row can be dragged: with a button 80 wide, at most 120 points.
constexpr double kSwipeMaxShare = 1.5;

Color tint() { return Color::colorWithRed(0, 122 / 255.0, 1); }

FontPtr indexFont() { return Font::boldSystemFontOfSize(11); }

// The view of a header or footer title.
ViewPtr titleView(const cg::Rect& frame, const std::string& title, bool grouped, bool header) {
    auto v = View::createWithFrame(frame);
    auto label = Label::createWithFrame(cg::RectZero);
    label->setBackgroundColor(std::nullopt);
    label->setText(title);
    if (!grouped) {
        v->setBackgroundColor(Color::colorWithWhite(0.97));
        label->setFont(Font::boldSystemFontOfSize(14));
        label->setTextColor(Color::colorWithWhite(0.2));
        // The max keeps the width from going negative in a table narrower than both margins.
        label->setFrame({kTitleMargin, 0, std::max(0.0, frame.size.width - 2 * kTitleMargin), frame.size.height});
    } else {
        v->setBackgroundColor(std::nullopt);
        label->setFont(Font::systemFontOfSize(13));
        label->setTextColor(Color::colorWithRed(109 / 255.0, 109 / 255.0, 114 / 255.0));
        const double lh = std::ceil(label->font()->lineHeight());
        const double w = std::max(0.0, frame.size.width - 2 * kTitleMargin);
        if (header) {
            // Sets the title near the bottom of the header, close to its rows: in a header 38 high
            // with a line height of 16, it starts at 38 - 7 - 16 = 15.
            label->setFrame({kTitleMargin, std::max(0.0, frame.size.height - 7 - lh), w, lh});
        } else {
            // Zero means no limit, so a long footer text wraps downwards from 7 points below the
            // rows.
            label->setNumberOfLines(0);
            label->setFrame({kTitleMargin, 7, w, std::max(lh, frame.size.height - 7)});
        }
    }
    label->setAutoresizingMask(ViewAutoresizingFlexibleWidth);
    v->addSubview(label);
    return v;
}

}  // namespace table_view_detail

// The section index down the right edge: the titles in the index colour,
// centred; a touch (and its moves) jumps to the section of the title under it.
class TableView::IndexView : public View {
public:
    // Not an owner: the table owns this view and sets the pointer right after creating it. The
    // methods below dereference it without a check.
    TableView* table = nullptr;
    // The entry last jumped to during the current touch, or -1 when there is none.
    long current = -1;

    // Entries shrink when the full line height does not fit: 26 titles in 260 points get 10 each,
    // even if a line needs 14.
    double entryHeight() const {
        const auto& titles = table->indexTitles_;
        const double lh = std::ceil(table_view_detail::indexFont()->lineHeight());
        if (titles.empty()) return lh;
        return std::min(lh, bounds().size.height / double(titles.size()));
    }
    // Centres the block of titles: 26 entries of 14 take 364 points, so in a height of 520 the
    // first starts at (520 - 364) / 2 = 78.
    double firstY() const {
        return std::max(0.0, (bounds().size.height - entryHeight() * double(table->indexTitles_.size())) / 2);
    }
    // With entries of 14 starting at 78, y = 100 gives floor(22 / 14) = 1. Touches above or below
    // the titles count as the first or last one; -1 means that there are no titles.
    long entryAt(double y) const {
        const long n = long(table->indexTitles_.size());
        if (n == 0) return -1;
        const long i = long(std::floor((y - firstY()) / entryHeight()));
        return std::clamp(i, 0L, n - 1);
    }
    cg::Point centerOf(long i) const { return {bounds().size.width / 2, firstY() + (double(i) + 0.5) * entryHeight()}; }

    void drawRect(const cg::Rect&) override {
        const FontPtr font = table_view_detail::indexFont();
        cg::Context* ctx = GraphicsGetCurrentContext();
        if (!ctx) return;
        TextAttributes attributes;
        attributes.font = font;
        attributes.foregroundColor = table->sectionIndexColor_.value_or(table_view_detail::tint());
        const double w = bounds().size.width, eh = entryHeight();
        double y = firstY();
        for (const auto& t : table->indexTitles_) {
            const cg::Size s = sizeWithFont(t, *font);
            drawInRect(t, {(w - s.width) / 2, y + (eh - s.height) / 2, s.width + 1, s.height}, attributes);
            y += eh;
        }
    }

    void track(const TouchSet& touches) {
        if (touches.empty()) return;
        const long i = entryAt(touches.front()->locationInView(this).y);
        // Movement within one title is ignored, so the table is not scrolled back again and again.
        if (i == current || i < 0) return;
        current = i;
        table->scrollToSectionIndex(i);
    }
    void touchesBegan(const TouchSet& touches, const EventPtr&) override {
        // Forgets the last entry so that tapping the same title again jumps again, even if the
        // table was scrolled in between.
        current = -1;
        track(touches);
    }
    void touchesMoved(const TouchSet& touches, const EventPtr&) override { track(touches); }
    void touchesEnded(const TouchSet&, const EventPtr&) override { current = -1; }
    void touchesCancelled(const TouchSet&, const EventPtr&) override { current = -1; }
};

ZEL_DEFINE_CLASS_NAMED(TableView, "UITableView")

TableView::TableView() = default;
TableView::~TableView() = default;

void TableView::initWithFrame(const cg::Rect& frame) { initWithFrame(frame, TableViewStyle::Plain); }

void TableView::initWithFrame(const cg::Rect& frame, TableViewStyle style) {
    ScrollView::initWithFrame(frame);
    style_ = style;
    setAlwaysBounceVertical(true);
    if (style == TableViewStyle::Grouped) {
        setBackgroundColor(Color::groupTableViewBackgroundColor());
        // Replaces the heights for both ends of a section, as grouped sections are spaced apart
        // even without titles.
        sectionHeaderHeight_ = table_view_detail::kGroupedSpacing;
        sectionFooterHeight_ = table_view_detail::kGroupedSpacing;
    } else {
        setBackgroundColor(Color::whiteColor());
    }
}

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    // Nothing is read from the data source here; that waits for the next layout or the first query
    // that calls reloadIfNeeded.
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    // The scroll view part gets the same object under its base type. It must be locked before the
    // move on the next line empties the pointer.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
    tableDelegate_ = std::move(delegate);
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setRowHeight(double height) {
    rowHeight_ = height;
    // With a reload pending the geometry is computed then anyway, so asking the data source now
    // would be wasted work. The other height setters follow the same rule.
    if (!needsReload_) computeGeometry();
    setNeedsLayout();
}

void TableView::setSectionHeaderHeight(double height) {
    sectionHeaderHeight_ = height;
    if (!needsReload_) computeGeometry();
    setNeedsLayout();
}

void TableView::setSectionFooterHeight(double height) {
    sectionFooterHeight_ = height;
    if (!needsReload_) computeGeometry();
    setNeedsLayout();
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style) {
    separatorStyle_ = style;
    setNeedsLayout();
}

void TableView::setSeparatorColor(const Color& color) {
    separatorColor_ = color;
    setNeedsLayout();
}

void TableView::setSeparatorInset(const EdgeInsets& inset) {
    separatorInset_ = inset;
    setNeedsLayout();
}

void TableView::setBackgroundView(ViewPtr view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        // The background must not catch touches meant for the table itself.
        backgroundView_->setUserInteractionEnabled(false);
        // Index 0 keeps it beneath the cells; makeCell relies on this and starts at index 1 when a
        // background exists.
        insertSubviewAtIndex(backgroundView_, 0);
    }
    setNeedsLayout();
}

void TableView::setTableHeaderView(ViewPtr view) {
    if (tableHeaderView_ && tableHeaderView_ != view) tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_ && tableHeaderView_->superview() != this) addSubview(tableHeaderView_);
    // The geometry takes the height the view has at this moment. If the view's frame grows later,
    // the rows move only once the geometry is computed again.
    if (!needsReload_) computeGeometry();
    setNeedsLayout();
}

void TableView::setTableFooterView(ViewPtr view) {
    if (tableFooterView_ && tableFooterView_ != view) tableFooterView_->removeFromSuperview();
    tableFooterView_ = std::move(view);
    if (tableFooterView_ && tableFooterView_->superview() != this) addSubview(tableFooterView_);
    if (!needsReload_) computeGeometry();
    setNeedsLayout();
}

void TableView::setSectionIndexColor(std::optional<Color> color) {
    sectionIndexColor_ = color;
    if (indexView_) indexView_->setNeedsDisplay();
}

void TableView::setSectionIndexBackgroundColor(std::optional<Color> color) {
    sectionIndexBackgroundColor_ = color;
    if (indexView_) indexView_->setBackgroundColor(color);
}

// ---- Geometry ------------------------------------------------------------------

void TableView::computeGeometry() {
    using namespace table_view_detail;
    // Runs down the content once, with y as the edge reached so far. It asks for the height of
    // each row, shown or not, so its cost grows with the whole table. What it stores is in content
    // coordinates and does not depend on the scroll position.
    auto ds = dataSource();
    auto del = delegate();
    const bool grouped = style_ == TableViewStyle::Grouped;
    headerHeight_ = tableHeaderView_ ? tableHeaderView_->frame().size.height : 0;
    double y = headerHeight_;
    // A data source that gives no number has one section; a negative number counts as none.
    const long n = ds ? std::max(0L, ds->numberOfSectionsInTableView(*this).value_or(1)) : 0;
    sections_.assign(std::size_t(n), Section());
    for (long s = 0; s < n; ++s) {
        Section& sec = sections_[std::size_t(s)];
        sec.top = y;
        const long rows = std::max(0L, ds->tableViewNumberOfRowsInSection(*this, s));
        sec.headerTitle = ds->tableViewTitleForHeaderInSection(*this, s);
        sec.footerTitle = ds->tableViewTitleForFooterInSection(*this, s);
        const bool headerTitle = sec.headerTitle && !sec.headerTitle->empty();
        const bool footerTitle = sec.footerTitle && !sec.footerTitle->empty();
        std::optional<double> hh = del ? del->tableViewHeightForHeaderInSection(*this, s) : std::nullopt;
        std::optional<double> fh = del ? del->tableViewHeightForFooterInSection(*this, s) : std::nullopt;
        if (grouped) {
            // A height from the delegate wins over one implied by a title, which wins over the
            // default.
            sec.headerHeight = hh.value_or(headerTitle ? kGroupedTitleHeight
                                           : s == 0    ? kGroupedFirstHeader
                                                       : sectionHeaderHeight_);
            sec.footerHeight = fh.value_or(footerTitle ? kGroupedTitleHeight : sectionFooterHeight_);
        } else {
            // A plain section without a title or a delegate height gets no header space, and
            // layoutSectionViews then does not ask for a header view at all.
            sec.headerHeight = hh.value_or(headerTitle ? sectionHeaderHeight_ : 0);
            sec.footerHeight = fh.value_or(footerTitle ? sectionFooterHeight_ : 0);
        }
        sec.headerHeight = std::max(0.0, sec.headerHeight);
        sec.footerHeight = std::max(0.0, sec.footerHeight);
        y += sec.headerHeight;
        // Holds one entry more than there are rows. A header of 28 and three rows of 44 from y = 0
        // give 28, 72, 116 and 160: the last is the end of the rows and the top of the footer.
        // Even an empty section therefore has one entry.
        sec.rowTops.resize(std::size_t(rows) + 1);
        for (long r = 0; r < rows; ++r) {
            sec.rowTops[std::size_t(r)] = y;
            const double h =
                del ? del->tableViewHeightForRowAtIndexPath(*this, {s, r}).value_or(rowHeight_) : rowHeight_;
            y += std::max(0.0, h);
        }
        sec.rowTops[std::size_t(rows)] = y;
        y += sec.footerHeight;
    }
    // The table footer view counts towards the total, and layoutTableHeaderAndFooter later places
    // it back from this end.
    contentHeight_ = y + (tableFooterView_ ? tableFooterView_->frame().size.height : 0);
    indexTitles_ = ds ? ds->sectionIndexTitlesForTableView(*this).value_or(std::vector<std::string>{})
                      : std::vector<std::string>{};
    if (indexView_) indexView_->setNeedsDisplay();
    setContentSize({bounds().size.width, contentHeight_});
}

void TableView::reloadIfNeeded() {
    if (!needsReload_) return;
    // Cleared before the work starts, because the calls into the data source and delegate may
    // query the table and would otherwise come back in here without end.
    needsReload_ = false;
    // Cells and section views belong to the old numbering, so they are taken down before the
    // geometry is replaced.
    for (auto& v : visible_) enqueue(v.cell);
    visible_.clear();
    for (auto& [s, v] : headers_) v->removeFromSuperview();
    for (auto& [s, v] : footers_) v->removeFromSuperview();
    headers_.clear();
    footers_.clear();
    computeGeometry();
}

void TableView::reloadData() {
    needsReload_ = true;
    // Selection, press, swipe and delete button are stored as paths, which may mean other rows
    // after the reload.
    selected_.clear();
    pressedRow_.reset();
    swipeRow_.reset();
    deleteConfirmRow_.reset();
    // Counts and heights are read at once, so queries right after this call are answered from the
    // new data; the cells come with the next layout.
    reloadIfNeeded();
    setNeedsLayout();
}

long TableView::numberOfSections() {
    reloadIfNeeded();
    return long(sections_.size());
}

long TableView::numberOfRowsInSection(long section) {
    reloadIfNeeded();
    if (section < 0 || section >= long(sections_.size())) return 0;
    return sections_[std::size_t(section)].rows();
}

// Like the other rect queries, this catches up with a pending reload first and gives the null rect
// for a number out of range. Callers such as scrollToRowAtIndexPath test for that.
cg::Rect TableView::rectForSection(long section) {
    reloadIfNeeded();
    if (section < 0 || section >= long(sections_.size())) return cg::Rect::null();
    const Section& s = sections_[std::size_t(section)];
    return {0, s.top, bounds().size.width, s.bottom() - s.top};
}

cg::Rect TableView::rectForHeaderInSection(long section) {
    reloadIfNeeded();
    if (section < 0 || section >= long(sections_.size())) return cg::Rect::null();
    const Section& s = sections_[std::size_t(section)];
    return {0, s.top, bounds().size.width, s.headerHeight};
}

cg::Rect TableView::rectForFooterInSection(long section) {
    reloadIfNeeded();
    if (section < 0 || section >= long(sections_.size())) return cg::Rect::null();
    const Section& s = sections_[std::size_t(section)];
    return {0, s.rowTops.back(), bounds().size.width, s.footerHeight};
}

cg::Rect TableView::rectForRowAtIndexPath(const IndexPath& p) {
    reloadIfNeeded();
    if (p.section < 0 || p.section >= long(sections_.size())) return cg::Rect::null();
    const Section& s = sections_[std::size_t(p.section)];
    if (p.row < 0 || p.row >= s.rows()) return cg::Rect::null();
    const double top = s.rowTops[std::size_t(p.row)];
    // A row's height is not stored; it is the distance to the next entry, which exists even for
    // the last row.
    return {0, top, bounds().size.width, s.rowTops[std::size_t(p.row) + 1] - top};
}

// With tops at 0, 160 and 320, y = 200 gives section 1. A y above the first section, for instance
// in the table header view, gives -1, and one below the content gives the last section, so callers
// must check the lower end themselves.
long TableView::sectionAt(double y) const {
    // The last section whose top is at or above y.
    auto it =
        std::upper_bound(sections_.begin(), sections_.end(), y, [](double v, const Section& s) { return v < s.top; });
    if (it == sections_.begin()) return -1;
    return long(it - sections_.begin()) - 1;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(cg::Point point) {
    reloadIfNeeded();
    if (point.x < 0 || point.x >= bounds().size.width) return std::nullopt;
    const long s = sectionAt(point.y);
    if (s < 0) return std::nullopt;
    const auto& rt = sections_[std::size_t(s)].rowTops;
    const long rows = long(rt.size()) - 1;
    // Headers and footers belong to a section but to no row. The lower edge is excluded, so a
    // point on the border of two rows belongs to the lower one.
    if (rows <= 0 || point.y < rt.front() || point.y >= rt.back()) return std::nullopt;
    const long r = long(std::upper_bound(rt.begin(), rt.end(), point.y) - rt.begin()) - 1;
    if (r < 0 || r >= rows) return std::nullopt;
    return IndexPath{s, r};
}

std::vector<IndexPath> TableView::indexPathsForRowsInRect(const cg::Rect& rect) {
    reloadIfNeeded();
    std::vector<IndexPath> out;
    const cg::Rect r = rect.standardized();
    const double top = r.minY(), bottom = r.maxY();
    for (long s = std::max(0L, sectionAt(top)); s < long(sections_.size()); ++s) {
        const Section& sec = sections_[std::size_t(s)];
        if (sec.top >= bottom) break;
        const auto& rt = sec.rowTops;
        const long rows = sec.rows();
        // Finds the last row starting at or above the top edge. With row tops 28, 72 and 116 and a
        // rect from 80 to 130, this is row 1, and the loop adds rows 1 and 2. The closing entry is
        // kept out of the search; if the edge lies in the footer, the test on the row's end drops
        // the last row.
        long r0 = long(std::upper_bound(rt.begin(), rt.begin() + rows, top) - rt.begin()) - 1;
        for (long row = std::max(0L, r0); row < rows && rt[std::size_t(row)] < bottom; ++row)
            if (rt[std::size_t(row) + 1] > top ||
                (rt[std::size_t(row) + 1] == rt[std::size_t(row)] && rt[std::size_t(row)] >= top))
                out.push_back({s, row});
    }
    return out;
}

// The space a header takes at the top while its rows scroll beneath it. Grouped headers move along
// with the rows, so they take none.
double TableView::pinnedHeaderHeight(long section) const {
    if (style_ != TableViewStyle::Plain || section < 0 || section >= long(sections_.size())) return 0;
    return sections_[std::size_t(section)].headerHeight;
}

// ---- Layout -------------------------------------------------------------------

void TableView::updateVisibleIfNeeded() {
    reloadIfNeeded();
    // A query made by the data source or delegate in the middle of a layout is answered from
    // visible_ as it stands, rather than starting a second layout inside the first.
    if (needsLayout() && !inLayout_) layoutIfNeeded();
}

// Keeps cell content clear of the index. It reads the width that layoutIndex has set, so in a
// layout pass layoutIndex must come before layoutRows.
double TableView::trailingInset() const {
    return indexView_ && !indexTitles_.empty() ? indexView_->frame().size.width : 0;
}

void TableView::layoutSubviews() {
    // The steps below change subviews and call out to other code, which may ask for a layout
    // again; the flag stops that from nesting.
    if (inLayout_) return;
    inLayout_ = true;
    reloadIfNeeded();
    // Row heights do not depend on the width here, so a resize needs a new content size but no new
    // geometry.
    if (contentSize().width != bounds().size.width) setContentSize({bounds().size.width, contentHeight_});
    layoutIndex();
    layoutTableHeaderAndFooter();
    layoutRows();
    // The origin of bounds moves with scrolling, so giving the view these bounds on each pass
    // makes it appear to stand still.
    if (backgroundView_) backgroundView_->setFrame(bounds());
    ScrollView::layoutSubviews();
    inLayout_ = false;
}

void TableView::layoutTableHeaderAndFooter() {
    const double w = bounds().size.width;
    if (tableHeaderView_) {
        const cg::Rect f{0, 0, w, tableHeaderView_->frame().size.height};
        if (!(tableHeaderView_->frame() == f)) tableHeaderView_->setFrame(f);
    }
    if (tableFooterView_) {
        const double h = tableFooterView_->frame().size.height;
        // The width follows the table while the view keeps its own height. With a content height
        // of 1000 and a footer of 60, it starts at 940.
        const cg::Rect f{0, contentHeight_ - h, w, h};
        if (!(tableFooterView_->frame() == f)) tableFooterView_->setFrame(f);
    }
}

void TableView::enqueue(const TableViewCellPtr& cell) {
    // A pooled cell must not carry a running animation, a place in the view tree or table state
    // such as a delete button into its next row.
    cell->layer()->removeAllAnimations();
    cell->removeFromSuperview();
    cell->resetTableState();
    // A cell without an identifier could never be asked for again, so the table just lets go of
    // it.
    if (!cell->reuseIdentifier().empty()) reusePool_[cell->reuseIdentifier()].push_back(cell);
}

// Moves the cell out of the pool, so one cell cannot serve two rows. A null result means the pool
// has none for this identifier, and the caller has to make one.
TableViewCellPtr TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    auto it = reusePool_.find(identifier);
    if (it == reusePool_.end() || it->second.empty()) return nullptr;
    TableViewCellPtr cell = std::move(it->second.back());
    it->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

// Falls back on the registered class when the pool is empty. It can still return null if nothing
// is registered or the class makes no cell, and makeCell then covers the gap.
TableViewCellPtr TableView::dequeueReusableCellWithIdentifier(const std::string& identifier, const IndexPath& path) {
    if (auto cell = dequeueReusableCellWithIdentifier(identifier)) return cell;
    auto it = registered_.find(identifier);
    if (it == registered_.end()) {
        ns::logWarning("ui::TableView: no cell class registered for identifier \"%s\" (row %s)\n",
                     identifier.c_str(), path.description().c_str());
        return nullptr;
    }
    auto cell = TableViewCell::createWithClass(*it->second, identifier);
    if (!cell) ns::logWarning("ui::TableView: class %s makes no cell\n", it->second->name().c_str());
    return cell;
}

// Passing a null class removes the registration. Cells already pooled under the identifier stay
// there and can still be dequeued.
void TableView::registerClass(const ns::Class* cellClass, const std::string& identifier) {
    if (cellClass)
        registered_[identifier] = cellClass;
    else
        registered_.erase(identifier);
}

TableViewCellPtr TableView::makeCell(const IndexPath& path) {
    auto ds = dataSource();
    TableViewCellPtr cell = ds ? ds->tableViewCellForRowAtIndexPath(*this, path) : nullptr;
    // Each wanted row must end up with a cell, because the layout code dereferences the entries of
    // visible_ without a check. A blank one stands in when the data source gives none.
    if (!cell) {
        ns::logWarning("ui::TableView: the data source gave no cell for row %s\n", path.description().c_str());
        cell = TableViewCell::createWithStyle(TableViewCellStyle::Default, std::string());
    }
    if (cell->superview() != this) {
        if (cell->superview()) cell->removeFromSuperview();
        // New cells go in at the bottom, just above the background view, so that section headers
        // and the index stay in front of them.
        insertSubviewAtIndex(cell, backgroundView_ ? 1 : 0);
    }
    cell->setHidden(false);
    return cell;
}

// Brings one cell in line with the table's settings, editing mode and selection. It runs for each
// visible row on each layout, so the changes made here are not animated and a selection that is
// already right is left alone.
void TableView::configureCell(TableViewCell& cell, const IndexPath& path) {
    // The last row of a grouped section is flagged to the cell; plain sections have no such row.
    const bool last = style_ == TableViewStyle::Grouped && path.row + 1 == sections_[std::size_t(path.section)].rows();
    cell.applyTableSettings(separatorStyle_, separatorColor_, separatorInset_, trailingInset(), last);
    if (editing_) {
        const bool editable = rowIsEditable(path);
        // Multiple selection while editing overrides the style the delegate would give for the
        // row.
        const auto style = allowsMultipleSelectionDuringEditing_ ? TableViewCellEditingStyle::MultipleSelection
                                                                 : editingStyleFor(path);
        if (cell.editingStyle() != style) cell.setEditingStyleFromTable(style);
        cell.setEditing(editable, false);
    } else if (cell.isEditing()) {
        cell.setEditing(false, false);
    }
    const bool selected = isSelected(path);
    if (cell.isSelected() != selected) cell.setSelected(selected, false);
}

// Works out which rows the visible area needs, keeps the cells that already show them, pools the
// others and fetches what is missing. Both want and visible_ are in path order, and the merge
// below depends on that.
void TableView::layoutRows() {
    const cg::Rect vis = bounds();
    const double top = vis.minY(), bottom = vis.maxY(), width = vis.size.width;
    std::vector<IndexPath> want;
    std::vector<long> shown;
    for (long s = std::max(0L, sectionAt(top)); s < long(sections_.size()); ++s) {
        const Section& sec = sections_[std::size_t(s)];
        if (sec.top >= bottom) break;
        if (sec.bottom() <= top) continue;
        // Recorded even if none of its rows is in view, since its header or footer may be.
        shown.push_back(s);
        const auto& rt = sec.rowTops;
        const long rows = sec.rows();
        // With rows of 44 starting at 0 and a visible area from 100 to 300, the search gives row
        // 2, whose top is 88. The loop then runs to row 6 at 264 and stops before row 7 at 308.
        const long r0 = std::max(0L, long(std::upper_bound(rt.begin(), rt.begin() + rows, top) - rt.begin()) - 1);
        for (long r = r0; r < rows && rt[std::size_t(r)] < bottom; ++r)
            if (rt[std::size_t(r) + 1] > top) want.push_back({s, r});
    }

    // Cells that left the visible area go back to the pool first, so the
    // rows that come in can reuse them.
    std::vector<Visible> keep;
    keep.reserve(want.size());
    for (auto& v : visible_) {
        if (std::binary_search(want.begin(), want.end(), v.path))
            keep.push_back(std::move(v));
        else
            enqueue(v.cell);
    }
    visible_.clear();
    std::vector<std::size_t> fresh;
    std::size_t k = 0;
    for (const auto& p : want) {
        // The kept cells come in the same order as want, so comparing with the next one is enough;
        // when it does not match, the row is new.
        if (k < keep.size() && keep[k].path == p) {
            visible_.push_back(std::move(keep[k++]));
        } else {
            visible_.push_back({p, makeCell(p)});
            fresh.push_back(visible_.size() - 1);
        }
    }
    for (auto& v : visible_) {
        const auto& rt = sections_[std::size_t(v.path.section)].rowTops;
        const double y = rt[std::size_t(v.path.row)];
        const cg::Rect f{0, y, width, rt[std::size_t(v.path.row) + 1] - y};
        if (!(v.cell->frame() == f)) v.cell->setFrame(f);
        configureCell(*v.cell, v.path);
    }
    // The delegate hears of new rows only after their frames and settings are in place, so what it
    // changes on a cell is not overwritten by this pass.
    if (!fresh.empty()) {
        if (auto del = delegate()) {
            // The cells stay alive through the calls even if visible_ changes.
            std::vector<Visible> told;
            for (std::size_t i : fresh) told.push_back(visible_[i]);
            for (auto& v : told) del->tableViewWillDisplayCell(*this, *v.cell, v.path);
        }
    }
    layoutSectionViews(shown);
}

// A view from the delegate wins over a title. With neither, the result is null and the reserved
// height stays empty.
ViewPtr TableView::makeHeaderFooterView(long section, bool header) {
    auto del = delegate();
    ViewPtr v = del ? (header ? del->tableViewViewForHeaderInSection(*this, section)
                              : del->tableViewViewForFooterInSection(*this, section))
                    : nullptr;
    if (v) return v;
    const Section& sec = sections_[std::size_t(section)];
    const auto& title = header ? sec.headerTitle : sec.footerTitle;
    if (!title || title->empty()) return nullptr;
    const cg::Rect r = header ? rectForHeaderInSection(section) : rectForFooterInSection(section);
    return table_view_detail::titleView(r, *title, style_ == TableViewStyle::Grouped, header);
}

void TableView::layoutSectionViews(const std::vector<long>& shown) {
    const double width = bounds().size.width;
    // The top of the area not covered by the content inset; this is where a pinned header comes to
    // rest.
    const double visTop = bounds().origin.y + contentInset().top;
    std::map<long, ViewPtr> headers, footers;
    for (long s : shown) {
        const Section& sec = sections_[std::size_t(s)];
        if (sec.headerHeight > 0) {
            // A view already in use is kept, so the delegate is asked for one only when the
            // section comes into view.
            auto it = headers_.find(s);
            ViewPtr v = it != headers_.end() ? it->second : makeHeaderFooterView(s, true);
            if (v) {
                // For a section from 0 to 500 with a header of 28, a visible top of 200 puts the
                // header at 200. At 490 it is held at 500 - 28 = 472, so the next section pushes
                // it out instead of overlapping it.
                double y = sec.top;
                if (style_ == TableViewStyle::Plain)
                    y = std::min(std::max(sec.top, visTop), sec.bottom() - sec.headerHeight);
                const cg::Rect f{0, y, width, sec.headerHeight};
                if (!(v->frame() == f)) v->setFrame(f);
                if (v->superview() != this) addSubview(v);
                headers[s] = v;
            }
        }
        if (sec.footerHeight > 0) {
            auto it = footers_.find(s);
            ViewPtr v = it != footers_.end() ? it->second : makeHeaderFooterView(s, false);
            if (v) {
                const cg::Rect f{0, sec.rowTops.back(), width, sec.footerHeight};
                if (!(v->frame() == f)) v->setFrame(f);
                if (v->superview() != this) addSubview(v);
                footers[s] = v;
            }
        }
    }
    // Views not carried over belong to sections that left the visible area. They are removed
    // before the new maps replace the old ones, which hold the last list of them.
    for (auto& [s, v] : headers_)
        if (!headers.count(s) && v->superview() == this) v->removeFromSuperview();
    for (auto& [s, v] : footers_)
        if (!footers.count(s) && v->superview() == this) v->removeFromSuperview();
    headers_ = std::move(headers);
    footers_ = std::move(footers);
    // Pinned headers lie over the rows that pass under them.
    if (style_ == TableViewStyle::Plain)
        for (auto& [s, v] : headers_) bringSubviewToFront(v.get());
    // Comes last so that the index also lies over the pinned headers raised just before.
    if (indexView_) bringSubviewToFront(indexView_.get());
}

void TableView::layoutIndex() {
    using namespace table_view_detail;
    // The index exists just as long as there are titles; trailingInset then gives the full width
    // back to the cells.
    if (indexTitles_.empty()) {
        if (indexView_) {
            indexView_->removeFromSuperview();
            indexView_.reset();
        }
        return;
    }
    if (!indexView_) {
        auto v = View::createWithFrame<IndexView>(cg::RectZero);
        v->table = this;
        v->setBackgroundColor(sectionIndexBackgroundColor_);
        indexView_ = v;
        addSubview(indexView_);
    }
    double w = kMinIndexWidth;
    const FontPtr font = indexFont();
    // The widest title plus 6 points, but at least 15: a title 8 wide gives 14 and is raised to
    // 15, one 11 wide gives 17.
    for (const auto& t : indexTitles_) w = std::max(w, std::ceil(sizeWithFont(t, *font).width) + 6);
    const cg::Rect b = bounds();
    const EdgeInsets in = contentInset();
    // Built from bounds, so it changes with each scroll step and the index seems fixed at the
    // right edge, between the insets. A plain move needs no redraw; only a new size shifts the
    // titles inside.
    const cg::Rect f{b.maxX() - w, b.minY() + in.top, w, std::max(0.0, b.size.height - in.top - in.bottom)};
    if (!(indexView_->frame() == f)) {
        const bool resized = !(indexView_->frame().size == f.size);
        indexView_->setFrame(f);
        if (resized) indexView_->setNeedsDisplay();
    }
}

// The point is in the index view's own coordinates, not the table's. If a title occurs twice, the
// first one counts.
std::optional<cg::Point> TableView::sectionIndexPointForTitle(std::string_view title) const {
    if (!indexView_) return std::nullopt;
    for (std::size_t i = 0; i < indexTitles_.size(); ++i)
        if (indexTitles_[i] == title) return static_cast<const IndexView*>(indexView_.get())->centerOf(long(i));
    return std::nullopt;
}

void TableView::scrollToSectionIndex(long index) {
    if (index < 0 || index >= long(indexTitles_.size())) return;
    auto ds = dataSource();
    long s = index;
    // Titles need not match sections one to one, so the data source may translate the position;
    // without an answer the title's position is used as the section number.
    if (ds)
        s = ds->tableViewSectionForSectionIndexTitle(*this, indexTitles_[std::size_t(index)], index).value_or(index);
    if (s < 0 || s >= long(sections_.size())) return;
    const cg::Point lo = minimumContentOffset(), hi = maximumContentOffset();
    // A section near the end cannot always reach the top: a top of 900 with an inset of 64 asks
    // for 836, but if the content allows no more than 700, the result is 700.
    const double y = std::clamp(sections_[std::size_t(s)].top - contentInset().top, lo.y, hi.y);
    setContentOffset({contentOffset().x, y}, false);
}

ViewPtr TableView::hitTest(cg::Point point, const EventPtr& event) {
    // The index gets the touch before the cells and headers are considered. Since this answers
    // ahead of the base method, it has to test for a hidden, disabled or transparent table itself.
    if (indexView_ && !isHidden() && isUserInteractionEnabled() && alpha() >= 0.01 && pointInside(point, event)) {
        const cg::Point p = indexView_->convertPointFromView(point, this);
        if (indexView_->pointInside(p, event)) return indexView_;
    }
    return ScrollView::hitTest(point, event);
}

// ---- Cells on screen -----------------------------------------------------------

TableViewCellPtr TableView::cellForRowAtIndexPath(const IndexPath& path) {
    updateVisibleIfNeeded();
    // This binary search works because visible_ is sorted by path. A row that is not on screen has
    // no cell, and the result is null.
    auto it = std::lower_bound(visible_.begin(), visible_.end(), path,
                               [](const Visible& v, const IndexPath& p) { return v.path < p; });
    return it != visible_.end() && it->path == path ? it->cell : nullptr;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) {
    // Compares by identity and does not bring the layout up to date, so the answer matches the
    // last layout. A cell that is pooled or animating out has no path.
    for (const auto& v : visible_)
        if (v.cell.get() == &cell) return v.path;
    return std::nullopt;
}

std::vector<TableViewCellPtr> TableView::visibleCells() {
    updateVisibleIfNeeded();
    std::vector<TableViewCellPtr> out;
    out.reserve(visible_.size());
    for (const auto& v : visible_) out.push_back(v.cell);
    return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    updateVisibleIfNeeded();
    std::vector<IndexPath> out;
    out.reserve(visible_.size());
    for (const auto& v : visible_) out.push_back(v.path);
    return out;
}

ViewPtr TableView::headerViewForSection(long section) {
    updateVisibleIfNeeded();
    // Section views exist just for sections in view, so null may mean scrolled away as well as no
    // header.
    auto it = headers_.find(section);
    return it == headers_.end() ? nullptr : it->second;
}

ViewPtr TableView::footerViewForSection(long section) {
    updateVisibleIfNeeded();
    auto it = footers_.find(section);
    return it == footers_.end() ? nullptr : it->second;
}

void TableView::scrollToRowAtIndexPath(const IndexPath& path, TableViewScrollPosition position, bool animated) {
    const cg::Rect r = rectForRowAtIndexPath(path);
    if (r.isNull()) return;
    const cg::Size b = bounds().size;
    const EdgeInsets in = contentInset();
    const double pinned = pinnedHeaderHeight(path.section);
    const double y0 = contentOffset().y;
    double y = y0;
    // Leaves room for the pinned header, which would otherwise cover the row. For a row from 440
    // to 484 under a header of 28, without insets, the offset is 412.
    auto top = [&] { return r.minY() - in.top - pinned; };
    auto bottom = [&] { return r.maxY() - b.height + in.bottom; };
    switch (position) {
        case TableViewScrollPosition::Top:
            y = top();
            break;
        case TableViewScrollPosition::Middle:
            // Centres the row between the insets: with a middle of 462 and a height of 480 and no
            // insets, the offset is 462 - 240 = 222.
            y = r.midY() - in.top - (b.height - in.top - in.bottom) / 2;
            break;
        case TableViewScrollPosition::Bottom:
            y = bottom();
            break;
        case TableViewScrollPosition::None:
            // Moves only as far as needed, and not at all if the row is in full view. The row from
            // the example above, at an offset of 430, starts before 430 + 28 = 458, so it counts
            // as covered and is brought to the top.
            if (r.minY() < y0 + in.top + pinned)
                y = top();
            else if (r.maxY() > y0 + b.height - in.bottom)
                y = bottom();
            break;
    }
    const cg::Point lo = minimumContentOffset(), hi = maximumContentOffset();
    // Rows close to either end of the content may not reach the wanted place.
    y = std::clamp(y, lo.y, hi.y);
    setContentOffset({contentOffset().x, y}, animated);
}

// ---- Selection ----------------------------------------------------------------

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    if (selected_.empty()) return std::nullopt;
    // The set is ordered by path, so with several selected rows this is the topmost one, not the
    // latest.
    return *selected_.begin();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const { return {selected_.begin(), selected_.end()}; }

// Changes the set and the cell together and does not tell the delegate; that is up to the caller.
// A row out of view only enters the set, and configureCell applies it when the row appears.
void TableView::setRowSelected(const IndexPath& path, bool selected, bool animated) {
    if (selected)
        selected_.insert(path);
    else
        selected_.erase(path);
    for (auto& v : visible_)
        if (v.path == path) v.cell->setSelected(selected, animated);
}

void TableView::selectRowAtIndexPath(const std::optional<IndexPath>& path, bool animated,
                                     TableViewScrollPosition scrollPosition) {
    reloadIfNeeded();
    const bool multiple = editing_ ? allowsMultipleSelectionDuringEditing_ : allowsMultipleSelection_;
    if (!path || !multiple) {
        // Copied because setRowSelected erases from the set while the loop runs.
        auto old = selected_;
        for (const auto& p : old)
            if (!path || p != *path) setRowSelected(p, false, animated);
    }
    // Without a path this call has just cleared the selection. A path that names no row ends here
    // too, after the old selection is gone in single mode.
    if (!path || rectForRowAtIndexPath(*path).isNull()) return;
    setRowSelected(*path, true, animated);
    if (scrollPosition != TableViewScrollPosition::None) scrollToRowAtIndexPath(*path, scrollPosition, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& path, bool animated) {
    if (!isSelected(path)) return;
    setRowSelected(path, false, animated);
}

void TableView::userTappedRow(const IndexPath& path) {
    // The delegate may drop the last outside reference to the table in one of these calls; this
    // one keeps it alive to the end.
    const auto keep = self<TableView>();
    auto del = delegate();
    const bool multiple = editing_ ? allowsMultipleSelectionDuringEditing_ : allowsMultipleSelection_;
    // A second tap takes the selection back only in multiple mode. In single mode it runs through
    // the selection again, and the delegate is told again.
    if (multiple && isSelected(path)) {
        const auto target = del ? del->tableViewWillDeselectRowAtIndexPath(*this, path) : std::optional(path);
        if (!target) return;
        setRowSelected(*target, false, false);
        if (del) del->tableViewDidDeselectRowAtIndexPath(*this, *target);
        return;
    }
    // The delegate may name another row in place of the tapped one, or none to refuse. The answer
    // is checked against the geometry because it can be a path that does not exist.
    const auto target = del ? del->tableViewWillSelectRowAtIndexPath(*this, path) : std::optional(path);
    if (!target || rectForRowAtIndexPath(*target).isNull()) return;
    if (!multiple) {
        auto old = selected_;
        for (const auto& p : old) {
            if (p == *target) continue;
            const auto d = del ? del->tableViewWillDeselectRowAtIndexPath(*this, p) : std::optional(p);
            // The delegate can hold on to an old row, which then stays selected next to the new
            // one even in single mode.
            if (!d) continue;
            setRowSelected(*d, false, false);
            if (del) del->tableViewDidDeselectRowAtIndexPath(*this, *d);
        }
    }
    setRowSelected(*target, true, false);
    if (del) del->tableViewDidSelectRowAtIndexPath(*this, *target);
}

// ---- Editing ------------------------------------------------------------------

bool TableView::rowIsEditable(const IndexPath& path) {
    auto ds = dataSource();
    // With no answer a row counts as editable. rowCanSwipeDelete takes the opposite default, so a
    // silent data source gets editing mode but no swipe to delete.
    return !ds || ds->tableViewCanEditRowAtIndexPath(*this, path).value_or(true);
}

TableViewCellEditingStyle TableView::editingStyleFor(const IndexPath& path) {
    auto del = delegate();
    return del ? del->tableViewEditingStyleForRowAtIndexPath(*this, path).value_or(TableViewCellEditingStyle::Delete)
               : TableViewCellEditingStyle::Delete;
}

bool TableView::rowCanSwipeDelete(const IndexPath& path) {
    auto ds = dataSource();
    // Swiping is for tables outside editing mode and needs an explicit yes from the data source.
    if (editing_ || !ds || !ds->tableViewCanEditRowAtIndexPath(*this, path).value_or(false)) return false;
    return editingStyleFor(path) == TableViewCellEditingStyle::Delete;
}

void TableView::setEditing(bool editing, bool animated) {
    if (editing == editing_) return;
    // Put away first, since a button revealed in one mode has no place in the other.
    hideDeleteConfirmation(false);
    editing_ = editing;
    // The selection rules differ between the modes, so nothing is carried over. The loop needs its
    // own copy because each call erases from the set.
    for (const auto& p : std::set<IndexPath>(selected_)) setRowSelected(p, false, false);
    reloadIfNeeded();
    for (auto& v : visible_) {
        configureCell(*v.cell, v.path);
        // True for the cells that took on the new state; rows that may not be edited are left out
        // when editing starts.
        if (animated && v.cell->isEditing() == editing) {
            // Animate the indent that configureCell set at once.
            v.cell->setEditing(!editing, false);
            v.cell->setEditing(editing, true);
        }
    }
}

void TableView::showDeleteConfirmation(const IndexPath& path, bool animated) {
    auto cell = cellForRowAtIndexPath(path);
    // A row out of view has nothing to show a button on, so the table's state is left as it was.
    if (!cell) return;
    // One button at a time: the row that shows one now gives it up before the new row is recorded.
    if (deleteConfirmRow_ && *deleteConfirmRow_ != path) hideDeleteConfirmation(animated);
    auto del = delegate();
    const std::string title =
        (del ? del->tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(*this, path) : std::nullopt)
            .value_or("删除");
    cell->showDeleteConfirmation(title, animated);
    deleteConfirmRow_ = path;
}

void TableView::hideDeleteConfirmation(bool animated) {
    if (!deleteConfirmRow_) return;
    const IndexPath path = *deleteConfirmRow_;
    // Cleared before the cell is touched, and whether or not the row is still in view; a cell that
    // left has had its state reset by enqueue.
    deleteConfirmRow_.reset();
    for (auto& v : visible_)
        if (v.path == path) v.cell->hideDeleteConfirmation(animated);
}

// ---- Touches ------------------------------------------------------------------

TableViewCell* TableView::cellContaining(View* view) const {
    for (View* v = view; v; v = v->superview()) {
        // Climbs to the direct child of the table and accepts it only if it is listed in visible_.
        // A cell that is animating out is still a child but has no row, so it is turned away.
        if (v->superview() == this) {
            auto* cell = dynamic_cast<TableViewCell*>(v);
            if (!cell) return nullptr;
            for (const auto& vis : visible_)
                if (vis.cell.get() == cell) return cell;
            return nullptr;
        }
    }
    return nullptr;
}

bool TableView::touchSequenceShouldBegin(View* target, cg::Point) {
    // With no delete button showing, touches proceed as usual. Otherwise only a touch on the
    // button itself goes through; returning false for others keeps the tap that puts it away from
    // also selecting a row.
    if (!deleteConfirmRow_) return true;
    for (auto& v : visible_)
        if (v.path == *deleteConfirmRow_ && target && target == v.cell->deleteConfirmationView().get()) return true;
    // A touch anywhere else only puts the delete button away.
    hideDeleteConfirmation(true);
    return false;
}

void TableView::contentTouchBegan(View* target, cg::Point) {
    pressedRow_.reset();
    TableViewCell* cell = cellContaining(target);
    if (!cell) return;
    // These parts act when the touch ends. Leaving pressedRow_ empty is what sends
    // contentTouchEnded to the branches that handle them.
    if (target == cell->deleteConfirmationView().get() || target == cell->editingControl().get() ||
        target == cell->accessoryButton().get())
        return;
    // A control in the cell takes its own touches.
    for (View* v = target; v && v != cell; v = v->superview())
        if (v->isKindOf<Control>()) return;
    const auto path = indexPathForCell(*cell);
    if (!path) return;
    // Either permission is enough while editing; allowsSelection_ has no say there.
    const bool allowed =
        editing_ ? (allowsSelectionDuringEditing_ || allowsMultipleSelectionDuringEditing_) : allowsSelection_;
    if (!allowed) return;
    pressedRow_ = path;
    cell->setHighlighted(true, false);
}

void TableView::contentTouchEnded(View* target, cg::Point, bool cancelled) {
    // Committing an edit or reporting a tap runs outside code that may release the table.
    const auto keep = self<TableView>();
    if (pressedRow_) {
        // Copied and cleared before the tap is handled, because the delegate may reload or change
        // rows and must not meet an old press.
        const IndexPath row = *pressedRow_;
        pressedRow_.reset();
        for (auto& v : visible_)
            if (v.path == row) v.cell->setHighlighted(false, false);
        if (!cancelled) userTappedRow(row);
        return;
    }
    TableViewCell* cell = cellContaining(target);
    if (cancelled || !cell) return;
    const auto path = indexPathForCell(*cell);
    if (!path) return;
    auto ds = dataSource();
    if (target == cell->deleteConfirmationView().get()) {
        // The button goes away while the path still fits the row; the data source will often
        // delete that row in the next call.
        hideDeleteConfirmation(false);
        if (ds) ds->tableViewCommitEditingStyle(*this, TableViewCellEditingStyle::Delete, *path);
    } else if (target == cell->editingControl().get()) {
        // The control on a row does what its style says, except that with multiple selection it
        // works like a tap on the row.
        const auto style = editingStyleFor(*path);
        if (allowsMultipleSelectionDuringEditing_)
            userTappedRow(*path);
        else if (style == TableViewCellEditingStyle::Delete)
            showDeleteConfirmation(*path, true);
        else if (style == TableViewCellEditingStyle::Insert && ds)
            ds->tableViewCommitEditingStyle(*this, TableViewCellEditingStyle::Insert, *path);
    } else if (target == cell->accessoryButton().get()) {
        if (auto del = delegate()) del->tableViewAccessoryButtonTappedForRowWithIndexPath(*this, *path);
    }
}

bool TableView::shouldBeginCustomDrag(cg::Vector tr, cg::Point start) {
    // Takes just drags that go left more than up or down: (-12, 5) qualifies, while (-4, 9) and a
    // pull to the right are left for scrolling.
    if (editing_ || std::fabs(tr.dx) <= std::fabs(tr.dy) || tr.dx >= 0) return false;
    const auto path = indexPathForRowAtPoint(start);
    if (!path || !rowCanSwipeDelete(*path)) return false;
    auto cell = cellForRowAtIndexPath(*path);
    if (!cell) return false;
    // The press has turned into a swipe. Without dropping it here, lifting the finger would also
    // count as a tap on the row.
    if (pressedRow_) {
        cell->setHighlighted(false, false);
        pressedRow_.reset();
    }
    auto del = delegate();
    // The title is set before the drag starts, since the steps that follow measure against
    // deleteButtonWidth().
    cell->setDeleteButtonTitle(
        (del ? del->tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(*this, *path) : std::nullopt)
            .value_or("删除"));
    swipeRow_ = path;
    return true;
}

void TableView::customDragMoved(cg::Vector tr) {
    if (!swipeRow_) return;
    auto cell = cellForRowAtIndexPath(*swipeRow_);
    if (!cell) return;
    // For a button 80 wide the offset stays between -120 and 0: a drag of -200 is held at -120,
    // and one of +30 does not move the row right of its place.
    const double limit = cell->deleteButtonWidth() * table_view_detail::kSwipeMaxShare;
    cell->setSwipeOffset(std::max(-limit, std::min(0.0, tr.dx)));
}

void TableView::customDragEnded(cg::Vector tr, cg::Vector velocity, bool cancelled) {
    if (!swipeRow_) return;
    const IndexPath path = *swipeRow_;
    // The swipe is over in each case below, even if its cell has gone, so this comes before the
    // early return.
    swipeRow_.reset();
    auto cell = cellForRowAtIndexPath(path);
    if (!cell) return;
    const double bw = cell->deleteButtonWidth();
    // Distance or speed will do. With a button 80 wide, a drag of 50 to the left reveals it, and
    // so does one of 20 released at 0.5 points per millisecond. A cancelled drag never does.
    const bool reveal = !cancelled && (-tr.dx > bw * table_view_detail::kSwipeRevealShare ||
                                       velocity.dx < -table_view_detail::kSwipeRevealSpeed);
    if (reveal)
        showDeleteConfirmation(path, true);
    else
        cell->hideDeleteConfirmation(true);
}

// ---- Updates ------------------------------------------------------------------

void TableView::beginUpdates() { ++updateDepth_; }

void TableView::endUpdates() {
    // Only the outermost call applies the batch; inner pairs just lower the depth.
    if (updateDepth_ > 0 && --updateDepth_ > 0) return;
    applyUpdates();
}

// Paths use the numbering after the update. The call opens a pair of its own, so alone it takes
// effect at once, while inside an outer pair it only adds to the batch. The data source must
// already give the new counts when the batch is applied.
void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    beginUpdates();
    pending_.insertedRows.insert(paths.begin(), paths.end());
    pending_.insertAnimation = animation;
    endUpdates();
}

// Paths use the numbering from before the update, so several deletions in one batch do not shift
// each other.
void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    beginUpdates();
    pending_.deletedRows.insert(paths.begin(), paths.end());
    pending_.deleteAnimation = animation;
    endUpdates();
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    beginUpdates();
    pending_.reloadedRows.insert(paths.begin(), paths.end());
    // A reload makes the old cell leave and a new one arrive, so it sets both animations. A batch
    // keeps one of each kind, and the last call to set it decides for the rows of earlier calls
    // too.
    pending_.insertAnimation = pending_.deleteAnimation = animation;
    endUpdates();
}

void TableView::insertSections(const std::set<long>& sections, TableViewRowAnimation animation) {
    beginUpdates();
    pending_.insertedSections.insert(sections.begin(), sections.end());
    pending_.insertAnimation = animation;
    endUpdates();
}

void TableView::deleteSections(const std::set<long>& sections, TableViewRowAnimation animation) {
    beginUpdates();
    pending_.deletedSections.insert(sections.begin(), sections.end());
    pending_.deleteAnimation = animation;
    endUpdates();
}

void TableView::reloadSections(const std::set<long>& sections, TableViewRowAnimation animation) {
    beginUpdates();
    pending_.reloadedSections.insert(sections.begin(), sections.end());
    pending_.insertAnimation = pending_.deleteAnimation = animation;
    endUpdates();
}

void TableView::applyUpdates() {
    // The batch is taken out first, so changes requested by outside code during the calls below
    // gather in a new one.
    Updates u = std::move(pending_);
    pending_ = Updates();
    if (needsReload_) {
        // Nothing was shown yet: the counts are simply read.
        reloadIfNeeded();
        setNeedsLayout();
        return;
    }
    const auto keep = self<TableView>();
    hideDeleteConfirmation(false);
    pressedRow_.reset();

    // The row counts must be saved here, because computeGeometry replaces sections_ with what the
    // data source reports now.
    std::vector<long> oldRows;
    for (const auto& s : sections_) oldRows.push_back(s.rows());
    const long oldN = long(oldRows.size());
    computeGeometry();
    const long newN = long(sections_.size());

    // Old sections to new ones, and old rows to new rows.
    std::vector<long> sectionMap(std::size_t(oldN), -1);
    std::vector<std::vector<long>> rowMap(static_cast<std::size_t>(oldN));
    std::string problem;
    long deletedSections = 0, insertedSections = 0;
    // Numbers out of range are not counted, so they cannot make a wrong total look right.
    for (long s : u.deletedSections) deletedSections += (s >= 0 && s < oldN) ? 1 : 0;
    for (long s : u.insertedSections) insertedSections += (s >= 0 && s < newN) ? 1 : 0;
    char buf[256];
    // The reported total must agree with the edits: 3 sections with 1 deleted and 2 inserted must
    // now be 4. If not, old and new cannot be matched.
    if (newN != oldN - deletedSections + insertedSections) {
        std::snprintf(buf, sizeof buf, "there are %ld sections, not %ld (%ld before, %ld deleted, %ld inserted)", newN,
                      oldN - deletedSections + insertedSections, oldN, deletedSections, insertedSections);
        problem = buf;
    } else {
        // Hands out the new numbers that were not inserted to the old sections that were not
        // deleted, in order. With 3 sections, 0 deleted and 1 inserted, the map becomes -1, 0, 2.
        long o = 0;
        for (long ns = 0; ns < newN; ++ns) {
            if (u.insertedSections.count(ns)) continue;
            while (o < oldN && u.deletedSections.count(o)) ++o;
            if (o >= oldN) break;
            sectionMap[std::size_t(o++)] = ns;
        }
        for (long os = 0; os < oldN && problem.empty(); ++os) {
            const long ns = sectionMap[std::size_t(os)];
            if (ns < 0) continue;
            // Deletions are matched against the old section number and insertions against the new
            // one, as each kind is given in its own numbering.
            long deleted = 0, inserted = 0;
            for (const auto& p : u.deletedRows)
                deleted += (p.section == os && p.row >= 0 && p.row < oldRows[std::size_t(os)]);
            for (const auto& p : u.insertedRows) inserted += (p.section == ns && p.row >= 0);
            const long now = sections_[std::size_t(ns)].rows();
            if (now != oldRows[std::size_t(os)] - deleted + inserted) {
                std::snprintf(
                    buf, sizeof buf, "section %ld has %ld rows, not %ld (%ld before, %ld deleted, %ld inserted)", ns,
                    now, oldRows[std::size_t(os)] - deleted + inserted, oldRows[std::size_t(os)], deleted, inserted);
                problem = buf;
                break;
            }
            auto& map = rowMap[std::size_t(os)];
            map.assign(std::size_t(oldRows[std::size_t(os)]), -1);
            // The same walk for rows: of 4 rows, with row 1 deleted and a row inserted at 0, the
            // map becomes 1, -1, 2, 3. Order is kept, which also keeps visible_ sorted after the
            // renumbering.
            long nr = 0;
            for (long r = 0; r < oldRows[std::size_t(os)]; ++r) {
                if (u.deletedRows.count({os, r})) continue;
                while (u.insertedRows.count({ns, nr})) ++nr;
                map[std::size_t(r)] = nr++;
            }
        }
    }
    if (!problem.empty()) {
        ns::logWarning("ui::TableView: invalid update: %s; reloading\n", problem.c_str());
        // Falls back on a full reload from the data source. This also clears the selection and
        // shows the new rows without animation.
        reloadData();
        return;
    }
    // Gives the new path of an old row, or nothing if it is gone. Reloaded rows and sections count
    // as gone too, so their old cells leave, fresh ones are fetched and their selection is lost.
    auto mapPath = [&](const IndexPath& p) -> std::optional<IndexPath> {
        if (p.section < 0 || p.section >= oldN) return std::nullopt;
        const long ns = sectionMap[std::size_t(p.section)];
        if (ns < 0 || u.reloadedSections.count(p.section) || u.reloadedRows.count(p)) return std::nullopt;
        const auto& map = rowMap[std::size_t(p.section)];
        if (p.row < 0 || p.row >= long(map.size()) || map[std::size_t(p.row)] < 0) return std::nullopt;
        return IndexPath{ns, map[std::size_t(p.row)]};
    };

    // Cells keep their rows under the new numbers; the others leave.
    std::vector<Visible> kept;
    std::vector<TableViewCellPtr> leaving;
    std::vector<std::pair<TableViewCell*, cg::Rect>> oldFrames;
    for (auto& v : visible_) {
        if (auto np = mapPath(v.path)) {
            // The frame before the update is where the move will start; layoutRows is about to
            // overwrite it.
            oldFrames.push_back({v.cell.get(), v.cell->frame()});
            kept.push_back({*np, v.cell});
        } else {
            leaving.push_back(v.cell);
        }
    }
    visible_ = std::move(kept);
    std::set<IndexPath> selected;
    for (const auto& p : selected_)
        if (auto np = mapPath(p)) selected.insert(*np);
    selected_ = std::move(selected);
    // Section numbers, titles and heights may have changed, so no header or footer view is carried
    // over; layoutRows has them made again.
    for (auto& [s, v] : headers_) v->removeFromSuperview();
    for (auto& [s, v] : footers_) v->removeFromSuperview();
    headers_.clear();
    footers_.clear();

    // Lists the cells that stayed, to tell them from those layoutRows is about to fetch.
    std::set<TableViewCell*> before;
    for (const auto& v : visible_) before.insert(v.cell.get());
    // Stops queries made by the data source from starting a full layout. The leaving cells are not
    // in the pool yet, so no new row can take one that still has to animate out.
    inLayout_ = true;
    layoutRows();
    inLayout_ = false;

    const auto da = u.deleteAnimation, ia = u.insertAnimation;
    const double width = bounds().size.width;
    // Tells rows that came with the update from those that slid into view because others left; the
    // latter appear in place without an arrival animation.
    auto isNewRow = [&](const IndexPath& p) {
        return u.insertedRows.count(p) || u.insertedSections.count(p.section) || u.reloadedRows.count(p) ||
               (p.section < newN && [&] {
                   for (long os = 0; os < oldN; ++os)
                       if (sectionMap[std::size_t(os)] == p.section) return u.reloadedSections.count(os) != 0;
                   return false;
               }());
    };
    // Without a delete animation the cells can go to the pool at once.
    if (da == TableViewRowAnimation::None) {
        for (auto& c : leaving) enqueue(c);
        leaving.clear();
    }
    std::vector<std::pair<TableViewCellPtr, cg::Rect>> moves, arrivals;
    for (auto& v : visible_) {
        // The cell already stands at its final place. To animate, it is put back to its starting
        // point here and sent to this target in the block below.
        const cg::Rect target = v.cell->frame();
        if (before.count(v.cell.get())) {
            for (const auto& [c, f] : oldFrames)
                if (c == v.cell.get() && !(f == target)) {
                    if (ia != TableViewRowAnimation::None || da != TableViewRowAnimation::None) v.cell->setFrame(f);
                    moves.push_back({v.cell, target});
                }
        } else if (isNewRow(v.path) && ia != TableViewRowAnimation::None) {
            // With a width of 320, a row arriving from the right starts 320 points beyond its
            // place and one from the left 320 before it. The other styles fade in from zero alpha.
            if (ia == TableViewRowAnimation::Right)
                v.cell->setFrame(target.offsetBy(width, 0));
            else if (ia == TableViewRowAnimation::Left)
                v.cell->setFrame(target.offsetBy(-width, 0));
            else
                v.cell->setAlpha(0);
            arrivals.push_back({v.cell, target});
        }
    }
    // These cells are no longer in visible_ but still children of the table, so they are tracked
    // here until the animation ends.
    for (auto& c : leaving) leaving_.push_back(c);
    if (moves.empty() && arrivals.empty() && leaving.empty()) return;
    std::weak_ptr<TableView> weak = self<TableView>();
    View::animateWithDuration(
        table_view_detail::kUpdateAnimation, 0, 0,
        [&] {
            // This block refers to local variables of the function, so it has to run before
            // animateWithDuration returns.
            for (auto& [c, f] : moves) c->setFrame(f);
            for (auto& [c, f] : arrivals) {
                c->setFrame(f);
                c->setAlpha(1);
            }
            for (auto& c : leaving) {
                if (da == TableViewRowAnimation::Right)
                    c->setFrame(c->frame().offsetBy(width, 0));
                else if (da == TableViewRowAnimation::Left)
                    c->setFrame(c->frame().offsetBy(-width, 0));
                else
                    c->setAlpha(0);
            }
        },
        [weak, leaving](bool) {
            // The completion runs later and holds the table weakly, so an animation does not keep
            // a released table alive. The cells are captured by value to last until then.
            auto t = weak.lock();
            if (!t) return;
            for (const auto& c : leaving) {
                // A cell no longer listed, or no longer a child of this table, is not pooled here,
                // which prevents one cell from entering the pool twice.
                auto it = std::find(t->leaving_.begin(), t->leaving_.end(), c);
                if (it == t->leaving_.end()) continue;
                t->leaving_.erase(it);
                if (c->superview() == t.get()) t->enqueue(c);
            }
        });
}

}  // namespace ui
