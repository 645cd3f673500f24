/*
 * Shows the saved pictures in a grid of four columns, records taps and hands the chosen images to
 * a delegate. viewDidLoad fills files_ and makes one button per file, so files_ and marks_ share
 * their indexes, and picked_ holds such indexes in pick order. A tap calls toggle, which changes
 * picked_ and has redrawMarks repaint the buttons from it. done and cancel dismiss the picker
 * before they report.
 */
#include "app/community/ReviewAlbumPickerController.h"

#include <algorithm>

#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ImagePickerController.h"
#include "ui/SavedPhotosAlbum.h"

ZEL_DEFINE_CLASS(ReviewAlbumPickerController)

bool ReviewAlbumPickerController::albumAvailable() {
    return ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerControllerSourceType::SavedPhotosAlbum);
}

void ReviewAlbumPickerController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("相机胶卷");
    navigationItem()->setLeftBarButtonItem(qorinBarButton::defaultBarButtonItem(
        "取消", zelAction(self<ReviewAlbumPickerController>(), &ReviewAlbumPickerController::cancel)));
    navigationItem()->setRightBarButtonItem(qorinBarButton::defaultBarButtonItem(
        "完成", zelAction(self<ReviewAlbumPickerController>(), &ReviewAlbumPickerController::done)));
    // Filtering happens before the grid is built. Each button keeps its index into files_, so the
    // list must not be reordered afterwards.
    for (const auto& f : ui::SavedPhotosAlbum::albumFiles())
        if (ui::SavedPhotosAlbum::kindOfFile(f) == ui::SavedPhotosAlbum::ItemKind::Picture) files_.push_back(f);

    const cg::Rect client = ZelExtend::clientRect(*this);
    grid_ = ui::ScrollView::createWithFrame(client);
    grid_->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(grid_);
    // Four tiles need five gaps, counting both edges. A width of 320 gives (320 - 20) / 4 = 75 a
    // side.
    const double w = client.size.width, gap = 4, side = (w - 5 * gap) / 4;
    // The controller holds the buttons through marks_; a strong pointer in their actions would
    // close a cycle and keep it alive.
    std::weak_ptr<ReviewAlbumPickerController> weak = self<ReviewAlbumPickerController>();
    for (std::size_t i = 0; i < files_.size(); ++i) {
        // At side 75, file 5 falls in column 1 of row 1, so x and y are both 4 + 79 = 83.
        const double x = gap + double(i % 4) * (side + gap), y = gap + double(i / 4) * (side + gap);
        auto tile = ui::ImageView::createWithFrame({x, y, side, side});
        tile->setImage(ui::Image::imageWithContentsOfFile(files_[i]));
        tile->setContentMode(ui::ViewContentMode::ScaleAspectFill);
        tile->setClipsToBounds(true);
        grid_->addSubview(tile);
        // A button of the same frame lies over each picture. It takes the tap and carries the veil
        // and number, so it has to be added after the tile.
        auto mark = ui::Button::buttonWithType<ui::Button>(ui::ButtonType::Custom);
        mark->setFrame({x, y, side, side});
        mark->setTag(kTileTagBase + long(i));
        mark->titleLabel()->setFont(ui::Font::systemFontOfSize(20));
        mark->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
        zelAddAction(*mark, [weak, i](ui::Control&) {
            if (auto s = weak.lock()) s->toggle(i);
        });
        grid_->addSubview(mark);
        marks_.push_back(mark);
    }
    // Adding 3 rounds the division up: 5 files make 8 / 4 = 2 rows and a height of 4 + 2 * 79 =
    // 162. No files make 0 rows.
    const double rows = double((files_.size() + 3) / 4);
    grid_->setContentSize({w, gap + rows * (side + gap)});
    redrawMarks();
}

void ReviewAlbumPickerController::toggle(std::size_t i) {
    if (i >= files_.size()) return;
    auto it = std::find(picked_.begin(), picked_.end(), i);
    // Unpicking comes first, so it works even at the limit. Erasing closes the gap: of picks 4, 7,
    // 2, dropping 7 moves file 2 from third to second place. With a maximum of 0 nothing can be
    // picked.
    if (it != picked_.end())
        picked_.erase(it);
    else if (long(picked_.size()) < maximum_)
        picked_.push_back(i);
    redrawMarks();
}

// Repaints every mark, not just the tapped one, because one unpick can change the numbers of
// others.
void ReviewAlbumPickerController::redrawMarks() {
    for (std::size_t i = 0; i < marks_.size(); ++i) {
        auto it = std::find(picked_.begin(), picked_.end(), i);
        const bool on = it != picked_.end();
        // A picked picture shows its place in the pick order on a green veil.
        marks_[i]->setBackgroundColor(on ? qorinColor::hexColor("#53ab3a").colorWithAlphaComponent(0.55)
                                         : ui::Color::clearColor());
        marks_[i]->setTitle(on ? std::to_string(it - picked_.begin() + 1) : std::string(), ui::ControlStateNormal);
    }
}

void ReviewAlbumPickerController::done() {
    std::vector<ui::ImagePtr> images;
    // The files are read again, in pick order. One that no longer loads is left out, so the
    // delegate may get fewer images than were picked.
    for (std::size_t i : picked_)
        if (auto image = ui::Image::imageWithContentsOfFile(files_[i])) images.push_back(image);
    auto d = delegate();
    // The closure holds its own copies of the delegate pointer and the images, so it does not need
    // this controller to outlive the dismissal.
    auto finish = [d, images] {
        if (d) d->albumPickerDidFinishPicking(images);
    };
    // The delegate is told from the dismissal's completion; without a navigation controller there
    // is nothing to dismiss, and it is told at once.
    if (auto* nav = navigationController())
        nav->dismissViewControllerAnimated(true, finish);
    else
        finish();
}

// Follows the same order as done but leaves picked_ unread, so no image is loaded.
void ReviewAlbumPickerController::cancel() {
    auto d = delegate();
    auto finish = [d] {
        if (d) d->albumPickerDidCancel();
    };
    if (auto* nav = navigationController())
        nav->dismissViewControllerAnimated(true, finish);
    else
        finish();
}
