// The lists: a city table with a search bar, pinned section headers and an
// index (at the top and scrolled), a grouped settings table with its
// accessories and editing controls, a table in editing with a tool bar, a
// collection view of tiles, and a picker under a tool bar.

#include <memory>
#include <string>
#include <vector>

#include "Gallery.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/PickerView.h"
#include "ui/SearchBar.h"
#include "ui/Switch.h"
#include "ui/TableView.h"
#include "ui/Toolbar.h"

namespace gallery {
namespace list_pages {

// Shared by the builders and data sources below; kGreen colours the section index and kPage backs
// the collection and picker pages.
const ui::Color kGreen = ui::Color::fromRGB(0x76bc55);
const ui::Color kHeaderGrey = ui::Color::fromRGB(0xe9e9e9);
const ui::Color kHeaderText = ui::Color::fromRGB(0x767676);
const ui::Color kPage = ui::Color::fromRGB(0xf3f3f3);

// The tables hold their data sources weakly; the pages keep them for the run.
std::vector<std::shared_ptr<void>>& keep() {
    // Created on first use and alive until the program ends. A shared_ptr<void> can hold the
    // unrelated data source classes and still destroys each one as its real type. Nothing is
    // removed, so every page built adds one entry.
    static std::vector<std::shared_ptr<void>> k;
    return k;
}

// The pointers refer to string literals, so a City owns nothing and can be copied freely.
struct City {
    const char* name;
    const char* code;
    const char* english;
};

// One table section. The title feeds both the header strip and the index down the side.
struct Letter {
    const char* title;
    std::vector<City> cities;
};

const std::vector<Letter>& cities() {
    // Built once, on the first call, and shared by reference afterwards. The order matters: a
    // position in this list is the section number, so 0 is 热门, 1 is A and 2 is B, and both city
    // pages address section 2 directly. Popular cities appear again under their letter, for
    // example 北京 in sections 0 and 2, so a code does not identify a single row.
    static const std::vector<Letter> all = {
        {"热门", {{"北京", "PEK", "Beijing"}, {"上海", "SHA", "Shanghai"}, {"广州", "CAN", "Guangzhou"}}},
        {"A", {{"安庆", "AQG", "Anqing"}, {"鞍山", "AOG", "Anshan"}, {"澳门", "MFM", "Macau"}}},
        {"B",
         {{"北京", "PEK", "Beijing"},
          {"包头", "BAV", "Baotou"},
          {"保山", "BSD", "Baoshan"},
          {"北海", "BHY", "Beihai"}}},
        {"C",
         {{"成都", "CTU", "Chengdu"},
          {"重庆", "CKG", "Chongqing"},
          {"长沙", "CSX", "Changsha"},
          {"长春", "CGQ", "Changchun"},
          {"常州", "CZX", "Changzhou"}}},
        {"D",
         {{"大连", "DLC", "Dalian"}, {"丹东", "DDG", "Dandong"}, {"大理", "DLU", "Dali"}, {"敦煌", "DNH", "Dunhuang"}}},
        {"G", {{"广州", "CAN", "Guangzhou"}, {"桂林", "KWL", "Guilin"}, {"贵阳", "KWE", "Guiyang"}}},
        {"H",
         {{"杭州", "HGH", "Hangzhou"},
          {"哈尔滨", "HRB", "Harbin"},
          {"海口", "HAK", "Haikou"},
          {"合肥", "HFE", "Hefei"},
          {"呼和浩特", "HET", "Hohhot"}}},
        {"K", {{"昆明", "KMG", "Kunming"}, {"喀什", "KHG", "Kashgar"}}},
        {"L", {{"拉萨", "LXA", "Lhasa"}, {"兰州", "LHW", "Lanzhou"}, {"丽江", "LJG", "Lijiang"}}},
        {"N", {{"南京", "NKG", "Nanjing"}, {"南宁", "NNG", "Nanning"}, {"宁波", "NGB", "Ningbo"}}},
        {"S",
         {{"上海", "SHA", "Shanghai"},
          {"深圳", "SZX", "Shenzhen"},
          {"沈阳", "SHE", "Shenyang"},
          {"三亚", "SYX", "Sanya"}}},
        {"W", {{"武汉", "WUH", "Wuhan"}, {"乌鲁木齐", "URC", "Urumqi"}}},
        {"X", {{"西安", "XIY", "Xi'an"}, {"厦门", "XMN", "Xiamen"}, {"西宁", "XNN", "Xining"}}},
        {"Z", {{"郑州", "CGO", "Zhengzhou"}, {"珠海", "ZUH", "Zhuhai"}}},
    };
    return all;
}

// The city list: subtitle rows, grey letter strips, a green index.
class CityList : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // Section and row numbers index cities() without a range check. That holds as long as both
    // counts come from the same list, as they do here.
    long tableViewNumberOfRowsInSection(ui::TableView&, long s) override {
        return long(cities()[std::size_t(s)].cities.size());
    }
    std::optional<long> numberOfSectionsInTableView(ui::TableView&) override { return long(cities().size()); }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tv, const ui::IndexPath& p) override {
        // Takes a scrolled-off cell if there is one and creates one otherwise. Both texts are set
        // again on every call, so a reused cell shows nothing of its former row.
        auto cell = tv.dequeueReusableCellWithIdentifier("citycode");
        if (!cell) cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Subtitle, "citycode");
        const City& c = cities()[std::size_t(p.section)].cities[std::size_t(p.row)];
        // Gives, for example, 北京(PEK), with the English name on the second line.
        cell->textLabel()->setText(std::string(c.name) + "(" + c.code + ")");
        cell->detailTextLabel()->setText(c.english);
        cell->detailTextLabel()->setTextColor(ui::Color::fromRGB(0x858585));
        return cell;
    }
    std::optional<std::vector<std::string>> sectionIndexTitlesForTableView(ui::TableView&) override {
        std::vector<std::string> titles;
        // One title per section in the same order, so that an index entry and its section share a
        // position. The two-character 热门 is cut to 热 to match the single letters. Wrapping the
        // literal in std::string makes this a comparison of text, not of pointers.
        for (const auto& l : cities()) titles.push_back(l.title == std::string("热门") ? "热" : l.title);
        return titles;
    }
    // Must agree with the strip height in tableViewViewForHeaderInSection(), and
    // buildCitiesScrolled() uses the same 20 for its offset.
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 20; }
    ui::ViewPtr tableViewViewForHeaderInSection(ui::TableView& tv, long s) override {
        // The strip takes the table's current width, so the grey runs from edge to edge.
        auto strip = ui::View::createWithFrame({0, 0, tv.bounds().size.width, 20});
        strip->setBackgroundColor(kHeaderGrey);
        auto label = ui::Label::createWithFrame({5, 0, 200, 20});
        label->setText(cities()[std::size_t(s)].title);
        label->setFont(ui::Font::systemFontOfSize(13));
        label->setTextColor(kHeaderText);
        // No background of its own, so the grey strip shows behind the text.
        label->setBackgroundColor(std::nullopt);
        strip->addSubview(label);
        return strip;
    }
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 50; }
};

// Common base of both city pages: it makes the table, puts it into the window and returns it so
// the caller can select or scroll.
ui::TableViewPtr cityTable(ui::Window& window) {
    auto list = std::make_shared<CityList>();
    // Has to happen before the function returns. The local pointer is the sole other owner, and
    // the table would be left without its data.
    keep().push_back(list);
    // Starts 20 points down and ends at 568, the bottom of the default window.
    auto table = ui::TableView::createWithFrame({0, 20, 320, 548}, ui::TableViewStyle::Plain);
    table->setSectionIndexColor(kGreen);
    table->setSectionIndexBackgroundColor(ui::Color::clearColor());
    table->setDataSource(list);
    table->setDelegate(list);

    // The header is 60 points high and the search bar 44, which leaves 16 points of white before
    // the first section.
    auto header = ui::View::createWithFrame({0, 0, 320, 60});
    header->setBackgroundColor(ui::Color::whiteColor());
    auto search = ui::SearchBar::createWithFrame({0, 0, 320, 44});
    search->setBarTintColor(ui::Color::whiteColor());
    search->setPlaceholder("可输入城市名、英文名、三字码");
    header->addSubview(search);
    // The header scrolls with the rows and pushes section 0 down to y 60.
    table->setTableHeaderView(header);
    window.setBackgroundColor(ui::Color::whiteColor());
    window.addSubview(table);
    return table;
}

void buildCities(ui::Window& window) {
    auto table = cityTable(window);
    // Section 2, row 0 is 北京 under B, not the entry in the popular group. Scroll position None
    // leaves the table at its top.
    table->selectRowAtIndexPath(ui::IndexPath{2, 0}, false, ui::TableViewScrollPosition::None);
}

void buildCitiesScrolled(ui::Window& window) {
    auto table = cityTable(window);
    // Lays the table out first, so that the section positions and the content size are settled
    // before the offset is worked out.
    table->layoutIfNeeded();
    // Moves 20 points, one header height, past the start of section B, so its header must be
    // pinned to be seen. In numbers: 60 for the table header, then two sections of 20 + 3 * 50 =
    // 170 each put section 2 at 400, and the offset becomes 420.
    table->setContentOffset({0, table->rectForSection(2).minY() + 20});
    // The indicators show for a moment only; the 0.1 seconds in this page's registration let the
    // picture catch them.
    table->flashScrollIndicators();
}

// Settings in groups: switches, values, checkmarks and a detail button.
class Settings : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // These counts of 3, 2 and 3 must match the arrays in tableViewCellForRowAtIndexPath(), which
    // are indexed by row without a check.
    long tableViewNumberOfRowsInSection(ui::TableView&, long s) override { return s == 0 ? 3 : s == 1 ? 2 : 3; }
    std::optional<long> numberOfSectionsInTableView(ui::TableView&) override { return 3; }
    std::optional<std::string> tableViewTitleForHeaderInSection(ui::TableView&, long s) override {
        if (s == 0) return "通知";
        if (s == 1) return "语言";
        return "我的关注";
    }
    std::optional<std::string> tableViewTitleForFooterInSection(ui::TableView&, long s) override {
        if (s == 0) return std::string("关闭后将不再收到航班动态的推送消息。");
        // Nullopt means no footer; the notification group is the one section that has a text.
        return std::nullopt;
    }
    std::optional<bool> tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& p) override {
        // Works together with the setEditing call in buildGrouped(): sections 0 and 1 stay
        // ordinary rows while the table is in editing.
        return p.section == 2;
    }
    std::optional<std::string> tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(
        ui::TableView&, const ui::IndexPath&) override {
        // Replaces the standard wording of the delete confirmation button, since removing a row
        // here means unfollowing a flight.
        return std::string("取消关注");
    }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& p) override {
        using ui::TableViewCellAccessoryType;
        // Picks the style by what the row shows. Section 0, row 2 needs a value at the right
        // (Value1), section 2 needs a second line (Subtitle), and the rest make do with a title.
        // The detail label is touched in just those first two cases, because the Default style has
        // none.
        const auto style = p.section == 0 && p.row == 2 ? ui::TableViewCellStyle::Value1
                           : p.section == 2             ? ui::TableViewCellStyle::Subtitle
                                                        : ui::TableViewCellStyle::Default;
        // A new cell for each call, with no dequeuing, so a switch or checkmark cannot carry over
        // to a row of another kind.
        auto cell = ui::TableViewCell::createWithStyle(style, std::string());
        if (p.section == 0) {
            const char* titles[] = {"航班动态提醒", "值机提醒", "清除缓存"};
            cell->textLabel()->setText(titles[p.row]);
            if (p.row < 2) {
                // A switch brings its own size and the cell places its accessory view, so the
                // frame can be zero.
                auto sw = ui::Switch::createWithFrame(cg::RectZero);
                // Row 0 is on and row 1 is off, which shows both states in one picture.
                sw->setOn(p.row == 0);
                cell->setAccessoryView(sw);
                // The switch is the control in these rows, so the row itself does not highlight.
                cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            } else {
                cell->detailTextLabel()->setText("12.5 MB");
                cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
            }
        } else if (p.section == 1) {
            cell->textLabel()->setText(p.row == 0 ? "简体中文" : "English");
            // The checkmark marks the chosen language; the other row gets no accessory.
            if (p.row == 0) cell->setAccessoryType(TableViewCellAccessoryType::Checkmark);
        } else {
            const char* flights[] = {"CA1501  北京 → 上海", "MU5101  北京 → 上海", "CZ3102  广州 → 北京"};
            const char* times[] = {"今天 08:30  计划", "今天 10:00  延误", "明天 07:45  计划"};
            cell->textLabel()->setText(flights[p.row]);
            cell->detailTextLabel()->setText(times[p.row]);
            cell->detailTextLabel()->setTextColor(ui::Color::fromRGB(0x858585));
            cell->setAccessoryType(TableViewCellAccessoryType::DetailButton);
        }
        return cell;
    }
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& p) override {
        // The flights carry two lines of text and need 56 points; the single-line rows keep 44.
        return p.section == 2 ? 56.0 : 44.0;
    }
};

void buildGrouped(ui::Window& window) {
    window.setBackgroundColor(ui::Color::whiteColor());
    auto settings = std::make_shared<Settings>();
    // Ownership goes to keep() for the same reason as in cityTable().
    keep().push_back(settings);
    auto table = ui::TableView::createWithFrame({0, 20, 320, 548}, ui::TableViewStyle::Grouped);
    table->setDataSource(settings);
    table->setDelegate(settings);
    window.addSubview(table);
    // Only the followed flights can be edited: they show their delete controls.
    table->setEditing(true, false);
}

// The message list in editing, with the bar that deletes.
class Messages : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // Equals the number of titles in the cell method, which looks them up by row without a check.
    // The class gives no section count, so everything is in section 0, the section buildEditing()
    // selects in.
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 9; }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tv, const ui::IndexPath& p) override {
        // Same reuse pattern as in CityList: look for a free cell, create one if there is none,
        // then set every text again.
        auto cell = tv.dequeueReusableCellWithIdentifier("CellIdentifier");
        if (!cell) cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Subtitle, "CellIdentifier");
        const char* titles[] = {"航班动态",   "值机提醒", "积分到账", "系统消息", "航班延误",
                                "登机口变更", "行程提醒", "活动通知", "会员升级"};
        cell->textLabel()->setText(titles[p.row]);
        cell->detailTextLabel()->setText("您关注的航班 CA1501 状态已更新，请及时查看。");
        cell->detailTextLabel()->setTextColor(ui::Color::fromRGB(0x858585));
        return cell;
    }
    // Nine rows of 60 make 540 points against a table height of 504, so 24 points of the last row
    // show above the tool bar.
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 60; }
};

void buildEditing(ui::Window& window) {
    window.setBackgroundColor(ui::Color::whiteColor());
    auto messages = std::make_shared<Messages>();
    keep().push_back(messages);
    // Ends at 20 + 504 = 524, exactly where the tool bar begins.
    auto table = ui::TableView::createWithFrame({0, 20, 320, 504}, ui::TableViewStyle::Plain);
    table->setDataSource(messages);
    table->setDelegate(messages);
    // With this set, editing shows selection circles in place of delete controls, and several rows
    // can be selected at once.
    table->setAllowsMultipleSelectionDuringEditing(true);
    window.addSubview(table);
    table->setEditing(true, false);
    // Comes after editing has begun, because the permission for several selections applies to that
    // mode; in single selection each call would replace the one before.
    for (long r : {1, 2, 5}) table->selectRowAtIndexPath(ui::IndexPath{0, r}, false, ui::TableViewScrollPosition::None);

    auto bar = ui::Toolbar::createWithFrame({0, 524, 320, 44});
    bar->setTintColor(ui::Color::fromRGB(0x53ab3a));
    auto remove = ui::BarButtonItem::createWithTitle(std::string("删除"), ui::BarButtonItemStyle::Done);
    // The item's own tint overrides the bar's green, so just this button is red.
    remove->setTintColor(ui::Color::fromRGB(0xff0000));
    // The two flexible spaces share the free width, which keeps 全选 at the left, the trash icon in
    // between and 删除 at the right.
    bar->setItems({ui::BarButtonItem::createWithTitle(std::string("全选"), ui::BarButtonItemStyle::Plain),
                   ui::BarButtonItem::createWithBarButtonSystemItem(ui::BarButtonSystemItem::FlexibleSpace),
                   ui::BarButtonItem::createWithBarButtonSystemItem(ui::BarButtonSystemItem::Trash),
                   ui::BarButtonItem::createWithBarButtonSystemItem(ui::BarButtonSystemItem::FlexibleSpace), remove});
    window.addSubview(bar);
}

// Tiles of the tool box, four a line, in two titled sections.
class Tools : public ui::CollectionViewDataSource, public ui::CollectionViewDelegateFlowLayout {
public:
    // At four tiles a line, 8 items fill two lines and 6 leave the last line half full. The counts
    // also bound the lookup in the names table, where the second row is padded with two unused
    // entries.
    long collectionViewNumberOfItemsInSection(ui::CollectionView&, long s) override { return s == 0 ? 8 : 6; }
    std::optional<long> numberOfSectionsInCollectionView(ui::CollectionView&) override { return 2; }
    ui::CollectionViewCellPtr collectionViewCellForItemAtIndexPath(ui::CollectionView& cv,
                                                                   const ui::IndexPath& p) override {
        // The identifier must be the one registered in buildCollection(), as no cell is created
        // here by hand.
        auto cell = cv.dequeueReusableCellWithReuseIdentifier("tool", p);
        if (!cell) return nullptr;
        const char* names[2][8] = {{"值机", "航班动态", "机场大屏", "行李", "退改签", "登机牌", "积分", "天气"},
                                   {"汇率", "时差", "签证", "租车", "酒店", "翻译", "", ""}};
        const std::uint32_t colours[] = {0x76bc55, 0x4a90e2, 0xf5a623, 0xe26d5a,
                                         0x9b59b6, 0x50c1c8, 0xf08c2c, 0x7a7f83};
        cell->contentView()->setBackgroundColor(ui::Color::whiteColor());
        cell->contentView()->layer()->setCornerRadius(6);
        // Tags 1 and 2 find the views that an earlier use of this cell left behind. A fresh cell
        // has neither, so they are built once below and afterwards just recoloured and retitled.
        ui::ViewPtr dot = cell->contentView()->viewWithTag(1);
        ui::LabelPtr label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(2));
        // The dot stands for both views: dot and label are added together, so if one is there the
        // other is too.
        if (!dot) {
            // Centres the dot across the tile: with a 65-point cell the x is (65 - 32) / 2 = 16.5.
            // The corner radius of 16, half the side, makes it a circle.
            dot = ui::View::createWithFrame({(cell->bounds().size.width - 32) / 2, 12, 32, 32});
            dot->setTag(1);
            dot->layer()->setCornerRadius(16);
            cell->contentView()->addSubview(dot);
            // Runs from y 50 to 68, below the dot, which ends at 44, and inside the 76-point tile.
            label = ui::Label::createWithFrame({0, 50, cell->bounds().size.width, 18});
            label->setTag(2);
            label->setFont(ui::Font::systemFontOfSize(12));
            label->setTextAlignment(ui::TextAlignment::Center);
            label->setTextColor(ui::Color::fromRGB(0x5e5e5e));
            cell->contentView()->addSubview(label);
        }
        // Shifts section 1 by three colours so that the sections do not start alike: its item 0
        // gets colour 3, and its item 5 wraps round to (5 + 3) % 8 = 0.
        dot->setBackgroundColor(ui::Color::fromRGB(colours[(p.row + p.section * 3) % 8]));
        label->setText(names[p.section][p.row]);
        return cell;
    }
    ui::CollectionReusableViewPtr collectionViewViewForSupplementaryElementOfKind(ui::CollectionView& cv,
                                                                                  const std::string& kind,
                                                                                  const ui::IndexPath& p) override {
        // Section headers follow the same scheme as the tiles: dequeue by the registered
        // identifier, find the label by tag, and create it on first use.
        auto view = cv.dequeueReusableSupplementaryViewOfKind(kind, "title", p);
        if (!view) return nullptr;
        auto label = std::dynamic_pointer_cast<ui::Label>(view->viewWithTag(3));
        if (!label) {
            // Ends at y 34, within the 40 points the layout gives a header.
            label = ui::Label::createWithFrame({12, 10, 200, 24});
            label->setTag(3);
            label->setFont(ui::Font::boldSystemFontOfSize(15));
            label->setTextColor(ui::Color::fromRGB(0x454545));
            view->addSubview(label);
        }
        label->setText(p.section == 0 ? "出行工具" : "境外服务");
        return view;
    }
};

void buildCollection(ui::Window& window) {
    window.setBackgroundColor(ui::Color::whiteColor());
    auto tools = std::make_shared<Tools>();
    keep().push_back(tools);
    auto layout = ui::CollectionViewFlowLayout::create();
    // Four tiles fit a line: of 320 points the insets leave 300, four tiles take 260, and the
    // remaining 40 form three gaps of about 13. A fifth tile would need 325.
    layout->setItemSize({65, 76});
    // No inset at the top, since the header already separates the sections.
    layout->setSectionInset({0, 10, 10, 10});
    layout->setMinimumLineSpacing(8);
    // In a vertically scrolling layout just the height counts; the header takes the width of the
    // collection view.
    layout->setHeaderReferenceSize({0, 40});
    auto cv = ui::CollectionView::createWithFrame({0, 20, 320, 548}, layout);
    cv->setBackgroundColor(kPage);
    // Both registrations come before the data source is set, so that dequeuing under "tool" and
    // "title" can create views from the first request on.
    cv->registerClass(&ui::CollectionViewCell::classObject(), "tool");
    cv->registerClass(&ui::CollectionReusableView::classObject(), ui::kCollectionElementKindSectionHeader, "title");
    cv->setDataSource(tools);
    cv->setDelegate(tools);
    window.addSubview(cv);
}

// Year, month and day wheels under a tool bar, with a search bar above.
class Dates : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    long numberOfComponentsInPickerView(ui::PickerView&) override { return 3; }
    // Component 0 is the year, 1 the month and 2 the day. The day wheel has 31 rows whatever month
    // is chosen.
    long pickerViewNumberOfRowsInComponent(ui::PickerView&, long c) override { return c == 0 ? 10 : c == 1 ? 12 : 31; }
    std::optional<std::string> pickerViewTitleForRow(ui::PickerView&, long row, long c) override {
        // Rows count from 0, so the year wheel runs from 2012 to 2021, while months and days add
        // 1.
        if (c == 0) return std::to_string(2012 + row) + "年";
        if (c == 1) return std::to_string(row + 1) + "月";
        return std::to_string(row + 1) + "日";
    }
    // The wheels take 110 + 80 + 80 = 270 points of the 320-point picker.
    std::optional<double> pickerViewWidthForComponent(ui::PickerView&, long c) override { return c == 0 ? 110 : 80; }
};

void buildPicker(ui::Window& window) {
    window.setBackgroundColor(kPage);
    auto search = ui::SearchBar::createWithFrame({0, 20, 320, 44});
    search->setText("北京");
    search->setShowsCancelButton(true);
    window.addSubview(search);

    auto dates = std::make_shared<Dates>();
    keep().push_back(dates);
    // Spans y 308 to 352, so the picker follows directly below it.
    auto bar = ui::Toolbar::createWithFrame({0, 308, 320, 44});
    bar->setItems({ui::BarButtonItem::createWithBarButtonSystemItem(ui::BarButtonSystemItem::Cancel),
                   ui::BarButtonItem::createWithBarButtonSystemItem(ui::BarButtonSystemItem::FlexibleSpace),
                   ui::BarButtonItem::createWithTitle(std::string("出发日期"), ui::BarButtonItemStyle::Plain),
                   ui::BarButtonItem::createWithBarButtonSystemItem(ui::BarButtonSystemItem::FlexibleSpace),
                   ui::BarButtonItem::createWithBarButtonSystemItem(ui::BarButtonSystemItem::Done)});
    window.addSubview(bar);
    // The height of 0 leaves the size to the picker itself; from y 352 there are 216 points to the
    // bottom of the window.
    auto picker = ui::PickerView::createWithFrame({0, 352, 320, 0});
    picker->setBackgroundColor(ui::Color::whiteColor());
    picker->setDataSource(dates);
    picker->setDelegate(dates);
    window.addSubview(picker);
    // The arguments are row, then component, and the selection comes after the data source so that
    // the rows exist. Rows 4, 4 and 9 read 2016年, 5月 and 10日.
    picker->selectRow(4, 0, false);
    picker->selectRow(4, 1, false);
    picker->selectRow(9, 2, false);
}

const PageRegistration cities1({"lists-1-cities", buildCities, 0});
// The one page here with settling time, because of its flashing scroll indicators; the others are
// pictured right after building.
const PageRegistration cities2({"lists-2-cities-scrolled", buildCitiesScrolled, 0.1});
const PageRegistration grouped({"lists-3-grouped", buildGrouped, 0});
const PageRegistration editing({"lists-4-editing", buildEditing, 0});
const PageRegistration collection({"lists-5-collection", buildCollection, 0});
const PageRegistration picker({"lists-6-picker", buildPicker, 0});

}  // namespace list_pages
}  // namespace gallery
