#pragma once
// For the test executables: GoogleTest, the fixture and what tests include
// most.
#include "pch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ns/Clock.h"
#include "ns/FileManager.h"
#include "ns/Json.h"
#include "ns/Settings.h"
#include "ns/UserDefaults.h"
#include "ns/Value.h"
#include "ns/testing/Fixture.h"
