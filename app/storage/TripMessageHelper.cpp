#include "app/storage/TripMessageHelper.h"

#include "app/storage/StorageArguments.h"

namespace trip_message_detail {

std::shared_ptr<TripMessage> messageFromRow(const StorageResultSet& rs) {
    auto m = TripMessage::create();
    TripMessageHelper::readMessageColumns(*m, rs);
    m->tid = rs.longLongIntForColumn("Tid");
    return m;
}

}  // namespace trip_message_detail

bool TripMessageHelper::addMessage(const TripMessage& m) {
    return runWrite(
        "INSERT INTO TripMessage (MessageId, Tid, Title, MessageContent, CreateTime, MessageType, Summary, SubType, "
        "FinalStateFlag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {m.messageId, m.tid, textArgument(m.title), textArgument(m.messageContent), m.createTime, m.messageType,
         textArgument(m.summary), m.subType, m.finalStateFlag});
}

std::optional<TripMessageHelper::MessageList> TripMessageHelper::querryMessageByTid(long long tid) {
    return queryMessages("SELECT * FROM TripMessage WHERE Tid = ? ORDER BY State ASC, CreateTime DESC", {tid},
                         trip_message_detail::messageFromRow);
}

bool TripMessageHelper::updateMessage(const TripMessage& m) {
    return runWrite(
        "UPDATE TripMessage SET Title = ?, MessageContent = ?, CreateTime = ?, MessageType = ?, Summary = ?, "
        "State = ? WHERE MessageId = ?",
        {textArgument(m.title), textArgument(m.messageContent), m.createTime, m.messageType, textArgument(m.summary),
         m.state, m.messageId});
}
