#pragma once
// Which functions carry a "new" mark and which were seen, in the user
// defaults: "NewFunctionListKey" lists the identifiers in the order they were
// first marked, and each identifier holds {"NewFunctionTimeStampKey",
// "NewFunctionTag"} (true new, false seen). Class operations; main thread.

#include <string>

class NewFunctionManeger {
public:
    NewFunctionManeger() = delete;

    static constexpr const char* kListKey = "NewFunctionListKey";
    static constexpr const char* kTimeStampKey = "NewFunctionTimeStampKey";
    static constexpr const char* kTagKey = "NewFunctionTag";

    static void setNewFunction(bool isNew, const std::string& functionID, const std::string& timeStamp);
    // True for an identifier without an entry or with another time stamp, else
    // the stored flag; the answer is stored with the time stamp.
    static bool isNewFunction(const std::string& functionID, const std::string& timeStamp);
};
