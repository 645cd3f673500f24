#pragma once
// A result panel: a picture, a title, an optional subtitle and a rounded
// button. Sizes follow the 320-point design, heights scaled on tall screens.

#include <optional>
#include <string>

#include "app/widgets/RoundRectTitleButton.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

class ResultView : public ui::View {
    ZEL_VIEW(ResultView, ui::View)
public:
    // The default picture and the button title "添加联系人".
    void initWithFrame(const cg::Rect& frame) override;
    // Sets the title and shows the subtitle when there is one. The picture is
    // not used: screens set it through imageView().
    static std::shared_ptr<ResultView> createWithFrame(const cg::Rect& frame, const ui::ImagePtr& image,
                                                       const std::string& title,
                                                       const std::optional<std::string>& subTitle);

    const ui::ImageViewPtr& imageView() const { return imageView_; }
    const ui::LabelPtr& titleLabel() const { return titleLabel_; }
    const ui::LabelPtr& subLabel() const { return subLabel_; }
    const RoundRectTitleButtonPtr& button() const { return button_; }

private:
    ui::ImageViewPtr imageView_;
    ui::LabelPtr titleLabel_, subLabel_;
    RoundRectTitleButtonPtr button_;
};
