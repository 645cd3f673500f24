// The template cells of templates 1 to 19: which texts of "tdata" each shows,
// and that a reused cell shows none of the service before. With
// $ZEL_SHOTS_DIR set, a picture of each cell filled and reused.
#include <algorithm>
#include <functional>
#include <set>

#include "HomeTestSupport.h"
#include "app/home/TemplateID10Cell.h"
#include "app/home/TemplateID11Cell.h"
#include "app/home/TemplateID12Cell.h"
#include "app/home/TemplateID15Cell.h"
#include "app/home/TemplateID16Cell.h"
#include "app/home/TemplateID17Cell.h"
#include "app/home/TemplateID18Cell.h"
#include "app/home/TemplateID19Cell.h"
#include "app/home/TemplateID1Cell.h"
#include "app/home/TemplateTileCell.h"
#include "app/home/TemplateID2Cell.h"
#include "app/home/TemplateID3Cell.h"
#include "app/home/TemplateID4Cell.h"
#include "app/home/TemplateID5Cell.h"
#include "app/home/TemplateID6Cell.h"
#include "app/home/TemplateID7Cell.h"
#include "app/home/TemplateID8Cell.h"
#include "app/home/TemplateID9Cell.h"
#include "ui/Label.h"
#include "ui/Testing.h"

namespace template_cells_test {

using home_testing::HomeTest;
using Make = std::function<TemplateBaseCollectionViewCellPtr(const cg::Rect&)>;

template <class Cell>
Make make() {
    return [](const cg::Rect& frame) { return Cell::createWithFrame(frame); };
}

// Every text key of the templates, each with its own value.
ns::Value fullData() {
    ns::Value d = ns::Value::dictionary({});
    for (const char* key : {"title", "ta", "tb", "tc", "td", "bu", "bv"}) d.set(key, std::string(key) + "文");
    return d;
}

// The texts the cell's labels show now, shown or hidden.
std::multiset<std::string> shownTexts(const ui::View& cell) {
    std::multiset<std::string> out;
    for (const auto& v : ui::testing::findViewsOfClass("UILabel", &cell)) {
        const auto& l = static_cast<const ui::Label&>(*v);
        if (!l.text().empty()) out.insert(l.text());
    }
    return out;
}

class TemplateCells : public HomeTest {};

TEST_F(TemplateCells, EachShowsItsTextsAndNothingOfTheServiceBefore) {
    struct Case {
        const char* name;
        long templateId;
        Make make;
        double height;
        std::multiset<std::string> texts;
    };
    const std::string header[] = {"title文", "ta文"};
    const Case cases[] = {
        {"TemplateID1Cell", 1, make<TemplateID1Cell>(), 77, {"ta文", "tb文"}},
        {"TemplateID2Cell", 2, make<TemplateID2Cell>(), 159, {header[0], header[1], "tb文", "tc文", "bu文"}},
        {"TemplateID3Cell", 3, make<TemplateID3Cell>(), 77, {"ta文"}},
        {"TemplateID4Cell", 4, make<TemplateID4Cell>(), 162, {header[0], header[1]}},
        {"TemplateID5Cell", 5, make<TemplateID5Cell>(), 340, {}},
        {"TemplateID6Cell", 6, make<TemplateID6Cell>(), 190, {}},
        {"TemplateID7Cell", 7, make<TemplateID7Cell>(), 121, {header[0], header[1], "tb文"}},
        {"TemplateID8Cell", 8, make<TemplateID8Cell>(), 159, {header[0], header[1], "tb文", "tc文", "bu文", "bv文"}},
        {"TemplateID9Cell", 9, make<TemplateID9Cell>(), 159, {header[0], header[1], "tb文", "tc文", "td文"}},
        {"TemplateID10Cell", 10, make<TemplateID10Cell>(), 159, {header[0], header[1], "tb文", "tc文"}},
        {"TemplateID11Cell", 11, make<TemplateID11Cell>(), 159, {header[0], header[1], "tb文", "tc文", "td文"}},
        {"TemplateID12Cell", 12, make<TemplateID12Cell>(), 121, {header[0], header[1], "tb文", "bu文"}},
        {"TemplateID15Cell", 15, make<TemplateID15Cell>(), 159, {header[0], header[1], "tb文", "tc文", "td文"}},
        {"TemplateID16Cell", 16, make<TemplateID16Cell>(), 159, {header[0], header[1], "tb文", "tc文"}},
        {"TemplateID17Cell", 17, make<TemplateID17Cell>(), 77, {"ta文", "tb文"}},
        {"TemplateID18Cell", 18, make<TemplateID18Cell>(), 190, {"ta文", "tb文", "tc文"}},
        {"TemplateID19Cell", 19, make<TemplateID19Cell>(), 190, {"ta文", "tb文"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double width = c.templateId == 1 || c.templateId == 3 || c.templateId == 17 ? 187 : 375;
        auto cell = c.make(cg::Rect(0, 0, width, c.height));
        cell->setTag(1);
        window->addSubview(cell);
        cell->setServiceModel(service(c.templateId, fullData()));
        cell->layoutIfNeeded();
        EXPECT_EQ(shownTexts(*cell), c.texts);
        shot(*cell, c.name);
        // Reused for a service without texts.
        cell->setServiceModel(service(c.templateId, ns::Value::dictionary({})));
        cell->layoutIfNeeded();
        EXPECT_EQ(shownTexts(*cell), std::multiset<std::string>{});
        shot(*cell, std::string(c.name) + "-reused");
        cell->removeFromSuperview();
    }
}

struct RecordingCellDelegate : TemplateCollectionViewCellDelegate {
    std::vector<std::pair<std::string, ns::Value>> opened;
    void templateCellButtonClick(TemplateBaseCollectionViewCell&, ui::Control*, const std::string& pageId,
                                 const ns::Value& data) override {
        opened.emplace_back(pageId, data);
    }
};

// The tag of template 12 opens what the cell opens, page and input alike.
TEST_F(TemplateCells, TheTagOfTemplate12OpensTheCellsPage) {
    auto cell = TemplateID12Cell::createWithFrame({0, 0, 320, 103});
    auto delegate = std::make_shared<RecordingCellDelegate>();
    cell->setDelegate(delegate);
    window->addSubview(cell);
    cell->setServiceModel(service(12, ns::Value::dictionary({{"ju", "110502"},
                                                             {"bu", "查看"},
                                                             {"pm", R"({"ju": {"from": "home"}})"}})));
    cell->layoutIfNeeded();
    auto touch = ui::testing::tap(*cell->contentButton());
    ASSERT_TRUE(touch);
    EXPECT_EQ(touch->view().get(), cell->contentButton().get());
    ASSERT_EQ(delegate->opened.size(), 1u);
    EXPECT_EQ(delegate->opened[0].first, cell->nextViewControllerID());
    EXPECT_EQ(delegate->opened[0].first, "110502");
    EXPECT_EQ(delegate->opened[0].second, cell->nextViewControllerInputData());
    EXPECT_EQ(delegate->opened[0].second["from"].stringValue(), "home");
    cell->removeFromSuperview();
}

// A tile reused for a longer text shows it whole: its labels are not as
// narrow as the text it showed before.
TEST_F(TemplateCells, AReusedTileShowsALongerTextWhole) {
    for (long id : {1L, 17L}) {
        SCOPED_TRACE(id);
        auto cell = id == 1 ? TemplateBaseCollectionViewCellPtr(TemplateID1Cell::createWithFrame({0, 0, 187, 77}))
                            : TemplateBaseCollectionViewCellPtr(TemplateID17Cell::createWithFrame({0, 0, 187, 77}));
        window->addSubview(cell);
        auto& tile = dynamic_cast<TemplateTileCell&>(*cell);
        cell->setServiceModel(service(id, ns::Value::dictionary({{"ta", "猜延误"}, {"tb", "赚旅豆"}})));
        cell->setServiceModel(service(id, ns::Value::dictionary({{"ta", "手机选座"}, {"tb", "快人一步"}})));
        cell->layoutIfNeeded();
        for (const auto& label : {tile.titleLabel(), tile.subTitleLabel()})
            EXPECT_GE(label->frame().size.width + 0.01, label->sizeThatFits({0, 0}).width) << label->text();
        cell->removeFromSuperview();
    }
}

}  // namespace template_cells_test
