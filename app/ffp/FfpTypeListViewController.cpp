#include "app/ffp/FfpTypeListViewController.h"

#include "ZelCore/Models/ServerReply.h"
#include "app/ffp/AddFfpCardViewController.h"
#include "app/ffp/FfpCalls.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/TTTableImageItem.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

ZEL_DEFINE_CLASS(FfpTypeListViewController)

namespace ffp_type_list_detail {

constexpr const char* kCellIdentifier = "FfpTypeListCell";
constexpr long kTileTag = 1, kAddedTag = 2;

ui::TableViewCellPtr makeCell() {
    auto cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, kCellIdentifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(qorinColor::hexColor("eeeeef"));
    auto tile = std::make_shared<TTTableImageItem>();
    tile->initWithFrame(AdaptiveRectMake(15, 0, 290, 118));
    tile->layer()->setCornerRadius(4);
    tile->setClipsToBounds(true);
    tile->setTag(kTileTag);
    cell->contentView()->addSubview(tile);
    auto added = ui::Label::createWithFrame(tile->frame());
    added->setBackgroundColor(ui::Color::colorWithWhite(0, 0.5));
    added->setTextColor(ui::Color::whiteColor());
    added->setTextAlignment(ui::TextAlignment::Center);
    added->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(18)));
    added->setText("已添加");
    added->layer()->setCornerRadius(4);
    added->setClipsToBounds(true);
    added->setTag(kAddedTag);
    cell->contentView()->addSubview(added);
    return cell;
}

}  // namespace ffp_type_list_detail

void FfpTypeListViewController::viewDidLoad() {
    FfpScreen::viewDidLoad();
    setTitle("添加常客卡");
    tableView_ = ui::TableView::createWithFrame(ZelExtend::clientRect(*this), ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self<FfpTypeListViewController>()));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self<FfpTypeListViewController>()));
    view()->addSubview(tableView_);
}

void FfpTypeListViewController::viewWillAppear(bool animated) {
    FfpScreen::viewWillAppear(animated);
    send(ffpCalls::kTypeList, ns::Value::dictionary({{"screenWidth", ZelScreenMetrics::screenWidth()}}), 0);
}

void FfpTypeListViewController::replyArrived(long api, const ns::Value& reply) {
    if (api != ffpCalls::kTypeList) return;
    // A failure keeps the programmes on show.
    const ServerReply r(reply);
    const ns::Value& list = r.success()["supportFFPAirlines"];
    if (!r.succeeded() || !list.isArray()) {
        CustomAlertView::getInstance()->show(r.message("航空公司列表获取失败，请稍后再试"));
        return;
    }
    ffpTypeListArray_ = list;
    tableView_->reloadData();
}

long FfpTypeListViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return ffpTypeListArray_.isArray() ? static_cast<long>(ffpTypeListArray_.count()) : 0;
}

ui::TableViewCellPtr FfpTypeListViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                               const ui::IndexPath& path) {
    namespace d = ffp_type_list_detail;
    auto cell = table.dequeueReusableCellWithIdentifier(d::kCellIdentifier);
    if (!cell) cell = d::makeCell();
    const ns::Value& entry = ffpTypeListArray_[path.row];
    // The programme's own placeholder, named by its code.
    const std::string placeholder = "ffptype_" + entry["airlineCode"].stringValue();
    auto views = cell->contentView()->subviews();
    for (const auto& v : views) {
        if (v->tag() == d::kTileTag)
            if (auto tile = std::dynamic_pointer_cast<TTTableImageItem>(v))
                tile->loadURL(entry["ffpIOSPicUrl"].stringValue(), ui::Image::imageNamed(placeholder));
        if (v->tag() == d::kAddedTag) v->setHidden(!entry["added"].boolValue());
    }
    return cell;
}

std::optional<double> FfpTypeListViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                  const ui::IndexPath&) {
    return AdaptiveRectMake(0, 0, 0, 134).size.height;
}

std::optional<double> FfpTypeListViewController::tableViewHeightForHeaderInSection(ui::TableView&, long) {
    return AdaptiveRectMake(0, 0, 0, 25).size.height;
}

ui::ViewPtr FfpTypeListViewController::tableViewViewForHeaderInSection(ui::TableView& table, long section) {
    auto header = ui::View::createWithFrame(
        {0, 0, table.bounds().size.width, *tableViewHeightForHeaderInSection(table, section)});
    header->setBackgroundColor(ui::Color::clearColor());
    return header;
}

void FfpTypeListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, false);
    const ns::Value& entry = ffpTypeListArray_[path.row];
    if (!entry.isDictionary() || entry["added"].boolValue()) return;
    auto form = AddFfpCardViewController::create();
    form->setAirCode(entry["airlineCode"].stringValue());
    form->setIfNeedVeriCode(entry["ifNeedVeriCode"].integerValue() == 1);
    push(form);
}
