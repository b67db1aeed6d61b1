/*
 * Checks the parametric EQ commands: band and bypass sends, their copies to linked channels, group
 * band masks, and changes reported by the device. Tests place five-byte bands in the image, run a
 * command and compare stored bytes, frames, response curves and editor calls. A copied or received
 * band must also have its curve recomputed, because the plot draws from the curves and not from
 * the image. Device reports are stored even for a channel that is not shown, but editor and plot
 * follow just the shown one.
 */
#include "rackpilot/blockcmd/tests/blockfixture.h"

namespace {
using namespace BlockCommands;
using Frames = std::vector<std::string>;
namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;

class PeqTest : public BlockTest {
protected:
    // Image positions of the five band bytes of an input (0..3) or output (4..7) channel.
    static std::array<int, 5> BandPositions(qint16 channel, qint16 band) {
        // The five tables are type, frequency high, frequency low, Q and gain. Bands are rows of
        // four channels: input 2, band 7 is element 2 + 28 = 30, so its type is at 84 + 30 = 114.
        // Input tables are 48 bytes apart for 12 bands, output tables 88 for 22.
        const bool input = channel < 4;
        const int element = (input ? channel : channel - 4) + 4 * band;
        std::array<int, 5> at = input ? std::array<int, 5>{84, 132, 180, 228, 276}
                                      : std::array<int, 5>{527, 615, 703, 791, 879};
        for (int& a : at) a += element;
        return at;
    }
    static void SetBand(qint16 channel, qint16 band, PeqBandBytes b) {
        const auto at = BandPositions(channel, band);
        for (int i = 0; i < 5; ++i) Image()[at[i]] = b[i];
    }
    static PeqBandBytes Band(const DeviceTables::ProgramImage& image, qint16 channel, qint16 band) {
        const auto at = BandPositions(channel, band);
        PeqBandBytes b{};
        for (int i = 0; i < 5; ++i) b[i] = image[at[i]];
        return b;
    }
    static bool Flat(const PlotCurves::Curve& c) {
        for (float v : c)
            if (v != 0.0f) return false;
        return true;
    }
    // A group holding input 0 of the device with the given filter counts per group.
    void InstallGroups(std::map<qint16, qint16> counts) {
        // Both lambdas hold their own copy of the map, because the services outlive this
        // function's parameter.
        services.GroupHasMember = [counts](qint16 g, qint16 d, qint16 in) {
            return d == kDevice && in == 0 && counts.count(g) > 0;
        };
        // A group not in the map answers 0 filters, since at() would throw for it.
        services.GroupPeqCount = [counts](qint16 g) { return counts.count(g) ? counts.at(g) : 0; };
    }
};

TEST_F(PeqTest, InputBandLinkSendsSourceThenPartnerAndRecomputesItsCurve) {
    // Mode 2 pairs input 0 with input 1, whose own mode 0 does not matter.
    SetLinkModes({2, 0, 0, 0}, 0);
    SetBand(0, 5, {0, 0x03, 0xE8, 40, 50});  // bell at 1000 Hz, +10 dB
    SendInputPeqBand(kDevice, 0, 5);
    ApplyInputPeqBandToLinkedChannels(curves, kDevice, 0, 5);
    // After the command come side (0 for inputs), channel, band, type, frequency, Q and gain: 03
    // E8 is 1000, 28 is 40, 32 is 50.
    EXPECT_EQ(Sent(),
              Frames({Cmd("09 00 00 05 00 03 E8 28 32"), Cmd("09 00 01 05 00 03 E8 28 32")}));
    EXPECT_EQ(Band(Image(), 1, 5), (PeqBandBytes{0, 0x03, 0xE8, 40, 50}));
    EXPECT_FALSE(Flat(BandCurve(1, 5)));
    EXPECT_TRUE(plotRedraws.isEmpty());  // the handler redraws the channel it edits
}

TEST_F(PeqTest, InputBypassLinkCopiesTheBit) {
    // Inputs 0, 1 and 3 are linked and input 1 is the source. The link call sends to the other
    // two, and the byte goes from 0x02 to 0x0B, bits 0, 1 and 3.
    SetLinkModes({1, 1, 0, 1}, 0);
    Image()[PF::kInputPeqBypass] = 0x02;
    ApplyInputPeqBypassToLinkedChannels(kDevice, 1);
    EXPECT_EQ(Sent(), Frames({Cmd("08 00 00 01"), Cmd("08 00 03 01")}));
    EXPECT_EQ(Image()[PF::kInputPeqBypass], 0x0B);
}

TEST_F(PeqTest, FirBypassLinkCopiesTheBitAndSendsItPerOutput) {
    SetLinkModes({1, 1, 0, 0}, 4);
    Image()[PF::kFirBypass] = 0x01;
    SendFirBypass(&views, kDevice, 4);
    ApplyFirBypassToLinkedChannels(&views, kDevice, 4);
    // Just the frames of command 21 are compared, so other frames from these two calls do not
    // disturb the check.
    std::vector<std::string> bypasses;
    for (const std::string& f : Sent())
        if (f.rfind("F0 46 01 21", 0) == 0) bypasses.push_back(f);
    EXPECT_EQ(bypasses, Frames({Cmd("21 00 01"), Cmd("21 01 01")}));
    EXPECT_EQ(Image()[PF::kFirBypass], 0x03);
}

TEST_F(PeqTest, DeviceReportedBandOfAHiddenInputChangesOnlyImageAndCurve) {
    DeviceTables::ProgramImage received{};
    // Input 0 is shown while input 2 is reported: bytes and curve must follow, editor and plot
    // must not.
    tileViews.Slots().EditChannel[kDevice] = 0;
    const int element = 2 + 4 * 7;
    received[PF::kInPeqFreqHigh + element] = 0x03;
    received[PF::kInPeqFreqLow + element] = 0xE8;
    received[PF::kInPeqQ + element] = 40;
    received[PF::kInPeqGain + element] = 50;
    SyncInputPeqBandsFromDevice(curves, &views, kDevice, received, 2, 7);
    EXPECT_EQ(Band(Image(), 2, 7), Band(received, 2, 7));
    EXPECT_FALSE(Flat(BandCurve(2, 7)));
    EXPECT_TRUE(views.Log.isEmpty());
    EXPECT_TRUE(plotRedraws.isEmpty());

    tileViews.Slots().EditChannel[kDevice] = 2;
    // Now input 2 is the shown one. The changed gain, 20 or hex 14, brings a single-band upload
    // and one plot redraw.
    received[PF::kInPeqGain + element] = 20;
    SyncInputPeqBandsFromDevice(curves, &views, kDevice, received, 2, 7);
    EXPECT_EQ(views.Log, QStringList{"InpPeq.UploadSingleFilter 7 00 03 E8 28 14"});
    EXPECT_EQ(plotRedraws, QStringList{"1 2"});
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PeqTest, GroupBandMasksWriteOneBlockPerQualifyingGroup) {
    struct Case {
        const char* name;
        std::map<qint16, qint16> groups;  // group -> filter count, all holding input 0
        quint8 groupBits;                 // settings byte 90
        qint16 channel;
        quint8 high, low;      // mask bytes afterwards
        QStringList payloads;  // of the block writes, in order
    };
    // A group with n filters gives a mask of n low bits: 3 gives 00 07 and 12 gives 0F FF. With
    // two groups each writes its own mask, so the later one stays. Bit 0 of the settings byte
    // belongs to input 0, not to group 0.
    const Case cases[] = {
        {"n = 3", {{0, 3}}, 0x01, 0, 0x00, 0x07, {"00 07"}},
        {"n = 12", {{4, 12}}, 0x01, 0, 0x0F, 0xFF, {"0F FF"}},
        {"two groups, one write each", {{1, 2}, {6, 5}}, 0x01, 0, 0x00, 0x1F, {"00 03", "00 1F"}},
        {"group bit clear", {{0, 3}}, 0x02, 0, 0x00, 0x00, {}},
        {"no filters", {{0, 0}}, 0x01, 0, 0x00, 0x00, {}},
        {"not a member", {}, 0x01, 0, 0x00, 0x00, {}},
        {"an output channel", {{0, 3}}, 0x01, 5, 0x00, 0x00, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case without a qualifying group writes nothing, so without this reset it would show
        // the mask of the case before.
        Settings()[SF::kGroupBandMasks] = 0;
        Settings()[SF::kGroupBandMasks + 4] = 0;
        Settings()[SF::kDeviceGroupBits] = c.groupBits;
        InstallGroups(c.groups);
        sim.ClearLog();
        RefreshGroupPeqMask(services, kDevice, c.channel);
        EXPECT_EQ(Settings()[SF::kGroupBandMasks], c.high);
        EXPECT_EQ(Settings()[SF::kGroupBandMasks + 4], c.low);
        Frames expected;
        // On the device the two mask bytes lie side by side from hex 52, while the settings block
        // keeps the low byte four places after the high one.
        for (const QString& p : c.payloads) expected.push_back(Write("00 00 52 00 02", p));
        EXPECT_EQ(Sent(), expected);
    }
    sim.ClearLog();
    RefreshGroupPeqMask(services, kDevice, 0);  // unchanged masks are written again
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(sim.Memory(82, 2), (std::vector<quint8>{0x00, 0x07}));
}

TEST_F(PeqTest, PairMaskMarksTheLinkedInputsOnly) {
    services.GroupHasMember = [](qint16, qint16, qint16) { return true; };
    services.GroupPeqCount = [](qint16 g) { return g == 0 ? 2 : 0; };
    Settings()[SF::kDeviceGroupBits] = 0x0F;
    // Inputs 0, 1 and 3 are linked. Input 0 is the source and keeps mask 0, input 2 is not linked,
    // and the others get two filters, mask 3.
    SetLinkModes({1, 1, 0, 1}, 0);
    RefreshPairGroupPeqMask(services, kDevice, 0);
    EXPECT_EQ(Settings()[SF::kGroupBandMasks + 4 + 0], 0);
    EXPECT_EQ(Settings()[SF::kGroupBandMasks + 4 + 1], 3);
    EXPECT_EQ(Settings()[SF::kGroupBandMasks + 4 + 2], 0);
    EXPECT_EQ(Settings()[SF::kGroupBandMasks + 4 + 3], 3);
    // Each input takes two bytes on the device from hex 52: input 1 is at 54 and input 3 at 58.
    EXPECT_EQ(Sent(), Frames({Write("00 00 54 00 02", "00 03"), Write("00 00 58 00 02", "00 03")}));
}

TEST_F(PeqTest, OutputBandLinksOnlyBetweenOutputsInTheSameEqMode) {
    SetLinkModes({2, 0, 1, 1}, 4);
    // Output 0 is paired with output 1, but their EQ mode bits now differ, so the band is sent for
    // the source alone and output 1 keeps its empty band.
    Image()[PF::kOutputEqMode] = 0x02;  // output 5 in mode 1
    SetBand(4, 3, {0, 0, 100, 56, 40});
    SendOutputPeqBand(kDevice, 4, 3);
    ApplyOutputPeqBandToLinkedChannels(curves, kDevice, 4, 3);
    EXPECT_EQ(Sent(), Frames{Cmd("09 01 00 03 00 00 64 38 28")});
    EXPECT_EQ(Band(Image(), 5, 3), (PeqBandBytes{}));

    sim.ClearLog();
    // Outputs 2 and 3 are both in EQ mode 0, so the copy goes through. Just output 3 appears below
    // because the source's own send is not called.
    SetBand(6, 21, {2, 0x4E, 0x20, 10, 36});
    ApplyOutputPeqBandToLinkedChannels(curves, kDevice, 6, 21);
    EXPECT_EQ(Sent(), Frames{Cmd("09 01 03 15 02 4E 20 0A 24")});
    EXPECT_FALSE(Flat(BandCurve(7, 21)));
}

TEST_F(PeqTest, EqModeFromTheDeviceWithTheWindowClosedOnlyStoresTheBit) {
    DeviceTables::DeviceTable[kDevice].EditOpen = 0;
    // A band unlike any default: it must still be there afterwards, since with the window closed
    // the mode change resets neither bands nor bypasses.
    SetBand(5, 15, {3, 1, 2, 3, 4});
    SyncEqModeFromDevice(curves, services, &views, kDevice, 5, 1);
    EXPECT_EQ(Image()[PF::kOutputEqMode], 0x02);
    EXPECT_EQ(Band(Image(), 5, 15), (PeqBandBytes{3, 1, 2, 3, 4}));
    EXPECT_EQ(Image()[PF::kOutputPeqBypass], 0);
    EXPECT_TRUE(views.Log.isEmpty());
}

TEST_F(PeqTest, EqModeFromTheDeviceResetsBandsToTheNewModesDefaults) {
    QStringList cursors;
    services.SetLabelCursor = [&](qint16 f) { cursors << QStringLiteral("flag %1").arg(f); };
    services.SetAllPosCursor = [&](qint16 d, qint16 ch) {
        cursors << QStringLiteral("pos %1 %2").arg(d).arg(ch);
    };
    tileViews.Slots().EditChannel[kDevice] = 5;
    // This band has to be overwritten by the first target default, 62 Hz.
    SetBand(5, 15, {3, 1, 2, 3, 4});
    SyncEqModeFromDevice(curves, services, &views, kDevice, 5, 1);
    EXPECT_EQ(Image()[PF::kOutputEqMode], 0x02);
    EXPECT_EQ(Image()[PF::kOutputPeqBypass], 0x02);
    EXPECT_EQ(Image()[PF::kTargetPeqBypass], 0x02);
    const int targets[] = {62, 125, 250, 500, 1000, 2000, 4000};  // bands 15..21, Q index 21
    // The frequency is split into two bytes: 4000 is stored as 15 and 160, since 15 * 256 + 160 =
    // 4000.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Band(Image(), 5, qint16(15 + i)),
                  (PeqBandBytes{0, quint8(targets[i] >> 8), quint8(targets[i]), 21, 30}));
    EXPECT_EQ(Band(Image(), 5, 0), (PeqBandBytes{0, 0, 31, 56, 30}));
    EXPECT_EQ(views.Captions.value({int(EditCombo::ComboEqMode), 1}), "15 PEQ + 7 PEQ TARGET");
    EXPECT_TRUE(views.Log.contains("BtnOutTargetPEQByp(0).eStatus 0 OFF"));
    EXPECT_TRUE(views.Log.contains("BtnOutPEQByp(0).eStatus 0 OFF"));
    EXPECT_TRUE(views.Log.contains("OutPeq.Upload 1 1 1"));
    // The upload passes five bytes per band in one row, so index 77 is the low frequency byte of
    // band 15.
    EXPECT_EQ(views.OutPeqBands[15 * 5 + 2], 62);
    EXPECT_TRUE(views.Visible.value({int(EditElement::FramePar), 11}));
    EXPECT_EQ(plotRedraws, QStringList{"1 5"});
    EXPECT_EQ(cursors, QStringList({"flag 0", "pos 1 5"}));
    EXPECT_TRUE(Sent().empty());

    SyncEqModeFromDevice(curves, services, &views, kDevice, 5, 0);
    // Back in mode 0, band 21 leaves its 4000 Hz target default for 78 * 256 + 32 = 20000 Hz.
    EXPECT_EQ(Band(Image(), 5, 21), (PeqBandBytes{0, 78, 32, 56, 30}));  // 20000 Hz
    EXPECT_FALSE(views.Visible.value({int(EditElement::FramePar), 11}));
}

TEST_F(PeqTest, TargetBypassReportedOffShowsTheButtonOn) {
    DeviceTables::ProgramImage received{};
    tileViews.Slots().EditChannel[kDevice] = 6;
    // Channel 6 is output 2, bit 2. The received image has it clear, and the button shows the
    // opposite of the bypass: bypass 0 reads as ON.
    Image()[PF::kTargetPeqBypass] = 0x04;
    SyncTargetPeqBypassFromDevice(curves, &views, kDevice, received, 6);
    EXPECT_EQ(Image()[PF::kTargetPeqBypass], 0);
    EXPECT_EQ(views.Log,
              QStringList({"OutPeq.UploadEQTargetByp 0", "BtnOutTargetPEQByp(0).eStatus 1 ON"}));
    EXPECT_EQ(plotRedraws, QStringList{"1 6"});
}

TEST_F(PeqTest, EqModeLinkSendsTheModeAndCopiesBandsWithoutSendingThem) {
    SetLinkModes({0, 0, 2, 0}, 4);
    Image()[PF::kOutputEqMode] = 0x04;
    Image()[PF::kOutputPeqBypass] = 0x04;
    SetBand(6, 9, {0, 0x03, 0xE8, 40, 50});
    SendEqMode(kDevice, 6);
    ApplyEqModeToLinkedChannels(curves, kDevice, 6);
    // Just the mode goes out for both outputs. The bypass bit and the bands are copied in the
    // image, where 0x04 becomes 0x0C, and the curve is recomputed.
    EXPECT_EQ(Sent(), Frames({Cmd("1A 02 01"), Cmd("1A 03 01")}));
    EXPECT_EQ(Image()[PF::kOutputEqMode], 0x0C);
    EXPECT_EQ(Image()[PF::kOutputPeqBypass], 0x0C);
    EXPECT_EQ(Band(Image(), 7, 9), (PeqBandBytes{0, 0x03, 0xE8, 40, 50}));
    EXPECT_FALSE(Flat(BandCurve(7, 9)));
}

TEST_F(PeqTest, BandMarksGoToTheEditors) {
    MarkOutputPeqBand(&views, kDevice, 4, 12, true);
    MarkInputPeqBand(&views, kDevice, 0, 11, false);
    EXPECT_EQ(views.Log, QStringList({"OutPeq.PEQMarkOut 12 1", "InpPeq.PEQMarkOut 11 0"}));
}

}  // namespace
