/*
 * Declares the row cell and the delegate through which it reports that its buttons have appeared
 * or gone. The owner creates the cell, sets the images, delegate and index path, and fills the
 * public labels directly. The cell keeps its own open or closed state, while the owner uses the
 * reports to keep track of the open row.
 */
#pragma once
// One frequent check-in passenger in the list: a mark, the name, the
// document type and number, the mobile, and the edit and delete buttons that
// a swipe left (or the toggle at the right) shows and a swipe right hides.

#include <memory>
#include <optional>

#include "ui/Button.h"
#include "ui/GestureRecognizer.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/IndexPath.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class TravellerListTableViewCell;

// Both calls come after the fade, not at its start, and have empty defaults, so an implementer
// overrides just what it needs.
class TravellerListTableViewCellDelegate {
public:
    virtual ~TravellerListTableViewCellDelegate() = default;
    virtual void buttonDidShowInCell(TravellerListTableViewCell& cell) { (void)cell; }
    virtual void buttonDidHidenInCell(TravellerListTableViewCell& cell) { (void)cell; }
};

class TravellerListTableViewCell : public ui::TableViewCell, public ui::GestureRecognizerDelegate {
    ZEL_VIEW(TravellerListTableViewCell, ui::TableViewCell)
public:
    static constexpr const char* kIdentifier = "TravellerListTableViewCellIdentifier";

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void prepareForReuse() override;

    void showButtonWithAnimation(bool animated);
    void hideButtonWithAnimation(bool animated);
    void setIsSelected(bool selected);
    void selectedClicked();
    void handlePan(ui::GestureRecognizer& pan);
    std::optional<bool> gestureRecognizerShouldBegin(ui::GestureRecognizer& g) override;

    bool isButtonHiden() const { return isButtonHiden_; }
    bool isSelected() const { return isSelected_; }
    const ui::IndexPath& indexPath() const { return indexPath_; }
    // Must be set for each row before the buttons are shown, since the delegate identifies the row
    // by it.
    void setIndexPath(const ui::IndexPath& p) { indexPath_ = p; }
    // Null when no delegate is set or it has been destroyed; callers test the result.
    std::shared_ptr<TravellerListTableViewCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TravellerListTableViewCellDelegate> d) { delegate_ = std::move(d); }
    void setMarkedImage(ui::ImagePtr i) { markedImage_ = std::move(i); }
    void setUnMarkedImage(ui::ImagePtr i) { unMarkedImage_ = std::move(i); }

    ui::ImageViewPtr markImageView;
    ui::LabelPtr nameLabel, certTypeLabel, certNoLabel, phoneNumberLabel;
    ui::ButtonPtr editButton, deleteButton, toggleButton;
    ui::ImageViewPtr buttonPanel;

private:
    // With tell false the delegate hears nothing.
    void hideButtons(bool animated, bool tell);

    // Starts true to match the panel's initial alpha of 0.
    bool isButtonHiden_ = true;
    bool isSelected_ = false;
    ui::IndexPath indexPath_{0, 0};
    // Weak, because the delegate may own the table and, through it, this cell.
    std::weak_ptr<TravellerListTableViewCellDelegate> delegate_;
    ui::ImagePtr markedImage_, unMarkedImage_;
    double panStartX_ = 0;
};

using TravellerListTableViewCellPtr = std::shared_ptr<TravellerListTableViewCell>;
