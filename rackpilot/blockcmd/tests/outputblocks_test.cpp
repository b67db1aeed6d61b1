/*
 * Checks the output dynamics blocks and the speaker drive: which bytes are stored, which frames go
 * out and what the editor shows. Tests fill the image through the fixture, run the send, link,
 * show or sync command and compare frames, bytes and recorded view calls. Linked sends follow the
 * link modes of the outputs, and syncs store the device's bytes without answering. Speaker drive
 * packs two outputs into one byte, and the model decides whether both share one value.
 */
#include "rackpilot/blockcmd/tests/blockfixture.h"

namespace {
using namespace BlockCommands;
using Frames = std::vector<std::string>;
namespace PF = DeviceTables::ProgramField;

class OutputBlocksTest : public BlockTest {
protected:
    // The image order is threshold, attack, release, ratio, knee, makeup, auto, with one byte per
    // output in each field, hence the step of 4. Both the frame and the editor upload use other
    // orders.
    static void SetCompressor(int o, std::array<quint8, 7> b) {  // in image field order 967..991
        for (int i = 0; i < 7; ++i) Image()[PF::kCompThreshold + 4 * i + o] = b[i];
    }
};

TEST_F(OutputBlocksTest, CompressorGoesToTheLinkGroupInOrder) {
    // Outputs 0, 2 and 3 are in mode 1. The source's own frame comes from the send, the other two
    // from the link call, and output 1 keeps its zeros.
    SetLinkModes({1, 0, 1, 1}, 4);
    SetCompressor(0, {0x10, 0x21, 0x82, 0x43, 0x54, 0x65, 0x06});
    SendCompressor(kDevice, 4);
    ApplyCompressorToLinkedChannels(kDevice, 4);
    // p1 o, attack, release, threshold, ratio, knee, makeup, auto
    EXPECT_EQ(Sent(), Frames({Cmd("0A 00 21 82 10 43 54 65 06"), Cmd("0A 02 21 82 10 43 54 65 06"),
                              Cmd("0A 03 21 82 10 43 54 65 06")}));
    EXPECT_EQ(Image()[PF::kCompAuto + 1], 0);

    sim.ClearLog();
    ApplyCompressorToLinkedChannels(kDevice, 5);  // mode 0
    // Mode 2 works in fixed pairs, so output 2 reaches output 3 although that one's mode is 0.
    SetLinkModes({0, 0, 2, 0}, 4);
    ApplyPeakLimiterToLinkedChannels(kDevice, 6);  // pair partner 7 whatever its mode
    EXPECT_EQ(Sent(), Frames{Cmd("0B 03 00 00 00")});
}

TEST_F(OutputBlocksTest, HardLimiterAndMakeupStayBehindTheLimiterFlag) {
    SetLinkModes({1, 1, 1, 1}, 4);
    // 3 * 256 + 232 = 1000, which appears as 03 E8 in the makeup frame at the end.
    Image()[PF::kMakeupHigh + 2] = 3;
    Image()[PF::kMakeupLow + 2] = 232;
    Image()[PF::kHardLimitLevel + 2] = 9;
    // With the last argument 0 all eight calls per pair of linked outputs must do nothing: no
    // frame and no copied byte, even though the four outputs are linked.
    for (qint16 ch = 4; ch < 8; ++ch) {
        SendHardLimiter(kDevice, ch, 0);
        ApplyHardLimiterToLinkedChannels(kDevice, ch, 0);
        SendMakeup(kDevice, ch, 0);
        ApplyMakeupToLinkedChannels(kDevice, ch, 0);
    }
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Image()[PF::kMakeupLow + 0], 0);
    EXPECT_EQ(Image()[PF::kHardLimitLevel + 3], 0);

    // Nothing in the program sets the flag; the frames when it is set.
    SendMakeup(kDevice, 6, 1);
    SendHardLimiter(kDevice, 6, 1);
    EXPECT_EQ(Sent(), Frames({Cmd("04 03 02 03 E8"), Cmd("13 02 09 00")}));
}

TEST_F(OutputBlocksTest, CompressorSyncTakesAllBytesAndRefreshesTheShownPage) {
    DeviceTables::ProgramImage received{};
    tileViews.Slots().EditChannel[kDevice] = 5;
    SetCompressor(1, {20, 1, 0x82, 3, 4, 5, 0});
    // Starting from a copy of the live image leaves the AUTO byte as the sole difference, so a
    // comparison that skipped it would miss the change.
    received = Image();
    received[PF::kCompAuto + 1] = 6;  // only the AUTO flags
    SyncCompressorFromDevice(&views, kDevice, received, 5);
    EXPECT_EQ(Image()[PF::kCompAuto + 1], 6);
    // device, channel, threshold, ratio, knee, release, attack, makeup, auto
    EXPECT_EQ(views.Log, QStringList{"OutRmsCmp.Upload 1 5 20 3 4 130 1 5 6"});
    EXPECT_TRUE(Sent().empty());

    views.Log.clear();
    // Channel 6 is not the one being edited, so its byte is stored and the editor stays untouched.
    received[PF::kPeakRelease + 2] = 0x85;
    SyncPeakLimiterFromDevice(&views, kDevice, received, 6);  // page not shown
    EXPECT_EQ(Image()[PF::kPeakRelease + 2], 0x85);
    EXPECT_TRUE(views.Log.isEmpty());
}

TEST_F(OutputBlocksTest, SpeakerDriveStoresByThePairRuleAndSendsThePairsByte) {
    struct Case {
        const char* name;
        qint16 model;
        quint8 before;  // byte 1023 or 1024
        qint16 output, value;
        quint8 after;
        const char* frame;
        QString first, second;  // captions of the pair
    };
    // The even output uses the low nibble, the odd one the high nibble. A shared pair writes both:
    // value 2 gives 0x22. Single outputs keep the neighbour: 0x02 with 3 for output 1 gives 0x32.
    // Of 16 only the low four bits, 0, are stored.
    const Case cases[] = {
        {"shared pair", 8, 0x00, 1, 2, 0x22, "12 00 22", "70V (Hi-Z)", "70V (Hi-Z)"},
        {"single outputs", 3, 0x02, 1, 3, 0x32, "12 00 32", "70V (Hi-Z)", "4 Ohm"},
        {"second pair", 6, 0x40, 3, 1, 0x10, "12 02 10", "8 Ohm", "100V (Hi-Z)"},
        {"value beyond a nibble", 3, 0x02, 1, 16, 0x02, "12 00 02", "70V (Hi-Z)", "8 Ohm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceTables::DeviceTable[kDevice].ModelCode = c.model;
        const int byte = PF::kOutputModes + c.output / 2;
        Image()[byte] = c.before;
        views = RecordingEditViews{};
        sim.ClearLog();
        SetOutputMode(kDevice, c.output, c.value);
        ShowSpeakerDrive(&views, kDevice, c.output);
        SendSpeakerDrive(kDevice, c.output);
        EXPECT_EQ(Image()[byte], c.after);
        EXPECT_EQ(Sent(), Frames{Cmd(c.frame)});
        // Both captions of the pair are redrawn, and the frame also names its first output: output
        // 3 gives 2.
        const int a = 2 * (c.output / 2);
        EXPECT_EQ(
            views.With("BlockOut"),
            QStringList({QStringLiteral("BlockOut(%1).SpeakerDrive %2").arg(a).arg(c.first),
                         QStringLiteral("BlockOut(%1).SpeakerDrive %2").arg(a + 1).arg(c.second)}));
    }
}

TEST_F(OutputBlocksTest, SpeakerDriveShowsOfferedLoadsAndAPlaceholderForUnknownCodes) {
    DeviceTables::DeviceTable[kDevice].ModelCode = 0;
    // Drawing must not repair the byte: code 2 is shown as 8 Ohm on this model and 9 as a question
    // mark, yet 0x92 stays stored.
    Image()[PF::kOutputModes] = 0x92;  // output 0: 2 (not offered), output 1: 9 (no such load)
    ShowSpeakerDrive(&views, kDevice, 1);
    EXPECT_EQ(views.With("BlockOut"),
              QStringList({"BlockOut(0).SpeakerDrive 8 Ohm", "BlockOut(1).SpeakerDrive ?"}));
    EXPECT_EQ(views.Lit.value(0, -1), 0);   // the 8-ohm shape
    EXPECT_EQ(views.Lit.value(1, -1), -1);  // none
    EXPECT_EQ(views.Shapes.size(), 10);
    EXPECT_EQ(Image()[PF::kOutputModes], 0x92);
}

TEST_F(OutputBlocksTest, SpeakerDriveSyncFollowsTheModelsPairRule) {
    DeviceTables::ProgramImage received{};
    struct Case {
        qint16 model;
        quint8 live, received, after;
        qint16 output;
    };
    // Model 1 shares the pair, so a received 0x03 is stored as 0x33. The last case receives what
    // is already there and must not redraw.
    const Case cases[] = {
        {6, 0x02, 0x12, 0x12, 1}, {1, 0x00, 0x03, 0x33, 0}, {1, 0x33, 0x33, 0x33, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        DeviceTables::DeviceTable[kDevice].ModelCode = c.model;
        Image()[PF::kOutputModes] = c.live;
        received[PF::kOutputModes] = c.received;
        views = RecordingEditViews{};
        SyncSpeakerDriveFromDevice(&views, kDevice, received, c.output);
        EXPECT_EQ(Image()[PF::kOutputModes], c.after);
        EXPECT_EQ(views.With("BlockOut").size(), c.live == c.received ? 0 : 2);
    }
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
