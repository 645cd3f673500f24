/*
 * Turns the "boardingPass" part of a reply into a model object whose fields are registered by name
 * under the same words the reply uses.
 */
#include "app/checkin/BoardingPassModel.h"

#include "app/checkin/CheckinCalls.h"
#include "app/checkin/PassengerInfo.h"

ZEL_DEFINE_CLASS(BoardingPassModel, [](auto& c) {
    using M = BoardingPassModel;
    c.field("isSupport", &M::isSupport);
    c.field("boardingPassAttention", &M::boardingPassAttention);
    c.field("guideUrl", &M::guideUrl);
    c.field("guideUrlDes", &M::guideUrlDes);
    c.field("title", &M::title);
    c.field("des", &M::des);
})

std::shared_ptr<BoardingPassModel> BoardingPassModel::createWithOffer(const ns::Value& offer, bool withGuideCaption) {
    auto m = create();
    m->isSupport = checkinCalls::integer(offer["isSupport"]);
    m->boardingPassAttention = PassengerInfo::text(offer["boardingPassAttention"]);
    m->guideUrl = PassengerInfo::text(offer["guideUrl"]);
    // Without the flag the caption stays unset even when the offer carries one, so a caller that
    // shows it must pass true.
    if (withGuideCaption) m->guideUrlDes = PassengerInfo::text(offer["guideUrlDes"]);
    m->title = PassengerInfo::text(offer["title"]);
    m->des = PassengerInfo::text(offer["des"]);
    return m;
}
