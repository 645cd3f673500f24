#pragma once
// The table "FlightMessage" of the message database: the status messages of
// followed flights, each stored once (MessageId is the key).

#include <optional>
#include <string_view>

#include "app/storage/FlightMessage.h"
#include "app/storage/MessageTableHelper.h"

class FlightMessageHelper : public MessageTableHelper<FlightMessage> {
public:
    FlightMessageHelper() : MessageTableHelper("FlightMessage") {}

    bool addMessage(const FlightMessage& message) override;
    // The flight's messages, newest CreateTime first; nullopt when the database cannot be opened.
    std::optional<MessageList> querryMessageByFlightNo(std::string_view flightNo, std::string_view dep,
                                                       std::string_view arr, std::string_view flyDate);
    // The row with the record's id, flight number, date, departure and arrival.
    bool updateMessage(const FlightMessage& message);
};
