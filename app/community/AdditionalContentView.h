#pragma once
// The framed "追加点评" box a review row places under a review: the
// addition's text, photos and time. A photo tap goes to the row as a photo
// of the addition; a long press does nothing.

#include <memory>
#include <string>

#include "app/community/ReviewContentView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

class AdditionDelegate {
public:
    virtual ~AdditionDelegate() = default;
    virtual void showAdditionPhoto(const ns::Value& record) { (void)record; }
};

class AdditionalContentView : public ui::View, public ReviewContentDelegate {
    ZEL_VIEW(AdditionalContentView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;
    static std::shared_ptr<AdditionalContentView> createWithFrame(const cg::Rect& frame,
                                                                  std::weak_ptr<AdditionDelegate> delegate);

    // Shows the addition; the box becomes the content's height + 56.
    void updateAdditionContent(const ns::Value& record);

    void showPhoto(const ns::Value& record) override;
    void longPress(ui::GestureRecognizer& recognizer) override { (void)recognizer; }

    std::shared_ptr<AdditionDelegate> additionDelegate() const { return additionDelegate_.lock(); }
    void setAdditionDelegate(std::weak_ptr<AdditionDelegate> d) { additionDelegate_ = std::move(d); }
    const ui::LabelPtr& titleLabel() const { return titleLabel_; }
    const ui::ImageViewPtr& backView() const { return backView_; }
    const ReviewContentViewPtr& contentView() const { return contentView_; }
    const std::string& topicId() const { return topicId_; }
    void setTopicId(std::string id) { topicId_ = std::move(id); }
    const ui::ButtonPtr& deleteButton() const { return deleteButton_; }

private:
    void build();
    double backWidth() const;

    std::weak_ptr<AdditionDelegate> additionDelegate_;
    ui::LabelPtr titleLabel_;
    ui::ImageViewPtr backView_;
    ReviewContentViewPtr contentView_;
    std::string topicId_;
    ui::ButtonPtr deleteButton_;
};

using AdditionalContentViewPtr = std::shared_ptr<AdditionalContentView>;
