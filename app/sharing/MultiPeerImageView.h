#pragma once
// The floating panel of a picture a nearby device has sent: the sender's
// caption, the picture and a close button over the top right corner.

#include <memory>
#include <string>

#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/View.h"

class MultiPeerImageView : public ui::View {
    ZEL_VIEW(MultiPeerImageView, ui::View)
public:
    static std::shared_ptr<MultiPeerImageView> createWithFrame(const cg::Rect& frame, const std::string& peerID);
    void setImage(const ui::ImagePtr& image);
    void close();
    const ui::LabelPtr& caption() const { return caption_; }

private:
    ui::LabelPtr caption_;
};
