/*
 * Lists the texts of dataArray_ in one table and hands the chosen row's index to the delegate.
 * viewDidLoad sizes the table from the row count at that moment, so setDataArray has to come
 * before the view loads. The table then asks this object for its rows, and a tap notifies the
 * delegate and pops the screen.
 */
#include "app/checkin/IDTypeSelectViewController.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(IDTypeSelectViewController)

void IDTypeSelectViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("证件类型");
    auto me = self<IDTypeSelectViewController>();
    const double L6 = ZelScreenMetrics::length375(6), rowHeight = ZelScreenMetrics::length375(60);
    // The height is row count times rowHeight, which must stay equal to what
    // tableViewHeightForRowAtIndexPath returns, or rows are cut off or space is left over.
    listView_ = ui::TableView::createWithFrame(
        {0, L6, view()->bounds().size.width, rowHeight * static_cast<double>(dataArray_.size())}, ui::TableViewStyle::Plain);
    listView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    listView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    listView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    view()->addSubview(listView_);
}

long IDTypeSelectViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(dataArray_.size());
}

std::optional<double> IDTypeSelectViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return ZelScreenMetrics::length375(60);
}

ui::TableViewCellPtr IDTypeSelectViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCellWithIdentifier("identifier");
    if (!cell) cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "identifier");
    if (static_cast<std::size_t>(path.row) < dataArray_.size()) {
        cell->textLabel()->setText(dataArray_[static_cast<std::size_t>(path.row)]);
        cell->textLabel()->setTextColor(qorinColor::hexColor("#5E5E5E"));
    }
    return cell;
}

void IDTypeSelectViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    // The delegate hears of the choice before the pop; if it is already gone, the screen still
    // closes.
    if (auto d = delegate()) d->IDTypeSelect(path.row);
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
