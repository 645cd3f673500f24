#pragma once
// Shared by the tests of the cache, the user table, the user record, the
// operation recorder and the local-data facade: the storage fixture with the
// cache, trip, journey, message and reference databases installed, the app
// group named, and a few readers of what ended up on disk.

#include <string>
#include <string_view>

#include "StorageTestSupport.h"
#include "ZelCore/Utils/ExtensionDataManager.h"
#include "app/AppClasses.h"
#include "app/profile/UserInfo.h"
#include "app/storage/ZelCache.h"
#include "app/testing/ScreenTesting.h"
#include "ns/FileManager.h"
#include "ns/Singleton.h"
#include "ns/UserDefaults.h"

class FacadeTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        appRegisterClasses();
        ASSERT_TRUE(app_testing::ScreenHelpers::installDatabases());
        ExtensionDataManager::setGroups("group.ZelvanePro");
    }

    static std::shared_ptr<ns::UserDefaults> defaults() { return ns::UserDefaults::standardUserDefaults(); }

    // The next launch: the cache loads again from its table and file.
    static void relaunchCache() { ns::releaseSharedInstance<ZelCache>(); }

    static std::string fileText(const std::string& path) {
        return ns::FileManager::defaultManager()->readString(path).value_or("");
    }
    static std::string fileBytes(const std::string& path) {
        auto data = ns::FileManager::defaultManager()->readData(path);
        return data ? ns::stringFromData(*data) : std::string();
    }
    static bool exists(const std::string& path) { return ns::FileManager::defaultManager()->fileExistsAtPath(path); }

    // The CONT_DATA of the first row matching the condition, decoded.
    static ns::Value rowContData(std::string_view where) {
        DbHelper helper;
        if (!helper.openDataBase(DbHelper::kCacheDB)) return ns::Value();
        StorageResultSet rs =
            helper.db()->executeQuery(std::string("SELECT CONT_DATA FROM ZEL_USERINFO WHERE ") + std::string(where));
        if (!rs.next()) return ns::Value();
        return UserInfo::contDataDictionary(rs.dataForColumn("CONT_DATA"));
    }
};
