// The facility-kind picker: groups then kinds by "PoiKeyDic.plist", rows and
// their backgrounds, and a kind chosen going back to the terminal map.
#include "AirportTestSupport.h"
#include "app/airport/HotPointKindSelectedViewController.h"
#include "ui/ImageView.h"

namespace airport_testing {

// Builds map points and feeds them to the facility-kind picker, whose table methods are called
// directly in place of touches. A choice at the first level pushes a second picker for that group,
// and a choice there goes to the delegate and then back down the navigation stack. The waits after
// each choice let the push or pop finish before the top screen is read.
inline ns::Value point(const char* type, const char* name) {
    return ns::Value::dictionary({{"type", type}, {"name", name}, {"x", 116.6}, {"y", 40.05}});
}

class Receiver : public HotPointKindSelectedDelegate {
public:
    std::vector<std::string> chosen;
    // Name and code are kept as one string, so a test can compare the choices with plain text such
    // as "卫生间 100310".
    std::optional<bool> selectedHotPoints(const std::string& name, const std::string& code) override {
        chosen.push_back(name + " " + code);
        return true;
    }
};

// Asks the picker for each cell by row number instead of reading the cells on screen, so rows that
// would need scrolling are included.
inline std::vector<std::string> rowTexts(HotPointKindSelectedViewController& picker) {
    std::vector<std::string> out;
    auto& table = *picker.kindTableView();
    for (long r = 0; r < picker.tableViewNumberOfRowsInSection(table, 0); ++r)
        out.push_back(picker.tableViewCellForRowAtIndexPath(table, {0, r})->textLabel()->text());
    return out;
}

class KindsTest : public AirportTest {
protected:
    // Level 0 shows the groups and level 2 the kinds of a group. All settings are made before the
    // push, so they are in place when the view comes up.
    std::shared_ptr<HotPointKindSelectedViewController> picker(ns::Value points, long level = 0) {
        auto p = HotPointKindSelectedViewController::create();
        p->setTitle("分类");
        p->setLevel(level);
        p->setHotPointArray(std::move(points));
        p->setDelegate(receiver);
        push(p);
        return p;
    }
    // The delegate is passed on as a weak pointer, so the fixture has to own the receiver for as
    // long as the pickers use it.
    std::shared_ptr<Receiver> receiver = std::make_shared<Receiver>();
};

TEST_F(KindsTest, GroupsThenKinds) {
    const ns::Value points = ns::Value::array({
        point("100310", "卫生间"), point("100210", "面馆"), point("100320", "母婴室"), point("100310", "卫生间"),
        point("100399", "无名设施"),  // a kind without a name is left out
        point("1004", "交通"),        // not six characters: its whole code
    });
    auto first = picker(points);
    EXPECT_EQ(first->getPoiKeyName("100310"), "卫生间");
    EXPECT_EQ(first->getPoiKeyName("999999"), std::nullopt);
    // A group is the first four characters of a six-character code, so 100310 and 100320 both fall
    // under 1003. The groups stand in the order in which their first point appears.
    EXPECT_EQ(rowTexts(*first), (std::vector<std::string>{"生活服务", "餐饮购物", "交通"}));
    // Four points begin with 1003. The one without a kind name, 100399, is dropped and the
    // repeated 100310 is kept, which leaves 3.
    EXPECT_EQ(first->hotPointInKind()["1003"].asArray().size(), 3u);

    first->tableViewDidSelectRowAtIndexPath(*first->kindTableView(), {0, 0});
    ui::testing::advance(0.6);
    auto second = std::dynamic_pointer_cast<HotPointKindSelectedViewController>(nav->topViewController());
    ASSERT_TRUE(second && second != first);
    EXPECT_EQ(second->title(), "生活服务");
    EXPECT_EQ(second->level(), 2);
    // The two points of kind 100310 give one row, since the second level lists kinds and not
    // points.
    EXPECT_EQ(rowTexts(*second), (std::vector<std::string>{"卫生间", "母婴室"}));
}

TEST_F(KindsTest, RowBackgroundsByPlace) {
    // Tells the background by comparing the cell's image with each named one; "none" makes a
    // failed comparison readable.
    auto backgroundOf = [](HotPointKindSelectedViewController& p, long row) {
        auto cell = p.tableViewCellForRowAtIndexPath(*p.kindTableView(), {0, row});
        auto image = std::dynamic_pointer_cast<ui::ImageView>(cell->backgroundView());
        for (const char* name : {"tableview_singlecell", "tableview_topcell", "tableview_middlecell", "tableview_bottomcell"})
            if (image && image->image() && image->image() == ui::Image::imageNamed(name)) return std::string(name);
        return std::string("none");
    };
    // Starting at level 2 skips the groups, so the number of rows is the number of kinds passed
    // in.
    auto one = picker(ns::Value::array({point("100310", "卫生间")}), 2);
    EXPECT_EQ(backgroundOf(*one, 0), "tableview_singlecell");
    auto three = picker(ns::Value::array({point("100310", "卫生间"), point("100320", "母婴室"), point("100340", "贵宾室")}), 2);
    EXPECT_EQ(backgroundOf(*three, 0), "tableview_topcell");
    EXPECT_EQ(backgroundOf(*three, 1), "tableview_middlecell");
    EXPECT_EQ(backgroundOf(*three, 2), "tableview_bottomcell");
}

// A second-level choice reaches the delegate and pops back past both
// levels to the terminal map; without a delegate nothing happens.
TEST_F(KindsTest, AChoiceGoesBackToTheTerminalMap) {
    // The map screen is made by its class name, as a real instance of the class the picker goes
    // back to. The cast gives null if no such view controller comes out.
    auto map = std::dynamic_pointer_cast<ui::ViewController>(
        ns::Class::named("ZELTerminalMapViewController")->createInstance());
    ASSERT_TRUE(map);
    // The map has to lie under the pickers on the stack, or there would be nothing to go back to.
    nav->pushViewController(map, false);
    const ns::Value points = ns::Value::array({point("100310", "卫生间"), point("100210", "面馆")});
    auto first = picker(points);
    first->tableViewDidSelectRowAtIndexPath(*first->kindTableView(), {0, 0});
    ui::testing::advance(0.6);
    auto second = std::dynamic_pointer_cast<HotPointKindSelectedViewController>(nav->topViewController());
    ASSERT_TRUE(second);
    // An empty weak pointer stands for having no delegate: the choice is dropped and the second
    // picker stays on top.
    second->setDelegate(std::weak_ptr<HotPointKindSelectedDelegate>());
    second->tableViewDidSelectRowAtIndexPath(*second->kindTableView(), {0, 0});
    ui::testing::advance(0.6);
    EXPECT_EQ(nav->topViewController(), second);
    second->setDelegate(receiver);
    second->tableViewDidSelectRowAtIndexPath(*second->kindTableView(), {0, 0});
    ui::testing::advance(0.6);
    // A single entry shows that the earlier tap, made without a delegate, was not kept and
    // delivered later.
    EXPECT_EQ(receiver->chosen, std::vector<std::string>{"卫生间 100310"});
    EXPECT_EQ(nav->topViewController(), map);
}

}  // namespace airport_testing
