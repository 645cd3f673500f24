#pragma once
// External Accessory's manager: the accessories connected to the phone, as
// the accessory transport learns them from each head unit's identification.

#include <memory>
#include <string>
#include <vector>

#include "ns/Object.h"

namespace ea {

struct Accessory {
    unsigned long connectionID = 0;
    std::string manufacturer;
    std::string name;
    std::string modelNumber;
};

class AccessoryManager : public ns::Object {
    ZEL_OBJECT(AccessoryManager, ns::Object)
public:
    static std::shared_ptr<AccessoryManager> sharedAccessoryManager();
    const std::vector<Accessory>& connectedAccessories() const { return accessories_; }
    // The transport's side.
    unsigned long accessoryDidConnect(Accessory accessory);
    void accessoryDidDisconnect(unsigned long connectionID);

private:
    std::vector<Accessory> accessories_;
    unsigned long next_ = 1;
};

}  // namespace ea
