// rackpilot/link/tests/devicestatefixture.h — clears the shared device-state globals around a test.
#pragma once
#include <gtest/gtest.h>

#include "rackpilot/link/programimage.h"

class DeviceStateTest : public testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear() {
        ModVar::ProgramImages = {};
        ModVar::DeviceSettings = {};
        ModVar::FirTaps = {};
        ModVar::ProgramCopy = {};
        ModVar::SettingsCopy = {};
        ModVar::ProgramRecord = {};
        ModVar::SettingsRecord = {};
        ModVar::TransferBuf = {};
    }
};
