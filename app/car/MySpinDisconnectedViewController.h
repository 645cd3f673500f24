#pragma once
// A small head-unit screen that says the connection failed ("连接失败"); a
// touch anywhere takes its view away. Nothing in the program opens it yet.

#include "app/car/MySpinBaseViewController.h"

class MySpinDisconnectedViewController : public MySpinBaseViewController {
    ZEL_OBJECT(MySpinDisconnectedViewController, MySpinBaseViewController)
public:
    void viewDidLoad() override;
    void removeView();
};
