// rackpilot/link/tests/devicestatefixture.h — clears the shared device-state globals around a test.
#pragma once
#include <gtest/gtest.h>

#include "common/device/programimage.h"
#include "rackpilot/link/devicetables.h"

inline void ClearDeviceState() { DeviceTables::ResetState(); }

class DeviceStateTest : public testing::Test {
protected:
    void SetUp() override { ClearDeviceState(); }
    void TearDown() override { ClearDeviceState(); }
};
