#pragma once
// The header of one line in a list whose lines open and close: number
// badge, title, detail, the fold arrow and the rules. A tap flips the
// arrow, badge and rules and tells the delegate which way it went.

#include <memory>
#include <string>

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/View.h"

class LineDetailSectionHeaderView;

class LineDetailSectionHeaderViewDelegate {
public:
    virtual ~LineDetailSectionHeaderViewDelegate() = default;
    // nullopt: not answered.
    virtual std::optional<bool> sectionHeaderViewSectionOpened(LineDetailSectionHeaderView&, long) {
        return std::nullopt;
    }
    virtual std::optional<bool> sectionHeaderViewSectionClosed(LineDetailSectionHeaderView&, long) {
        return std::nullopt;
    }
};

class LineDetailSectionHeaderView : public ui::View {
    ZEL_VIEW(LineDetailSectionHeaderView, ui::View)
public:
    static std::shared_ptr<LineDetailSectionHeaderView> createWithFrame(
        const cg::Rect& frame, const std::string& title, const std::string& detail, long section, bool opened,
        std::weak_ptr<LineDetailSectionHeaderViewDelegate> delegate);
    virtual void initWithFrame(const cg::Rect& frame, const std::string& title, const std::string& detail,
                               long section, bool opened, std::weak_ptr<LineDetailSectionHeaderViewDelegate> delegate);
    void toggleAction();

    const ui::LabelPtr& titleLabel() const { return titleLabel_; }
    const ui::LabelPtr& detailLabel() const { return detailLabel_; }
    const ui::ButtonPtr& disclosureButton() const { return disclosureButton_; }
    const ui::ButtonPtr& iconButton() const { return iconButton_; }
    const ui::ButtonPtr& lineUpButton() const { return lineUpButton_; }
    const ui::ButtonPtr& linedownpButton() const { return linedownpButton_; }
    long section() const { return section_; }
    bool opened() const { return opened_; }

private:
    ui::LabelPtr titleLabel_, detailLabel_;
    ui::ButtonPtr disclosureButton_, iconButton_, lineUpButton_, linedownpButton_;
    std::weak_ptr<LineDetailSectionHeaderViewDelegate> delegate_;
    long section_ = 0;
    bool opened_ = false;
};
