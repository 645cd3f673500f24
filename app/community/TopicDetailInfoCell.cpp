/*
 * Lays out the topic row with a picture, from top to bottom: photo, author bar over the photo's
 * foot, then text, time and place. Two unscaled heights drive the layout, the photo's from
 * photoHeight and the text's from contentHeight; the row height is built from the same two, so
 * they must be computed alike in both places. Views are created once in initWithStyle, mostly
 * without frames where they depend on these heights, and updateCellWithObject sets the rest. The
 * scale factor is applied last, in r or on the finished row height.
 */
#include "app/community/TopicDetailInfoCell.h"

#include "ZelCore/Models/Topic.h"
#include "ZelCore/Models/User.h"
#include "app/community/CommunityViews.h"
#include "app/services/NSString+urlFileKey.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/GestureRecognizer.h"

ZEL_DEFINE_CLASS(TopicDetailInfoCell)

namespace topic_detail_info_cell_detail {

// Every length of the row.
cg::Rect r(double x, double y, double w, double h) {
    // One factor serves both axes, so proportions are kept: at 1.25, r(20, 13, 280, 40) becomes
    // 25, 16.25, 350, 50. Pass unscaled lengths, or they are scaled twice.
    const double f = ZelScreenMetrics::scaleY();
    return {x * f, y * f, w * f, h * f};
}

// The result is unscaled, and the 280 x 1000 box must match the one updateCellWithObject measures
// the label with.
double contentHeight(const Topic& topic) {
    return community::textSize(community::text(topic.content()), 14, {280, 1000}).height;
}

ui::ImageViewPtr icon(const char* name, const cg::Rect& frame) {
    auto v = ui::ImageView::createWithFrame(frame);
    v->setImage(ui::Image::imageNamed(name));
    return v;
}

ui::LabelPtr count(double x) {
    auto l = community::label(12, "#ffffff");
    l->setTextAlignment(ui::TextAlignment::Center);
    l->setFrame(r(x, 30, 30, 15));
    return l;
}

}  // namespace topic_detail_info_cell_detail

// The size is read from the picture's key, so the height is known before the picture is loaded. A
// bounded size of 640 x 480 gives 480 * 320 / 640 = 240. The test for zero sides also keeps the
// division from a zero width. TopicDetailViewController picks the row class by this value.
double TopicDetailInfoCell::photoHeight(const Topic& topic) {
    const std::string key = community::text(topic.middleimgurl());
    if (key.empty()) return 0;
    const cg::Size s = urlFileKey::boundedImageSize(urlFileKey::imageSize(key));
    return s.width != 0 && s.height != 0 ? s.height * 320 / s.width : 0;
}

double TopicDetailInfoCell::tableViewRowHeightForObject(ui::TableView&, const ns::Value& object) {
    namespace d = topic_detail_info_cell_detail;
    auto topic = object.objectAs<Topic>();
    if (!topic) return 0;
    // A text 51 high under a photo of 240 gives 331, and 413.75 at a factor of 1.25.
    return (d::contentHeight(*topic) + photoHeight(*topic) + 40) * ZelScreenMetrics::scaleY();
}

void TopicDetailInfoCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    namespace d = topic_detail_info_cell_detail;
    ZelTableViewModelCell::initWithStyle(style, std::move(reuseIdentifier));
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::whiteColor());
    contentView()->setBackgroundColor(ui::Color::whiteColor());
    // Both tap actions below share this weak pointer; they are held by views of the cell and must
    // not keep it alive.
    std::weak_ptr<TopicDetailInfoCell> weak = self<TopicDetailInfoCell>();

    // Added before the photo, the mark lies behind it, so a loaded picture covers it and no code
    // has to hide it then.
    loadingMark_ = d::icon("topicList_imageLoading", cg::RectZero);
    contentView()->addSubview(loadingMark_);
    photoView_ = TTTableImageItem::createWithFrame(cg::RectZero);
    photoView_->setUserInteractionEnabled(true);
    photoView_->addGestureRecognizer(
        ui::TapGestureRecognizer::createWithAction<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
            // The object is read when the tap comes, so a cell filled again since its creation
            // reports its present topic.
            if (auto s = weak.lock()) s->performCellAction("imageClickWith:", s->object());
        }));
    contentView()->addSubview(photoView_);

    authorBar_ = ui::View::createWithFrame(cg::RectZero);
    authorBar_->setBackgroundColor(qorinColor::hexColor("#1a2834", 0.5));
    headImageView_ = TTTableImageItem::createWithFrame(d::r(9, 4, 41, 41));
    headImageView_->setImage(ui::Image::imageNamed("comuser_pic_small.png"));
    headImageView_->layer()->setCornerRadius(20);
    headImageView_->setClipsToBounds(true);
    headImageView_->setUserInteractionEnabled(true);
    headImageView_->addGestureRecognizer(
        ui::TapGestureRecognizer::createWithAction<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
            if (auto s = weak.lock()) s->performCellAction("userHeaderClickWith:", s->object());
        }));
    nicknameLabel_ = community::label(15, "#ffffff");
    nicknameLabel_->setFrame(d::r(56, 14, 88, 18));
    levelLabel_ = community::label(11, "#f35050");
    levelLabel_->setFrame(d::r(69, 32, 35, 9));
    readIcon_ = d::icon("read_count.png", d::r(188, 12, 15, 15));
    replyIcon_ = d::icon("reply_count.png", d::r(244, 13, 15, 15));
    praiseIcon_ = d::icon("praise_count.png", d::r(294, 10, 15, 15));
    readCountLabel_ = d::count(180);
    replyCountLabel_ = d::count(235);
    praiseCountLabel_ = d::count(288);
    separator1_ = ui::View::createWithFrame(d::r(224, 15, 1, 19));
    separator2_ = ui::View::createWithFrame(d::r(275, 15, 1, 19));
    for (const auto& s : {separator1_, separator2_}) s->setBackgroundColor(qorinColor::hexColor("#7a7f83"));
    for (const ui::ViewPtr& v : std::initializer_list<ui::ViewPtr>{
             headImageView_, nicknameLabel_, levelLabel_, readIcon_, replyIcon_, praiseIcon_, readCountLabel_,
             replyCountLabel_, praiseCountLabel_, separator1_, separator2_})
        authorBar_->addSubview(v);
    // The bar must be added after the photo to lie on top of it.
    contentView()->addSubview(authorBar_);

    textArea_ = ui::View::createWithFrame(cg::RectZero);
    textArea_->setBackgroundColor(ui::Color::whiteColor());
    contentLabel_ = community::label(14, "#484848");
    contentLabel_->setNumberOfLines(0);
    timeLabel_ = community::label(10, "#7a7f83");
    placeLabel_ = community::label(11, "#379be8");
    placeIcon_ = d::icon("com_position.png", cg::RectZero);
    for (const ui::ViewPtr& v : std::initializer_list<ui::ViewPtr>{contentLabel_, timeLabel_, placeLabel_, placeIcon_})
        textArea_->addSubview(v);
    contentView()->addSubview(textArea_);
}

void TopicDetailInfoCell::updateCellWithObject(const ns::Value& object) {
    namespace d = topic_detail_info_cell_detail;
    ZelTableViewModelCell::updateCellWithObject(object);
    auto topic = object.objectAs<Topic>();
    if (!topic) return;
    const double a = photoHeight(*topic);
    const double t = d::contentHeight(*topic);

    photoView_->setFrame(d::r(0, 0, 320, a));
    photoView_->setHidden(a <= 0);
    // The mark is centred across, (320 - 35) / 2 being about 142, and has a third of the free
    // height above it: for a photo of 240 its y is 209 / 3, about 69.7.
    loadingMark_->setFrame(d::r(142, (a - 31) / 3, 35, 31));
    loadingMark_->setHidden(a <= 0);
    if (a > 0) {
        const auto url = community::pictureURL(topic->middleimgurl());
        // A cached picture is set at once; a load is started only when the cache has none.
        if (auto cached = photoView_->imageFromCacheWithUrl(url))
            photoView_->setImage(cached);
        else
            photoView_->loadURL(url);
    }
    // The topic keeps the photo view so that openPicture in TopicDetailViewController can start
    // the viewer from the picture's place on the screen.
    topic->setImg(photoView_);

    // With a photo of 240 the bar runs from 190 to 241. The text area starts at 240 and was added
    // later, so it covers the last point.
    authorBar_->setFrame(d::r(0, a - 50, 320, 51));
    const auto& user = topic->user();
    if (user) headImageView_->loadURL(community::pictureURL(user->faceurl()));
    nicknameLabel_->setText(user ? community::text(user->nickname()) : std::string());
    levelLabel_->setText(user ? community::text(user->lv()) : std::string());
    readCountLabel_->setText(std::to_string(topic->vcount()));
    replyCountLabel_->setText(std::to_string(topic->rcount()));
    praiseCountLabel_->setText(std::to_string(topic->approvalcount()));

    // The text starts at 13, so u lies 10 below its end: a text 51 high ends at 64, u is 74 and
    // the area is 92 high.
    const double u = t + 23;
    textArea_->setFrame(d::r(0, a, 320, u + 18));
    contentLabel_->setText(community::text(topic->content()));
    const cg::Size c = community::textSize(contentLabel_->text(), 14, {280, 1000});
    contentLabel_->setFrame(d::r(20, 13, c.width, c.height));
    timeLabel_->setFrame(d::r(242, u + 3, 69, 8));
    timeLabel_->setText(community::dateText(topic->ctime()));
    // Unlike TopicDetailCell, this row writes no substitute into the topic: without a place, the
    // label and its icon are both hidden.
    const std::string place = community::text(topic->location());
    placeLabel_->setFrame(d::r(35, u, 107, 11));
    placeLabel_->setText(place);
    placeIcon_->setFrame(d::r(20, u - 2, 11, 14));
    placeLabel_->setHidden(place.empty());
    placeIcon_->setHidden(place.empty());
}
