/*
 * Builds the form for scoring a flight and turns what was filled in into the request that
 * publishes it. The journey record in dataDic_ must be set before the view loads, because
 * viewDidLoad reads the score items from it. The rows made there are kept in starArray_, and
 * reviewParams later reads ids and scores back from those same rows. The text, the photos and the
 * sending itself come from the base class.
 */
#include "app/community/AddReviewViewController.h"

#include "app/services/CommonUtil.h"
#include "app/uifoundation/ZelScreenMetrics.h"

ZEL_DEFINE_CLASS(AddReviewViewController, [](auto& c) {
    using S = AddReviewViewController;
    c.property("dataDic", &S::dataDic, &S::setDataDic);
})

namespace add_review_detail {

std::string text(const ns::Value& v) { return v.isNil() ? std::string() : v.stringValue(); }

}  // namespace add_review_detail

void AddReviewViewController::viewDidLoad() {
    namespace d = add_review_detail;
    ReviewWritingViewController::viewDidLoad();
    setTitle("航班点评");
    const double sx = ZelScreenMetrics::scaleX();
    ns::Value items = dataDic_["pdata"]["flightItems"].isArray() ? dataDic_["pdata"]["flightItems"]
                                                                 : ns::Value::emptyArray();
    // Takes the entry with id 1000, the overall score, out of the list so that the rows and
    // heights below count the remaining items alone. The index stays put after an erase because
    // the next entry slides into its place; stepping on would skip it.
    for (std::size_t i = 0; i < items.count();) {
        if (items[i]["id"].intValue() == 1000) {
            totalDic_ = items[i];
            items.mutableArray().erase(items.mutableArray().begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    // The text and photos follow the last item row.
    buildCommon(99 + 30 * double(items.count()), kLimit, kPublish);

    auto band = ui::View::createWithFrame({0, 0, ZelScreenMetrics::screenWidth(), 57});
    band->setBackgroundColor(ui::Color::whiteColor());
    scrollView_->insertSubviewAtIndex(band, 0);
    // Rows enter starArray_ in the order placed, the overall score first if there is one, and
    // reviewParams sends them in that order.
    const auto place = [&](const StarsViewPtr& row, double y, double h) {
        const cg::Size s = row->frame().size;
        row->setFrame({18 * sx, y, s.width + 120, h});
        row->setScore(0);
        row->setStarScore("0");
        scrollView_->addSubview(row);
        starArray_.push_back(row);
    };
    if (!totalDic_.isNil()) {
        auto row = StarsView::createWithStarTitle(d::text(totalDic_["title"]), 120, {20, 20}, 5, 5);
        row->setStarID(d::text(totalDic_["id"]));
        place(row, 22, 20);
    }
    for (std::size_t k = 0; k < items.count(); ++k) {
        auto row = StarsView::createWithStarTitle(d::text(items[k]["title"]), 120, {20, 20}, 5, 5, "review_smile");
        row->setStarID(d::text(items[k]["id"]));
        row->setTag(long(k));
        // Rows start at 67 and step by 30: three items end at 157, and the common part, requested
        // at 99 + 90 = 189, begins 32 points lower.
        place(row, 67 + 30 * double(k), 30);
    }
    scrollView_->setContentSize({scrollView_->frame().size.width, photoViewArray_[0]->frame().origin.y + 55 + 40});
}

ns::Value AddReviewViewController::reviewParams() const {
    const ns::Value& dic = dataDic_;
    ns::Value params = ns::Value::emptyDictionary();
    // A key the journey lacks is left out rather than sent as an empty text.
    const auto copy = [&](const char* to, const char* from, bool onlyNonEmpty) {
        const ns::Value& v = dic[from];
        if (v.isNil()) return;
        // The date and the cabin are also left out when present but empty; the other keys are sent
        // even then.
        if (onlyNonEmpty && CommonUtil::isNullOrEmptyString(v.stringValue())) return;
        params.set(to, v);
    };
    copy("activityId", "activityId", false);
    copy("flightDate", "flightDate", true);
    copy("flightNo", "flightNo", false);
    copy("dept", "deptCityCode", false);
    copy("dest", "destCityCode", false);
    copy("cabin", "cabinName", true);
    ns::Value items = ns::Value::emptyArray();
    for (const auto& row : starArray_)
        items.append(ns::Value::dictionary({{"id", ns::Value(row->starID())},
                                            {"starScore", ns::Value(row->score())},
                                            {"score", ns::Value(row->starScore())},
                                            {"title", ns::Value(row->titleLabel() ? row->titleLabel()->text() : "")}}));
    params.set("items", items);
    params.set("content", ns::Value(content()));
    if (photoArray_.count() > 0) {
        params.set("sImageKeys", imageKeys());
        params.set("bImageKeys", imageKeys());
    }
    return params;
}

void AddReviewViewController::addReview() {
    if (characterCount_ > kLimit) {
        showAlert("请确定字数少于400个字!");
        return;
    }
    sendReview(kPublish, "API_MYJOURNEY_PULISHREVIEW", reviewParams());
}
