/*
 * Edits the row sections in place. The plain append, the update and the delete reach section 0
 * through firstSection, which makes it when missing, while objectAtIndex only reads and creates
 * nothing.
 */
#include "app/uifoundation/ZelTableViewModel.h"

#include "ZelCore/Models/BaseObject.h"

ZEL_DEFINE_CLASS(ZelTableViewModel)

ZelTableViewModel::Section& ZelTableViewModel::firstSection() {
    if (arySection_.empty()) arySection_.emplace_back();
    return arySection_.front();
}

void ZelTableViewModel::addMore(const ns::Array& rows) {
    Section& s = firstSection();
    s.insert(s.end(), rows.begin(), rows.end());
}

void ZelTableViewModel::addMore(const ns::Array& rows, long atSectionOrAtEnd) {
    // With two sections, index 1 extends the second, while 2, 7 or -1 each add a third: the new
    // section lands at the end, not at the index given.
    if (atSectionOrAtEnd >= 0 && std::size_t(atSectionOrAtEnd) < arySection_.size()) {
        Section& s = arySection_[std::size_t(atSectionOrAtEnd)];
        s.insert(s.end(), rows.begin(), rows.end());
    } else {
        arySection_.push_back(rows);
    }
}

ns::Value ZelTableViewModel::objectAtIndex(std::size_t index) const {
    if (arySection_.empty() || index >= arySection_.front().size()) return ns::Value();
    return arySection_.front()[index];
}

void ZelTableViewModel::removeAllData() { arySection_ = {}; }

void ZelTableViewModel::updateMore(const std::shared_ptr<BaseObject>& model) {
    Section& s = firstSection();
    for (std::size_t i = s.size(); i-- > 0;) {
        auto row = s[i].objectAs<BaseObject>();
        if (row && row->compareWithModel(model)) row->updateWithModel(model);
    }
}

void ZelTableViewModel::deleteModel(const std::shared_ptr<BaseObject>& model) {
    Section& s = firstSection();
    // Walking backwards keeps the remaining indexes valid: erasing row 3 shifts only rows already
    // checked. An empty section ends the loop at once.
    for (std::size_t i = s.size(); i-- > 0;) {
        auto row = s[i].objectAs<BaseObject>();
        if (row && row->compareWithModel(model)) s.erase(s.begin() + std::ptrdiff_t(i));
    }
}
