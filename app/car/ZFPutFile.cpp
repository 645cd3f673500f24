/*
 * Builds upload records in two steps, a default-made object and then an initialiser that fills it,
 * and compares two records by the fields that identify an upload.
 */
#include "app/car/ZFPutFile.h"

#include "app/car/ZFAppearance.h"

// ZFAppearance has its class macro expanded here too, which is why its header is included above.
ZEL_DEFINE_CLASS(ZFPutFile)
ZEL_DEFINE_CLASS(ZFAppearance)

std::shared_ptr<ZFPutFile> ZFPutFile::fileWithFileName(std::string syncFileName, ns::Data bulkData,
                                                       ns::Value fileType, ns::Value persistentFile,
                                                       ns::Value correlationID) {
    auto f = std::make_shared<ZFPutFile>();
    f->initWithFileName(std::move(syncFileName), std::move(bulkData), std::move(fileType), std::move(persistentFile),
                        std::move(correlationID));
    return f;
}

// Overwrites all five fields without checking them, so an absent type or id is stored as given.
void ZFPutFile::initWithFileName(std::string syncFileName, ns::Data bulkData, ns::Value fileType,
                                 ns::Value persistentFile, ns::Value correlationID) {
    syncFileName_ = std::move(syncFileName);
    bulkData_ = std::move(bulkData);
    fileType_ = std::move(fileType);
    persistentFile_ = std::move(persistentFile);
    correlationID_ = std::move(correlationID);
}

bool ZFPutFile::isEqual(const ns::Object* other) const {
    // The cast gives null for a null pointer or an object of another class, and the test below
    // then returns false before reading any field.
    const auto* o = dynamic_cast<const ZFPutFile*>(other);
    return o && o->syncFileName_ == syncFileName_ && o->correlationID_ == correlationID_ &&
           o->persistentFile_ == persistentFile_;
}
