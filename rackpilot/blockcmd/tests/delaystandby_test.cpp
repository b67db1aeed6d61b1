/*
 * Checks how output delay, latency alignment and standby turn stored image and settings bytes into
 * editor text, tile updates and device frames. Tests set bytes through the fixture, call the
 * commands, then compare the recorded view log, message boxes and frames that reached the
 * simulated device. Showing, sending and syncing are separate calls, and the syncs here must send
 * nothing back. The recorders accumulate, so a test clears them before it checks a further step.
 * Channels 4 to 7 stand for outputs 0 to 3.
 */
#include "rackpilot/blockcmd/tests/blockfixture.h"

namespace {
using namespace BlockCommands;
using Frames = std::vector<std::string>;
namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;

class DelayTest : public BlockTest {
protected:
    static void SetDelay(int o, quint8 high, quint8 low, quint8 fine) {
        // High and low form a 16-bit count of whole milliseconds and fine counts single samples of
        // 1/48 ms: 1, 44, 24 is 256 + 44 + 24/48 = 300.5 ms.
        Image()[PF::kDelayHigh + o] = high;
        Image()[PF::kDelayLow + o] = low;
        Image()[PF::kDelayFine + o] = fine;
    }
    // Crossover mode and FIR latency of output o.
    static void SetLatency(int o, quint8 mode, int samples) {
        Image()[PF::kXoverMode + o] = mode;
        Image()[PF::kFirLatencyHigh + o] = quint8(samples >> 8);
        Image()[PF::kFirLatencyLow + o] = quint8(samples & 0xFF);
    }
    static int StoredAlignment(int o) {
        // The high byte counts whole milliseconds of 48 samples, not units of 256: bytes 5 and 15
        // give 5 * 48 + 15 = 255 samples.
        return 48 * Image()[PF::kAlignDelayHigh + o] + Image()[PF::kAlignDelayLow + o];
    }
};

TEST_F(DelayTest, DelayTextInMillisecondsAndMetres) {
    struct Case {
        quint8 high, low, fine;
        qint16 unit;
        const char* text;
    };
    // Unit 1 scales by 0.34 m per ms: 300.5 * 0.34 = 102.17. One fine step on 10 ms is 10 + 1/48 =
    // 10.0208, shown rounded as 10.02.
    const Case cases[] = {
        {1, 44, 24, 0, "300.5"}, {1, 44, 24, 1, "102.17"},
        {0, 10, 1, 0, "10.02"},  {0, 10, 1, 1, "3.407"},
        {0, 0, 47, 0, "0.979"},  {0, 7, 24, 0, "7.5"},  // exactly half a millisecond of samples
        {0, 7, 24, 1, "2.55"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetDelay(2, c.high, c.low, c.fine);
        DeviceTables::ProgramLists[kDevice].DelayUnit = c.unit;
        views.Log.clear();
        ShowDelay(&views, kDevice, 6);
        EXPECT_EQ(views.Log, QStringList{QStringLiteral("TextDly ") + c.text});
    }
}

TEST_F(DelayTest, SendDelayShowsThenSendsAndLinksSendWithoutControls) {
    // Outputs 1 and 3 share link mode 1, so channel 5 passes its delay to channel 7, while outputs
    // 0 and 2 keep theirs.
    SetLinkModes({0, 1, 0, 1}, 4);
    SetDelay(1, 0, 10, 1);
    SendDelay(&views, kDevice, 5);
    ApplyDelayToLinkedChannels(kDevice, 5);
    // Two frames go out but the controls are set once: the linked copy changes the image and the
    // device, not the editor.
    EXPECT_EQ(views.Log,
              QStringList({"UpDownDlyA.SetValues 10", "UpDownDlyF.SetValues 1", "TextDly 10.02"}));
    EXPECT_EQ(Sent(), Frames({Cmd("06 01 01 00 0A 01"), Cmd("06 01 03 00 0A 01")}));
    EXPECT_EQ(Image()[PF::kDelayFine + 3], 1);
    EXPECT_EQ(Image()[PF::kDelayFine + 0], 0);
}

TEST_F(DelayTest, SendDelayReportsAWholePartBeyondTheControlsRange) {
    SetDelay(0, 0x80, 0x00, 0);  // 32768 ms
    EXPECT_EQ(SendDelay(&views, kDevice, 4), -1);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Icon, Platform::MsgIcon::Exclamation);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(views.Log.isEmpty());

    // 0x7FFF is 32767, the top of a signed 16-bit value, and the fine part does not count against
    // that limit. The box count stays at 1 because this send raises none.
    SetDelay(0, 0x7F, 0xFF, 47);  // the largest value the controls hold is sent
    EXPECT_EQ(SendDelay(&views, kDevice, 4), 0);
    EXPECT_EQ(Sent(), Frames{Cmd("06 01 00 7F FF 2F")});
    EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(DelayTest, DelaySyncTakesTheBytesOverAndShowsTheShownPage) {
    DeviceTables::ProgramImage received{};
    tileViews.Slots().EditChannel[kDevice] = 7;
    received[PF::kDelayLow + 3] = 20;
    SyncDelayFromDevice(&views, kDevice, received, 7);
    EXPECT_EQ(Image()[PF::kDelayLow + 3], 20);
    EXPECT_EQ(views.Log,
              QStringList({"UpDownDlyA.SetValues 20", "UpDownDlyF.SetValues 0", "TextDly 20"}));
    EXPECT_TRUE(Sent().empty());

    views.Log.clear();
    // With the low byte still 20 this is 0x9014, or 36884 ms. The image has to mirror the device
    // even when the controls cannot show the value.
    received[PF::kDelayHigh + 3] = 0x90;  // beyond the controls: reported, kept
    SyncDelayFromDevice(&views, kDevice, received, 7);
    EXPECT_EQ(Image()[PF::kDelayHigh + 3], 0x90);
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(views.Log.isEmpty());
}

TEST_F(DelayTest, AlignmentDelaysTheFasterLinkedOutput) {
    Image()[PF::kLatencyLink] = 0x03;
    SetLatency(0, 1, 255);
    // 300 exceeds output 0's 255, so if the bypass were ignored, output 0 would be the delayed
    // one, by 45 samples.
    SetLatency(1, 0, 300);
    Image()[PF::kFirBypass] = 0x02;  // output 1's FIR bypassed: no latency
    SetLatency(2, 2, 400);           // FIR-mode slopes 0: no latency
    SetLatency(3, 1, 100);
    UpdateLatencyAlignment(&views, kDevice);
    // Output 1 counts as 0 samples against 255 and gets the whole difference: 255 = 5 * 48 + 15,
    // sent as 05 0F.
    EXPECT_EQ(Sent(), Frames{Cmd("06 04 01 05 0F")});
    EXPECT_EQ(StoredAlignment(1), 255);
    EXPECT_EQ(StoredAlignment(0), 0);
    // The shown latency includes the alignment, so both linked outputs read 255 / 48 = 5.312 ms,
    // while unlinked output 3 reads 100 / 48 = 2.083. The last number follows the link bit.
    EXPECT_EQ(views.Log,
              QStringList({"LatencyInfo.SetLatency 0 5.312 1", "LatencyInfo.SetLatency 1 5.312 1",
                           "LatencyInfo.SetLatency 2 0 0", "LatencyInfo.SetLatency 3 2.083 0"}));

    sim.ClearLog();
    views.Log.clear();
    UpdateLatencyAlignment(&views, kDevice);  // nothing changed: strip only
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(views.Log.size(), 4);

    // Output 1 leaves the link, so its stored 255 samples must be cleared on the device too, or it
    // would stay delayed.
    Image()[PF::kLatencyLink] = 0x01;  // one output alone is not aligned
    UpdateLatencyAlignment(&views, kDevice);
    EXPECT_EQ(Sent(), Frames{Cmd("06 04 01 00 00")});
    EXPECT_TRUE(views.Log.contains("LatencyInfo.SetLatency 0 5.312 1"));
}

TEST_F(DelayTest, DisabledCommunicationLeavesTheAlignmentBytesAlone) {
    DeviceLink::CommDisabled = -1;
    Image()[PF::kLatencyLink] = 0x03;
    // 1000 samples lie beyond the alignment limit, yet no box appears here: only the four strip
    // entries are redrawn.
    SetLatency(0, 1, 1000);
    UpdateLatencyAlignment(&views, kDevice);
    EXPECT_EQ(StoredAlignment(1), 0);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(views.Log.size(), 4);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(DelayTest, AlignmentBeyondTheLimitIsReportedOnceAndStoredClamped) {
    Image()[PF::kLatencyLink] = 0x03;
    // 1000 samples are 20 ms and 40 samples. The limit turns that into 19 * 48 = 912 samples,
    // stored and sent as 13 00.
    SetLatency(0, 1, 1000);
    UpdateLatencyAlignment(&views, kDevice);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(Boxes()[0].Text.endsWith(" 19 ms"));
    EXPECT_EQ(Boxes()[0].Icon, Platform::MsgIcon::Exclamation);
    EXPECT_EQ(Image()[PF::kAlignDelayHigh + 1], 19);
    EXPECT_EQ(Image()[PF::kAlignDelayLow + 1], 0);
    EXPECT_EQ(Sent(), Frames{Cmd("06 04 01 13 00")});

    sim.ClearLog();
    UpdateLatencyAlignment(&views, kDevice);  // the clamped value is already stored
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(Sent().empty());
}

class StandbyTest : public BlockTest {};

TEST_F(StandbyTest, StandbyIsStoredShownThenSent) {
    tileViews.Slots().EditChannel[kDevice] = 8;
    Settings()[SF::kStandby] = 1;
    ShowStandbyState(&views, kDevice);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(views.Log,
              QStringList({"FrameBtnIcon(0).Visible 0", "PageBar(0).Visible 0",
                           "FramePage(3).Visible 1", "FramePage(3).ZOrder", "ImageStandby 1"}));
    EXPECT_TRUE(tileViews.Log.contains("tile.standby 1 ON"));
    SendStandby(kDevice);
    EXPECT_EQ(Sent(), Frames{Cmd("01 01")});
    // The channel being edited must survive standby, since leaving it uses this number to find the
    // page to raise.
    EXPECT_EQ(tileViews.Slots().EditChannel[kDevice], 8);
}

TEST_F(StandbyTest, LeavingStandbyBringsBackTheShownPage) {
    struct Case {
        qint16 page;
        const char* front;  // "" for none
    };
    // Page 3 raises frame 0, 8 raises frame 1 and 9 raises frame 2. Page 12 raises none, so its
    // log ends with the picture.
    const Case cases[] = {{3, "FramePage(0).ZOrder"},
                          {8, "FramePage(1).ZOrder"},
                          {9, "FramePage(2).ZOrder"},
                          {12, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        tileViews.Slots().EditChannel[kDevice] = c.page;
        views.Log.clear();
        ShowStandbyState(&views, kDevice);
        QStringList expected = {"FrameBtnIcon(0).Visible 1", "PageBar(0).Visible 1",
                                "FramePage(3).Visible 0", "ImageStandby 0"};
        if (*c.front) expected << c.front;
        EXPECT_EQ(views.Log, expected);
    }
}

TEST_F(StandbyTest, UnknownStateShowsThePlaceholderAndNoPicture) {
    // 2 is neither on nor off. The tile shows the number with a question mark, and the standby
    // page stays hidden.
    Settings()[SF::kStandby] = 2;
    ShowStandbyState(&views, kDevice);
    EXPECT_TRUE(tileViews.Log.contains("tile.standby 2 ?"));
    EXPECT_TRUE(views.Log.contains("ImageStandby -1"));
    EXPECT_FALSE(views.Log.contains("FramePage(3).Visible 1"));
}

TEST_F(StandbyTest, WindowAndPresenceDecideWhatIsShown) {
    DeviceTables::SettingsBlock receivedSettings{};
    DeviceTables::DeviceTable[kDevice].EditOpen = 0;
    ShowStandbyState(&views, kDevice);  // tile only
    EXPECT_TRUE(views.Log.isEmpty());
    EXPECT_TRUE(tileViews.Log.contains("tile.standby 0 OFF"));

    tileViews.Log.clear();
    receivedSettings[SF::kStandby] = 1;
    SyncStandbyFromDevice(&views, kDevice, receivedSettings);  // window closed: not even the tile
    EXPECT_EQ(Settings()[SF::kStandby], 0);
    EXPECT_TRUE(tileViews.Log.isEmpty());

    DeviceTables::DeviceTable[kDevice].Listed = 0;
    ShowStandbyState(&views, kDevice);
    EXPECT_TRUE(tileViews.Log.isEmpty());
    // The frame carries 00 because the sync with the closed window did not store the reported 1.
    SendStandby(kDevice);  // still handed to the link
    EXPECT_EQ(Sent(), Frames{Cmd("01 00")});
}

TEST_F(StandbyTest, SyncRedrawsOnlyAChangedState) {
    DeviceTables::SettingsBlock receivedSettings{};
    receivedSettings[SF::kStandby] = 0;
    // The stored state is already 0, so an equal report must not redraw anything; only the
    // following 1 does.
    SyncStandbyFromDevice(&views, kDevice, receivedSettings);
    EXPECT_TRUE(views.Log.isEmpty());
    receivedSettings[SF::kStandby] = 1;
    SyncStandbyFromDevice(&views, kDevice, receivedSettings);
    EXPECT_EQ(Settings()[SF::kStandby], 1);
    EXPECT_TRUE(views.Log.contains("ImageStandby 1"));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(StandbyTest, PlotCursorsGetTheFlagThenThePositions) {
    QStringList calls;
    services.SetLabelCursor = [&](qint16 f) { calls << QStringLiteral("flag %1").arg(f); };
    services.SetAllPosCursor = [&](qint16 d, qint16 ch) {
        calls << QStringLiteral("pos %1 %2").arg(d).arg(ch);
    };
    // The flag is looked up by the full channel number, 6 here. Channel 2 has none set and passes
    // 0, but still gets its positions.
    DeviceTables::ProgramLists[kDevice].CursorOn[6] = 1;
    RefreshPlotCursors(services, kDevice, 6);
    RefreshPlotCursors(services, kDevice, 2);
    EXPECT_EQ(calls, QStringList({"flag 1", "pos 1 6", "flag 0", "pos 1 2"}));
}

}  // namespace
