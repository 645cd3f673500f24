#pragma once
// The contact list's row of a contact who is no friend: name, number and
// the invitation button at the right (the list sets its title and action).

#include <string>
#include <utility>

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class NoneFriendsCell : public ui::TableViewCell {
    ZEL_VIEW(NoneFriendsCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    // The name and number labels of a contact row, added to the view (the friend row has them too).
    static std::pair<ui::LabelPtr, ui::LabelPtr> addNameAndPhoneLabels(ui::View& into);

    const ui::LabelPtr& nameLabel() const { return nameLabel_; }
    const ui::LabelPtr& phoneLabel() const { return phoneLabel_; }
    const ui::ButtonPtr& btn() const { return btn_; }

private:
    ui::LabelPtr nameLabel_, phoneLabel_;
    ui::ButtonPtr btn_;
};
