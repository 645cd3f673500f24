#pragma once
// UITableView: a vertical list of sections of rows, plain (section headers
// stay at the top while their section is on screen) or grouped.
//
// The data source gives the counts and the cells, the delegate the heights
// (rows 44 points unless told), headers and footers, and hears of
// selection. Row offsets are the running sums of the heights, worked out on
// reloadData and after updates; only rows in the visible area have cells
// (found by binary search), laid out in layoutSubviews; a cell that
// scrolls off goes to the reuse pool of its identifier.
//
// Touches: a tap on a row highlights it and selects it (not when it lands
// on a control in the cell); in editing with multiple selection a tap
// toggles the row. A sideways swipe to the left on a row the data source
// says can be edited (tableViewCanEditRowAtIndexPath answering true) with
// the delete style reveals the delete button; tapping it commits the
// deletion, any other touch on the table hides it. The section index on the
// right jumps to the section of the title touched.
//
// Updates: insert, delete and reload of rows and sections, alone or between
// beginUpdates and endUpdates, count the rows again and check them against
// the changes (deletions by old index, insertions by new); a mismatch is
// logged and the table reloads. Rows move, fade or slide as asked.
//
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Color.h"
#include "ui/EdgeInsets.h"
#include "ui/IndexPath.h"
#include "ui/ScrollView.h"
#include "ui/TableViewCell.h"

namespace ns {
class Class;
}

namespace ui {

class TableView;

// UIKit's values.
enum class TableViewStyle : std::uint8_t { Plain = 0, Grouped = 1 };
enum class TableViewScrollPosition : std::uint8_t { None = 0, Top = 1, Middle = 2, Bottom = 3 };
enum class TableViewRowAnimation : std::uint8_t {
    Fade = 0,
    Right = 1,
    Left = 2,
    Top = 3,
    Bottom = 4,
    None = 5,
    Middle = 6,
    Automatic = 100,
};

// UITableViewDataSource. The first two are required; nullopt is "not answered".
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual long tableViewNumberOfRowsInSection(TableView& tableView, long section) = 0;
    virtual TableViewCellPtr tableViewCellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;

    // nullopt: one section.
    virtual std::optional<long> numberOfSectionsInTableView(TableView& tableView) {
        (void)tableView;
        return std::nullopt;
    }
    virtual std::optional<std::string> tableViewTitleForHeaderInSection(TableView& tableView, long section) {
        (void)tableView;
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<std::string> tableViewTitleForFooterInSection(TableView& tableView, long section) {
        (void)tableView;
        (void)section;
        return std::nullopt;
    }
    // nullopt: editable while the table is editing, but no swipe to delete.
    virtual std::optional<bool> tableViewCanEditRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
        return std::nullopt;
    }
    virtual void tableViewCommitEditingStyle(TableView& tableView, TableViewCellEditingStyle editingStyle,
                                             const IndexPath& indexPath) {
        (void)tableView;
        (void)editingStyle;
        (void)indexPath;
    }
    // The section index on the right; nullopt or empty: none.
    virtual std::optional<std::vector<std::string>> sectionIndexTitlesForTableView(TableView& tableView) {
        (void)tableView;
        return std::nullopt;
    }
    // nullopt: the section at index.
    virtual std::optional<long> tableViewSectionForSectionIndexTitle(TableView& tableView, const std::string& title,
                                                                     long index) {
        (void)tableView;
        (void)title;
        (void)index;
        return std::nullopt;
    }
};

// UITableViewDelegate; every operation is optional.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual std::optional<double> tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
        return std::nullopt;
    }
    virtual std::optional<double> tableViewHeightForHeaderInSection(TableView& tableView, long section) {
        (void)tableView;
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> tableViewHeightForFooterInSection(TableView& tableView, long section) {
        (void)tableView;
        (void)section;
        return std::nullopt;
    }
    // Asked when the section comes into view; null: the title's view, if any.
    virtual ViewPtr tableViewViewForHeaderInSection(TableView& tableView, long section) {
        (void)tableView;
        (void)section;
        return nullptr;
    }
    virtual ViewPtr tableViewViewForFooterInSection(TableView& tableView, long section) {
        (void)tableView;
        (void)section;
        return nullptr;
    }
    virtual void tableViewWillDisplayCell(TableView& tableView, TableViewCell& cell, const IndexPath& indexPath) {
        (void)tableView;
        (void)cell;
        (void)indexPath;
    }
    // The row to select instead; nullopt: select nothing. By default the row itself.
    virtual std::optional<IndexPath> tableViewWillSelectRowAtIndexPath(TableView& tableView,
                                                                       const IndexPath& indexPath) {
        (void)tableView;
        return indexPath;
    }
    virtual void tableViewDidSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
    }
    // The row to deselect instead; nullopt: keep it. By default the row itself.
    virtual std::optional<IndexPath> tableViewWillDeselectRowAtIndexPath(TableView& tableView,
                                                                         const IndexPath& indexPath) {
        (void)tableView;
        return indexPath;
    }
    virtual void tableViewDidDeselectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
    }
    virtual void tableViewAccessoryButtonTappedForRowWithIndexPath(TableView& tableView, const IndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
    }
    // nullopt: delete.
    virtual std::optional<TableViewCellEditingStyle> tableViewEditingStyleForRowAtIndexPath(
        TableView& tableView, const IndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
        return std::nullopt;
    }
    // nullopt: "删除".
    virtual std::optional<std::string> tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(
        TableView& tableView, const IndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
        return std::nullopt;
    }
};

class TableView : public ScrollView {
    ZEL_VIEW(TableView, ScrollView)
public:
    static constexpr double kDefaultRowHeight = 44;

    // initWithFrame:style:.
    template <class Self_ = TableView>
    static std::shared_ptr<Self_> createWithFrame(const cg::Rect& frame, TableViewStyle style) {
        auto t = std::make_shared<Self_>();
        t->initWithFrame(frame, style);
        return t;
    }

    TableView();
    ~TableView() override;
    // Plain.
    void initWithFrame(const cg::Rect& frame) override;
    virtual void initWithFrame(const cg::Rect& frame, TableViewStyle style);

    TableViewStyle style() const { return style_; }

    // Held weakly. The delegate is the scroll view's delegate too.
    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    std::shared_ptr<TableViewDelegate> delegate() const { return tableDelegate_.lock(); }
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);

    // Sizes used when the delegate does not answer.
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height);

    // Look.
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    const Color& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const Color& color);
    const EdgeInsets& separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const EdgeInsets& inset);
    // Fills the visible area behind everything.
    const ViewPtr& backgroundView() const { return backgroundView_; }
    void setBackgroundView(ViewPtr view);
    // Above the first section and below the last; setting one again (or a
    // new size of it) moves the rows.
    const ViewPtr& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(ViewPtr view);
    const ViewPtr& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(ViewPtr view);
    // The section index's text (tint blue) and background (none) colours.
    const std::optional<Color>& sectionIndexColor() const { return sectionIndexColor_; }
    void setSectionIndexColor(std::optional<Color> color);
    const std::optional<Color>& sectionIndexBackgroundColor() const { return sectionIndexBackgroundColor_; }
    void setSectionIndexBackgroundColor(std::optional<Color> color);

    // Data.
    // Asks for everything again; the selection is cleared.
    void reloadData();
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void reloadSections(const std::set<long>& sections, TableViewRowAnimation animation);
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void insertSections(const std::set<long>& sections, TableViewRowAnimation animation);
    void deleteSections(const std::set<long>& sections, TableViewRowAnimation animation);
    // Changes in between are applied together at the outermost endUpdates.
    void beginUpdates();
    void endUpdates();
    long numberOfSections();
    long numberOfRowsInSection(long section);

    // Geometry, in the table's content coordinates. Null rectangles for
    // what does not exist.
    cg::Rect rectForSection(long section);
    cg::Rect rectForHeaderInSection(long section);
    cg::Rect rectForFooterInSection(long section);
    cg::Rect rectForRowAtIndexPath(const IndexPath& indexPath);
    std::optional<IndexPath> indexPathForRowAtPoint(cg::Point point);
    std::vector<IndexPath> indexPathsForRowsInRect(const cg::Rect& rect);

    // Cells on screen (laid out first when needed).
    TableViewCellPtr cellForRowAtIndexPath(const IndexPath& indexPath);
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell);
    std::vector<TableViewCellPtr> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    // The header or footer view on screen, or null.
    ViewPtr headerViewForSection(long section);
    ViewPtr footerViewForSection(long section);

    void scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated);

    // Selection.
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool on) { allowsSelection_ = on; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool on) { allowsMultipleSelection_ = on; }
    bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
    void setAllowsSelectionDuringEditing(bool on) { allowsSelectionDuringEditing_ = on; }
    bool allowsMultipleSelectionDuringEditing() const { return allowsMultipleSelectionDuringEditing_; }
    void setAllowsMultipleSelectionDuringEditing(bool on) { allowsMultipleSelectionDuringEditing_ = on; }
    std::optional<IndexPath> indexPathForSelectedRow() const;
    // In order.
    std::vector<IndexPath> indexPathsForSelectedRows() const;
    // Tells the delegate nothing (as UIKit); nullopt clears the selection.
    void selectRowAtIndexPath(const std::optional<IndexPath>& indexPath, bool animated,
                              TableViewScrollPosition scrollPosition);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);

    // Editing: the rows show their editing controls. The selection is cleared.
    bool isEditing() const { return editing_; }
    void setEditing(bool editing) { setEditing(editing, false); }
    virtual void setEditing(bool editing, bool animated);

    // Reuse. Without a registered class the first form gives null when no
    // cell of the identifier is free; the second always gives a cell, made
    // from the class registered for the identifier (null and a log line
    // when none is).
    TableViewCellPtr dequeueReusableCellWithIdentifier(const std::string& identifier);
    TableViewCellPtr dequeueReusableCellWithIdentifier(const std::string& identifier, const IndexPath& indexPath);
    // registerClass:forCellReuseIdentifier:; null unregisters.
    void registerClass(const ns::Class* cellClass, const std::string& identifier);

    // The section index view (null while there is none) and where a title
    // sits in it, for the test driver.
    const ViewPtr& sectionIndexView() const { return indexView_; }
    std::optional<cg::Point> sectionIndexPointForTitle(std::string_view title) const;
    // Jumps to the section of the index title at index (what a touch on the index does).
    void scrollToSectionIndex(long index);

    // View.
    void layoutSubviews() override;
    ViewPtr hitTest(cg::Point point, const EventPtr& event) override;

protected:
    bool touchSequenceShouldBegin(View* target, cg::Point location) override;
    void contentTouchBegan(View* target, cg::Point location) override;
    void contentTouchEnded(View* target, cg::Point location, bool cancelled) override;
    bool shouldBeginCustomDrag(cg::Vector translation, cg::Point start) override;
    void customDragMoved(cg::Vector translation) override;
    void customDragEnded(cg::Vector translation, cg::Vector velocity, bool cancelled) override;

private:
    struct Section {
        double top = 0;  // where its header begins
        double headerHeight = 0, footerHeight = 0;
        std::vector<double> rowTops;  // rows + 1 entries: each row's top, then the end of the rows
        std::optional<std::string> headerTitle, footerTitle;
        long rows() const { return rowTops.empty() ? 0 : long(rowTops.size()) - 1; }
        double bottom() const { return (rowTops.empty() ? top + headerHeight : rowTops.back()) + footerHeight; }
    };
    struct Visible {
        IndexPath path;
        TableViewCellPtr cell;
    };
    struct Updates {
        std::set<long> deletedSections, insertedSections, reloadedSections;
        std::set<IndexPath> deletedRows, insertedRows, reloadedRows;
        TableViewRowAnimation deleteAnimation = TableViewRowAnimation::Automatic;
        TableViewRowAnimation insertAnimation = TableViewRowAnimation::Automatic;
        bool empty() const {
            return deletedSections.empty() && insertedSections.empty() && reloadedSections.empty() &&
                   deletedRows.empty() && insertedRows.empty() && reloadedRows.empty();
        }
    };
    class IndexView;
    friend class IndexView;

    void reloadIfNeeded();
    void computeGeometry();
    void layoutTableHeaderAndFooter();
    void layoutRows();
    void updateVisibleIfNeeded();
    void layoutSectionViews(const std::vector<long>& sections);
    void layoutIndex();
    void enqueue(const TableViewCellPtr& cell);
    TableViewCellPtr makeCell(const IndexPath& path);
    void configureCell(TableViewCell& cell, const IndexPath& path);
    void applyUpdates();
    void endUpdatesAnimated(Updates u);
    ViewPtr makeHeaderFooterView(long section, bool header);
    bool isSelected(const IndexPath& path) const { return selected_.count(path) != 0; }
    void userTappedRow(const IndexPath& path);
    void setRowSelected(const IndexPath& path, bool selected, bool animated);
    bool rowIsEditable(const IndexPath& path);
    TableViewCellEditingStyle editingStyleFor(const IndexPath& path);
    bool rowCanSwipeDelete(const IndexPath& path);
    void showDeleteConfirmation(const IndexPath& path, bool animated);
    void hideDeleteConfirmation(bool animated);
    TableViewCell* cellContaining(View* view) const;
    double trailingInset() const;
    long sectionAt(double y) const;
    double pinnedHeaderHeight(long section) const;

    TableViewStyle style_ = TableViewStyle::Plain;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> tableDelegate_;
    double rowHeight_ = kDefaultRowHeight;
    double sectionHeaderHeight_ = 22, sectionFooterHeight_ = 22;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    Color separatorColor_ = Color::colorWithRed(200 / 255.0, 199 / 255.0, 204 / 255.0);
    EdgeInsets separatorInset_{0, 15, 0, 0};
    ViewPtr backgroundView_, tableHeaderView_, tableFooterView_;
    std::optional<Color> sectionIndexColor_, sectionIndexBackgroundColor_;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;
    bool allowsSelectionDuringEditing_ = false;
    bool allowsMultipleSelectionDuringEditing_ = false;
    bool editing_ = false;

    // Geometry.
    bool needsReload_ = true;
    bool inLayout_ = false;
    std::vector<Section> sections_;
    double headerHeight_ = 0;  // of the table header view
    double contentHeight_ = 0;

    // Cells and section views on screen, in index-path order.
    std::vector<Visible> visible_;
    std::vector<TableViewCellPtr> leaving_;  // animating out of an update
    std::map<long, ViewPtr> headers_, footers_;
    std::map<std::string, std::vector<TableViewCellPtr>> reusePool_;
    std::map<std::string, const ns::Class*> registered_;
    std::set<IndexPath> selected_;

    // Updates.
    int updateDepth_ = 0;
    Updates pending_;

    // Touches.
    std::optional<IndexPath> pressedRow_;
    std::optional<IndexPath> swipeRow_;          // being swiped
    std::optional<IndexPath> deleteConfirmRow_;  // showing its delete button

    // The section index.
    std::vector<std::string> indexTitles_;
    ViewPtr indexView_;
};

using TableViewPtr = std::shared_ptr<TableView>;

}  // namespace ui
