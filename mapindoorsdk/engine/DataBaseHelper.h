#pragma once
// The engine's one way into the enciphered map database: one connection for
// the process, plain statements, statements with one bound value, whole-table
// reads and row-by-row selections. Main thread only.

#include <cstddef>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace indoor {

class DataBaseHelper {
public:
    // The database key, handed over by the map view (a setting); the same
    // for every map database.
    static void SetKey(std::string key);

    DataBaseHelper() = default;
    DataBaseHelper(const DataBaseHelper&) = delete;
    DataBaseHelper& operator=(const DataBaseHelper&) = delete;
    virtual ~DataBaseHelper() { Close(); }

    // Opens an existing database (never creates one) through the page codec
    // and checks the key with a query: false, with nothing left open, for a
    // missing file, a wrong key or a file that is not a database.
    virtual bool Open(const std::string& path);
    virtual void Close();
    virtual bool Exec(const char* sql);
    // The bytes bound to parameter 1; true when the one step is done.
    virtual bool ExecBlob(const char* sql, const void* bytes, int length);
    // The text bound to parameter 1.
    virtual bool ExecText(const char* sql, const std::string& text);
    virtual bool GetTable(const char* sql);
    virtual int GetRowCount() const { return rows_; }
    virtual int GetColumnCount() const { return columns_; }
    // Counting the header row; null outside the held table.
    virtual const char* GetResult(int index) const;
    // Row 0 is the first data row; null outside the held table.
    virtual const char* GetValue(int row, int column) const;
    virtual void FreeTable();
    // "SELECT columns FROM table [WHERE condition]", within 1023 characters.
    virtual bool Select(const char* table, const char* columns, const char* condition);
    virtual bool Step();
    virtual long long GetInt(int column) const;
    virtual double GetDouble(int column) const;
    virtual const char* GetText(int column) const;
    virtual const void* GetBlob(int column) const;
    virtual int GetBytes(int column) const;
    virtual void Finalize();

    bool isOpen() const { return db_ != nullptr; }

private:
    char** table_ = nullptr;
    int rows_ = 0, columns_ = 0;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
};

DataBaseHelper* GetDataBaseHelper();
void ReleaseDataBaseHelper();

}  // namespace indoor
