// Capture pages: the image picker's photo library and camera (live, and the
// picture taken), the text-message composer, and a list pulled to refresh.

#include "Gallery.h"
#include "mf/MessageComposeViewController.h"
#include "ns/Clock.h"
#include "ui/Font.h"
#include "ui/ImagePickerController.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/RefreshControl.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/ViewController.h"

namespace gallery {
namespace capture_pages {

ui::ViewControllerPtr presenter(ui::Window& window) {
    auto root = ui::ViewController::create();
    root->view()->setBackgroundColor(ui::Color::groupTableViewBackgroundColor());
    ui::setRootViewController(window, root);
    window.makeKeyAndVisible();
    return root;
}

ui::ImagePickerControllerPtr showPicker(ui::Window& window, ui::ImagePickerControllerSourceType source) {
    auto picker = ui::ImagePickerController::create();
    picker->setSourceType(source);
    presenter(window)->presentViewController(picker, false);
    ns::Clock::advanceBy(0.3);
    return picker;
}

void buildLibrary(ui::Window& window) { showPicker(window, ui::ImagePickerControllerSourceType::PhotoLibrary); }

void buildCamera(ui::Window& window) { showPicker(window, ui::ImagePickerControllerSourceType::Camera); }

void buildReview(ui::Window& window) {
    auto picker = showPicker(window, ui::ImagePickerControllerSourceType::Camera);
    picker->takePicture();
    ns::Clock::advanceBy(0.3);
}

void buildComposer(ui::Window& window) {
    auto composer = mf::MessageComposeViewController::create();
    composer->setRecipients({"13800138000"});
    composer->setBody("我正在关注航班 CA1501 北京首都—上海虹桥，计划 08:00 起飞。下载云翼行记查看实时动态。");
    presenter(window)->presentViewController(composer, false);
}

class Days : public ui::TableViewDataSource {
public:
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 12; }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override {
        static const char* kRows[] = {"签到 +5 旅豆", "兑换 航空杂志", "竞猜 CA1501 准点", "邀请好友 +20 旅豆"};
        auto cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "row");
        cell->textLabel()->setText(kRows[ip.row % 4]);
        return cell;
    }
};

void buildRefresh(ui::Window& window) {
    auto screen = ui::ViewController::create();
    screen->setTitle("我的旅豆");
    screen->setEdgesForExtendedLayout(ui::RectEdgeNone);
    auto nav = ui::NavigationController::createWithRootViewController(screen);
    ui::setRootViewController(window, nav);
    window.makeKeyAndVisible();
    static auto days = std::make_shared<Days>();
    auto table = ui::TableView::createWithFrame(screen->view()->bounds(), ui::TableViewStyle::Plain);
    table->setDataSource(days);
    screen->view()->addSubview(table);
    auto refresh = ui::RefreshControl::create();
    refresh->setAttributedTitle("正在刷新…");
    table->addSubview(refresh);
    table->reloadData();
    refresh->beginRefreshing();
    table->setContentOffset({0, -table->contentInset().top});
}

const PageRegistration library({"capture-1-photo-library", buildLibrary, 0.5});
const PageRegistration camera({"capture-2-camera", buildCamera, 0.5});
const PageRegistration review({"capture-3-camera-picture", buildReview, 0.5});
const PageRegistration composer({"capture-4-message-composer", buildComposer, 0.5});
const PageRegistration refresh({"capture-5-refresh-control", buildRefresh, 0.5});

}  // namespace capture_pages
}  // namespace gallery
