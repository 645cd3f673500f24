/*
 * Copies four text entries of a loosely typed map cell into plain strings, so that users of the
 * model need no type checks.
 */
#include "app/checkin/SeatInfoModel.h"

ZEL_DEFINE_CLASS(SeatInfoModel, [](auto& c) {
    using M = SeatInfoModel;
    c.field("seatNum", &M::seatNum);
    c.field("seatSymbol", &M::seatSymbol);
    c.field("seatType", &M::seatType);
    c.field("seatDescription", &M::seatDescription);
})

std::shared_ptr<SeatInfoModel> SeatInfoModel::createWithDict(const ns::Value& cell) {
    auto m = create();
    // A value of another type, a number for instance, becomes an empty string and is not
    // converted.
    auto text = [&cell](const char* key) { return cell[key].isString() ? cell[key].stringValue() : std::string(); };
    m->seatNum = text("seatNum");
    m->seatSymbol = text("seatSymbol");
    m->seatType = text("seatType");
    m->seatDescription = text("seatDescription");
    return m;
}
