/*
 * Holds the SQL for the flight message table and the conversion of its rows into records. Writes
 * go through the base class's runWrite and the flight query through queryMessages, which is handed
 * messageFromRow to build each record. The parameters are positional, so an argument list has to
 * follow the order of its statement's question marks.
 */
#include "app/storage/FlightMessageHelper.h"

#include "app/storage/StorageArguments.h"

namespace flight_message_detail {

// The base helper's readMessageColumns fills its part of the record first; the four columns that
// tell which flight the message is about are then read by name.
std::shared_ptr<FlightMessage> messageFromRow(const StorageResultSet& rs) {
    auto m = FlightMessage::create();
    FlightMessageHelper::readMessageColumns(*m, rs);
    m->flightNo = rs.stringForColumn("FlightNo");
    m->flightDate = rs.stringForColumn("FlightDate");
    m->dep = rs.stringForColumn("Dep");
    m->arr = rs.stringForColumn("Arr");
    return m;
}

}  // namespace flight_message_detail

// State is not among the twelve columns, so m.state is not written here; updateMessage does write
// it.
bool FlightMessageHelper::addMessage(const FlightMessage& m) {
    return runWrite(
        "INSERT INTO FlightMessage (MessageId, Title, MessageContent, CreateTime, MessageType, Summary, FlightNo, "
        "FlightDate, Dep, Arr, SubType, FinalStateFlag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {m.messageId, textArgument(m.title), textArgument(m.messageContent), m.createTime, m.messageType,
         textArgument(m.summary), textArgument(m.flightNo), textArgument(m.flightDate), textArgument(m.dep),
         textArgument(m.arr), m.subType, m.finalStateFlag});
}

std::optional<FlightMessageHelper::MessageList> FlightMessageHelper::querryMessageByFlightNo(std::string_view flightNo,
                                                                                             std::string_view dep,
                                                                                             std::string_view arr,
                                                                                             std::string_view flyDate) {
    return queryMessages(
        "SELECT * FROM FlightMessage WHERE FlightNo = ? AND Dep = ? AND Arr = ? AND FlightDate = ? "
        "ORDER BY CreateTime DESC",
        {ns::Value(flightNo), ns::Value(dep), ns::Value(arr), ns::Value(flyDate)},
        flight_message_detail::messageFromRow);
}

// All five conditions have to hold: with the right id but another departure no row matches and
// nothing changes. SubType and FinalStateFlag are not in the SET list, so the row keeps its values
// for them.
bool FlightMessageHelper::updateMessage(const FlightMessage& m) {
    return runWrite(
        "UPDATE FlightMessage SET Title = ?, MessageContent = ?, CreateTime = ?, MessageType = ?, Summary = ?, "
        "State = ? WHERE MessageId = ? AND FlightNo = ? AND FlightDate = ? AND Dep = ? AND Arr = ?",
        {textArgument(m.title), textArgument(m.messageContent), m.createTime, m.messageType, textArgument(m.summary),
         m.state, m.messageId, textArgument(m.flightNo), textArgument(m.flightDate), textArgument(m.dep),
         textArgument(m.arr)});
}
