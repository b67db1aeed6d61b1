// Crossover section: the whole-crossover copy's command order per mode, the part copies that
// need equal modes, the IIR filter display and the latency-link write.
#include "rackpilot/blockcmd/tests/blockfixture.h"

namespace {
using namespace BlockCommands;
using Frames = std::vector<std::string>;
namespace PF = DeviceTables::ProgramField;

// Adds helpers for judging crossover traffic by command order, since a copy produces many block
// writes whose contents matter less here than their place before the commands.
class CrossoverTest : public BlockTest {
protected:
    // Command bytes of the frames, in order (block writes all read "15").
    std::vector<quint8> Commands() const {
        std::vector<quint8> out;
        // A frame opens with three fixed bytes, as in F0 46 01 15, so the command is at index 3.
        // One entry per frame keeps positions here equal to positions in Sent().
        for (const auto& f : sim.Frames()) out.push_back(f[3]);
        return out;
    }
    static void Flat(int o) {  // a one-tap FIR from the image's tap record
        Image()[PF::kFirType + o] = 4;
        Image()[PF::kFirTapCountLow + o] = 1;
        // The tap values live in a table outside the program image, indexed by device and output,
        // so setting the image bytes alone would leave the FIR without its tap.
        DeviceTables::FirTaps[DeviceTables::FirTapIndex(kDevice, o)].Taps[0] = 0x200000;
    }
};

TEST_F(CrossoverTest, WholeCopyToAnOutputInAnotherModeEndsWithTheModeCommand) {
    SetLinkModes({2, 2, 0, 0}, 4);
    Image()[PF::kXoverMode + 0] = 1;
    Image()[PF::kXoverMode + 1] = 0;
    Flat(0);
    Image()[PF::kHighPassSlope + 0] = 3;
    // Before the mode is copied, a part copy between the two does nothing.
    CopyHpLpToChannel(curves, kDevice, 4, 5, 0);
    CopyFirToChannel(curves, kDevice, 4, 5);
    CopyFirBypassToChannel(&views, kDevice, 4, 5);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Image()[PF::kHighPassSlope + 1], 0);

    // The whole copy writes the partner's data first, switches its mode with 26 01 01, and sends
    // only delay commands afterwards. The address 02 3E is 574 and the length 18 is 24.
    ApplyCrossoverModeToLinkedChannels(curves, &views, kDevice, 4);
    const auto cmds = Commands();
    ASSERT_GE(cmds.size(), 2u);
    EXPECT_EQ(Sent()[0].substr(0, 26), "F0 46 01 15 00 02 3E 00 18");  // 24 IIR bytes at 574
    const auto mode = std::find(cmds.begin(), cmds.end(), DeviceLink::CmdXoverMode);
    ASSERT_NE(mode, cmds.end());
    EXPECT_TRUE(std::all_of(cmds.begin(), mode, [](quint8 c) { return c == 0x15; }));
    EXPECT_EQ(Sent()[std::size_t(mode - cmds.begin())], Cmd("26 01 01"));
    EXPECT_TRUE(
        std::all_of(mode + 1, cmds.end(), [](quint8 c) { return c == DeviceLink::CmdDelay; }));
    EXPECT_EQ(Image()[PF::kXoverMode + 1], 1);
    EXPECT_EQ(Image()[PF::kHighPassSlope + 1], 3);
}

// With equal modes no mode command is needed: both filters, the FIR load (10 03) and the bypass
// (21 03 01) go out instead. The bypass bit of index 2 is copied to index 3, so 0x04 becomes 0x0C.
TEST_F(CrossoverTest, WholeCopyInTheSameModeSendsFiltersLoadAndBypass) {
    Image()[PF::kXoverMode + 2] = 0;
    Image()[PF::kXoverMode + 3] = 0;
    Flat(2);
    Image()[PF::kFirBypass] = 0x04;  // output 3 bypassed
    CopyCrossoverToChannel(curves, kDevice, 6, 7);
    std::vector<std::string> commands;
    for (const auto& f : Sent())
        if (f.substr(9, 2) != "15") commands.push_back(f);
    EXPECT_EQ(commands, Frames({Cmd("0C 03 00 00 00 00"), Cmd("0C 03 01 00 00 00"), Cmd("10 03"),
                                Cmd("21 03 01")}));
    EXPECT_EQ(Sent().front().substr(9, 2), "15");
    EXPECT_EQ(Image()[PF::kFirBypass], 0x0C);
}

// The last frame depends on the target's mode: a target already in mode 2 gets a load (10 01), one
// in mode 0 gets the mode command (26 02 02).
TEST_F(CrossoverTest, MirCopyLoadsOrChangesTheMode) {
    Image()[PF::kXoverMode + 0] = 2;
    Image()[PF::kXoverMode + 1] = 2;
    Image()[PF::kFirHighPassSlope + 0] = 6;
    Image()[PF::kHighPassFreqHigh + 0] = 3;
    Image()[PF::kHighPassFreqLow + 0] = 232;
    CopyCrossoverToChannel(curves, kDevice, 4, 5);
    EXPECT_EQ(Sent().back(), Cmd("10 01"));
    const auto cmds = Commands();
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), DeviceLink::CmdXoverMode), 0);
    sim.ClearLog();
    CopyCrossoverToChannel(curves, kDevice, 4, 6);  // output 3 is in mode 0
    EXPECT_EQ(Sent().back(), Cmd("26 02 02"));
    EXPECT_EQ(Image()[PF::kFirHighPassSlope + 2], 6);
}

// The frame names output index 1, filter 1 for the low-pass, the frequency high byte first (0x1388
// = 5000) and the slope. In mode 1 two text fields show the frequency; in mode 2 the call neither
// sends nor shows.
TEST_F(CrossoverTest, HpLpShowsAndSendsOnlyInTheIirModes) {
    Image()[PF::kXoverMode + 1] = 1;
    Image()[PF::kLowPassFreqHigh + 1] = 0x13;  // 5000 Hz
    Image()[PF::kLowPassFreqLow + 1] = 0x88;
    Image()[PF::kLowPassSlope + 1] = 7;
    SendHpLp(&views, kDevice, 5, 1);
    EXPECT_EQ(Sent(), Frames{Cmd("0C 01 01 13 88 07")});
    EXPECT_TRUE(views.Log.contains("TextHpLp(1) 5000"));
    EXPECT_TRUE(views.Log.contains("TextHpLp(3) 5000"));
    EXPECT_EQ((views.Captions[{int(EditCombo::ComboXpLp), 3}]), views.texts.SlopeNames[7]);

    sim.ClearLog();
    views.Log.clear();
    Image()[PF::kXoverMode + 1] = 2;
    SendHpLp(&views, kDevice, 5, 1);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(views.Log.isEmpty());
}

// The address 04 C7 is 1223 and 00 01 the length. Ten bytes in text form take 29 characters, so
// the comparison stops after the data byte.
TEST_F(CrossoverTest, LatencyLinkIsOneByteAt1223) {
    Image()[PF::kLatencyLink] = 0x05;
    SendLatencyLink(kDevice);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].substr(0, 29), "F0 46 01 15 00 04 C7 00 01 05");
}

}  // namespace
