#pragma once
// The base of every template cell of the home page, the service list and the
// tool box: the service shown, the page a tap on the whole cell opens with its
// input (from "tdata" "ju" and the "ju" member of the JSON text "pm"), the
// design height that hosts read from a fresh instance, and the report of a
// control inside the cell.
//
// Page ids travel as text beside the control, never in an integer tag, so
// "012345" reaches the host as written; an empty id opens nothing.

#include <memory>
#include <string>

#include "ns/Value.h"
#include "ui/CollectionViewCell.h"
#include "ui/Control.h"

class TemplateServiceModel;
class TemplateBaseCollectionViewCell;
class TTTableImageItem;

class TemplateCollectionViewCellDelegate {
public:
    virtual ~TemplateCollectionViewCellDelegate() = default;
    // A control inside the cell: the page to open and its input (null: none).
    virtual void templateCellButtonClick(TemplateBaseCollectionViewCell& cell, ui::Control* button,
                                         const std::string& pageId, const ns::Value& data) = 0;
};

class TemplateBaseCollectionViewCell : public ui::CollectionViewCell {
    ZEL_VIEW(TemplateBaseCollectionViewCell, ui::CollectionViewCell)
public:
    // White background.
    void initWithFrame(const cg::Rect& frame) override;
    // Keeps the service; the page id is "ju" (empty when absent) and the input
    // the "ju" member of "pm" (none otherwise, so a reused cell never keeps the
    // input of the service it showed before).
    virtual void setServiceModel(std::shared_ptr<TemplateServiceModel> service);
    const std::shared_ptr<TemplateServiceModel>& serviceModel() const { return serviceModel_; }
    // The service's "tdata" (null without a service).
    const ns::Value& tdata() const;

    const std::shared_ptr<TTTableImageItem>& markIconImageView() const { return markIconImageView_; }
    void setMarkIconImageView(std::shared_ptr<TTTableImageItem> v) { markIconImageView_ = std::move(v); }
    double height() const { return height_; }
    void setHeight(double v) { height_ = v; }
    double width() const { return width_; }
    void setWidth(double v) { width_ = v; }
    const std::string& nextViewControllerID() const { return nextViewControllerID_; }
    void setNextViewControllerID(std::string v) { nextViewControllerID_ = std::move(v); }
    const ns::Value& nextViewControllerInputData() const { return nextViewControllerInputData_; }
    void setNextViewControllerInputData(ns::Value v) { nextViewControllerInputData_ = std::move(v); }
    std::shared_ptr<TemplateCollectionViewCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TemplateCollectionViewCellDelegate> d) { delegate_ = std::move(d); }

    // Tells the delegate, when there is one, of a touched control.
    void reportButton(ui::Control* button, const std::string& pageId, const ns::Value& data);

    // The design height of a fresh cell of the named class made with an empty
    // frame (made once per class and screen width); 0 when no such cell class exists.
    static double heightOfClassNamed(const std::string& className);

    // The mark at (W - 10, 5, 8, 8) of the tiles that have one.
    void addMarkIcon(const cg::Rect& frame);

private:
    std::shared_ptr<TemplateServiceModel> serviceModel_;
    std::shared_ptr<TTTableImageItem> markIconImageView_;
    double height_ = 0;
    double width_ = 0;
    std::string nextViewControllerID_;
    ns::Value nextViewControllerInputData_;
    std::weak_ptr<TemplateCollectionViewCellDelegate> delegate_;
};

// The blank cell of a template without a cell class: height 0.
class TemplateID0Cell : public TemplateBaseCollectionViewCell {
    ZEL_VIEW(TemplateID0Cell, TemplateBaseCollectionViewCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
};

using TemplateBaseCollectionViewCellPtr = std::shared_ptr<TemplateBaseCollectionViewCell>;
