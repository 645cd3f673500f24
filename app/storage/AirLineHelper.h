#pragma once
// The table "ZEL_AIRLINE" of the primary database: airlines by code or name,
// their logos, the picker's list and search, and the start-up reply's batch
// writer. No query filters on IsUse. Every operation opens the database and
// closes it before it returns.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/storage/AirLine.h"
#include "app/storage/DbHelper.h"

class AirLineHelper : public DbHelper {
public:
    using AirLineList = std::vector<std::shared_ptr<AirLine>>;

    // Lists and look-ups give nullopt / nullptr when the database cannot be opened.
    std::optional<AirLineList> queryAll();
    // The first row of the code; a record made by init when none matches.
    std::shared_ptr<AirLine> queryByCode(std::string_view code);
    // The first row whose Code or Name equals the text.
    std::shared_ptr<AirLine> queryByNameOrCode(std::string_view text);
    // The icon map's address for the code when it has one, else the row's
    // decoded IconURL; none when neither is known. Without a code the map is
    // skipped and the database finds nothing.
    std::optional<std::string> flightIconUrlqueryByCode(const std::optional<std::string>& code);
    // Rows whose Code or Name or decoded English name contains the text (SQL LIKE).
    std::optional<AirLineList> queryByKeyword(std::string_view text);
    bool insert(const AirLine& airline);
    // In one transaction: a known code is updated (isUse 1) or deleted
    // (isUse 0), an unknown one inserted whatever its isUse. The outcome of
    // the last statement; false for an empty list. allWritten, when given,
    // tells whether the batch committed with every statement succeeding
    // (true for an empty list that committed).
    bool updateAirlineArray(const AirLineList& airlines, bool* allWritten = nullptr);
    // The largest ModifyTime as decimal text, at least "1".
    std::optional<std::string> queryLargestTimeStamp();

private:
    std::optional<AirLineList> queryAirlines(std::string_view sql, const std::vector<ns::Value>& arguments,
                                             const char* openFailure);
};
