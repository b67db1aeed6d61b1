// rackpilot/link/tests/devicestatefixture.h — clears the shared device-state globals around a test.
#pragma once
#include <gtest/gtest.h>

#include "rackpilot/link/modvar.h"
#include "rackpilot/link/programimage.h"

inline void ClearDeviceState() { ModVar::ResetState(); }

class DeviceStateTest : public testing::Test {
protected:
    void SetUp() override { ClearDeviceState(); }
    void TearDown() override { ClearDeviceState(); }
};
