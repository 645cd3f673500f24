#pragma once
// The album picker of the review screens: the saved-photos album as a grid
// of pictures (no movies), any of them picked up to a limit, numbered in the
// order they were picked. "完成" hands the pictures over in that order;
// "取消" hands nothing. It is presented in a navigation controller of its own
// and dismisses it itself.

#include <memory>
#include <string>
#include <vector>

#include "app/uifoundation/ZelUIViewController.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ScrollView.h"

class ReviewAlbumPickerDelegate {
public:
    virtual ~ReviewAlbumPickerDelegate() = default;
    virtual void albumPickerDidFinishPicking(const std::vector<ui::ImagePtr>& images) { (void)images; }
    virtual void albumPickerDidCancel() {}
};

class ReviewAlbumPickerController : public ZelUIViewController {
    ZEL_OBJECT(ReviewAlbumPickerController, ZelUIViewController)
public:
    static constexpr long kTileTagBase = 6510000;
    // Is there an album to pick from?
    static bool albumAvailable();

    void viewDidLoad() override;

    long maximumNumberOfSelection() const { return maximum_; }
    void setMaximumNumberOfSelection(long n) { maximum_ = n; }
    std::shared_ptr<ReviewAlbumPickerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ReviewAlbumPickerDelegate> d) { delegate_ = std::move(d); }

    // The album's picture files, in album order.
    const std::vector<std::string>& files() const { return files_; }
    // Indexes into files, in pick order.
    const std::vector<std::size_t>& picked() const { return picked_; }
    // Picks or unpicks file i; past the limit nothing changes.
    void toggle(std::size_t i);
    void done();
    void cancel();

private:
    void redrawMarks();

    long maximum_ = 3;
    std::weak_ptr<ReviewAlbumPickerDelegate> delegate_;
    std::vector<std::string> files_;
    std::vector<std::size_t> picked_;
    std::shared_ptr<ui::ScrollView> grid_;
    std::vector<ui::ButtonPtr> marks_;
};
