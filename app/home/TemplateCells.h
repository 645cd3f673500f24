#pragma once
// The template cells of templates 1 to 19 that have a class: each lays its
// views out once from the frame it is created with, fills them from the
// service's "tdata" on every setServiceModel (so a reused cell shows nothing
// of the service before), and reports its own controls to the delegate with
// the page id as text. Lengths are on the 375-point design.

#include <memory>
#include <string>

#include "app/home/HomeLayout.h"
#include "app/home/TemplateBaseCollectionViewCell.h"
#include "app/home/TemplateHeaderView.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "app/widgets/TTTableImageItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

// Icon, title and subtitle on a left or right background piece (by the
// cell's tag, its item index).
class TemplateID1Cell : public TemplateBaseCollectionViewCell {
    ZEL_VIEW(TemplateID1Cell, TemplateBaseCollectionViewCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void setServiceModel(std::shared_ptr<TemplateServiceModel> service) override;
    ZEL_HOME_VIEW(ui::LabelPtr, titleLabel)
    ZEL_HOME_VIEW(ui::LabelPtr, subTitleLabel)
    ZEL_HOME_VIEW(TTTableImageItemPtr, iconImageView)
    ZEL_HOME_VIEW(ui::ImageViewPtr, bgImageView)
};

// Header, two grey lines and a disabled titled tag.
class TemplateID2Cell : public TemplateBaseCollectionViewCell {
    ZEL_VIEW(TemplateID2Cell, TemplateBaseCollectionViewCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void setServiceModel(std::shared_ptr<TemplateServiceModel> service) override;
    ZEL_HOME_VIEW(TemplateHeaderViewPtr, headerView)
    ZEL_HOME_VIEW(ui::LabelPtr, firstLabel)
    ZEL_HOME_VIEW(ui::LabelPtr, secondLabel)
    ZEL_HOME_VIEW(RoundRectTitleButtonPtr, contentButton)
};

// A tile: icon and title on a left or right background piece.
class TemplateID3Cell : public TemplateBaseCollectionViewCell {
    ZEL_VIEW(TemplateID3Cell, TemplateBaseCollectionViewCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void setServiceModel(std::shared_ptr<TemplateServiceModel> service) override;
    ZEL_HOME_VIEW(ui::LabelPtr, titleLabel)
    ZEL_HOME_VIEW(TTTableImageItemPtr, iconImageView)
    ZEL_HOME_VIEW(ui::ImageViewPtr, bgImageView)
};

// Header over a wide picture; the header opens "ja".
class TemplateID4Cell : public TemplateBaseCollectionViewCell {
    ZEL_VIEW(TemplateID4Cell, TemplateBaseCollectionViewCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void setServiceModel(std::shared_ptr<TemplateServiceModel> service) override;
    void headerViewClick();
    ZEL_HOME_VIEW(TemplateHeaderViewPtr, headerView)
    ZEL_HOME_VIEW(TTTableImageItemPtr, contentImageView)
};

// One picture filling the cell.
class TemplateID5Cell : public TemplateBaseCollectionViewCell {
    ZEL_VIEW(TemplateID5Cell, TemplateBaseCollectionViewCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void setServiceModel(std::shared_ptr<TemplateServiceModel> service) override;
    ZEL_HOME_VIEW(TTTableImageItemPtr, contentImageView)
};

// One picture fitted into the cell (the advertising slot).
class TemplateID6Cell : public TemplateBaseCollectionViewCell {
    ZEL_VIEW(TemplateID6Cell, TemplateBaseCollectionViewCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void setServiceModel(std::shared_ptr<TemplateServiceModel> service) override;
    ZEL_HOME_VIEW(TTTableImageItemPtr, iconImageView)
    ZEL_HOME_VIEW(ui::LabelPtr, titleLabel)
};

// Header and a text of several lines.
class TemplateID7Cell : public TemplateBaseCollectionViewCell {
    ZEL_VIEW(TemplateID7Cell, TemplateBaseCollectionViewCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void setServiceModel(std::shared_ptr<TemplateServiceModel> service) override;
    ZEL_HOME_VIEW(TemplateHeaderViewPtr, headerView)
    ZEL_HOME_VIEW(ui::LabelPtr, contentLabel)
};

// Header and two lines, each with a button.
class TemplateID8Cell : public TemplateBaseCollectionViewCell {
    ZEL_VIEW(TemplateID8Cell, TemplateBaseCollectionViewCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void setServiceModel(std::shared_ptr<TemplateServiceModel> service) override;
    ZEL_HOME_VIEW(TemplateHeaderViewPtr, headerView)
    ZEL_HOME_VIEW(ui::LabelPtr, contentLabelFirst)
    ZEL_HOME_VIEW(ui::LabelPtr, contentLabelSecond)
    ZEL_HOME_VIEW(RoundRectTitleButtonPtr, contentButtonFirst)
    ZEL_HOME_VIEW(RoundRectTitleButtonPtr, contentButtonSecond)
};

// Header, three lines and a picture; the cell is two buttons.
class TemplateID9Cell : public TemplateBaseCollectionViewCell {
    ZEL_VIEW(TemplateID9Cell, TemplateBaseCollectionViewCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void setServiceModel(std::shared_ptr<TemplateServiceModel> service) override;
    ZEL_HOME_VIEW(TemplateHeaderViewPtr, headerView)
    ZEL_HOME_VIEW(ui::LabelPtr, contentLabelFirst)
    ZEL_HOME_VIEW(ui::LabelPtr, contentLabelSecond)
    ZEL_HOME_VIEW(ui::LabelPtr, contentLabelThird)
    ZEL_HOME_VIEW(TTTableImageItemPtr, contentImageView)
    ZEL_HOME_VIEW(ui::ButtonPtr, headerButton)
    ZEL_HOME_VIEW(ui::ButtonPtr, contentFirstButton)
};

// Header and two picture tiles, each a button.
class TemplateID10Cell : public TemplateBaseCollectionViewCell {
    ZEL_VIEW(TemplateID10Cell, TemplateBaseCollectionViewCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void setServiceModel(std::shared_ptr<TemplateServiceModel> service) override;
    ZEL_HOME_VIEW(TemplateHeaderViewPtr, headerView)
    ZEL_HOME_VIEW(TTTableImageItemPtr, contentImageViewFirst)
    ZEL_HOME_VIEW(TTTableImageItemPtr, contentImageViewSecond)
    ZEL_HOME_VIEW(ui::LabelPtr, contentLabelFirst)
    ZEL_HOME_VIEW(ui::LabelPtr, contentLabelSecond)
    ZEL_HOME_VIEW(ui::ButtonPtr, headerButton)
    ZEL_HOME_VIEW(ui::ButtonPtr, contentFirstButton)
    ZEL_HOME_VIEW(ui::ButtonPtr, contentSecondButton)
};

// Header and three pictures with captions, each a button.
class TemplateID11Cell : public TemplateBaseCollectionViewCell {
    ZEL_VIEW(TemplateID11Cell, TemplateBaseCollectionViewCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void setServiceModel(std::shared_ptr<TemplateServiceModel> service) override;
    ZEL_HOME_VIEW(TemplateHeaderViewPtr, headerView)
    ZEL_HOME_VIEW(TTTableImageItemPtr, contentImageViewFirst)
    ZEL_HOME_VIEW(TTTableImageItemPtr, contentImageViewSecond)
    ZEL_HOME_VIEW(TTTableImageItemPtr, contentImageViewThird)
    ZEL_HOME_VIEW(ui::LabelPtr, contentLabelFirst)
    ZEL_HOME_VIEW(ui::LabelPtr, contentLabelSecond)
    ZEL_HOME_VIEW(ui::LabelPtr, contentLabelThird)
    ZEL_HOME_VIEW(ui::ButtonPtr, headerButton)
    ZEL_HOME_VIEW(ui::ButtonPtr, contentFirstButton)
    ZEL_HOME_VIEW(ui::ButtonPtr, contentSecondButton)
    ZEL_HOME_VIEW(ui::ButtonPtr, contentThirdButton)
};

// Header, a grey text and a disabled titled tag.
class TemplateID12Cell : public TemplateBaseCollectionViewCell {
    ZEL_VIEW(TemplateID12Cell, TemplateBaseCollectionViewCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void setServiceModel(std::shared_ptr<TemplateServiceModel> service) override;
    ZEL_HOME_VIEW(TemplateHeaderViewPtr, headerView)
    ZEL_HOME_VIEW(ui::LabelPtr, contentLabel)
    ZEL_HOME_VIEW(RoundRectTitleButtonPtr, contentButton)
};

// Header and a post: round avatar, name, time, text.
class TemplateID15Cell : public TemplateBaseCollectionViewCell {
    ZEL_VIEW(TemplateID15Cell, TemplateBaseCollectionViewCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void setServiceModel(std::shared_ptr<TemplateServiceModel> service) override;
    ZEL_HOME_VIEW(TemplateHeaderViewPtr, headerView)
    ZEL_HOME_VIEW(TTTableImageItemPtr, contentImageView)
    ZEL_HOME_VIEW(ui::LabelPtr, nameLabel)
    ZEL_HOME_VIEW(ui::LabelPtr, timeLabel)
    ZEL_HOME_VIEW(ui::LabelPtr, contentLabel)
};

// Header and two grey lines.
class TemplateID16Cell : public TemplateBaseCollectionViewCell {
    ZEL_VIEW(TemplateID16Cell, TemplateBaseCollectionViewCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void setServiceModel(std::shared_ptr<TemplateServiceModel> service) override;
    ZEL_HOME_VIEW(TemplateHeaderViewPtr, headerView)
    ZEL_HOME_VIEW(ui::LabelPtr, firstLabel)
    ZEL_HOME_VIEW(ui::LabelPtr, secondLabel)
};

// A tile with icon, title and subtitle, laid out again at every binding.
class TemplateID17Cell : public TemplateBaseCollectionViewCell {
    ZEL_VIEW(TemplateID17Cell, TemplateBaseCollectionViewCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void setServiceModel(std::shared_ptr<TemplateServiceModel> service) override;
    ZEL_HOME_VIEW(ui::LabelPtr, titleLabel)
    ZEL_HOME_VIEW(ui::LabelPtr, subTitleLabel)
    ZEL_HOME_VIEW(TTTableImageItemPtr, iconImageView)
    ZEL_HOME_VIEW(ui::ImageViewPtr, bgImageView)
};

// A picture card with three (18) or two (19) white lines.
class TemplateID18Cell : public TemplateBaseCollectionViewCell {
    ZEL_VIEW(TemplateID18Cell, TemplateBaseCollectionViewCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void setServiceModel(std::shared_ptr<TemplateServiceModel> service) override;
    ZEL_HOME_VIEW(ui::ImageViewPtr, bgImageView)
    ZEL_HOME_VIEW(ui::LabelPtr, label1)
    ZEL_HOME_VIEW(ui::LabelPtr, label2)
    ZEL_HOME_VIEW(ui::LabelPtr, label3)

protected:
    virtual int lineCount() const { return 3; }
    virtual double firstTop() const { return 76; }
    virtual double lineGap() const { return 7; }
};

class TemplateID19Cell : public TemplateID18Cell {
    ZEL_VIEW(TemplateID19Cell, TemplateID18Cell)

protected:
    int lineCount() const override { return 2; }
    double firstTop() const override { return 81; }
    double lineGap() const override { return 11; }
};

// An empty template cell that the journey detail uses as a holder for its own
// ticket view.
class TemplateTicketCell : public TemplateBaseCollectionViewCell {
    ZEL_VIEW(TemplateTicketCell, TemplateBaseCollectionViewCell)
public:
    // Does nothing: the holder's owner fills the content view itself.
    void updateViewWithData() {}
    const ui::ViewPtr& ticketInfoView() const { return ticketInfoView_; }
    void setTicketInfoView(ui::ViewPtr v) { ticketInfoView_ = std::move(v); }

private:
    ui::ViewPtr ticketInfoView_;
};
