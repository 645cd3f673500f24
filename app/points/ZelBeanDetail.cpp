/*
 * Builds one deal out of a reply dictionary and derives its two display strings. createWithDict
 * copies the raw values first and then settles the win, while titleText and hintText work from
 * title afresh at each call. Nothing derived from the title is stored, so both stay in step with
 * it.
 */
#include "app/points/ZelBeanDetail.h"

#include "app/services/CommonUtil.h"

ZEL_DEFINE_CLASS(ZelBeanDetail)

std::shared_ptr<ZelBeanDetail> ZelBeanDetail::createWithDict(const ns::Value& dict) {
    auto d = ZelBeanDetail::create();
    d->costpeas = dict["costpeas"];
    d->date = dict["createdate"];
    d->deptcity = dict["deptcity"];
    d->destcity = dict["destcity"];
    d->flightno = dict["flightno"];
    d->gainpeas = dict["gainpeas"];
    d->is_activity = dict["is_activity"];
    d->peaschange = dict["peaschange"];
    d->title = dict["title"];
    d->consume = dict["consume"];
    const ns::Value& consume = d->consume;
    // Has to come after gainpeas is copied above, or the server's value would replace the pending
    // text. A consume that is neither string nor number counts as absent.
    if (!CommonUtil::isNullOrEmptyString(consume.isString() || consume.isNumber() ? std::optional(consume.stringValue())
                                                                                  : std::nullopt))
        d->gainpeas = ns::Value(kPending);
    return d;
}

namespace zel_bean_detail_detail {

std::string text(const ns::Value& v) { return v.isString() || v.isNumber() ? v.stringValue() : std::string(); }

}  // namespace zel_bean_detail_detail

std::string ZelBeanDetail::titleText() const {
    const std::string whole = zel_bean_detail_detail::text(title);
    const std::size_t mark = whole.find("##");
    return mark == std::string::npos ? whole : whole.substr(0, mark);
}

std::string ZelBeanDetail::hintText() const {
    const std::string whole = zel_bean_detail_detail::text(title);
    if (whole.find("##") == std::string::npos) return {};
    const std::size_t open = whole.find('(');
    if (open == std::string::npos) return {};
    const std::size_t close = whole.find(')', open);
    // An unclosed bracket gives no hint rather than the rest of the title.
    if (close == std::string::npos) return {};
    // For "A##(bc)" open is 3 and close is 6, so four characters from 3 give "(bc)", while
    // titleText gives "A".
    return whole.substr(open, close - open + 1);
}
