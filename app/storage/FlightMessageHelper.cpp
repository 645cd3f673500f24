#include "app/storage/FlightMessageHelper.h"

#include <cstdio>

#include "app/storage/StorageArguments.h"

namespace flight_message_detail {

void log(const char* message) { std::fprintf(stderr, "%s\n", message); }

// SubType is not read back.
std::shared_ptr<FlightMessage> messageFromRow(const StorageResultSet& rs) {
    auto m = FlightMessage::create();
    m->messageId = rs.intForColumn("MessageId");
    m->title = rs.stringForColumn("Title");
    m->messageContent = rs.stringForColumn("MessageContent");
    m->createTime = rs.longLongIntForColumn("CreateTime");
    m->messageType = rs.intForColumn("MessageType");
    m->summary = rs.stringForColumn("Summary");
    m->state = rs.intForColumn("State");
    m->flightNo = rs.stringForColumn("FlightNo");
    m->flightDate = rs.stringForColumn("FlightDate");
    m->dep = rs.stringForColumn("Dep");
    m->arr = rs.stringForColumn("Arr");
    m->finalStateFlag = rs.intForColumn("FinalStateFlag");
    return m;
}

}  // namespace flight_message_detail

bool FlightMessageHelper::runWrite(std::string_view sql, const std::vector<ns::Value>& arguments) {
    return executeUpdateIn(kNewMessageDB, sql, arguments, "open Message DB failure");
}

bool FlightMessageHelper::saveMessage(const FlightMessage& message) {
    if (ifExistMessageById(message.messageId)) return false;
    return addMessage(message);
}

bool FlightMessageHelper::addMessage(const FlightMessage& m) {
    return runWrite(
        "INSERT INTO FlightMessage (MessageId, Title, MessageContent, CreateTime, MessageType, Summary, FlightNo, "
        "FlightDate, Dep, Arr, SubType, FinalStateFlag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {m.messageId, textArgument(m.title), textArgument(m.messageContent), m.createTime, m.messageType,
         textArgument(m.summary), textArgument(m.flightNo), textArgument(m.flightDate), textArgument(m.dep),
         textArgument(m.arr), m.subType, m.finalStateFlag});
}

bool FlightMessageHelper::ifExistMessageById(long long messageId) {
    if (!openDataBase(kNewMessageDB)) {
        flight_message_detail::log("open DB failure");
        return false;
    }
    bool exists = false;
    {
        StorageResultSet rs =
            db()->executeQuery("SELECT 1 FROM FlightMessage WHERE MessageId = ? LIMIT 1", {messageId});
        exists = rs.next();
    }
    closeDatabase();
    return exists;
}

std::optional<FlightMessageHelper::MessageList> FlightMessageHelper::querryMessageByFlightNo(std::string_view flightNo,
                                                                                             std::string_view dep,
                                                                                             std::string_view arr,
                                                                                             std::string_view flyDate) {
    if (!openDataBase(kNewMessageDB)) {
        flight_message_detail::log("queryMessage openDataBase ");
        return std::nullopt;
    }
    MessageList out;
    {
        StorageResultSet rs = db()->executeQuery(
            "SELECT * FROM FlightMessage WHERE FlightNo = ? AND Dep = ? AND Arr = ? AND FlightDate = ? "
            "ORDER BY CreateTime DESC",
            {ns::Value(flightNo), ns::Value(dep), ns::Value(arr), ns::Value(flyDate)});
        while (rs.next()) out.push_back(flight_message_detail::messageFromRow(rs));
    }
    closeDatabase();
    return out;
}

bool FlightMessageHelper::updateMessage(const FlightMessage& m) {
    return runWrite(
        "UPDATE FlightMessage SET Title = ?, MessageContent = ?, CreateTime = ?, MessageType = ?, Summary = ?, "
        "State = ? WHERE MessageId = ? AND FlightNo = ? AND FlightDate = ? AND Dep = ? AND Arr = ?",
        {textArgument(m.title), textArgument(m.messageContent), m.createTime, m.messageType, textArgument(m.summary),
         m.state, m.messageId, textArgument(m.flightNo), textArgument(m.flightDate), textArgument(m.dep),
         textArgument(m.arr)});
}

bool FlightMessageHelper::updateMessageToReadById(long long messageId) {
    return runWrite("UPDATE FlightMessage SET State = 1 WHERE MessageId = ?", {messageId});
}

bool FlightMessageHelper::deleteMessageById(long long messageId) {
    return runWrite("DELETE FROM FlightMessage WHERE MessageId = ?", {messageId});
}
