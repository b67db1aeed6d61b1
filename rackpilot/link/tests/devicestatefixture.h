// rackpilot/link/tests/devicestatefixture.h — clears the shared device-state globals around a test.
#pragma once
#include <gtest/gtest.h>

#include "rackpilot/link/programimage.h"

inline void ClearDeviceState() {
    ModVar::ProgramImages = {};
    ModVar::DeviceSettings = {};
    ModVar::FirTaps = {};
    ModVar::FirTapsStored = {};
    ModVar::ProgramCopy = {};
    ModVar::SettingsCopy = {};
    ModVar::ProgramRecord = {};
    ModVar::SettingsRecord = {};
    ModVar::TransferBuf = {};
}

class DeviceStateTest : public testing::Test {
protected:
    void SetUp() override { ClearDeviceState(); }
    void TearDown() override { ClearDeviceState(); }
};
