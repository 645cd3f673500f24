/*
 * Tests the table screen base together with its cells, its pull-to-refresh strips and its row
 * model. ListScreen stands for a real list: the base asks it for pages through getNew and getNext,
 * it writes down each request, and the test plays the server by calling reply or fail. Rows then
 * pass from the model through the class chosen for each object into a cell, and cell actions come
 * back to the screen by name. A load has to be started with getEarlierData or getLaterData, or by
 * a drag, before it is answered, since the refresh type set there decides whether reply replaces
 * or appends. Several effects land on a later turn of the run loop, so tests advance the clock
 * before checking them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZelCore/Models/BaseObject.h"
#include "ZelCore/ZelCoreClasses.h"
#include "app/shell/ShellClasses.h"
#include "app/testing/ScreenTesting.h"
#include "app/uifoundation/CustomPullRefreshView.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIFoundationClasses.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelBaseTableCell.h"
#include "app/uifoundation/ZelTableViewController.h"
#include "app/uifoundation/ZelTableViewModel.h"
#include "app/uifoundation/ZelTableViewModelCell.h"
#include "app/widgets/WidgetsClasses.h"
#include "ns/Registration.h"
#include "ns/Settings.h"
#include "ns/testing/Fixture.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/Testing.h"
#include "ui/TestingLists.h"
#include "ui/UIKitClasses.h"
#include "ui/Window.h"

namespace table_screen_test {

// A record whose rows match by id.
class Flight : public BaseObject {
    ZEL_OBJECT(Flight, BaseObject)
public:
    static std::shared_ptr<Flight> make(int id, std::string name) {
        auto f = create();
        f->id = id;
        f->name = std::move(name);
        return f;
    }
    // Equality is the id alone, so a record with a different or empty name still matches. A null
    // pointer or another record type fails the cast and gives false.
    bool compareWithModel(const std::shared_ptr<BaseObject>& other) const override {
        auto f = std::dynamic_pointer_cast<Flight>(other);
        return f && f->id == id;
    }
    // Copies the name into the existing object and leaves the id alone, so everyone holding this
    // record sees the change. Other record types are ignored.
    void updateWithModel(const std::shared_ptr<BaseObject>& other) override {
        if (auto f = std::dynamic_pointer_cast<Flight>(other)) name = f->name;
    }
    int id = 0;
    std::string name;
};

// A one-line row, 50 high; counts how often it was filled.
class TitleCell : public ZelTableViewModelCell {
    ZEL_VIEW(TitleCell, ZelTableViewModelCell)
public:
    // Static, so a row's height can be had from its class without a cell at hand.
    static double tableViewRowHeightForObject(ui::TableView&, const ns::Value&) { return 50; }
    void updateCellWithObject(const ns::Value& object) override {
        // Counted before anything else, so a fill with an unchanged object shows up too.
        ++updates;
        textLabel()->setText(object["title"].stringValue());
    }
    int updates = 0;
};

// A picture row as high as its object says; its button asks the screen to show the photo.
class PhotoCell : public ZelTableViewModelCell {
    ZEL_VIEW(PhotoCell, ZelTableViewModelCell)
public:
    static double tableViewRowHeightForObject(ui::TableView&, const ns::Value& object) {
        // The height comes from the row's own dictionary, so two rows of this class may differ.
        return object["height"].doubleValue();
    }
    void initWithStyle(ui::TableViewCellStyle style, std::string identifier) override {
        // The base has to be set up first; the button is added to its content view below.
        ZelTableViewModelCell::initWithStyle(style, std::move(identifier));
        photoButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
        photoButton->setFrame({250, 10, 60, 40});
        photoButton->setBackgroundColor(qorinColor::hexColor("#76bc55"));
        photoButton->setTitle("查看", ui::ControlStateNormal);
        // The cell owns the button and the button owns this action. A strong pointer here would
        // close a ring and keep the cell alive for good.
        std::weak_ptr<PhotoCell> weak = self<PhotoCell>();
        photoButton->addTarget(
            [weak](ui::Control&) {
                // Reads the object at the moment of the tap, so a cell reused for another row
                // sends the row it shows now and not the one it was made with.
                if (auto c = weak.lock()) c->performCellAction("showPhoto:", c->object());
            },
            ui::ControlEventTouchUpInside);
        contentView()->addSubview(photoButton);
    }
    void updateCellWithObject(const ns::Value& object) override { textLabel()->setText(object["title"].stringValue()); }
    ui::ButtonPtr photoButton;
};

// A list screen as the mileage and review lists build theirs: it records
// what it asks and applies replies the way their reply handlers do.
class ListScreen : public ZelTableViewController {
    ZEL_OBJECT(ListScreen, ZelTableViewController)
public:
    void viewDidLoad() override {
        ZelTableViewController::viewDidLoad();
        // The action is stored in the screen itself, so it must hold the screen weakly or the
        // screen would never be freed.
        std::weak_ptr<ListScreen> weak = self<ListScreen>();
        setCellAction("showPhoto:", [weak](const ns::Value& photo) {
            if (auto s = weak.lock()) s->photosShown.push_back(photo);
        });
    }
    // Chooses the cell class by the object's "kind". ZelBaseTableCell is returned through its
    // class object because it is not a ZelTableViewModelCell; an unknown kind is left to the base
    // class.
    const ns::Class* tableViewCellClassForObject(ui::TableView& table, const ns::Value& object) override {
        const std::string kind = object["kind"].stringValue();
        if (kind == "title") return ZelTableViewModelCell::cellClass<TitleCell>();
        if (kind == "photo") return ZelTableViewModelCell::cellClass<PhotoCell>();
        if (kind == "plain") return &ZelBaseTableCell::classObject();
        return ZelTableViewController::tableViewCellClassForObject(table, object);
    }
    void getNew() override { asked.push_back(-1); }
    void getNext(std::int64_t page) override { asked.push_back(page); }
    void tableViewDidSelectRowAtIndexPathWithObject(ui::TableView&, const ui::IndexPath&,
                                                    const ns::Value& object) override {
        selected.push_back(object);
    }

    void reply(const ns::Array& rows, bool more) {
        // Old rows go when the reply to a first-page request is here, not when the request is
        // made, so a reload that fails leaves the list as it was.
        if (refreshType() == 0) tableModel()->removeAllData();
        tableModel()->addMore(rows);
        tableView()->reloadData();
        // An empty page counts as the end even if the caller says there is more; otherwise the
        // list could go on asking without gaining rows.
        dataDidLoadAndHasMore(more && !rows.empty());
    }
    // Ends the load without touching the model, so both the rows and the current page stay as they
    // were.
    void fail() { doneLoadingTableViewData(); }
    // Counts section 0 alone. A model that was never filled, or was cleared, has no sections, so
    // that case is answered with 0 before indexing.
    std::size_t rowCount() const {
        return tableModel()->arySection().empty() ? 0 : tableModel()->arySection()[0].size();
    }

    std::vector<std::int64_t> asked;  // -1: the first page
    std::vector<ns::Value> selected, photosShown;
};

}  // namespace table_screen_test

// These names also show up as the cells' reuse identifiers, which the mixed-cell test compares as
// text, so a change here has to be made there too.
ZEL_DEFINE_CLASS_NAMED(table_screen_test::Flight, "TableScreenTestFlight")
ZEL_DEFINE_CLASS_NAMED(table_screen_test::TitleCell, "TableScreenTestTitleCell")
ZEL_DEFINE_CLASS_NAMED(table_screen_test::PhotoCell, "TableScreenTestPhotoCell")
ZEL_DEFINE_CLASS_NAMED(table_screen_test::ListScreen, "TableScreenTestListScreen")

namespace table_screen_test {

using ui::testing::advance;

// count rows of page: title, photo (90 high), plain, title, ...
ns::Array page(int number, int count = 12) {
    static const char* kinds[] = {"title", "photo", "plain"};
    ns::Array rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(
            ns::Value::dictionary({{"kind", kinds[i % 3]},
                                   {"title", "第" + std::to_string(number) + "页 第" + std::to_string(i + 1) + "行"},
                                   {"height", 90}}));
    return rows;
}

class TableScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ns::registerClasses();
        ui::registerClasses();
        zelCoreRegisterClasses();
        appUIFoundationRegisterClasses();
        appShellRegisterClasses();
        appWidgetsRegisterClasses();
        // The size is set before the window is made; the frames expected below rest on a width of
        // 375.
        ns::Settings::shared()->setOverride("screen.width", ns::Value(375));
        ns::Settings::shared()->setOverride("screen.height", ns::Value(667));
        window = ui::Window::create();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // The loading view is a shared instance, so it is released here and cannot carry its state
        // into the next test.
        LoadingView::releaseInstance();
        window->setHidden(true);
    }
    // Puts the list under a navigation bar as the window's root and lets a moment pass so that its
    // view is loaded and laid out. Tests that need no layout create a ListScreen directly and call
    // view() instead.
    std::shared_ptr<ListScreen> showList() {
        auto s = ListScreen::create();
        s->setTitle("里程明细");
        nav = ui::NavigationController::createWithRootViewController(s);
        nav->navigationBar()->setBarTintColor(qorinColor::hexColor("#53ab3a"));
        ui::setRootViewController(*window, nav);
        advance(0.1);
        return s;
    }

    ui::WindowPtr window;
    ui::NavigationControllerPtr nav;
};

// ---- the screen and its cells ----

TEST_F(TableScreen, TableCoversTheContentRect) {
    auto s = showList();
    const auto& table = s->tableView();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->superview(), s->view().get());
    EXPECT_EQ(table->frame(), ZelExtend::clientRect(*s));
    EXPECT_EQ(table->style(), ui::TableViewStyle::Plain);
    EXPECT_EQ(table->separatorStyle(), ui::TableViewCellSeparatorStyle::None);
    EXPECT_EQ(table->backgroundColor(), ui::Color::clearColor());
    EXPECT_TRUE(table->allowsSelectionDuringEditing());
    EXPECT_TRUE(s->tableModel());
    // Before any rows are added there is no section at all, not one empty section, so the table
    // reports 0 sections.
    EXPECT_TRUE(s->tableModel()->arySection().empty());
    EXPECT_FALSE(s->isAdjust());
    EXPECT_EQ(table->numberOfSections(), 0);
}

TEST_F(TableScreen, MixedCellClassesShowTheirRows) {
    auto s = showList();
    // Starts a first-page load, so the reply below counts as its answer and fills the list from
    // the start.
    s->getEarlierData();
    const ns::Array rows = page(0);
    s->reply(rows, true);
    auto& table = *s->tableView();

    // A table hands out cells just for rows on screen; the first three rows end at 184 points and
    // are all visible.
    auto title = std::dynamic_pointer_cast<TitleCell>(table.cellForRowAtIndexPath({0, 0}));
    auto photo = std::dynamic_pointer_cast<PhotoCell>(table.cellForRowAtIndexPath({0, 1}));
    auto plain = table.cellForRowAtIndexPath({0, 2});
    ASSERT_TRUE(title && photo && plain);
    EXPECT_TRUE(plain->isKindOf<ZelBaseTableCell>());
    EXPECT_FALSE(plain->isKindOf<ZelTableViewModelCell>());
    EXPECT_EQ(title->reuseIdentifier(), "TableScreenTestTitleCell");
    EXPECT_EQ(photo->reuseIdentifier(), "TableScreenTestPhotoCell");
    EXPECT_EQ(plain->reuseIdentifier(), "ZelBaseTableCell");
    EXPECT_EQ(title->object(), rows[0]);
    EXPECT_EQ(title->textLabel()->text(), "第0页 第1行");
    EXPECT_EQ(photo->object(), rows[1]);
    // The screen reaches ZelCellActionTarget through inheritance, where the base part may lie at
    // another address. The cast makes both sides point to the same part before they are compared.
    EXPECT_EQ(title->actionTarget().get(), static_cast<ZelCellActionTarget*>(s.get()));
    EXPECT_EQ(title->selectionStyle(), ui::TableViewCellSelectionStyle::Gray);

    // Heights by class: 50, the object's 90, and 44 for the plain cell.
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 0}), cg::Rect(0, 0, 375, 50));
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 1}), cg::Rect(0, 50, 375, 90));
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 2}), cg::Rect(0, 140, 375, 44));
    EXPECT_EQ(table.contentSize().height, 4 * (50 + 90 + 44));

    // A cell action reaches the screen with its argument; a tap selects the
    // row's object and leaves no row selected.
    ui::testing::tap(*photo->photoButton);
    ASSERT_EQ(s->photosShown.size(), 1u);
    EXPECT_EQ(s->photosShown[0], rows[1]);
    // Row 3 is a title again, since the kinds repeat every three rows. The half second gives the
    // deselection time to finish.
    ASSERT_TRUE(ui::testing::tapRow(table, {0, 3}));
    advance(0.5);
    ASSERT_EQ(s->selected.size(), 1u);
    EXPECT_EQ(s->selected[0], rows[3]);
    EXPECT_FALSE(table.indexPathForSelectedRow());
}

TEST_F(TableScreen, ObjectForRowOutOfRangeIsAbsent) {
    auto s = showList();
    // Section 0 gets two rows and section 1 gets one, so {0, 2} is one past the last row and {2,
    // 0} one past the last section. Negative numbers must give nil as well.
    s->tableModel()->addMore(page(0, 2));
    s->tableModel()->addMore(page(1, 1), 1);
    auto& table = *s->tableView();
    EXPECT_EQ(s->tableViewObjectForRowAtIndexPath(table, {1, 0})["title"].stringValue(), "第1页 第1行");
    for (ui::IndexPath p : {ui::IndexPath{0, 2}, ui::IndexPath{2, 0}, ui::IndexPath{-1, 0}, ui::IndexPath{0, -1}})
        EXPECT_TRUE(s->tableViewObjectForRowAtIndexPath(table, p).isNil()) << p.description();
}

TEST_F(TableScreen, CellKeepsItsObjectAndAlwaysRefills) {
    auto cell = TitleCell::createWithStyle<TitleCell>(ui::TableViewCellStyle::Default, "t");
    const ns::Value row = page(0, 1)[0];
    cell->setObject(row);
    // The second call passes an equal object and must still fill the cell. Records are updated in
    // place, so the same object can carry a new name that a comparison with the old one would not
    // reveal.
    cell->setObject(row);
    EXPECT_EQ(cell->updates, 2);
    EXPECT_EQ(cell->object(), row);
}

TEST_F(TableScreen, CellActionsNeedALiveTargetThatHasThem) {
    auto cell = PhotoCell::createWithStyle<PhotoCell>(ui::TableViewCellStyle::Default, "p");
    cell->performCellAction("showPhoto:", 1);  // no target
    auto s = ListScreen::create();
    // Asking for the view runs viewDidLoad, where "showPhoto:" is registered; without it the
    // screen would know no actions.
    s->view();
    cell->setActionTarget(std::weak_ptr<ZelCellActionTarget>(s));
    cell->performCellAction("report:", 2);  // not implemented
    cell->performCellAction("showPhoto:", 3);
    ASSERT_EQ(s->photosShown.size(), 1u);
    EXPECT_EQ(s->photosShown[0].intValue(), 3);
    // The cell holds its target weakly, so this drops the last owner and the screen is gone while
    // the cell lives on.
    s.reset();
    cell->performCellAction("showPhoto:", 4);  // the screen is gone
    EXPECT_FALSE(cell->actionTarget());
}

// ---- paging ----

// Page numbers with and without isAdjust: a failed page is asked again with
// the same number, and so is the page after a failed reload.
TEST_F(TableScreen, PageAdvancesOnlyWhenThePageArrived) {
    struct Case {
        bool adjust;
        // The first page after the initial one is numbered 1 normally and 2 with isAdjust;
        // everything below counts on from there.
        std::int64_t first;
    } cases[] = {{false, 1}, {true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.adjust ? "isAdjust" : "plain");
        auto s = ListScreen::create();
        s->view();
        s->setIsAdjust(c.adjust);

        s->getEarlierData();
        EXPECT_EQ(s->refreshType(), 0);
        s->reply(page(0), true);
        // The initial page leaves the count at 0 in both modes, so isAdjust shows first in the
        // next request.
        EXPECT_EQ(s->currentPage(), 0);

        s->getLaterData();
        EXPECT_EQ(s->refreshType(), 1);
        EXPECT_EQ(s->requestedPage(), c.first);
        s->reply(page(1), true);
        EXPECT_EQ(s->currentPage(), c.first);
        EXPECT_EQ(s->rowCount(), 24u);

        s->getLaterData();
        s->fail();
        EXPECT_EQ(s->currentPage(), c.first);
        // A failure clears the outstanding request without moving the current page, so the next
        // call works out the same number again.
        EXPECT_FALSE(s->requestedPage());
        s->getLaterData();
        s->reply(page(2), true);
        EXPECT_EQ(s->currentPage(), c.first + 1);
        EXPECT_EQ(s->rowCount(), 36u);

        // A reload that fails keeps the rows and the count that goes with them.
        s->getEarlierData();
        s->fail();
        // The failed reload must not reset the count: four pages of rows belong on screen after
        // this reply, so the next number is c.first + 2 and not c.first.
        s->getLaterData();
        s->reply(page(3), true);
        EXPECT_EQ(s->rowCount(), 48u);

        // A reload that arrives starts over.
        s->getEarlierData();
        s->reply(page(0), true);
        EXPECT_EQ(s->rowCount(), 12u);
        // Left unanswered on purpose of the list below: its number alone shows that the count
        // began again after the good reload.
        s->getLaterData();

        // For the plain case this reads -1, 1, 2, 2, -1, 3, -1, 1: first page, page 1, page 2
        // failed and repeated, a failed reload, page 3, a good reload, page 1. With isAdjust the
        // positive numbers are each one higher.
        const std::vector<std::int64_t> expected{-1, c.first, c.first + 1, c.first + 1, -1, c.first + 2, -1, c.first};
        EXPECT_EQ(s->asked, expected);
        // Lets work put off to the next turn run while this screen still exists.
        advance(0.1);
    }
}

TEST_F(TableScreen, PullToRefreshThroughTheScreen) {
    auto s = showList();
    s->enablePullRefresh(true);
    auto header = s->refreshHeaderView();
    auto footer = s->refreshFooterView();
    ASSERT_TRUE(header && footer);
    auto& table = *s->tableView();
    const double h = table.frame().size.height;
    // The header lies directly above the first row, outside the content, so it comes into sight
    // when the list is pulled down.
    EXPECT_EQ(header->frame(), cg::Rect(0, -160, 375, 160));
    EXPECT_EQ(header->type(), CustomPullRefreshView::kHeader);
    EXPECT_EQ(footer->frame(), cg::Rect(0, float(h), 375, 160));  // empty list: below the visible area
    EXPECT_EQ(footer->type(), CustomPullRefreshView::kFooter);
    EXPECT_EQ(header->superview(), &table);

    // Pull down: the first page is asked; the header loads until the reply is applied.
    ASSERT_TRUE(ui::testing::dragScrollView(table, {0, 400}));
    EXPECT_EQ(s->asked, (std::vector<std::int64_t>{-1}));
    EXPECT_EQ(header->refreshState(), CustomPullRefreshView::kLoading);
    EXPECT_EQ(s->refreshType(), 0);
    s->reply(page(0), true);
    EXPECT_EQ(header->refreshState(), CustomPullRefreshView::kLoading);  // ended on the next turn
    advance(1);
    EXPECT_EQ(header->refreshState(), CustomPullRefreshView::kNormal);
    EXPECT_EQ(table.contentInset(), ui::EdgeInsetsZero);
    // Twelve rows make 736 points, more than the 667 of the whole screen, so the footer now
    // follows the last row instead of the bottom of the visible area.
    const double content = 4 * (50 + 90 + 44);
    EXPECT_EQ(footer->frame(), cg::Rect(0, content, 375, h));  // as tall as the table

    // Pull up at the bottom: the next page; the rows are appended and the footer moves down.
    table.setContentOffset({0, content - h});
    ASSERT_TRUE(ui::testing::dragScrollView(table, {0, -300}));
    EXPECT_EQ(s->asked, (std::vector<std::int64_t>{-1, 1}));
    EXPECT_EQ(footer->refreshState(), CustomPullRefreshView::kLoading);
    EXPECT_EQ(s->refreshType(), 1);
    s->reply(page(1), true);
    advance(1);
    EXPECT_EQ(footer->refreshState(), CustomPullRefreshView::kNormal);
    EXPECT_EQ(s->currentPage(), 1);
    EXPECT_EQ(s->rowCount(), 24u);
    // Two pages of 736 points put the footer at 1472.
    EXPECT_EQ(footer->frame().origin.y, 2 * content);

    // The next page fails: the footer is closed and the same page is asked again.
    table.setContentOffset({0, 2 * content - h});
    ASSERT_TRUE(ui::testing::dragScrollView(table, {0, -300}));
    s->fail();
    advance(1);
    EXPECT_EQ(footer->refreshState(), CustomPullRefreshView::kNormal);
    // The list still rests at its end after the failure, so the same drag works again without
    // setting the offset. Page 2 is therefore asked twice.
    ASSERT_TRUE(ui::testing::dragScrollView(table, {0, -300}));
    EXPECT_EQ(s->asked, (std::vector<std::int64_t>{-1, 1, 2, 2}));

    // The last page: the no-more text shows from the next scroll event on.
    s->reply(page(2, 3), false);
    advance(1);
    EXPECT_FALSE(footer->hasMore());
    EXPECT_NE(footer->statusLabel()->text(), ZelTableViewController::kNoMoreText);
    // One point of movement is enough to raise a scroll event, and that event is what changes the
    // footer's text.
    table.setContentOffset({0, table.contentOffset().y - 1});
    EXPECT_EQ(footer->statusLabel()->text(), ZelTableViewController::kNoMoreText);
    ASSERT_TRUE(ui::testing::dragScrollView(table, {0, -300}));
    EXPECT_EQ(s->asked.size(), 4u);  // nothing more is asked
}

TEST_F(TableScreen, RefreshViewsAreMadeOnceAndRemovedTogether) {
    auto s = showList();
    // The second argument keeps the footer hidden; it is still created, so it can be compared with
    // the one after the next call.
    s->enablePullRefresh(true, true);
    auto header = s->refreshHeaderView();
    auto footer = s->refreshFooterView();
    EXPECT_TRUE(footer->isHidden());
    s->enablePullRefresh(true);
    EXPECT_EQ(s->refreshHeaderView(), header);
    EXPECT_EQ(s->refreshFooterView(), footer);
    // Counts the strips on the table itself, because equal getters alone would not reveal a second
    // pair left among the subviews.
    std::size_t strips = 0;
    for (const auto& v : s->tableView()->subviews()) strips += v->isKindOf<CustomPullRefreshView>() ? 1 : 0;
    EXPECT_EQ(strips, 2u);

    s->enablePullRefresh(false);
    EXPECT_FALSE(s->refreshHeaderView());
    EXPECT_FALSE(s->refreshFooterView());
    // The test still holds both strips, so their missing superview shows that they were taken off
    // the table and not merely forgotten by the screen.
    EXPECT_FALSE(header->superview());
    EXPECT_FALSE(footer->superview());
    s->resetFooterViewFrame();  // no footer: nothing
    // A reply may come in after refreshing was switched off, so finishing a load has to work
    // without strips, including the part that runs a turn later.
    s->dataDidLoadAndHasMore(true);
    advance(0.1);
}

// ---- the row model ----

TEST_F(TableScreen, RowModelAddsBySection) {
    auto m = ZelTableViewModel::create();
    EXPECT_TRUE(m->objectAtIndex(0).isNil());
    m->addMore({1, 2});
    m->addMore({3});
    m->addMore({4}, 0);
    // A section number that does not exist yet, too large or negative, opens a new section at the
    // end: 7 becomes section 1 and -1 becomes section 2, with no empty sections between. Calls
    // without a number add to section 0.
    m->addMore({5}, 7);
    m->addMore({6}, -1);
    ASSERT_EQ(m->arySection().size(), 3u);
    EXPECT_EQ(m->arySection()[0], (ns::Array{1, 2, 3, 4}));
    EXPECT_EQ(m->arySection()[1], (ns::Array{5}));
    EXPECT_EQ(m->arySection()[2], (ns::Array{6}));
    EXPECT_EQ(m->objectAtIndex(3).intValue(), 4);
    // Index 4 is nil although later sections hold values, because objectAtIndex looks in section 0
    // and does not run on into the next one.
    EXPECT_TRUE(m->objectAtIndex(4).isNil());
    m->removeAllData();
    EXPECT_TRUE(m->arySection().empty());
}

TEST_F(TableScreen, RowModelUpdatesAndDeletesMatchingRecords) {
    auto m = ZelTableViewModel::create();
    m->updateMore(Flight::make(1, "x"));  // an empty model gets its section 0
    ASSERT_EQ(m->arySection().size(), 1u);

    auto a = Flight::make(1, "CA1501"), b = Flight::make(2, "MU5101"), c = Flight::make(1, "CA1501");
    // Two records share id 1, and a plain dictionary also has "id" 1. The dictionary is no
    // BaseObject, so it must be passed over by both updating and deleting.
    m->addMore({ns::Value(a), ns::Value(b), ns::Value::dictionary({{"id", 1}}), ns::Value(c)});
    m->updateMore(Flight::make(1, "CA1502"));
    // The model holds the same objects as a and c, so the new name can be read from them directly.
    // Both duplicates change, not just the first match.
    EXPECT_EQ(a->name, "CA1502");
    EXPECT_EQ(c->name, "CA1502");
    EXPECT_EQ(b->name, "MU5101");

    // The empty name does not matter, since matching goes by id. Both records with id 1 go, and
    // the rest keep their order: the record with id 2, then the dictionary.
    m->deleteModel(Flight::make(1, ""));
    ASSERT_EQ(m->arySection()[0].size(), 2u);
    EXPECT_EQ(m->arySection()[0][0].objectAs<Flight>(), b);
    EXPECT_TRUE(m->arySection()[0][1].isDictionary());
}

// A picture for people: the list in its navigation controller, pulled down
// far enough to release, and then loading.
TEST_F(TableScreen, Screenshot) {
    auto s = showList();
    s->enablePullRefresh(true);
    s->getEarlierData();
    s->reply(page(0), true);
    advance(1);
    auto app = ui::Application::sharedApplication();
    const cg::Point from{187, 300};
    // Touches are sent by hand because the first picture needs the finger still down; a complete
    // drag would already have released the list.
    app->handleTouch(7, ui::TouchPhase::Began, from);
    // Thirty steps of 10 points at 60 a second pull the list 300 points in half a second.
    for (int i = 1; i <= 30; ++i) {
        advance(1.0 / 60);
        app->handleTouch(7, ui::TouchPhase::Moved, {from.x, from.y + i * 10.0});
    }
    // The pull is past the point of release but the finger has not lifted, so nothing is loading
    // yet; lifting it below starts the load.
    EXPECT_EQ(s->refreshHeaderView()->refreshState(), CustomPullRefreshView::kPulling);
    EXPECT_TRUE(ui::testing::renderToPNG(*window, app_testing::ScreenHelpers::shotPath("table-pull")));
    app->handleTouch(7, ui::TouchPhase::Ended, {from.x, from.y + 300});
    advance(0.3);
    EXPECT_EQ(s->refreshHeaderView()->refreshState(), CustomPullRefreshView::kLoading);
    EXPECT_TRUE(ui::testing::renderToPNG(*window, app_testing::ScreenHelpers::shotPath("table-loading")));
    // Answers the pending load, so the test does not end with the header still loading.
    s->reply(page(0), true);
    advance(1);
}

}  // namespace table_screen_test
