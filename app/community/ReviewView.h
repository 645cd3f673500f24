#pragma once
// One compact tile of the score grid: an item's title and its score text,
// on white with rounded corners, with a thin border when asked.

#include <memory>
#include <string>

#include "ui/Label.h"
#include "ui/View.h"

class ReviewView : public ui::View {
    ZEL_VIEW(ReviewView, ui::View)
public:
    // No labels; space 52.
    void initWithFrame(const cg::Rect& frame) override;
    // 10-point texts, the score from x 52; a 1-point "#eeeeee" border when border.
    static std::shared_ptr<ReviewView> createWithFrame(const cg::Rect& frame, const std::string& title,
                                                       const std::string& score, bool border);
    // 12-point texts, the score from x 56, no border.
    static std::shared_ptr<ReviewView> createWithFrame(const cg::Rect& frame, const std::string& title,
                                                       const std::string& score);

    const ui::LabelPtr& titleLabel() const { return titleLabel_; }
    const ui::LabelPtr& scoreLabel() const { return scoreLabel_; }
    const std::string& titleString() const { return titleString_; }
    const std::string& scoreString() const { return scoreString_; }
    double space() const { return space_; }

private:
    void addLabels(const std::string& title, const std::string& score, double fontSize);

    ui::LabelPtr titleLabel_, scoreLabel_;
    std::string titleString_, scoreString_;
    double space_ = 52;
};

using ReviewViewPtr = std::shared_ptr<ReviewView>;
