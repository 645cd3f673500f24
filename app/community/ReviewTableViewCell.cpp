/*
 * Draws one review as a table row in two forms, a full one and a short one whose text can be
 * unfolded. The row height is computed from the record alone, apart from the layout, so a change
 * to spacing in updateCellWithObject needs the matching change in both heightForRecord methods.
 * initWithStyle builds the subviews once, and updateCellWithObject then refills and places them
 * from top to bottom for each record. Taps are not handled here but passed on as named cell
 * actions together with a record.
 */
#include "app/community/ReviewTableViewCell.h"

#include <algorithm>

#include "app/community/CommunityViews.h"
#include "app/services/CommonUtil.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/StringFormat.h"
#include "ui/Font.h"
#include "ui/TapGestureRecognizer.h"

ZEL_DEFINE_CLASS(ReviewTableViewCell)
ZEL_DEFINE_CLASS(ReviewTableViewLimiteCell)

namespace review_row_detail {

std::string text(const ns::Value& v) { return v.isNil() ? std::string() : v.stringValue(); }
bool isSelf(const ns::Value& record) { return record["isSelf"].intValue() == 1; }
// Nil, an empty dictionary and an empty array all count as no addition. Heights and layout both
// use this test, so they agree on whether the addition takes up room.
bool hasEntries(const ns::Value& v) {
    return (v.isDictionary() && v.asDictionary().size() > 0) || (v.isArray() && !v.asArray().empty());
}
bool hasPhotos(const ns::Value& record) { return record["smallImgs"].isArray() && !record["smallImgs"].asArray().empty(); }

ui::ButtonPtr deleteButton() {
    auto b = ui::Button::buttonWithType<ui::Button>(ui::ButtonType::Custom);
    b->setBackgroundColor(ui::Color::clearColor());
    b->setTitle(std::string("删除"), ui::ControlStateNormal);
    b->setTitleColor(qorinColor::hexColor("#ef7910"), ui::ControlStateNormal);
    b->titleLabel()->setFont(ui::Font::systemFontOfSize(10));
    return b;
}

// Measures that differ between the two forms of the cell. Positions are in design units and go
// through AdaptiveRectMake before use.
const ReviewTableViewCell::Look kFull{"comuser_pic_small.png", 15, "#ef7910", 5, 12, 46, 75, 56, 171, 81, 12, 30, 27,
                                      false};

}  // namespace review_row_detail

// ---- heights ----

double ReviewTableViewCell::contentHeightForObject(const ns::Value& record) {
    // The result is the text height at font size 12 plus 20, so the limit of 75 in the short cell
    // is reached by text 55 high.
    return ReviewContentView::heightForContent(review_row_detail::text(record["content"]), 12,
                                               ReviewContentView::labelWidth()) +
           20;
}

double ReviewTableViewCell::imageHeightForObject(const ns::Value& record) {
    return review_row_detail::hasPhotos(record) ? 85 : 0;
}

double ReviewTableViewLimiteCell::imageHeightForObject(const ns::Value& record) {
    return review_row_detail::hasPhotos(record) ? 82 : 0;
}

// Somebody else's review with text 40 high, photos and no addition gives 76 + 60 + 85 + 44 = 265.
// The own review starts from 186 instead, which leaves room for the item scores that only the own
// row shows.
double ReviewTableViewCell::heightForRecord(const ns::Value& record) {
    namespace d = review_row_detail;
    const bool own = d::isSelf(record);
    const float b = own ? 186.f : 76.f;
    float h = b + float(contentHeightForObject(record)) + float(imageHeightForObject(record)) + 44.f;
    const ns::Value& addition = record["additionComment"];
    if (d::hasEntries(addition)) {
        // The 17 is the gap that updateCellWithObject leaves above the addition. The addition is
        // measured like a review of its own, with its own text and photos.
        h = h + float(contentHeightForObject(addition)) + float(imageHeightForObject(addition)) + 17.f + 60.f + 10.f;
        if (!own) h += 30.f;
    }
    return h;
}

// Folded text counts for at most 75, and reaching that limit adds 20. For somebody else's review
// without photos or addition, a content height of 60 gives 60 + 7 + 38 + 44 = 149, and one of 135
// gives 75 + 7 + 58 + 44 = 184. Unfolded, the same 135 gives 120 + 58 + 44 = 222.
double ReviewTableViewLimiteCell::heightForRecord(const ns::Value& record) {
    namespace d = review_row_detail;
    const bool own = d::isSelf(record);
    const float b = own ? 148.f : 38.f;
    const float c = float(contentHeightForObject(record));
    float h;
    if (record["isExtended"].boolValue())
        h = (c - 15.f) + (b + 20.f);
    else
        h = std::min(c, 75.f) + (own ? 0.f : 7.f) + (c < 75.f ? b : b + 20.f);
    h = h + float(imageHeightForObject(record)) + 44.f;
    // The addition stays limited to 75 even when isExtended is set, because that flag unfolds the
    // review's own text only.
    const ns::Value& addition = record["additionComment"];
    if (d::hasEntries(addition))
        h = h + std::min(float(contentHeightForObject(addition)), 75.f) + float(imageHeightForObject(addition)) + 17.f +
            60.f + 20.f;
    return h;
}

double ReviewTableViewCell::tableViewRowHeightForObject(ui::TableView&, const ns::Value& object) {
    return heightForRecord(object);
}

double ReviewTableViewLimiteCell::tableViewRowHeightForObject(ui::TableView&, const ns::Value& object) {
    return heightForRecord(object);
}

// ---- layout ----

const ReviewTableViewCell::Look& ReviewTableViewCell::look() const { return review_row_detail::kFull; }

const ReviewTableViewCell::Look& ReviewTableViewLimiteCell::look() const {
    static const Look limited{"home_flight_comment_head.png", 13, "#ff6920", 4, 10, 47.5, 72, 41, 156, 66, 10, 37, 30,
                              true};
    return limited;
}

void ReviewTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    namespace d = review_row_detail;
    ZelTableViewModelCell::initWithStyle(style, std::move(reuseIdentifier));
    const Look& k = look();
    const double w = ZelScreenMetrics::screenWidth();
    // The cell owns the views that hold these closures, so a strong pointer in them would form a
    // cycle and the cell would never be freed.
    std::weak_ptr<ReviewTableViewCell> weak = self<ReviewTableViewCell>();
    setBackgroundColor(ui::Color::clearColor());
    setBackgroundView(nullptr);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(ui::Color::whiteColor());
    contentView()->setClipsToBounds(true);

    headerImage_ = TTTableImageItem::createWithFrame(AdaptiveRectMake(19, 21, 41, 41));
    headerImage_->setImage(ui::Image::imageNamed(k.defaultHead));
    headerImage_->layer()->setCornerRadius(20);
    headerImage_->setClipsToBounds(true);
    contentView()->addSubview(headerImage_);
    nameLabel_ = community::label(ZelScreenMetrics::fontSize320(17), "#454545");
    nameLabel_->setNumberOfLines(1);
    nameLabel_->setLineBreakMode(ui::LineBreakMode::ByTruncatingTail);
    nameLabel_->setTextAlignment(ui::TextAlignment::Left);
    nameLabel_->setFrame(AdaptiveRectMake(72, 21, 200, 20));
    contentView()->addSubview(nameLabel_);
    // Exactly five badges must exist, because updateCellWithObject indexes levelArray_ from 0 to 4
    // without checking its size.
    for (int i = 0; i < 5; ++i) {
        auto badge = TTTableImageItem::createWithFrame({0, 0, 16, 16});
        badge->setHidden(true);
        levelArray_.push_back(badge);
        contentView()->addSubview(badge);
    }
    // A clear view over the head and the start of the name takes the taps for both. It has to be
    // added after them to lie on top.
    tapArea_ = ui::View::createWithFrame(AdaptiveRectMake(0, 21, 150, 60));
    tapArea_->setBackgroundColor(ui::Color::clearColor());
    tapArea_->addGestureRecognizer(
        ui::TapGestureRecognizer::createWithAction<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
            if (auto s = weak.lock()) s->photoTap();
        }));
    contentView()->addSubview(tapArea_);

    cabinLabel_ = community::label(k.cabinFont, "#ffffff");
    cabinLabel_->setFrame(AdaptiveRectMake(258, 24, 46, 15));
    cabinLabel_->setTextAlignment(ui::TextAlignment::Center);
    cabinLabel_->setBackgroundColor(qorinColor::hexColor(k.cabinColour));
    cabinLabel_->layer()->setCornerRadius(k.cabinRadius);
    cabinLabel_->setClipsToBounds(true);
    contentView()->addSubview(cabinLabel_);
    outtimeLabel_ = community::label(k.dateFont, "#7a7f83");
    outtimeLabel_->setTextAlignment(ui::TextAlignment::Right);
    // Passing zeros to AdaptiveRectMake scales a single measure. The label spans the width less
    // 16, so its right-aligned date ends 16 before the edge.
    outtimeLabel_->setFrame({0, AdaptiveRectMake(0, k.dateY, 0, 0).origin.y, w - 16, AdaptiveRectMake(0, 0, 0, k.dateFont).size.height});
    contentView()->addSubview(outtimeLabel_);

    starView_ = StarsView::createWithStarSize({12, 12}, 3, 5);
    starView_->setUserInteractionEnabled(false);
    const cg::Size ss = starView_->frame().size;
    starView_->setFrame({AdaptiveRectMake(k.starsX, 0, 0, 0).origin.x, AdaptiveRectMake(0, 47, 0, 0).origin.y, ss.width, ss.height});
    contentView()->addSubview(starView_);

    reviewsView_ = ReviewsView::createWithFrame({AdaptiveRectMake(72, 0, 0, 0).origin.x, 0, w - 36, 50}, ns::Value(),
                                                {80, 17}, 0, false);
    reviewsView_->setHidden(true);
    contentView()->addSubview(reviewsView_);

    contentView_ = ReviewContentView::createWithFrame({AdaptiveRectMake(72, 0, 0, 0).origin.x, 0, w - 90, 100});
    contentView_->setDelegate(std::static_pointer_cast<ReviewContentDelegate>(self<ReviewTableViewCell>()));
    contentView_->setUserInteractionEnabled(true);
    deleteButton_ = d::deleteButton();
    zelAddAction(*deleteButton_, [weak](ui::Control&) {
        if (auto s = weak.lock()) s->deleteReviewTapped();
    });
    contentView_->addSubview(deleteButton_);
    contentView()->addSubview(contentView_);

    additionalContentView_ = AdditionalContentView::createWithFrame(
        {20, 0, w - 40, 100}, std::weak_ptr<AdditionDelegate>(std::static_pointer_cast<AdditionDelegate>(self<ReviewTableViewCell>())));
    additionalContentView_->setHidden(true);
    deleteAdditionButton_ = d::deleteButton();
    zelAddAction(*deleteAdditionButton_, [weak](ui::Control&) {
        if (auto s = weak.lock()) s->deleteAdditionReviewTapped();
    });
    // As a child of the addition's view, this button disappears whenever that view is hidden.
    additionalContentView_->addSubview(deleteAdditionButton_);
    contentView()->addSubview(additionalContentView_);

    lineView_ = ui::View::createWithFrame({0, 0, w, ZelScreenMetrics::scaleY()});
    lineView_->setBackgroundColor(ui::Color::colorWithWhite(0.5, 0.3));
    lineView_->setHidden(true);
    contentView()->addSubview(lineView_);
}

// The base class must run first, since it creates the content views, label and arrow that are
// changed here.
void ReviewTableViewLimiteCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ReviewTableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    std::weak_ptr<ReviewTableViewLimiteCell> weak = self<ReviewTableViewLimiteCell>();
    reviewContentView()->setIsLimite(true);
    additionalContentView()->contentView()->setIsLimite(true);
    reviewContentView()->contentLabel()->setUserInteractionEnabled(true);
    reviewContentView()->contentLabel()->addGestureRecognizer(
        ui::TapGestureRecognizer::createWithAction<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
            // The record argument is not used by contentTaped, so an empty value is enough.
            if (auto s = weak.lock()) s->contentTaped(ns::Value());
        }));
    zelAddAction(*reviewContentView()->arrowButton(), [weak](ui::Control&) {
        if (auto s = weak.lock()) s->arrowClicked();
    });
}

// ---- filling ----

void ReviewTableViewCell::updateReviewsWithArray(ns::Value& list) {
    if (!list.isArray() || list.asArray().empty()) return;
    for (std::size_t i = 0; i < list.asArray().size();) {
        if (list[i]["id"].intValue() == 1000) {
            totalDic_ = list[i];
            // Erasing moves the next entry to position i, so i advances only when nothing was
            // removed. Ids 5, 1000, 7 leave 5, 7 with none skipped.
            list.mutableArray().erase(list.mutableArray().begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    if (!totalDic_.isNil()) starView_->setScore(totalDic_["starScore"].doubleValue());
    reviewsView_->updateReviewsWithArray(list);
}

// Places the parts in order, because later frames are computed from earlier ones: the cabin mark
// limits the name, the name places the badges, and the review text places the addition. Cells are
// reused, so parts that a record lacks must be hidden explicitly.
void ReviewTableViewCell::updateCellWithObject(const ns::Value& object) {
    namespace d = review_row_detail;
    ZelTableViewModelCell::updateCellWithObject(object);
    const Look& k = look();
    const double w = ZelScreenMetrics::screenWidth();
    const ns::Value& user = object["userSocialInfo"];

    const std::string head = d::text(user["headImg"]);
    if (CommonUtil::isNullOrEmptyString(head))
        headerImage_->setImage(ui::Image::imageNamed(k.defaultHead));
    else
        headerImage_->loadURL(community::pictureURL(user["headImg"]), ui::Image::imageNamed(k.defaultHead));

    const std::string nick = d::text(user["nickName"]);
    nameLabel_->setText(nick);
    const ns::Value& roles = user["roles"];
    const std::size_t shown = std::min<std::size_t>(roles.isArray() ? roles.asArray().size() : 0, 5);
    const std::string cabin = d::text(object["cabin"]);
    // The limited form drops the mark when the record has no cabin. The full form shows it even
    // then, with no text.
    const bool cabinShown = !(k.limited && object["cabin"].isNil());
    // The cabin mark holds its text: it grows to the left and about its middle
    // when the text is larger than its 46 by 15.
    cabinLabel_->setText(cabin);
    const cg::Rect mark = AdaptiveRectMake(258, 24, 46, 15);
    const cg::Size text = cabin.empty() ? cg::Size{0, 0} : cabinLabel_->sizeThatFits({0, 0});
    // The radius is added on both sides to keep the text clear of the round corners. Unscaled,
    // text 50 wide with radius 5 needs 60, so the mark keeps its right edge at 304 and starts at
    // 244.
    const double markW = std::max(mark.size.width, text.width + 2 * k.cabinRadius),
                 markH = std::max(mark.size.height, text.height);
    cabinLabel_->setFrame({mark.maxX() - markW, mark.midY() - markH / 2, markW, markH});
    // The name and its badges end before the cabin mark; a longer name is cut.
    const cg::Rect nf = nameLabel_->frame();
    const double end = cabinShown ? cabinLabel_->frame().minX() - 6 : w - 10;
    // A gap of 15 comes before the badges, and each takes 17.5, so two need 50. If the name starts
    // at 72 and must end by 252, it gets at most 252 - 50 - 72 = 130. The max with 0 keeps the
    // width from turning negative when there is no room.
    const double badges = shown > 0 ? 15 + 17.5 * double(shown) : 0;
    const double nickWidth = std::min(community::textSize(nick, ZelScreenMetrics::fontSize320(17), {320, 2000}).width,
                                      std::max(0.0, end - badges - nf.origin.x));
    nameLabel_->setFrame({nf.origin.x, nf.origin.y, nickWidth, 20});
    for (std::size_t i = 0; i < 5; ++i) {
        auto& badge = levelArray_[i];
        const std::string address = i < shown ? d::text(roles[i]) : std::string();
        // The position follows the role's index, so a role without an address leaves its place
        // blank and the later badges do not move up.
        if (address.empty()) {
            badge->setHidden(true);
            continue;
        }
        badge->setFrame({nf.origin.x + nickWidth + 15 + 17.5 * double(i), nf.origin.y, 16, 16});
        badge->loadURL(community::pictureURL(roles[i]));
        badge->setHidden(false);
    }

    cabinLabel_->setHidden(!cabinShown);
    outtimeLabel_->setText(ns::stringWithFormat("乘坐日期：%@", d::text(object["flightDate"])));

    ns::Value items = object["items"].isArray() ? object["items"] : ns::Value::emptyArray();
    double top;
    if (d::isSelf(object)) {
        reviewsView_->setFrame({reviewsView_->frame().origin.x, AdaptiveRectMake(0, k.itemsY, 0, 0).origin.y,
                                reviewsView_->frame().size.width, AdaptiveRectMake(0, 0, 0, 50).size.height});
        reviewsView_->setHidden(false);
        top = k.ownTop;
    } else {
        reviewsView_->setHidden(true);
        top = k.otherTop;
    }
    // Needed for other people's rows too: their item view is hidden, but the star score comes out
    // of the same list.
    updateReviewsWithArray(items);
    // Both start positions are design units until here, and from this line on top is in screen
    // units.
    top = AdaptiveRectMake(0, top, 0, 0).origin.y;

    contentView_->setFrame({AdaptiveRectMake(72, 0, 0, 0).origin.x, top, w - 90, contentView_->frame().size.height});
    // Must come before the reads below, which take the time label's frame and the view's height
    // for this record. The height set just above is still the one from the previous fill.
    contentView_->updateContent(object);
    const cg::Rect tf = contentView_->pubTime()->frame();
    deleteButton_->setFrame({tf.size.width, tf.origin.y, 50, k.deleteHeight});

    double y = top + contentView_->frame().size.height;
    const ns::Value& addition = object["additionComment"];
    if (d::hasEntries(addition)) {
        const cg::Rect af = additionalContentView_->frame();
        additionalContentView_->setFrame({af.origin.x, y + 17, af.size.width, af.size.height});
        additionalContentView_->updateAdditionContent(addition);
        const cg::Rect at = additionalContentView_->contentView()->pubTime()->frame();
        deleteAdditionButton_->setFrame(
            {at.size.width + k.additionDeleteDx, at.origin.y + k.additionDeleteDy, 50, k.deleteHeight});
        y += additionalContentView_->frame().size.height;
        additionalContentView_->setHidden(false);
    } else {
        additionalContentView_->setHidden(true);
    }

    // The own row gets the delete buttons and no separator, and other people's rows get the
    // reverse.
    if (d::isSelf(object)) {
        lineView_->setHidden(true);
        deleteButton_->setHidden(false);
        // Shown even without an addition, which has no effect because its parent view is hidden
        // then.
        deleteAdditionButton_->setHidden(false);
    } else {
        const double lh = lineView_->frame().size.height;
        lineView_->setFrame({0, y - lh, w, lh});
        lineView_->setHidden(false);
        deleteButton_->setHidden(true);
        deleteAdditionButton_->setHidden(true);
    }
}

// ---- actions ----

void ReviewTableViewCell::photoTap() { performCellAction("photoTap:", object()); }
void ReviewTableViewCell::deleteReviewTapped() { performCellAction("deleteReview:", object()); }
// Sends the whole review rather than the addition alone, so the receiver also has the record that
// the addition belongs to.
void ReviewTableViewCell::deleteAdditionReviewTapped() { performCellAction("deleteAdditionReview:", object()); }
// Photo taps pass on the record handed in by the caller, unlike the actions above, which send the
// cell's own object.
void ReviewTableViewCell::showPhoto(const ns::Value& record) { performCellAction("showPhoto:", record); }
void ReviewTableViewCell::showAdditionPhoto(const ns::Value& record) { performCellAction("showAdditionPhoto:", record); }
void ReviewTableViewCell::longPress(ui::GestureRecognizer&) { performCellAction("report:", object()); }

// Flips the fold state in the record itself, where heightForRecord reads it. Nothing is laid out
// again here, so the row changes size only when the table measures it with the new record.
void ReviewTableViewLimiteCell::arrowClicked() {
    // A cell without a dictionary starts from an empty one, so setting the flag below has
    // something to write to.
    ns::Value o = object().isDictionary() ? object() : ns::Value::emptyDictionary();
    o.set("isExtended", ns::Value(!o["isExtended"].boolValue()));
    // Stored before the action is sent, so the cell already holds the new state when the receiver
    // runs, and the next tap flips it back.
    setObject(o);
    performCellAction("arrowClicked:", o);
}

// A tap on the text works like the arrow, but only while the arrow is visible. With the arrow
// hidden, the tap does nothing.
void ReviewTableViewLimiteCell::contentTaped(const ns::Value&) {
    if (!reviewContentView()->arrowButton()->isHidden()) arrowClicked();
}
