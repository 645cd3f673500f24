#pragma once
// The airport screen: the overview, the terminal map and the telephones of
// the current airport under the program's own tab bar. A new container (and
// new members) for every opening; presenting it pushes the overview.

#include "app/shell/ZelTabController.h"
#include "ns/Value.h"

class AirPortTabController : public ZelTabController {
    ZEL_OBJECT(AirPortTabController, ZelTabController)
public:
    void init() override;
    // Handed unchanged to the overview.
    void setInputData(const ns::Value& input);
    bool needLogin() const { return needLogin_; }
    void setNeedLogin(bool v) { needLogin_ = v; }

private:
    bool needLogin_ = false;
};
