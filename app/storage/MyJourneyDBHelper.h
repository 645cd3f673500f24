#pragma once
// The table "ZEL_MYJOURNEY" of the journey database: the journey list as
// last synchronised, one row per activityId. Deleting a journey hides it
// (isVisible 0); rows leave only when the table is emptied.
//
// Records are the journey records of the journey list (ActivityInfo). They
// are written through their property tables, one column per property of the
// same name, and read back by handing each row, as a dictionary of lower-case
// column names (null columns left out), to Record::createWithDBdic. The
// operations that take or give records are templates over that record class;
// the row forms beside them do the work.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/storage/DbHelper.h"
#include "ns/Object.h"
#include "ns/Value.h"

class MyJourneyDBHelper : public DbHelper {
public:
    using RowList = std::vector<ns::Value>;

    // The paging stamps of the journey synchronisation, removed by clear().
    static constexpr const char* kMaxModifyTimeStampKey = "maxModifyTimeStamp";
    static constexpr const char* kMinFlightTimeStampKey = "minFlightTimeStamp";
    // The table's columns, also the property names read from a record.
    static const std::vector<std::string>& columnNames();

    // In one transaction: each record updates the row of its activityId or
    // inserts one. The outcome of the last statement; false for an empty list.
    template <class Record>
    bool insertActivityArray(const std::vector<std::shared_ptr<Record>>& records) {
        std::vector<const ns::Object*> list;
        for (const auto& r : records)
            if (r) list.push_back(r.get());
        return insertRecords(list);
    }
    bool insertRecords(const std::vector<const ns::Object*>& records);
    bool insert(const ns::Object& record);

    // Lists give nullopt when the database cannot be opened; newest
    // deptFlightDate first.
    template <class Record>
    std::optional<std::vector<std::shared_ptr<Record>>> queryAll() {
        return recordsOf<Record>(queryAllRows());
    }
    template <class Record>
    std::optional<std::vector<std::shared_ptr<Record>>> queryVisibleJourney() {
        return recordsOf<Record>(queryVisibleJourneyRows());
    }
    // The year ("全部" for all) and airline code ("全部" for all) of visible rows.
    template <class Record>
    std::optional<std::vector<std::shared_ptr<Record>>> queryByYear(std::string_view year, std::string_view airCode) {
        return recordsOf<Record>(queryByYearRows(year, airCode));
    }
    // The first visible row of that id; nullptr when none (or no database).
    template <class Record>
    std::shared_ptr<Record> queryOneActivityByActivityId(long long activityId) {
        auto row = queryOneActivityRowByActivityId(activityId);
        return row ? Record::createWithDBdic(*row) : nullptr;
    }

    std::optional<RowList> queryAllRows();
    std::optional<RowList> queryVisibleJourneyRows();
    std::optional<RowList> queryByYearRows(std::string_view year, std::string_view airCode);
    std::optional<ns::Value> queryOneActivityRowByActivityId(long long activityId);

    // The twenty other columns of the record's row.
    bool updateMyJourneyWithActivity(const ns::Object& record);
    // One column of a row; a key that is not a column gives false without a statement.
    bool updateMyJourneyWithActivityId(long long activityId, std::string_view key,
                                       const std::optional<std::string>& value);
    // Hides the journey.
    bool deleteByActivityId(long long activityId);
    // Deletes every row and removes both paging stamps.
    bool clear();

private:
    template <class Record>
    static std::optional<std::vector<std::shared_ptr<Record>>> recordsOf(const std::optional<RowList>& rows) {
        if (!rows) return std::nullopt;
        std::vector<std::shared_ptr<Record>> out;
        out.reserve(rows->size());
        for (const ns::Value& row : *rows)
            if (auto r = Record::createWithDBdic(row)) out.push_back(std::move(r));
        return out;
    }
    std::optional<RowList> queryRows(std::string_view sql, const std::vector<ns::Value>& arguments,
                                     const char* openFailure);
};
