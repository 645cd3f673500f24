#pragma once
// One banner page: the picture of the item's "picUrl" (kept in the
// documents folder under the URL's digest, the placeholder shown until it
// has been fetched) and, when asked for, the item's "text" over it. A tap
// anywhere on the page calls imageTapBlock.

#include <functional>
#include <memory>

#include "ns/Value.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

class AdsCellView : public ui::View {
    ZEL_OBJECT(AdsCellView, ui::View)
public:
    static std::shared_ptr<AdsCellView> createWithFrameAndData(const cg::Rect& frame, const cg::Rect& imageFrame,
                                                               const cg::Rect& labelFrame, const ns::Value& data,
                                                               bool showText);
    using ui::View::initWithFrame;
    virtual void initWithFrameAndData(const cg::Rect& frame, const cg::Rect& imageFrame, const cg::Rect& labelFrame,
                                      const ns::Value& data, bool showText);

    const ui::ImageViewPtr& imageView() const { return imageView_; }
    // nullptr without the show-text flag.
    const std::shared_ptr<ui::Label>& textLabel() const { return textLabel_; }
    const ns::Value& data() const { return data_; }

    void imageTaped();
    std::function<void()> imageTapBlock;

private:
    ui::ImageViewPtr imageView_;
    std::shared_ptr<ui::Label> textLabel_;
    ns::Value data_;
};
