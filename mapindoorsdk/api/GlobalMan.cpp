#include "mapindoorsdk/api/GlobalMan.h"

#include "ns/Device.h"

float GlobalMan::getIOSVersion() { return float(ns::Device::current()->systemVersionFloat()); }
