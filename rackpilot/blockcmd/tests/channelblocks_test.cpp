/*
 * Exercises the channel-level block commands against a simulated amplifier. Tests put bytes into
 * the shared program image or settings block, call the commands, and compare the frames sent, the
 * bytes left behind and the text logged by the recording views. Channels 0 to 3 are inputs and 4
 * to 7 outputs; mute, gain and polarity frames carry a side byte, 0 or 1, and an index within that
 * side, so channel 6 becomes 01 02. The Send functions read their values from the image or
 * settings, not from arguments, so the bytes must be set before the call.
 */
#include <QCoreApplication>
#include <functional>

#include "rackpilot/blockcmd/tests/blockfixture.h"

namespace {
using namespace BlockCommands;
using Frames = std::vector<std::string>;
namespace PF = DeviceTables::ProgramField;

class ChannelBlocksTest : public BlockTest {};

// Numbers 9 and 10 are the two master mute buttons: sending through 9 updates both. The value
// comes from the settings byte, and the frame has 02 where a channel mute has its side byte.
TEST_F(ChannelBlocksTest, MasterMuteSendsTheSettingsByteAndShowsItEverywhere) {
    Settings()[DeviceTables::SettingsField::kMasterMute] = 1;
    SendMute(services, &views, kDevice, 9);
    EXPECT_EQ(Sent(), Frames{Cmd("03 02 00 01")});
    EXPECT_EQ(views.Log, QStringList({"BtnMute(9).eStatus 1 MUTE", "BtnMute(10).eStatus 1 MUTE"}));
    EXPECT_TRUE(tileViews.Log.contains("tile.mastermute 1 ON"));  // tile created on the way

    // The logs accumulate, so without clearing them the empty checks below would see the frames
    // and button texts of the first send.
    sim.ClearLog();
    views.Log.clear();
    SendMute(services, &views, kDevice, 8);  // the page's own button is no channel
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(views.Log.isEmpty());
}

// A byte that is neither 0 nor 1 goes out unchanged, and only the tile's text falls back to the
// question mark.
TEST_F(ChannelBlocksTest, UnknownMasterMuteByteShowsThePlaceholderOnTheTile) {
    Settings()[DeviceTables::SettingsField::kMasterMute] = 7;
    SendMute(services, &views, kDevice, 10);
    EXPECT_EQ(Sent(), Frames{Cmd("03 02 00 07")});
    EXPECT_TRUE(tileViews.Log.contains("tile.mastermute 7 ?"));
}

TEST_F(ChannelBlocksTest, MuteLinksFollowTheSourceChannelsMode) {
    // Modes are given per side, so a table row reads the same for inputs and outputs; the source
    // is a channel number from 0 to 7.
    struct Case {
        const char* name;
        std::array<qint16, 4> modes;  // of the side the source channel is on
        qint16 source;
        Frames frames;  // after the source's own frame
        quint8 bits;    // mute bits of the side afterwards (source bit set beforehand)
    };
    // Mode 1 links a channel with the others of its side that are also in mode 1; mode 2 links it
    // with its neighbour whatever the neighbour's mode is; mode 0 links nothing. In the first row,
    // source 6 is output index 2, so indexes 0 and 3 follow and index 1 is skipped: bits 0, 2 and
    // 3 give 0x0D.
    const Case cases[] = {
        {"group skips mode 0", {1, 0, 1, 1}, 6, {Cmd("03 01 00 01"), Cmd("03 01 03 01")}, 0x0D},
        {"pair ignores partner's mode", {2, 0, 0, 0}, 4, {Cmd("03 01 01 01")}, 0x03},
        {"input pair 3 -> 2", {0, 0, 0, 2}, 3, {Cmd("03 00 02 01")}, 0x0C},
        {"mode 0 sends nothing more", {0, 1, 1, 1}, 4, {}, 0x01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool input = c.source < 4;
        const int first = input ? 0 : 4;
        const int byte = input ? PF::kInputMute : PF::kOutputMute;
        SetLinkModes({c.modes[0], c.modes[1], c.modes[2], c.modes[3]}, first);
        // SendMute takes no on/off argument, so the source's bit has to be in the image first. For
        // source 6 this is 1 << 2 = 0x04; the linked channels start at 0, so a bit found set later
        // was put there by the link.
        Image()[byte] = quint8(1 << (c.source - first));
        sim.ClearLog();
        SendMute(services, &views, kDevice, c.source);
        // The link routine sends only to the other channels. The source's frame comes from
        // SendMute, which is why it heads the expected list.
        ApplyMuteToLinkedChannels(services, &views, kDevice, c.source);
        Frames expected = {
            Cmd(QStringLiteral("03 %1 %2 01").arg(input ? 0 : 1).arg(c.source - first))};
        expected.insert(expected.end(), c.frames.begin(), c.frames.end());
        EXPECT_EQ(Sent(), expected);
        EXPECT_EQ(Image()[byte], c.bits);
    }
}

// With communication disabled no frame goes out, yet the pair link still carries the mute from
// input 0 to input 1 in the image, turning 0x01 into 0x03.
TEST_F(ChannelBlocksTest, DisabledCommunicationStillUpdatesImageAndControls) {
    DeviceLink::CommDisabled = -1;
    SetLinkModes({2, 0, 0, 0}, 0);
    tileViews.Slots().EditChannel[kDevice] = 0;
    Image()[PF::kInputMute] = 0x01;
    SendMute(services, &views, kDevice, 0);
    ApplyMuteToLinkedChannels(services, &views, kDevice, 0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Image()[PF::kInputMute], 0x03);
    // Input 0 is the shown page, so its mute also reaches button 8, the page's own. Input 1 is
    // linked but not shown, so only its own button changes.
    EXPECT_EQ(views.With("BtnMute"),
              QStringList({"BtnMute(0).eStatus 1 MUTE", "BtnMute(8).eStatus 1 MUTE",
                           "BtnMute(1).eStatus 1 MUTE"}));
    EXPECT_EQ(views.With("BlockInp"),
              QStringList({"BlockInp(0).cCaption 1 M", "BlockInp(1).cCaption 1 M"}));
}

// Sync works from the device towards the program: values in the received blocks are copied into
// the image and settings. Sending them back would echo the amplifier's own state, so the frame log
// must stay empty.
TEST_F(ChannelBlocksTest, SyncRoutinesTakeOverButNeverSend) {
    DeviceTables::ProgramImage received{};
    DeviceTables::SettingsBlock receivedSettings{};
    received[PF::kInputMute] = 0x04;
    received[PF::kOutputPolarity] = 0x02;
    received[PF::kGateThreshold + 1] = 9;
    received[PF::kLoudnessSpeed + 2] = 3;
    receivedSettings[DeviceTables::SettingsField::kNoiseGenerator + 2] = 40;
    // Each routine runs for all eight channels, so gate and DLF are also called with output
    // numbers. The bits expected below are 0x04 for input 2 and 0x02 for output index 1, which is
    // channel 5.
    for (qint16 ch = 0; ch < 8; ++ch) {
        SyncMuteFromDevice(services, &views, kDevice, received, ch);
        SyncPolarityFromDevice(curves, &views, kDevice, received, ch);
        SyncGainFromDevice(curves, &views, kDevice, received, ch);
        SyncGateFromDevice(&views, kDevice, received, ch);
        SyncDlfFromDevice(&views, kDevice, received, ch);
    }
    SyncNoiseGeneratorFromDevice(&views, kDevice, receivedSettings);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Image()[PF::kInputMute], 0x04);
    EXPECT_EQ(Image()[PF::kOutputPolarity], 0x02);
    EXPECT_EQ(Image()[PF::kGateThreshold + 1], 9);
    EXPECT_EQ(Image()[PF::kLoudnessSpeed + 2], 3);
    EXPECT_EQ(Settings()[DeviceTables::SettingsField::kNoiseGenerator + 2], 40);
    // The mute is shown although channel 2 is not the shown page.
    EXPECT_TRUE(views.Log.contains("BtnMute(2).eStatus 1 MUTE"));
}

// EditOpen gates the whole sync, not just the display: with it at 0 the received mute and gain
// bytes do not reach the image either.
TEST_F(ChannelBlocksTest, SyncDoesNothingWhileTheEditWindowIsClosed) {
    DeviceTables::ProgramImage received{};
    DeviceTables::DeviceTable[kDevice].EditOpen = 0;
    received[PF::kInputMute] = 0x01;
    received[PF::kInputGainLow] = 5;
    SyncMuteFromDevice(services, &views, kDevice, received, 0);
    SyncGainFromDevice(curves, &views, kDevice, received, 0);
    EXPECT_EQ(Image()[PF::kInputMute], 0);
    EXPECT_EQ(Image()[PF::kInputGainLow], 0);
    EXPECT_TRUE(views.Log.isEmpty());
}

// A gain is split over two bytes, high first: 2 and 88 stand for 2 * 256 + 88 = 600. A change in
// either byte alone must count as a change.
TEST_F(ChannelBlocksTest, GainSyncRefreshesThePageOnlyForTheShownChannel) {
    DeviceTables::ProgramImage received{};
    Image()[PF::kOutputGainHigh + 1] = 2;
    received[PF::kOutputGainHigh + 1] = 2;
    received[PF::kOutputGainLow + 1] = 88;  // only the low byte differs
    // Channel 4 is shown while channel 5 is synced, so only fader 5 is updated; the page's fader 8
    // and the plot belong to another channel.
    tileViews.Slots().EditChannel[kDevice] = 4;
    SyncGainFromDevice(curves, &views, kDevice, received, 5);
    EXPECT_EQ(views.Log, QStringList{"GainFaders(5).Upload 2 88"});
    EXPECT_TRUE(plotRedraws.isEmpty());

    views.Log.clear();
    // The low byte already matches after the first sync, so this time the high byte is the only
    // difference. With channel 5 now shown, fader 8 and the plot follow as well.
    received[PF::kOutputGainHigh + 1] = 1;
    tileViews.Slots().EditChannel[kDevice] = 5;
    SyncGainFromDevice(curves, &views, kDevice, received, 5);
    EXPECT_EQ(views.Log, QStringList({"GainFaders(5).Upload 1 88", "GainFaders(8).Upload 1 88"}));
    EXPECT_EQ(plotRedraws, QStringList{"1 5"});
}

// Source 5 is output index 1 in mode 1, so indexes 0 and 3 take its gain and index 2, in mode 0,
// keeps its 0. The routine leaves out the source itself: no frame or fader entry for channel 5
// appears. The low byte 88 is 58 in the frame.
TEST_F(ChannelBlocksTest, GainLinkSendsThenUpdatesEachLinkedFader) {
    SetLinkModes({1, 1, 0, 1}, 4);
    Image()[PF::kOutputGainHigh + 1] = 2;
    Image()[PF::kOutputGainLow + 1] = 88;
    ApplyGainToLinkedChannels(&views, kDevice, 5);
    EXPECT_EQ(Sent(), Frames({Cmd("04 01 00 02 58"), Cmd("04 01 03 02 58")}));
    EXPECT_EQ(views.Log, QStringList({"GainFaders(4).Upload 2 88", "GainFaders(7).Upload 2 88"}));
    EXPECT_EQ(Image()[PF::kOutputGainLow + 3], 88);
    EXPECT_EQ(Image()[PF::kOutputGainLow + 2], 0);
}

// Distinct byte values make a swapped pair visible. The gate goes out as attack, release,
// threshold (22 83 11), and the loudness bytes as low, high, speed2, speed (85 06 02 01), which is
// not the order they are set in here.
TEST_F(ChannelBlocksTest, CommandsCarryTheirBytesInTheDevicesOrder) {
    auto& im = Image();
    im[PF::kGateThreshold + 2] = 0x11;
    im[PF::kGateAttack + 2] = 0x22;
    im[PF::kGateRelease + 2] = 0x83;
    im[PF::kLoudnessLow + 1] = 0x85;
    im[PF::kLoudnessHigh + 1] = 0x06;
    im[PF::kLoudnessSpeed + 1] = 0x01;
    im[PF::kLoudnessSpeed2 + 1] = 0x02;
    im[PF::kInputSource] = 0x04;
    im[PF::kOutputPolarity] = 0x08;
    // The mix matrix is stored by input, four outputs each: input 1 to output 2 is at offset 4 * 1
    // + 2 = 6, and the frame names the same pair as 01 02.
    im[PF::kMixMatrix + 4 * 1 + 2] = 0x9A;
    for (int o = 0; o < 4; ++o) im[PF::kOutputSource + o] = quint8(o + 4);
    auto& s = Settings();
    s[DeviceTables::SettingsField::kNoiseGenerator] = 1;
    s[DeviceTables::SettingsField::kNoiseGenerator + 1] = 0;
    s[DeviceTables::SettingsField::kNoiseGenerator + 2] = 77;

    SendGate(kDevice, 2);
    SendDlf(kDevice, 1);
    // Input source and polarity are single bits in a shared byte but travel as a whole 0 or 1: bit
    // 2 of 0x04 becomes 01 for input 2, and bit 3 of 0x08 becomes 01 for channel 7.
    SendInputSource(kDevice, 2);
    SendPolarity(&views, kDevice, 7);
    SendRoutingPoint(kDevice, 1, 2);
    SendOutputSources(kDevice);
    SendNoiseGenerator(kDevice);
    EXPECT_EQ(SendGate(kDevice, 4), -1);  // outside the inputs: nothing sent
    EXPECT_EQ(Sent(), Frames({Cmd("0D 02 22 83 11"), Cmd("22 01 85 06 02 01"), Cmd("02 00 02 01"),
                              Cmd("05 01 03 01"), Cmd("07 01 01 02 9A"),
                              Cmd("07 00 00 00 04 05 06 07"), Cmd("0E 01 00 4D")}));
    EXPECT_EQ(views.Log, QStringList{"BtnPolarity(0).eStatus 1 INV"});
}

TEST_F(ChannelBlocksTest, LinkSettingsAreWrittenAtTheirProgramBlockAddress) {
    const std::array<quint8, 4> link = {0x05, 0x50, 0x01, 0x00};
    for (int i = 0; i < 4; ++i) Image()[PF::kInputLink + i] = link[i];
    SendLinkSettings(kDevice);
    // The program block starts at 192 in the device's memory, and the field offset is added to
    // that. The address is written as three bytes, high first, followed by the length 00 04.
    const int address = 192 + DeviceTables::FieldOffsets().InputLink;
    ASSERT_EQ(Sent().size(), 1u);
    const QString addr = ToHex(std::array<quint8, 3>{0, quint8(address >> 8), quint8(address)});
    EXPECT_EQ(Sent()[0], Write(addr + " 00 04", "05 50 01 00"));
    // Reading the simulator's memory back shows that the bytes arrived at that address, not only
    // that the frame looked right.
    EXPECT_EQ(sim.Memory(address, 4), std::vector<quint8>(link.begin(), link.end()));
}

// The connection drops on the first linked send, to input 1. The loop must still carry the gain to
// inputs 1, 2 and 3 in the image and on the faders, or the linked channels would differ from their
// source in the program.
TEST_F(ChannelBlocksTest, AFailedSendDoesNotStopTheLinkLoop) {
    SetLinkModes({1, 1, 1, 1}, 0);
    Image()[PF::kInputGainHigh] = 2;
    Image()[PF::kInputGainLow] = 88;
    sim.SetFault(AmpSim::Fault::DropConnection);
    ApplyGainToLinkedChannels(&views, kDevice, 0);
    EXPECT_EQ(Sent(), Frames{Cmd("04 00 01 02 58")});  // the link is closed after it
    EXPECT_EQ(DeviceTables::DeviceTable[kDevice].Connected, 0);
    QCoreApplication::processEvents();  // the link's message comes once the loop has ended
    EXPECT_EQ(Boxes().size(), 1u);
    for (int ch = 1; ch < 4; ++ch) EXPECT_EQ(Image()[PF::kInputGainLow + ch], 88);
    EXPECT_EQ(views.With("GainFaders").size(), 3);
    EXPECT_EQ(SendGain(kDevice, 3), 0);  // a send while off-line is dropped, not failed
    EXPECT_EQ(Sent().size(), 1u);
}

// This link routine takes no views, so it can only send and store. The pair mode of input 0 brings
// input 1 along, which turns 0x01 into 0x03.
TEST_F(ChannelBlocksTest, PolarityLinkSendsWithoutTouchingControls) {
    SetLinkModes({2, 0, 0, 0}, 0);
    Image()[PF::kInputPolarity] = 0x01;
    ApplyPolarityToLinkedChannels(kDevice, 0);
    EXPECT_EQ(Sent(), Frames{Cmd("05 00 01 01")});
    EXPECT_EQ(Image()[PF::kInputPolarity], 0x03);
    EXPECT_TRUE(views.Log.isEmpty());
}

// The editors want a different order from the wire: the gate shows threshold, release, attack and
// amplifier gain (1 130 3 1), whereas its command starts with the attack. The DLF editor shows
// low, high and speed2 (132 5 7); the 6 in the other speed byte does not appear.
TEST_F(ChannelBlocksTest, GateAndDlfShowTheirBytesInTheEditorsOrder) {
    auto& im = Image();
    im[PF::kGateThreshold] = 1;
    im[PF::kGateRelease] = 0x82;
    im[PF::kGateAttack] = 3;
    im[PF::kAmpGain] = 1;
    im[PF::kLoudnessLow] = 0x84;
    im[PF::kLoudnessHigh] = 5;
    im[PF::kLoudnessSpeed] = 6;
    im[PF::kLoudnessSpeed2] = 7;
    ShowGate(&views, kDevice, 0);
    ShowDlf(&views, kDevice, 0);
    EXPECT_EQ(views.Log, QStringList({"InpGate.Upload 1 130 3 1", "InpDLF.Upload 132 5 7"}));
}

// Input 2's settings byte, 130, reaches its own fader and the page's fader 8. The calls for
// channels 6 and 9 add no fader entry of their own; the only other text is 120 on fader 8.
TEST_F(ChannelBlocksTest, GroupGainTextOfInputsAndOutputs) {
    Settings()[DeviceTables::SettingsField::kGroupGain + 2] = 130;
    tileViews.Slots().EditChannel[kDevice] = 2;
    ShowGroupGain(&views, kDevice, 2);
    ShowGroupGain(&views, kDevice, 6);
    ShowGroupGain(&views, kDevice, 9);
    EXPECT_EQ(views.Log, QStringList({"GainFaders(2).SetStringGroupGain 130",
                                      "GainFaders(8).SetStringGroupGain 130",
                                      "GainFaders(8).SetStringGroupGain 120"}));
}

TEST_F(ChannelBlocksTest, InputMuteRefreshesTheWindowsOfItsGroups) {
    QStringList refreshed;
    // Captured by reference below, so the test can switch the refresh state between calls without
    // replacing the callback.
    qint16 active = 0;
    services.GroupHasMember = [](qint16 g, qint16 d, qint16 in) {
        return d == kDevice && in == 1 && (g == 2 || g == 5);
    };
    services.RefreshGroupWindow = [&](qint16 g) { refreshed << QString::number(g); };
    services.GroupRefreshActive = [&] { return active; };
    ShowMuteState(services, &views, kDevice, 1, 1);
    ShowMuteState(services, &views, kDevice, 5, 1);  // outputs have no groups
    EXPECT_EQ(refreshed, QStringList({"2", "5"}));
    // A nonzero active state suppresses the group refresh, so the count stays at the two windows
    // refreshed earlier.
    active = -1;
    ShowMuteState(services, &views, kDevice, 1, 0);
    EXPECT_EQ(refreshed.size(), 2);
}

// The three bytes are on, type and level, but the upload order is on, level, type: a received
// level of 50 shows as 0 50 0. The exact log comparison proves that a level change alone redraws
// nothing else.
TEST_F(ChannelBlocksTest, NoiseGeneratorSyncRedrawsSourcesOnlyForOnOrType) {
    DeviceTables::SettingsBlock receivedSettings{};
    receivedSettings[DeviceTables::SettingsField::kNoiseGenerator + 2] = 50;  // level only
    SyncNoiseGeneratorFromDevice(&views, kDevice, receivedSettings);
    EXPECT_EQ(views.Log, QStringList{"SignalGenerator.Upload 0 50 0"});

    views.Log.clear();
    receivedSettings[DeviceTables::SettingsField::kNoiseGenerator] = 1;
    receivedSettings[DeviceTables::SettingsField::kNoiseGenerator + 1] = 1;
    SyncNoiseGeneratorFromDevice(&views, kDevice, receivedSettings);
    ASSERT_FALSE(views.Log.isEmpty());
    // Only the first entry is fixed because the redraw of the source lines logs more after it.
    // Type 1 then puts P. NOISE in the input label.
    EXPECT_EQ(views.Log.first(), "SignalGenerator.Upload 1 50 1");
    EXPECT_EQ(views.Labels.value(0), "P. NOISE");
}

TEST_F(ChannelBlocksTest, OutputSourceLinesAndCaptions) {
    struct Case {
        const char* name;
        qint16 model;
        std::array<quint8, 4> sources;
        quint8 noise;  // settings byte 57; byte 58 is 0
        QList<int> visibleLines;
        QStringList captions;  // of the output combos touched
        QStringList labels;
    };
    const Case cases[] = {
        {"2 outputs, sources 2 and 0",
         3,
         {2, 0, 7, 7},
         0,
         {0, 1, 2},
         {"IN-A + IN-B", "IN-A"},
         {"IN-A", "IN-B"}},
        {"4 outputs, output 2 on IN-D",
         0,
         {0, 1, 5, 0},
         0,
         {0, 3, 7, 8},
         {"IN-A", "IN-B", "IN-D", "IN-A"},
         {"IN-A", "IN-B", "IN-C", "IN-D"}},
        {"noise on",
         0,
         {0, 1, 5, 0},
         1,
         {},
         {"IN-A", "IN-B", "IN-D", "IN-A"},
         {"W. NOISE", "W. NOISE", "W. NOISE", "W. NOISE"}},
        {"unknown code", 3, {9, 0, 0, 0}, 0, {0, 1, 2}, {"?", "IN-A"}, {"IN-A", "IN-B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh recorder per case keeps captions and visibility flags of the previous model from
        // satisfying the checks.
        views = RecordingEditViews{};
        DeviceTables::DeviceTable[kDevice].ModelCode = c.model;
        for (int i = 0; i < 4; ++i) Image()[PF::kOutputSource + i] = c.sources[i];
        Settings()[DeviceTables::SettingsField::kNoiseGenerator] = c.noise;
        ShowOutputSources(&views, kDevice);
        QList<int> visible;
        for (int k = 0; k < 12; ++k) {
            // Hidden lines must be set explicitly too; a line that was merely skipped would keep
            // whatever state the previous routing gave it.
            ASSERT_TRUE(views.Visible.contains({int(EditElement::LineSource), k}));
            if (views.Visible[{int(EditElement::LineSource), k}]) visible << k;
        }
        EXPECT_EQ(visible, c.visibleLines);
        QStringList captions, labels;
        for (int i = 0; i < c.captions.size(); ++i) {
            captions << views.Captions.value({int(EditCombo::ComboSrc), i});
            labels << views.Labels.value(i);
            EXPECT_EQ(views.Enabled.value({int(EditCombo::ComboSrc), i}), c.noise != 1);
        }
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(labels, c.labels);
        // The index just past the last expected combo must be untouched, which catches a loop that
        // runs to four on a two-output model.
        EXPECT_FALSE(views.Captions.contains({int(EditCombo::ComboSrc), int(c.captions.size())}));
    }
}

// Bit 1 of the source byte is set for input 1 throughout, so the caption depends on the variant
// alone: variant 3 shows ANALOG despite the bit. A running noise generator disables the combo but
// leaves its caption.
TEST_F(ChannelBlocksTest, InputSourceNamesOnlyForDanteVariants) {
    struct Case {
        qint16 variant;
        quint8 noise;
        const char* caption;
        bool enabled;
    };
    const Case cases[] = {{1, 0, "DANTE", true}, {6, 1, "DANTE", false}, {3, 0, "ANALOG", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        DeviceTables::DeviceTable[kDevice].Variant = c.variant;
        Settings()[DeviceTables::SettingsField::kNoiseGenerator] = c.noise;
        Image()[PF::kInputSource] = 0x02;
        ShowInputSource(&views, kDevice, 1);
        EXPECT_EQ(views.Captions.value({int(EditCombo::ComboInpSrc), 1}), c.caption);
        EXPECT_EQ(views.Enabled.value({int(EditCombo::ComboInpSrc), 1}), c.enabled);
    }
    views.Log.clear();
    ShowInputSource(&views, kDevice, 2);  // no combo for input 2
    EXPECT_TRUE(views.Log.isEmpty());
}

TEST_F(ChannelBlocksTest, RoutingLinesOfTwoOutputModelsStayHiddenBeyondOutput1) {
    DeviceTables::DeviceTable[kDevice].ModelCode = 6;
    Image()[PF::kMixMatrix + 4 * 1 + 0] = 0x80;
    Image()[PF::kMixMatrix + 4 * 0 + 3] = 0x85;
    ShowRoutingPoint(&views, kDevice, 1, 0);
    ShowRoutingPoint(&views, kDevice, 0, 3);
    EXPECT_EQ(views.Log, QStringList({"LineRout(1).Visible 1", "LineRout(6).Visible 0"}));
}

// Without an edit window the routines send and store what they do with one, and show nothing
// there; the tile still shows the master mute.
TEST_F(ChannelBlocksTest, WithoutAWindowTheSameFramesGoOutAndNothingIsShown) {
    struct Case {
        const char* name;
        std::function<void(EditViews*)> run;
    };
    // Each entry takes the window pointer as a parameter, so the same edit can run once with the
    // recorder and once with null.
    const Case cases[] = {
        {"master mute", [&](EditViews* v) { SendMute(services, v, kDevice, 9); }},
        {"linked mute", [&](EditViews* v) { ApplyMuteToLinkedChannels(services, v, kDevice, 0); }},
        {"polarity", [&](EditViews* v) { SendPolarity(v, kDevice, 5); }},
        {"linked gain", [&](EditViews* v) { ApplyGainToLinkedChannels(v, kDevice, 4); }},
        {"delay", [&](EditViews* v) { SendDelay(v, kDevice, 6); }},
        {"high-pass", [&](EditViews* v) { SendHpLp(v, kDevice, 5, 0); }},
        {"latency", [&](EditViews* v) { UpdateLatencyAlignment(v, kDevice); }},
    };
    tileViews.Slots().EditChannel[kDevice] = 5;
    SetLinkModes({2, 0, 0, 0}, 0);
    SetLinkModes({1, 1, 0, 0}, 4);
    Image()[PF::kInputMute] = 0x01;
    Settings()[DeviceTables::SettingsField::kMasterMute] = 1;
    // The edits change the image, so both runs start from this copy; otherwise the second would
    // begin with the results of the first and the comparison would mean little.
    const DeviceTables::ProgramImage start = Image();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image() = start;
        sim.ClearLog();
        views.Log.clear();
        c.run(&views);
        const Frames withWindow = Sent();
        const DeviceTables::ProgramImage imageWithWindow = Image();
        // Guards the comparison: if the run with a window logged nothing, the empty log of the
        // null run would prove nothing.
        EXPECT_FALSE(views.Log.isEmpty());

        Image() = start;
        sim.ClearLog();
        views.Log.clear();
        tileViews.Log.clear();
        c.run(nullptr);
        EXPECT_EQ(Sent(), withWindow);
        EXPECT_EQ(Image(), imageWithWindow);
        EXPECT_TRUE(views.Log.isEmpty());
    }
    // The loop clears the tile log before each null run, so the master mute entry is gone by now
    // and has to be produced again.
    SendMute(services, nullptr, kDevice, 9);
    EXPECT_TRUE(tileViews.Log.contains("tile.mastermute 1 ON"));
}

}  // namespace
