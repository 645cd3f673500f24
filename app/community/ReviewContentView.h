#pragma once
// The body of one review or of its follow-up: the text (cut to 75 points in
// limited mode unless opened, with an arrow under a long text), up to three
// thumbnails and the publishing time. It sizes itself to what it shows and
// reports thumbnail taps and long presses to its delegate.

#include <memory>
#include <string>

#include "app/widgets/TTTableImageItem.h"
#include "ns/Value.h"
#include "ui/Button.h"
#include "ui/GestureRecognizer.h"
#include "ui/Label.h"
#include "ui/View.h"

class ReviewContentDelegate {
public:
    virtual ~ReviewContentDelegate() = default;
    virtual void longPress(ui::GestureRecognizer& recognizer) { (void)recognizer; }
    // The shown record with "selectIndex".
    virtual void showPhoto(const ns::Value& record) { (void)record; }
    virtual void contentTaped(const ns::Value& sender) { (void)sender; }
    // false: the delegate does not answer it.
    virtual bool deleteReview(const ns::Value& sender) {
        (void)sender;
        return false;
    }
};

class ReviewContentView : public ui::View {
    ZEL_VIEW(ReviewContentView, ui::View)
public:
    static constexpr double kLimit = 75;

    void initWithFrame(const cg::Rect& frame) override;

    void updateContent(const ns::Value& record);
    void updateAdditionContent(const ns::Value& record);
    // The height a wrapping label of the system font needs for the text at
    // that width, at most 1000 (scaled on tall screens).
    static double heightForContent(const std::string& text, double fontSize, double width);
    double myheightForContent(const std::string& text, double fontSize, double width) const {
        return heightForContent(text, fontSize, width);
    }
    // 235 points, scaled by width / 320 on wider screens.
    static double labelWidth();

    // Tapped thumbnail k: "selectIndex" k into data, data to the delegate.
    void showPhoto(long index);
    void longPress(ui::GestureRecognizer& recognizer);
    void contentTaped(const ns::Value& sender);
    void deleteReview(const ns::Value& sender);

    std::shared_ptr<ReviewContentDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ReviewContentDelegate> d) { delegate_ = std::move(d); }
    bool isLimite() const { return isLimite_; }
    void setIsLimite(bool on) { isLimite_ = on; }
    const ns::Value& data() const { return data_; }
    const ns::Value& dic() const { return dic_; }

    const ui::LabelPtr& contentLabel() const { return contentLabel_; }
    const ui::ButtonPtr& arrowButton() const { return arrowButton_; }
    const TTTableImageItemPtr& image() const { return images_[0]; }
    const TTTableImageItemPtr& image2() const { return images_[1]; }
    const TTTableImageItemPtr& image3() const { return images_[2]; }
    const ui::LabelPtr& pubTime() const { return pubTime_; }

private:
    void initUI();
    // Text, thumbnails and time from top; the time's y.
    double layoutBody(const ns::Value& record, double shownHeight, bool withDefaultImage);

    std::weak_ptr<ReviewContentDelegate> delegate_;
    bool isLimite_ = false;
    ns::Value data_, dic_;
    ui::LabelPtr contentLabel_, pubTime_;
    ui::ButtonPtr arrowButton_;
    TTTableImageItemPtr images_[3];
};

using ReviewContentViewPtr = std::shared_ptr<ReviewContentView>;
