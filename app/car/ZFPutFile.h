#pragma once
// One file to upload to a head unit: its name there, contents, type, whether
// it persists, and the correlation id that keys it in the wrapper's tables.

#include <memory>
#include <string>

#include "ns/Data.h"
#include "ns/Object.h"
#include "ns/Value.h"

class ZFPutFile : public ns::Object {
    ZEL_OBJECT(ZFPutFile, ns::Object)
public:
    // fileType: "GRAPHIC_PNG", "GRAPHIC_JPEG" or absent; persistentFile a
    // boolean number; correlationID an integer number (or absent).
    static std::shared_ptr<ZFPutFile> fileWithFileName(std::string syncFileName, ns::Data bulkData,
                                                       ns::Value fileType, ns::Value persistentFile,
                                                       ns::Value correlationID);
    static std::shared_ptr<ZFPutFile> createWithFileName(std::string syncFileName, ns::Data bulkData,
                                                         ns::Value fileType, ns::Value persistentFile,
                                                         ns::Value correlationID) {
        return fileWithFileName(std::move(syncFileName), std::move(bulkData), std::move(fileType),
                                std::move(persistentFile), std::move(correlationID));
    }
    virtual void initWithFileName(std::string syncFileName, ns::Data bulkData, ns::Value fileType,
                                  ns::Value persistentFile, ns::Value correlationID);

    const std::string& syncFileName() const { return syncFileName_; }
    const ns::Data& bulkData() const { return bulkData_; }
    const ns::Value& fileType() const { return fileType_; }
    const ns::Value& persistentFile() const { return persistentFile_; }
    const ns::Value& correlationID() const { return correlationID_; }

    // Equal name, correlation id and persistence; contents and type do not count.
    bool isEqual(const ns::Object* other) const;

private:
    std::string syncFileName_;
    ns::Data bulkData_;
    ns::Value fileType_;
    ns::Value persistentFile_;
    ns::Value correlationID_;
};
