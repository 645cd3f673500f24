// The review views: stars from scores and touches, the score grid, the
// content view's cut text and thumbnails, the rows' heights and actions,
// and the journey detail's summary row.
#include "CommunityTestSupport.h"
#include "app/community/AdditionalContentView.h"
#include "app/community/MyFlightReviewCell.h"
#include "app/community/ReviewContentView.h"
#include "app/community/ReviewTableViewCell.h"
#include "app/community/ReviewView.h"
#include "app/community/ReviewsView.h"
#include "app/community/StarsView.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/StringDrawing.h"

namespace community_testing {

namespace {

// The two adjacent literals join into one string. Several tests need it to wrap to at least 75
// points, the height at which the limited views cut a text, and they assert this before using it.
// A shorter text would stop them there instead of testing the cut.
const char* kLong =
    "这次航班整体体验不错，登机很有序，机组人员态度亲切，起飞前还专门广播了航路天气。飞行中有一点颠簸，乘务员及时提醒系好"
    "安全带，餐食是米饭配红烧鸡块，味道中规中矩，水果很新鲜。落地比计划提前了十分钟，行李也很快就到了转盘。";

// Builds n distinct picture addresses, numbered from 0. With n of 0 the result is an empty array
// rather than a null value, so the no-photo case still sends the key.
ns::Value urls(int n) {
    ns::Value list = ns::Value::emptyArray();
    for (int i = 0; i < n; ++i) list.append(ns::Value("http://127.0.0.1:1/p" + std::to_string(i) + ".png"));
    return list;
}

// One object plays both roles a review view can report to: the action target of a cell and the
// delegate of a content view. Both routes end in the same two parallel vectors, so names[i]
// belongs to args[i] in the order the calls arrived.
class Recorder : public ns::Object, public ZelCellActionTarget, public ReviewContentDelegate {
    ZEL_OBJECT(Recorder, ns::Object)
public:
    // Accepts any name and reports success, so a misspelt action is not refused here. It shows up
    // when a test compares the recorded names.
    bool performNamedCellAction(const std::string& name, const ns::Value& argument) override {
        names.push_back(name);
        args.push_back(argument);
        return true;
    }
    // The delegate call is stored under the same name a cell uses for its own photo action, so a
    // test reads the record from args whichever way it came.
    void showPhoto(const ns::Value& record) override { performNamedCellAction("showPhoto:", record); }
    std::vector<std::string> names;
    std::vector<ns::Value> args;
};

// Reads the fill of the symbols from left to right, where 1 is a full symbol, 0 an empty one and
// 0.5 half of one.
std::vector<double> percents(const StarsView& v) {
    std::vector<double> out;
    for (const auto& s : v.starViewArr()) out.push_back(s->percent());
    return out;
}

}  // namespace
}  // namespace community_testing

// The macro stands at global scope with the qualified class name, which is why the namespace is
// closed before it and opened again after it.
ZEL_DEFINE_CLASS(community_testing::Recorder)

namespace community_testing {

using ReviewViewsTest = CommunityTest;

TEST_F(ReviewViewsTest, ScoresFillTheStarsWithinTheirNumber) {
    // The kept score is held between 0 and the number of stars, but the label prints the given
    // number with one decimal. Given 7, the score is 5 and five stars are full, while the label
    // reads "7.0".
    struct Case {
        double given, score;
        std::vector<double> fill;
        const char* label;
    } cases[] = {
        {3.5, 3.5, {1, 1, 1, 0.5, 0}, "3.5"},
        {7, 5, {1, 1, 1, 1, 1}, "7.0"},
        {-1, 0, {0, 0, 0, 0, 0}, "-1.0"},
        {0, 0, {0, 0, 0, 0, 0}, "0.0"},
    };
    for (const auto& c : cases) {
        // This call passes a fourth argument and the view has a score label. The view made further
        // down without that argument has none, so scoreLabel() must be tested before use.
        auto v = StarsView::createWithStarSize({15, 15}, 2, 5, 0);
        v->setScore(c.given);
        EXPECT_DOUBLE_EQ(v->score(), c.score) << c.given;
        // Exact comparison of doubles works because the expected fills 0, 0.5 and 1 have exact
        // binary forms. A case such as 3.3 would need a tolerance.
        EXPECT_EQ(percents(*v), c.fill) << c.given;
        EXPECT_EQ(v->scoreLabel()->text(), c.label) << c.given;
    }
    // Never given a score: every symbol full, the score 0.
    auto fresh = StarsView::createWithStarSize({18, 18}, 3, 5);
    EXPECT_EQ(percents(*fresh), std::vector<double>(5, 1));
    EXPECT_DOUBLE_EQ(fresh->score(), 0);
    EXPECT_FALSE(fresh->scoreLabel());
    // Gaps lie between the symbols and not after the last one, so the width is 90 + 12 = 102.
    EXPECT_EQ(fresh->frame(), (cg::Rect{0, 0, 5 * 18 + 4 * 3, 18}));
}

TEST_F(ReviewViewsTest, TouchPositionsGiveWholeScoresOrFractionsOnTheTouchedSymbol) {
    // 20-point symbols 5 apart after a 120-point title: symbol j spans 120 + 25j ... 140 + 25j.
    struct Case {
        // Measured from the left edge of the whole view, title included. With decimals on, 180
        // lies 10 points into the third symbol, which starts at 170, so the score is 2 + 10/20 =
        // 2.5. Without decimals, 171 counts as the whole third symbol and gives 3.
        double x;
        bool decimal;
        // A negative number marks a touch that must change nothing. The loop then expects the
        // starting score instead.
        double score;
    } cases[] = {
        {171, false, 3},   // on the third symbol
        {121, false, 1},   // the first symbol's left edge
        {140, false, 1},   // its right edge
        {142, false, -1},  // the gap after it: unchanged
        {60, false, -1},   // over the title: unchanged
        {300, false, -1},  // beyond the last: unchanged
        {180, true, 2.5},  // half the third symbol
        {240, true, 5},    // the fifth symbol's right edge
    };
    for (const auto& c : cases) {
        auto v = StarsView::createWithStarTitle("服务", 120, {20, 20}, 5, 5, "review_smile");
        // The starting score 2 is not the result of any case above, so a touch that was ignored
        // can be told from one that set a score.
        v->setScore(2);
        v->setSupportDecimal(c.decimal);
        v->handleTouchAt(c.x);
        EXPECT_DOUBLE_EQ(v->score(), c.score < 0 ? 2 : c.score) << c.x;
    }
    // With no title the third symbol spans 50 to 70, so a touch at 55 would land on it. The score
    // stays 0 only because selection is off.
    auto off = StarsView::createWithStarSize({20, 20}, 5, 5);
    off->setSelectable(false);
    off->handleTouchAt(55);
    EXPECT_DOUBLE_EQ(off->score(), 0);
}

TEST_F(ReviewViewsTest, AFingerOnTheFourthStarOfARowOnScreenGivesFour) {
    auto v = StarsView::createWithStarTitle("总体评价", 120, {20, 20}, 5, 5);
    // The view is placed away from the window's corner, so window and view positions differ. The
    // fourth symbol starts at 120 + 3 * 25 = 195 in the view but at 213 in the window, and a touch
    // read in window coordinates would be scored wrongly.
    v->setFrame({18, 100, v->frame().size.width + 120, 20});
    window->addSubview(v);
    ui::testing::tap(*v->starViewArr()[3]);
    ui::testing::advance(0.3);
    EXPECT_DOUBLE_EQ(v->score(), 4);
    EXPECT_EQ(percents(*v), (std::vector<double>{1, 1, 1, 1, 0}));
    // The view was added to the fixture's window, so it is taken out again before the test ends.
    v->removeFromSuperview();
}

TEST_F(ReviewViewsTest, TheGridPutsThreeTilesARowOneStepBelowTheTop) {
    ns::Value items = ns::Value::emptyArray();
    // A null entry leaves the score key out of the item. Both a missing score and "0" must show as
    // "--", while "4" gains a decimal and shows as "4.0".
    const char* scores[] = {"4.5", "4", "0", nullptr};
    for (int i = 0; i < 4; ++i) {
        ns::Value item = ns::Value::dictionary({{"title", ns::Value("项" + std::to_string(i))}});
        if (scores[i]) item.set("score", ns::Value(scores[i]));
        items.append(item);
    }
    // Three 72-point tiles with two gaps of 30 take 276 of the 300 points. A fourth would need
    // 378, so it moves to the next row.
    auto grid = ReviewsView::createWithFrame({0, 0, 300, 60}, items, {72, 25}, 30, true);
    // The loop below indexes the subviews, so a wrong count has to end the test here.
    ASSERT_EQ(grid->subviews().size(), 4u);
    // Columns step by 72 + 30 = 102. Rows step by 33, the tile height 25 plus the vertical space
    // of 8 checked at the end, and the first row already sits one such step down.
    const cg::Point at[] = {{0, 33}, {102, 33}, {204, 33}, {0, 66}};
    const char* shown[] = {"4.5", "4.0", "--", "--"};
    for (int i = 0; i < 4; ++i) {
        auto tile = std::dynamic_pointer_cast<ReviewView>(grid->subviews()[std::size_t(i)]);
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->frame().origin, at[i]) << i;
        EXPECT_EQ(tile->scoreLabel()->text(), shown[i]) << i;
        EXPECT_EQ(tile->layer()->borderWidth(), 1);
    }
    // Updating with an empty array leaves the four tiles in place. A caller cannot clear the grid
    // this way.
    grid->updateReviewsWithArray(ns::Value::emptyArray());
    EXPECT_EQ(grid->subviews().size(), 4u);
    EXPECT_EQ(grid->xmargin(), 0);
    EXPECT_EQ(grid->vspace(), 8);
}

TEST_F(ReviewViewsTest, ALongTextIsCutTo75PointsInLimitedModeUnlessOpened) {
    // The full height is measured with the view's own width and font size 12 rather than written
    // as a number, so the expectations follow the text and its font.
    const double width = ReviewContentView::labelWidth();
    const double full = ReviewContentView::heightForContent(kLong, 12, width);
    ASSERT_GE(full, 75);
    // The height depends on both flags, the arrow picture on the extended flag alone. The
    // unlimited, unopened case therefore shows the full text and still has the down arrow.
    struct Case {
        bool limited, extended;
        double height;
        const char* arrow;
    } cases[] = {
        {true, false, 75, "review_arrow_down.png"},
        {true, true, full, "review_arrow_up.png"},
        {false, false, full, "review_arrow_down.png"},
    };
    for (const auto& c : cases) {
        auto v = ReviewContentView::createWithFrame({0, 0, 230, 100});
        v->setIsLimite(c.limited);
        v->updateContent(ns::Value::dictionary({{"content", kLong}, {"isExtended", c.extended}, {"index", 4}}));
        EXPECT_DOUBLE_EQ(v->contentLabel()->frame().size.height, c.height) << c.limited << c.extended;
        EXPECT_FALSE(v->arrowButton()->isHidden());
        EXPECT_EQ(v->arrowButton()->imageForState(ui::ControlStateNormal), ui::Image::imageNamed(c.arrow));
        // The button's tag carries the record's index, which lets a tap on the arrow be traced to
        // its row.
        EXPECT_EQ(v->arrowButton()->tag(), 4);
        // The height given at creation is not kept. The view resizes to its text plus 40 points,
        // so the cut text gives 75 + 40 = 115.
        EXPECT_DOUBLE_EQ(v->frame().size.height, c.height + 20 + 20);
    }
    // A text under the limit keeps its natural height and hides the arrow even in limited mode.
    // The record also leaves out isExtended and index, so both keys are optional.
    auto shortText = ReviewContentView::createWithFrame({0, 0, 230, 100});
    shortText->setIsLimite(true);
    shortText->updateContent(ns::Value::dictionary({{"content", "准点起飞，服务周到。"}}));
    EXPECT_TRUE(shortText->arrowButton()->isHidden());
    EXPECT_LT(shortText->contentLabel()->frame().size.height, 75);
}

TEST_F(ReviewViewsTest, ThumbnailsShowUpToThreeAndATapHandsTheShownRecordWithItsIndex) {
    auto recorder = Recorder::create();
    struct Case {
        int photos;
        int shown;
        // Any photos push the time down by 85 points, from 20 to 105. Two and five photos give the
        // same distance because the thumbnails stay in one row of at most three.
        double timeBelowText;
    } cases[] = {{0, 0, 20}, {2, 2, 105}, {5, 3, 105}};
    for (const auto& c : cases) {
        auto v = ReviewContentView::createWithFrame({0, 0, 230, 100});
        v->setDelegate(std::static_pointer_cast<ReviewContentDelegate>(recorder));
        v->updateContent(ns::Value::dictionary({{"content", "好"}, {"smallImgs", urls(c.photos)}, {"createTime", "05-10"}}));
        const TTTableImageItemPtr thumbs[] = {v->image(), v->image2(), v->image3()};
        for (int k = 0; k < 3; ++k) EXPECT_EQ(!thumbs[k]->isHidden(), k < c.shown) << c.photos << " " << k;
        // Only the label's height is subtracted, so an offset of the label's own top would be
        // counted in the expected distance.
        const double bottom = v->contentLabel()->frame().size.height;
        EXPECT_DOUBLE_EQ(v->pubTime()->frame().origin.y - bottom, c.timeBelowText) << c.photos;
        EXPECT_EQ(v->pubTime()->text(), "05-10");
        if (c.shown == 3) {
            // The index counts from 0, so this is the third thumbnail. The delegate receives the
            // shown record with selectIndex added to its own keys.
            v->showPhoto(2);
            // Calling back() on an empty vector is undefined, so a missing delegate call has to
            // stop the test first.
            ASSERT_FALSE(recorder->args.empty());
            EXPECT_EQ(recorder->args.back()["selectIndex"].intValue(), 2);
            EXPECT_EQ(recorder->args.back()["content"].stringValue(), "好");
        }
    }
    // The follow-up form is 15 points taller for the same record.
    const ns::Value record = ns::Value::dictionary({{"content", kLong}, {"smallImgs", urls(1)}});
    auto main = ReviewContentView::createWithFrame({0, 0, 230, 100});
    auto follow = ReviewContentView::createWithFrame({0, 0, 230, 100});
    main->updateContent(record);
    follow->updateAdditionContent(record);
    // Text and photo heights are the same in both views and cancel out, leaving just the
    // difference between the two forms.
    EXPECT_DOUBLE_EQ(follow->frame().size.height - main->frame().size.height, 15);
}

TEST_F(ReviewViewsTest, RowHeightsComeFromTheRecordAlone) {
    auto table = ui::TableView::createWithFrame({0, 0, 320, 480});
    const ns::Value shortRec = ns::Value::dictionary({{"content", "准点起飞。"}});
    const ns::Value longRec = ns::Value::dictionary({{"content", kLong}});
    const double cs = ReviewTableViewCell::contentHeightForObject(shortRec);
    const double cl = ReviewTableViewCell::contentHeightForObject(longRec);
    // The expected sums below are written for one text under the 75-point cut and one at or above
    // it. If the font or width changed enough to break that, these checks fail before the sums
    // mislead.
    ASSERT_LT(cs, 75);
    ASSERT_GE(cl, 75);
    // Takes the record by value, so the const records above can start several cases, and returns
    // it so that calls can be nested to set two keys.
    const auto with = [](ns::Value r, const char* key, ns::Value v) {
        r.set(key, v);
        return r;
    };
    const ns::Value addition = ns::Value::dictionary({{"content", "补充一下。"}, {"smallImgs", urls(1)}});
    const double ac = ReviewTableViewCell::contentHeightForObject(addition);
    // Each height is written as a sum so that its parts can be compared between rows. The cut text
    // of another user gives 75 + 7 + 58 + 44 = 184 whatever its full height, and opening it
    // replaces 75 + 7 with the full height less 15. Photos add 82 points in the limited row and 85
    // in the full one. The own flag counts both as the string "1" and as the number 1.
    struct Case {
        const char* what;
        ns::Value record;
        bool limited;
        double height;
    } cases[] = {
        {"limited, other, short", with(shortRec, "isSelf", ns::Value("0")), true, float(cs) + 7 + 38 + 44},
        {"limited, own, short", with(shortRec, "isSelf", ns::Value("1")), true, float(cs) + 148 + 44},
        {"limited, other, long", with(longRec, "isSelf", ns::Value("0")), true, 75 + 7 + 58 + 44},
        {"limited, other, long, open", with(with(longRec, "isSelf", ns::Value("0")), "isExtended", ns::Value(true)), true,
         float(cl) - 15 + 58 + 44},
        {"limited, own, photos", with(with(shortRec, "isSelf", ns::Value(1)), "smallImgs", urls(2)), true,
         float(cs) + 148 + 82 + 44},
        {"limited, other, addition", with(with(shortRec, "isSelf", ns::Value("0")), "additionComment", addition), true,
         float(cs) + 7 + 38 + 44 + float(ac) + 82 + 17 + 60 + 20},
        {"full, own", with(shortRec, "isSelf", ns::Value("1")), false, 186 + float(cs) + 44},
        {"full, other, photos", with(with(longRec, "isSelf", ns::Value("0")), "smallImgs", urls(1)), false,
         76 + float(cl) + 85 + 44},
        {"full, other, addition", with(with(shortRec, "isSelf", ns::Value("0")), "additionComment", addition), false,
         76 + float(cs) + 44 + float(ac) + 85 + 17 + 60 + 10 + 30},
        {"full, own, addition", with(with(shortRec, "isSelf", ns::Value("1")), "additionComment", addition), false,
         186 + float(cs) + 44 + float(ac) + 85 + 17 + 60 + 10},
    };
    for (const auto& c : cases) {
        // The height is asked of the class, with just the table and the record, so no cell has to
        // exist or be filled first. The limited and full rows have separate rules, hence the
        // choice by flag.
        const double h = c.limited ? ReviewTableViewLimiteCell::tableViewRowHeightForObject(*table, c.record)
                                   : ReviewTableViewCell::tableViewRowHeightForObject(*table, c.record);
        // The expected sums round the text heights to float, so the comparison needs a small
        // tolerance.
        EXPECT_NEAR(h, c.height, 0.01) << c.what;
    }
}

TEST_F(ReviewViewsTest, TheOwnRowShowsScoresAndDeleteButtonsOthersEndWithTheLine) {
    ns::Value roles = ns::Value::emptyArray();
    // Seven roles are more than the five badges a row has, so the last two are dropped. The empty
    // address at index 2 hides its own badge and the later ones keep their places, as the shown
    // flags below expect.
    for (int i = 0; i < 7; ++i) roles.append(ns::Value(i == 2 ? "" : "http://127.0.0.1:1/role.png"));
    ns::Value record = ns::Value::dictionary(
        {{"content", "很好"},
         {"userSocialInfo", ns::Value::dictionary({{"nickName", "旅客小周"}, {"roles", roles}})},
         {"items", ns::Value::array({ns::Value::dictionary({{"id", 1000}, {"starScore", 3.5}}),
                                     ns::Value::dictionary({{"id", 1001}, {"title", "准点"}, {"score", "4"}})})},
         {"cabin", "经济舱"},
         {"flightDate", "2026-11-18"},
         {"isSelf", "1"}});
    auto own = ReviewTableViewLimiteCell::createWithStyle<ReviewTableViewLimiteCell>(ui::TableViewCellStyle::Default,
                                                                                     "airportHomeCell");
    own->setObject(record);
    EXPECT_FALSE(own->reviewsView()->isHidden());
    // Two items give one tile. The first, with id 1000, feeds the star view through its starScore
    // of 3.5, and the second is left for the grid.
    EXPECT_EQ(own->reviewsView()->subviews().size(), 1u);
    EXPECT_DOUBLE_EQ(own->starView()->score(), 3.5);
    EXPECT_FALSE(own->deleteButton()->isHidden());
    EXPECT_TRUE(own->lineView()->isHidden());
    EXPECT_EQ(own->outtimeLabel()->text(), "乘坐日期：2026-11-18");
    // An own row starts its text at 156, another user's at 66. The 90 points between them are
    // taken by the stars and scores that the other row hides.
    EXPECT_DOUBLE_EQ(own->reviewContentView()->frame().origin.y, 156);
    std::vector<bool> shown;
    for (const auto& b : own->levelArray()) shown.push_back(!b->isHidden());
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, true, true}));

    // The same record is changed and given to a second cell. The first cell is not examined after
    // this point.
    record.set("isSelf", ns::Value("0"));
    // Without a cabin the mark must be hidden, not shown empty.
    record.remove("cabin");
    auto other = ReviewTableViewLimiteCell::createWithStyle<ReviewTableViewLimiteCell>(ui::TableViewCellStyle::Default,
                                                                                       "airportHomeCell");
    other->setObject(record);
    EXPECT_TRUE(other->reviewsView()->isHidden());
    EXPECT_TRUE(other->deleteButton()->isHidden());
    EXPECT_TRUE(other->deleteAdditionButton()->isHidden());
    EXPECT_FALSE(other->lineView()->isHidden());
    EXPECT_TRUE(other->cabinLabel()->isHidden());
    EXPECT_TRUE(other->additionalContentView()->isHidden());
    EXPECT_DOUBLE_EQ(other->reviewContentView()->frame().origin.y, 66);
}

TEST_F(ReviewViewsTest, ALongNameStopsBeforeTheCabinAndTheAdditionsFrameStaysWhole) {
    ns::Value roles = ns::Value::array({"http://127.0.0.1:1/a.png", "http://127.0.0.1:1/b.png", "http://127.0.0.1:1/c.png"});
    const ns::Value addition = ns::Value::dictionary({{"topicId", 7}, {"content", "补充一下"}, {"createTime", "05-11"}});
    const ns::Value record = ns::Value::dictionary(
        {{"content", "很好"},
         {"userSocialInfo", ns::Value::dictionary({{"nickName", "一位名字特别特别长的旅客朋友来自很远很远的地方"}, {"roles", roles}})},
         {"cabin", "经济舱"},
         {"isSelf", "1"},
         {"additionComment", addition}});
    // The limited row derives from the full one, so both fit in one list of base pointers and must
    // pass the same layout checks.
    std::vector<std::shared_ptr<ReviewTableViewCell>> rows = {
        ReviewTableViewCell::createWithStyle<ReviewTableViewCell>(ui::TableViewCellStyle::Default, "reviewCell"),
        ReviewTableViewLimiteCell::createWithStyle<ReviewTableViewLimiteCell>(ui::TableViewCellStyle::Default,
                                                                              "airportHomeCell")};
    for (const auto& row : rows) {
        row->setObject(record);
        // The left edge of the cabin mark is the limit for everything before it. The name is far
        // too long for the row, so it has to be shortened to leave room for three badges as well.
        const double cabin = row->cabinLabel()->frame().minX();
        EXPECT_LE(row->nameLabel()->frame().maxX(), cabin);
        for (const auto& badge : row->levelArray()) {
            // A hidden badge may keep any frame, so just the visible ones are held to the limit.
            if (!badge->isHidden()) {
                EXPECT_LE(badge->frame().maxX(), cabin);
            }
        }
        const auto& box = row->additionalContentView();
        ASSERT_FALSE(box->isHidden());
        EXPECT_LE(box->backView()->frame().maxX(), box->bounds().width());
    }
}

// The cabin mark holds its text, in both rows and on both screens, and keeps
// its right edge.
TEST_F(ReviewViewsTest, TheCabinMarkHoldsItsText) {
    for (auto [w, h] : {std::pair{320.0, 568.0}, std::pair{375.0, 667.0}}) {
        // The screen is set before the rows are made and before AdaptiveRectMake is called, so
        // that the layout and the expected edge are worked out for the same size.
        useScreen(w, h);
        std::vector<std::shared_ptr<ReviewTableViewCell>> rows = {
            ReviewTableViewCell::createWithStyle<ReviewTableViewCell>(ui::TableViewCellStyle::Default, "reviewCell"),
            ReviewTableViewLimiteCell::createWithStyle<ReviewTableViewLimiteCell>(ui::TableViewCellStyle::Default,
                                                                                  "airportHomeCell")};
        for (const auto& row : rows)
            for (const char* cabin : {"经济舱", "头等舱", "超级经济舱"}) {
                SCOPED_TRACE(std::string(cabin) + " at " + std::to_string(int(w)));
                // The same cell takes the three cabins in turn, so the mark must also fit its text
                // when a row is reused, growing for the last and longest name.
                row->setObject(ns::Value::dictionary({{"content", "很好"}, {"cabin", cabin}}));
                const auto& mark = *row->cabinLabel();
                // Measured with the mark's own font, so the check stays valid if that font
                // changes.
                const cg::Size text = ui::sizeWithAttributes(cabin, {mark.font()});
                EXPECT_GE(mark.frame().size.width, text.width);
                EXPECT_GE(mark.frame().size.height, text.height);
                // The base rectangle ends at 258 + 46 = 304 before it is adapted to the screen.
                // Only the right edge is fixed, so a wider mark has to grow to the left.
                EXPECT_DOUBLE_EQ(mark.frame().maxX(), AdaptiveRectMake(258, 24, 46, 15).maxX());
            }
    }
}

TEST_F(ReviewViewsTest, RowTapsReachTheTargetAsNamedActions) {
    auto recorder = Recorder::create();
    ns::Value record = ns::Value::dictionary({{"content", kLong},
                                              {"topicId", 6101},
                                              {"smallImgs", urls(3)},
                                              {"isSelf", "1"},
                                              {"additionComment", ns::Value::dictionary({{"topicId", 6102},
                                                                                         {"content", "补充"},
                                                                                         {"smallImgs", urls(1)}})}});
    auto full = ReviewTableViewCell::create();
    full->setActionTarget(std::static_pointer_cast<ZelCellActionTarget>(recorder));
    full->setObject(record);
    // Both content views report a photo in the same way, and the cell gives the two different
    // action names so the target can tell the review's photos from the addition's.
    full->reviewContentView()->showPhoto(2);
    full->additionalContentView()->contentView()->showPhoto(0);
    full->photoTap();
    full->deleteAdditionReviewTapped();
    EXPECT_EQ(recorder->names,
              (std::vector<std::string>{"showPhoto:", "showAdditionPhoto:", "photoTap:", "deleteAdditionReview:"}));
    EXPECT_EQ(recorder->args[0]["selectIndex"].intValue(), 2);
    EXPECT_EQ(recorder->args[1]["topicId"].intValue(), 6102);
    // The photo action of the addition carries the addition's own record, 6102, but deleting the
    // addition hands over the whole review, 6101. A handler has to look inside it for the
    // addition's topicId.
    EXPECT_EQ(recorder->args[3]["topicId"].intValue(), 6101);

    // Both vectors are emptied together to keep their indexes paired, and the limited row's first
    // action is then at index 0.
    recorder->names.clear();
    recorder->args.clear();
    auto limited = ReviewTableViewLimiteCell::createWithStyle<ReviewTableViewLimiteCell>(
        ui::TableViewCellStyle::Default, "airportHomeCell");
    limited->setActionTarget(std::static_pointer_cast<ZelCellActionTarget>(recorder));
    limited->setObject(record);
    // The argument is an empty value, so the record that arrives comes from the cell itself. It
    // had no isExtended key, and the tap sends it on with the flag set to true.
    limited->contentTaped(ns::Value());
    ASSERT_EQ(recorder->names, std::vector<std::string>{"arrowClicked:"});
    EXPECT_TRUE(recorder->args[0]["isExtended"].boolValue());
    // A short text has no arrow: a tap on it does nothing.
    record.set("content", ns::Value("好"));
    limited->setObject(record);
    limited->contentTaped(ns::Value());
    // The count is still the one from the long text, which shows that the second tap sent nothing.
    EXPECT_EQ(recorder->names.size(), 1u);
}

TEST_F(ReviewViewsTest, TheSummaryRowShowsTheServersTextsAndNothingLeftOver) {
    auto cell = MyFlightReviewCell::create();
    // The record arrives here by key, and further down through updateCell. Both ways must fill the
    // same labels and stars.
    cell->setValueForKey("reviewDic", ns::Value::dictionary({{"score", "4.6"},
                                                             {"starScore", 4.6},
                                                             {"advertisement", "点评赢积分"},
                                                             {"description", "128人已点评"}}));
    // This title is not in the record, so the cell supplies it itself.
    EXPECT_EQ(cell->tipLabel()->text(), "航班评价");
    EXPECT_EQ(cell->satrView()->scoreLabel()->text(), "4.6");
    EXPECT_DOUBLE_EQ(cell->satrView()->score(), 4.6);
    EXPECT_EQ(cell->descriptionLabel()->text(), "128人已点评");
    // The filled cell is used again with an empty record. Missing keys must reset the stars to 0
    // and the texts to empty, or a reused row would show the previous flight's figures.
    cell->updateCell(ns::Value::emptyDictionary());
    EXPECT_EQ(cell->satrView()->scoreLabel()->text(), "0.0");
    EXPECT_DOUBLE_EQ(cell->satrView()->score(), 0);
    EXPECT_EQ(cell->advertiseLabel()->text(), "");
    EXPECT_EQ(cell->descriptionLabel()->text(), "");
}

}  // namespace community_testing
