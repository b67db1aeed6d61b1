// The copy-channel dialog in the running program: opened from the edit window's toolbar,
// driven by clicks, with the frames the simulator received and the images afterwards.
#include "common/widgets/flatpushbutton.h"
#include "platform/testsupport/testdialogs.h"
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/copych/copychanneldialog.h"
#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/starttables.h"
#include "rackpilot/link/tests/installedlanguage.h"

namespace {
namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;
using ProgramTesting::Hex;

// Expected texts are looked up by key, so the tests compare with the language table's entries
// instead of fixed wording.
QString S(const char* key) { return InstalledText(QLatin1String(key)); }

// "F0 46 01 <cmd> p1..p8 F7" of a processing command.
QString Frame(quint8 cmd, std::initializer_list<quint8> params) {
    // Four header bytes and up to eight parameters fill 12 bytes, zeros making up the rest, and F7
    // makes 13. A gain frame with {0, 1, 2, 100} thus ends 00 01 02 64 00 00 00 00 F7. A longer
    // list would not be cut, so callers keep to eight.
    std::vector<quint8> f{0xF0, 0x46, 0x01, cmd};
    for (quint8 p : params) f.push_back(p);
    while (f.size() < 12) f.push_back(0);
    f.push_back(0xF7);
    return Hex(f);
}

// A test edits settings and program first, then calls ConnectAndEdit, which hands both to the
// simulator. After that call the two members have no further effect; a test that wants another
// starting state changes Image() instead.
class CopyChannelTest : public ProgramTest {
protected:
    // Read from SetUp and not from a constructor, so an override in a derived fixture takes
    // effect.
    virtual quint8 ModelByte() const { return 0x20; }  // model 2: four inputs, four outputs

    void SetUp() override {
        AmpSim::Identity id;
        id.modelByte = ModelByte();
        sim.SetIdentity(id);
        ProgramTest::SetUp();
        // The source and the destination flags are static and outlive a dialog, so without this
        // reset one test's clicks would decide what the next test's clicks select. TearDown resets
        // them again for tests outside this fixture.
        CopyChannelDialog::ResetState();
        // High and low byte make one number: 2 * 256 + 88 = 600. The page test below shows 2/100
        // (612) as 1.2 and 2/108 (620) as 2, so a step is 0.1 dB and 600 stands for 0 dB. Tests
        // use 88 as the mark of an untouched gain.
        for (int e = 0; e < 4; ++e) {
            program[PF::kInputGainHigh + e] = 2;
            program[PF::kInputGainLow + e] = 88;
            program[PF::kOutputGainHigh + e] = 2;
            program[PF::kOutputGainLow + e] = 88;
            program[PF::kLowPassFreqHigh + e] = 0x4E;  // 20000 Hz
            program[PF::kLowPassFreqLow + e] = 0x20;
            program[PF::kFirType + e] = 4;
            program[PF::kFirTapCountLow + e] = 1;
        }
    }
    void TearDown() override {
        ProgramTest::TearDown();
        CopyChannelDialog::ResetState();
    }

    // The simulator holds the fixture's settings and program; the program connects, reading
    // them, and the edit window opens.
    void ConnectAndEdit() {
        StoreInSimulator(settings, program);
        ListSimulator();
        ConnectThroughToolbar(1);
        ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
        OpenEditWindow();
    }

    // Opens the dialog with the toolbar's copy button, runs act in it and closes it.
    void WithDialog(const std::function<void(CopyChannelDialog&)>& act) {
        bool opened = false;
        // The handler is registered before the click, because the click opens a modal dialog and
        // act has to run while that dialog is up. The opened flag proves afterwards that the
        // handler ran on the right dialog.
        UserDriver::WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<CopyChannelDialog*>(modal);
            if (!dialog) {
                ADD_FAILURE() << "the copy dialog did not open";
                // An unexpected modal window is closed here so that it can't hold up the click
                // that opened it.
                modal->close();
                return;
            }
            opened = true;
            // Busy is -1 for as long as the dialog is open and must be back at 0 once it has
            // closed, which is checked after the click.
            EXPECT_EQ(DeviceLink::Busy, -1);
            act(*dialog);
            Click(dialog->ActionButtons[1]);  // CLOSE
            // A fallback: should the CLOSE click leave the dialog open, the test still goes on to
            // its other checks.
            if (dialog->isVisible()) dialog->close();
        });
        ASSERT_TRUE(
            UserDriver::Click(app->EditWindow().Window().ToolbarImages[EditToolbar::CopyChannels]));
        EXPECT_TRUE(opened);
        EXPECT_EQ(DeviceLink::Busy, 0);
    }

    static void Click(FlatPushButton* b) { EXPECT_TRUE(UserDriver::Click(b)); }

    // Source, destinations and blocks of the side chosen by clicks, then COPY.
    static void Copy(CopyChannelDialog& d, int side, int source,
                     std::initializer_list<int> destinations, std::initializer_list<int> blocks) {
        // Destination and block clicks toggle, so the lists name the buttons to flip and not the
        // final selection. A destination kept from an earlier opening, or a block kept from an
        // earlier copy in the same opening, is switched off by listing it again and stays on when
        // left out.
        Click(d.BtnInOut[side]);
        Click(d.BtnSrc[source]);
        for (int j : destinations) Click(d.BtnDst[j]);
        for (int b : blocks) Click(d.BtnEn[b]);
        // Cleared after the selection clicks, so BoxTexts afterwards holds just what COPY raised.
        TestSupport::MessageBoxes().Clear();
        Click(d.ActionButtons[0]);
    }

    // The frames other than the meter poll's, as hex.
    std::vector<QString> Sent() const {
        std::vector<QString> out;
        for (const auto& f : DeviceFrames()) out.push_back(Hex(f));
        return out;
    }
    std::vector<std::vector<quint8>> Writes() const { return FramesOf(DeviceLink::CmdWriteBlock); }
    // Address and length are sent high byte first: 00 02 3E is 574 and 00 2A is 42. The payload
    // starts at byte 9, right behind the length.
    static int Address(const std::vector<quint8>& f) { return (f[4] << 16) | (f[5] << 8) | f[6]; }
    static int Length(const std::vector<quint8>& f) { return (f[7] << 8) | f[8]; }
    static std::vector<quint8> Payload(const std::vector<quint8>& f) {
        return {f.begin() + 9, f.begin() + 9 + Length(f)};
    }
    // A live reference to the program's own copy of the device's values. Writing through it
    // changes what the dialog reads without sending a frame, so the simulator keeps its old value.
    static DeviceTables::ProgramImage& Image() { return DeviceTables::ProgramImages[kSlot]; }
    static std::vector<QString> BoxTexts() {
        std::vector<QString> out;
        for (const auto& b : TestSupport::MessageBoxes().Shown()) out.push_back(b.Text);
        return out;
    }

    DeviceTables::SettingsBlock settings{};
    DeviceTables::ProgramImage program{};
};

// Input blocks against the mute hold: which mute commands frame the copy.
TEST_F(CopyChannelTest, InputCopyHoldsTheDestinationMuted) {
    // One row gives the mute state of input A and input B, the blocks to copy, the exact frames
    // expected and B's mute bit afterwards.
    struct Case {
        const char* name;
        bool sourceMuted, destinationMuted;
        std::initializer_list<int> blocks;
        std::vector<QString> frames;
        qint16 destinationMuteAfter;
    };
    // The parameters are side 0 (inputs), channel 1 (input B), then the gain's high and low byte,
    // 2 and 100.
    const QString gain = Frame(DeviceLink::CmdGain, {0, 1, 2, 100});
    // The hold mutes a destination that isn't muted yet, and the release is sent when it has to
    // end unmuted. In the second row the copied mute equals the hold, so one frame does both jobs.
    // In the last row B is muted already, so no hold is sent, and the copied unmuted state follows
    // the gain.
    const Case kCases[] = {
        {"gain to an unmuted input",
         false,
         false,
         {0},
         {Frame(DeviceLink::CmdMute, {0, 1, 1}), gain, Frame(DeviceLink::CmdMute, {0, 1, 0})},
         0},
        {"mute alone from a muted source",
         true,
         false,
         {1},
         {Frame(DeviceLink::CmdMute, {0, 1, 1})},
         1},
        {"gain to a muted input", false, true, {0}, {gain}, 1},
        {"gain and mute from an unmuted source to a muted input",
         false,
         true,
         {0, 1},
         {gain, Frame(DeviceLink::CmdMute, {0, 1, 0})},
         0},
    };
    program[PF::kInputGainLow] = 100;  // input A: 2/100
    ConnectAndEdit();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        quint8& mute = Image()[PF::kInputMute];
        // Bit 0 is input A and bit 1 is input B, so a muted destination alone gives 2.
        mute = quint8((c.sourceMuted ? 1 : 0) | (c.destinationMuted ? 2 : 0));
        // The gain goes back to 88 for each row; otherwise the 100 from the first row would pass
        // for a copy in a row that leaves the gain alone.
        Image()[PF::kInputGainLow + 1] = 88;
        sim.ClearLog();
        WithDialog([&](CopyChannelDialog& d) { Copy(d, 0, 0, {1}, c.blocks); });
        EXPECT_EQ(Sent(), c.frames);
        EXPECT_EQ(BitBytes::GetBit(1, Image()[PF::kInputMute]), c.destinationMuteAfter);
        EXPECT_EQ(Image()[PF::kInputGainLow + 1],
                  std::find(c.blocks.begin(), c.blocks.end(), 0) != c.blocks.end() ? 100 : 88);
        ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);  // the question alone
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Title, S("StrCopyInput"));
        // Destination B would stay selected, and the next row's click on it would deselect it.
        CopyChannelDialog::ResetState();
    }
}

TEST_F(CopyChannelTest, OutputPeqBySameAndDifferentEqMode) {
    for (int b = 0; b < 22; ++b) {
        // Bands are stored interleaved by output: field + output + 4 * band. Output 1 is index 0,
        // so band 5 lies at offset 20, and output 2's band 5 at 21.
        program[PF::kOutPeqFreqLow + 0 + 4 * b] = quint8(10 + b);  // output 1's bands
        program[PF::kOutPeqGain + 0 + 4 * b] = 40;
    }
    // One bit per output: 0b0100 puts output 3 alone in mode 1, while 0b0001 sets the bypass of
    // output 1 alone.
    program[PF::kOutputEqMode] = 0b0100;  // output 3 in mode 1
    program[PF::kOutputPeqBypass] = 0b0001;
    ConnectAndEdit();

    sim.ClearLog();
    WithDialog([](CopyChannelDialog& d) { Copy(d, 1, 0, {1}, {8}); });  // 1 -> 2, same mode
    auto frames = FramesOf(DeviceLink::CmdPeqBand);
    ASSERT_EQ(frames.size(), 22u);
    for (int b = 0; b < 22; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(Hex(frames[b]),
                  Frame(DeviceLink::CmdPeqBand, {1, 1, quint8(b), 0, 0, quint8(10 + b), 0, 40}));
    }
    // The first bypass frame carries the source's set kOutputPeqBypass bit; the second carries a
    // clear one.
    ASSERT_EQ(FramesOf(DeviceLink::CmdPeqBypass).size(), 2u);
    EXPECT_EQ(Hex(FramesOf(DeviceLink::CmdPeqBypass)[0]),
              Frame(DeviceLink::CmdPeqBypass, {1, 1, 1}));
    EXPECT_EQ(Hex(FramesOf(DeviceLink::CmdPeqBypass)[1]),
              Frame(DeviceLink::CmdPeqBypass, {2, 1, 0}));
    // Band 5 of the source was set to 10 + 5 = 15, and output 2's image entry has to follow once
    // the frames are sent.
    EXPECT_EQ(Image()[PF::kOutPeqFreqLow + 1 + 4 * 5], 15);

    sim.ClearLog();
    // 1 -> 3, mode 0 onto mode 1; destination 2 is kept from the last opening and deselected.
    WithDialog([](CopyChannelDialog& d) { Copy(d, 1, 0, {1, 2}, {8}); });
    // With different modes no band frame is sent. The mode command stands alone between hold and
    // release, and the image then takes default bands instead of the source's.
    EXPECT_EQ(Sent(), (std::vector<QString>{Frame(DeviceLink::CmdMute, {1, 2, 1}),
                                            Frame(DeviceLink::CmdEqMode, {2, 0}),
                                            Frame(DeviceLink::CmdMute, {1, 2, 0})}));
    EXPECT_EQ(BitBytes::GetBit(2, Image()[PF::kOutputEqMode]), 0);
    EXPECT_EQ(BitBytes::GetBit(2, Image()[PF::kOutputPeqBypass]), 1);
    // This bit is clear in the source, so the 1 found here comes from the mode change and not from
    // a copied value.
    EXPECT_EQ(BitBytes::GetBit(2, Image()[PF::kTargetPeqBypass]), 1);
    for (int b = 0; b < 22; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(Image()[PF::kOutPeqFreqLow + 2 + 4 * b], DeviceSlots::OutPeqDefaultsLo[b]);
        EXPECT_EQ(Image()[PF::kOutPeqQ + 2 + 4 * b], DeviceSlots::OutPeqDefaultsQ[b]);
        // 30 is the default here; a gain of 40 would mean that the source's bands had been copied.
        EXPECT_EQ(Image()[PF::kOutPeqGain + 2 + 4 * b], 30);
    }
}

TEST_F(CopyChannelTest, CrossoverCopyWritesThreeRangesTapsThenModeCommands) {
    for (int e = 0; e < 4;
         ++e) {  // every output distinct, so the payloads show whose entry is where
        program[PF::kHighPassFreqLow + e] = quint8(100 + e);
        program[PF::kHighPassSlope + e] = quint8(1 + e);
        program[PF::kFirFreq1 + e] = quint8(0x10 + e);
        program[PF::kFirFreq1 + 4 + e] = quint8(0x20 + e);
        program[PF::kFirFreq2 + e] = quint8(0x30 + e);
        program[PF::kFirFreq2 + 4 + e] = quint8(0x40 + e);
        program[PF::kFirWindow + e] = quint8(e);
        program[PF::kAlignDelayLow + e] = quint8(e);
    }
    program[PF::kFirBypass] = 0b0001;
    const QByteArray name = "SOURCE FIR NAME!";
    // The image interleaves the names too: character k of output e lies at e + 4 * k. On the wire
    // each name is 16 bytes in a row, which the second write below shows.
    for (int k = 0; k < 16; ++k) program[PF::kFirNames + 0 + 4 * k] = quint8(name[k]);
    ConnectAndEdit();
    // Set straight in the program's table once connected. Its three bytes differ, so the check on
    // the simulator's memory also proves their order.
    DeviceTables::FirTaps[DeviceTables::FirTapIndex(kSlot, 0)].Taps[0] = 0x123456;

    sim.ClearLog();
    WithDialog([](CopyChannelDialog& d) { Copy(d, 1, 0, {2}, {4}); });  // output 1 -> 3

    const auto writes = Writes();
    ASSERT_GE(writes.size(), 4u);
    // 0x23E is 574: the program block starts at device address 192 and this section at image
    // offset 382. The write covers the entries of all four outputs, so the neighbours' values must
    // go out unchanged.
    EXPECT_EQ(Address(writes[0]), 0x00023E);
    EXPECT_EQ(Hex(writes[0]).left(26), "F0 46 01 15 00 02 3E 00 2A");
    const auto section = Payload(writes[0]);
    ASSERT_EQ(section.size(), 42u);
    for (int k = 0; k < 42; ++k) EXPECT_EQ(section[k], Image()[382 + k]) << k;
    EXPECT_EQ(section[PF::kHighPassFreqLow + 2 - 382], 100);  // output 3 took output 1's
    EXPECT_EQ(section[PF::kHighPassFreqLow + 3 - 382], 103);  // output 4 keeps its own

    // The names begin at 616, right behind the section (574 + 42). Just the destination's 16 bytes
    // are written, for output 3 at 616 + 32 = 648.
    EXPECT_EQ(Address(writes[1]), 616 + 16 * 2);
    const auto nameBytes = Payload(writes[1]);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(nameBytes.data()), 16), name);

    // 0x2A8 is 680, the end of the four names (616 + 64).
    EXPECT_EQ(Address(writes[2]), 0x0002A8);
    const auto design = Payload(writes[2]);
    ASSERT_EQ(design.size(), 36u);
    // Output 3 (index 2) holds output 1's entries, hence the 0 in third place. In the payload the
    // two bytes of a frequency stand side by side for each output: for index 2, 0x10 and 0x20 are
    // expected at 16 and 17, though the image keeps them four apart.
    const quint8 ownOrCopied[4] = {0, 1, 0, 3};  // whose entry each output holds now
    for (int e = 0; e < 4; ++e) {
        SCOPED_TRACE(e);
        const quint8 from = ownOrCopied[e];
        EXPECT_EQ(design[12 + 2 * e], 0x10 + from);
        EXPECT_EQ(design[13 + 2 * e], 0x20 + from);
        EXPECT_EQ(design[20 + 2 * e], 0x30 + from);
        EXPECT_EQ(design[21 + 2 * e], 0x40 + from);
        EXPECT_EQ(design[32 + e], from);  // window
    }
    // The taps may be split over several writes, so their lengths are added up. An output has 1536
    // bytes at three per tap, and no write may start below output 3's range, which begins at 2048
    // + 3072 = 5120.
    int tapBytes = 0;
    for (std::size_t i = 3; i < writes.size(); ++i) {
        EXPECT_GE(Address(writes[i]), 2048 + 1536 * 2);
        tapBytes += Length(writes[i]);
    }
    EXPECT_EQ(tapBytes, 1536);
    EXPECT_EQ(sim.Memory(2048 + 1536 * 2, 3), (std::vector<quint8>{0x12, 0x34, 0x56}));

    // Same mode 0: the filters, load and bypass, then the alignment delay, then the release.
    const auto frames = Sent();
    ASSERT_GE(frames.size(), 6u);
    const std::vector<QString> tail(frames.end() - 6, frames.end());
    EXPECT_EQ(tail, (std::vector<QString>{Frame(DeviceLink::CmdHpLpFilter, {2, 0, 0, 100, 1}),
                                          Frame(DeviceLink::CmdHpLpFilter, {2, 1, 0x4E, 0x20, 0}),
                                          Frame(DeviceLink::CmdFirLoad, {2}),
                                          Frame(DeviceLink::CmdFirBypass, {2, 1}),
                                          Frame(DeviceLink::CmdDelay, {4, 2, 0, 0}),
                                          Frame(DeviceLink::CmdMute, {1, 2, 0})}));
    EXPECT_EQ(frames.front(), Frame(DeviceLink::CmdMute, {1, 2, 1}));
    EXPECT_EQ(Image()[PF::kAlignDelayLow + 2], 0);

    // Onto an output in another mode: after the writes only the mode command.
    Image()[PF::kXoverMode + 1] = 1;
    sim.ClearLog();
    // Output 3 is still selected from the last opening, so listing 2 switches it off and output 2
    // is the one destination.
    WithDialog([](CopyChannelDialog& d) { Copy(d, 1, 0, {2, 1}, {4}); });  // output 1 -> 2
    auto after = Sent();
    ASSERT_GE(after.size(), 3u);
    // Block writes are dropped by their command byte 15, leaving the commands in their order. The
    // delay is still sent in this case, but the filter, load and bypass commands are not.
    after.erase(std::remove_if(after.begin(), after.end(),
                               [](const QString& f) { return f.startsWith("F0 46 01 15"); }),
                after.end());
    EXPECT_EQ(after, (std::vector<QString>{Frame(DeviceLink::CmdMute, {1, 1, 1}),
                                           Frame(DeviceLink::CmdXoverMode, {1, 0}),
                                           Frame(DeviceLink::CmdDelay, {4, 1, 0, 0}),
                                           Frame(DeviceLink::CmdMute, {1, 1, 0})}));
    EXPECT_EQ(Image()[PF::kXoverMode + 1], 0);
}

TEST_F(CopyChannelTest, RefusalsAndOutputLocks) {
    // The word is stored high byte first, so 0x20 in the second byte is bit 5. The one gain block
    // is refused with two names, GAIN and polarity.
    settings[SF::kLockedFunctions + 1] = 0x20;  // gain and polarity of the outputs locked
    ConnectAndEdit();
    sim.ClearLog();
    WithDialog([this](CopyChannelDialog& d) {
        // The refusals come in a fixed order: no block selected, then no destination, then locked
        // blocks. Each step adds just what the previous message asked for, so the next check is
        // reached.
        Copy(d, 1, 0, {}, {});
        EXPECT_EQ(BoxTexts(), std::vector<QString>{S("StrPleaseselectaparameter")});
        Copy(d, 1, 0, {}, {0});
        EXPECT_EQ(BoxTexts(), std::vector<QString>{S("StrPleaseselectadestinationchannel")});
        Copy(d, 1, 0, {1}, {});  // gain still selected
        ASSERT_EQ(BoxTexts().size(), 1u);
        EXPECT_EQ(BoxTexts()[0], S("StrThefollowingparameter") + " " + S("StrGAIN") + ", " +
                                     Texts().Polarity + ", " + S("Strarelocked"));
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Title, S("StrCantCopy"));
        // Mute alone goes, and inputs know no locks.
        Copy(d, 1, 0, {}, {0, 1});
        EXPECT_EQ(BoxTexts().size(), 1u);  // the question
        Copy(d, 0, 0, {}, {0});            // destination B is shared by both sides
        EXPECT_EQ(BoxTexts().size(), 1u);
    });
    EXPECT_EQ(FramesOf(DeviceLink::CmdGain).size(), 1u);  // the input's
    // Two frames for each destination: output 2 is held and then set to the source's unmuted
    // state, and input B is held and released around its gain.
    EXPECT_EQ(FramesOf(DeviceLink::CmdMute).size(), 4u);  // output 2 and input B held and freed
}

TEST_F(CopyChannelTest, ThreeDestinationsInAscendingOrderAndTheSourceIsNeverOne) {
    program[PF::kOutputGainLow + 3] = 120;
    ConnectAndEdit();
    sim.ClearLog();
    WithDialog([](CopyChannelDialog& d) {
        Click(d.BtnInOut[1]);
        // Clicked in falling order on purpose, to show that the copy runs by channel number and
        // not by click order.
        for (int j : {3, 2, 1}) Click(d.BtnDst[j]);  // 3: selected, then made the source
        Click(d.BtnSrc[3]);
        EXPECT_EQ(d.BtnDst[3]->Status(), 0);
        Click(d.BtnDst[3]);  // ignored
        // The flag stays set while the button shows 0, since a source can't be its own
        // destination. The copy has to skip it as well: three gain frames go out, none of them to
        // output 4.
        EXPECT_EQ(CopyChannelDialog::DestSelected[3], 1);
        Click(d.BtnDst[0]);
        Click(d.BtnEn[0]);
        Click(d.ActionButtons[0]);
    });
    const auto gains = FramesOf(DeviceLink::CmdGain);
    ASSERT_EQ(gains.size(), 3u);
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(Hex(gains[j]), Frame(DeviceLink::CmdGain, {1, quint8(j), 2, 120}));
    // Reopened: the source and destinations stay, the blocks are cleared, inputs shown.
    WithDialog([](CopyChannelDialog& d) {
        // Choices made on the outputs show up on the inputs here because both sides share the same
        // static source and flags.
        EXPECT_EQ(d.Side, 0);
        EXPECT_EQ(d.BtnSrc[3]->Status(), 1);
        EXPECT_EQ(d.BtnDst[1]->Status(), 1);
        EXPECT_EQ(d.BtnEn[0]->Status(), 0);
    });
}

TEST_F(CopyChannelTest, AFailedCopyStopsKeepsWhatTheDeviceTookAndSaysSo) {
    program[PF::kOutputGainLow + 0] = 120;
    ConnectAndEdit();
    sim.ClearLog();
    WithDialog([this](CopyChannelDialog& d) {
        // Frames per destination: hold, gain, release. The second destination's gain drops
        // the link.
        sim.SetFault(AmpSim::Fault::DropAtNthFrame, 5);
        // Output 2 takes frames 1 to 3. Output 3's hold is frame 4 and its gain frame 5, where the
        // link drops.
        Copy(d, 1, 0, {1, 2, 3}, {0});
    });
    EXPECT_EQ(Image()[PF::kOutputGainLow + 1], 120);
    EXPECT_EQ(Image()[PF::kOutputGainLow + 2], 88);  // not acknowledged: unchanged
    EXPECT_EQ(Image()[PF::kOutputGainLow + 3], 88);  // never tried
    // Byte 5 of a gain frame is the channel, and 3 is output 4.
    for (const auto& f : FramesOf(DeviceLink::CmdGain)) EXPECT_NE(f[5], 3);
    const auto texts = BoxTexts();
    ASSERT_FALSE(texts.empty());
    // The last box is compared because others, such as the question, come before it. The number is
    // the output where the copy stopped, counted from 1.
    EXPECT_EQ(texts.back(), S("StrCopyFailed") + " 3");
}

// Output 1's gain to output 2, whose gain frame is answered by nobody: the amplifier is found
// again and read back, so the program holds what it holds (output 2 still muted by the copy's
// hold, its gain as the amplifier took it or not), and the copy says it stopped.
struct LostCase {
    const char* name;
    AmpSim::Fault fault;
    quint8 gainHeld;  // output 2's gain the amplifier holds afterwards
};
// GoogleTest finds this overload by the argument's type and prints the case name instead of raw
// bytes.
void PrintTo(const LostCase& c, std::ostream* os) { *os << c.name; }
class CopyLostAnswerTest : public CopyChannelTest, public testing::WithParamInterface<LostCase> {};

TEST_P(CopyLostAnswerTest, IsReadBackFromTheAmplifier) {
    const LostCase& c = GetParam();
    program[PF::kOutputGainLow + 0] = 120;
    ConnectAndEdit();
    sim.ClearLog();
    WithDialog([&](CopyChannelDialog& d) {
        sim.SetFault(c.fault, 2);  // the hold, then the gain
        Copy(d, 1, 0, {1}, {0});
        // The fault is lifted before WithDialog closes the dialog, so it can't hit a later frame.
        sim.SetFault(AmpSim::Fault::None);
    });
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    const auto sent = Sent();
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(sent[0], Frame(DeviceLink::CmdMute, {1, 1, 1}));
    EXPECT_EQ(sent[2], "F0 46 00 00 00 00 00 00 00 00 00 00 F7");  // found again
    // After the search frame each frame must be a 14 frame. The release is therefore not sent,
    // which is why output 2 is still muted below.
    for (std::size_t i = 3; i < sent.size(); ++i)
        EXPECT_TRUE(sent[i].startsWith("F0 46 01 14")) << sent[i].toStdString();
    EXPECT_EQ(Image()[PF::kOutputGainLow + 1], c.gainHeld);
    EXPECT_EQ(Image()[PF::kOutputMute] & 0x02, 0x02);
    // The outputs follow the four inputs, so output 2 is button 4 + 1 = 5.
    EXPECT_EQ(app->EditWindow().Window().BtnMute[5]->Status(), 1);
    // The whole block is compared, not just output 2, so a value left over from the broken copy
    // would show up anywhere in it.
    const auto packed = DeviceTables::PackProgram(DeviceTables::ProgramImages[kSlot]);
    EXPECT_EQ(std::vector<quint8>(packed.begin(), packed.end()),
              sim.Memory(192, DeviceTables::kProgramBlockSize));
    const auto texts = BoxTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), S("StrCopyFailed") + " 2");
}

// With the reply lost the amplifier has already taken 120; with the frame lost it still holds 88.
// The program sees silence both times and can learn the difference just by reading back.
const LostCase kLostCases[] = {{"GainTakenReplyLost", AmpSim::Fault::LoseReplyAtNthFrame, 120},
                               {"GainFrameLost", AmpSim::Fault::FailNthFrame, 88}};
// The names become part of the test names, so they must be plain letters and digits without
// spaces.
INSTANTIATE_TEST_SUITE_P(Copies, CopyLostAnswerTest, testing::ValuesIn(kLostCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CopyChannelTest, HiddenOutputsKeepTheDialogOnTheInputs) {
    settings[SF::kLockedFunctions] = 0x80;  // bit 15 of the locked-function word
    ConnectAndEdit();
    WithDialog([](CopyChannelDialog& d) {
        TestSupport::MessageBoxes().Clear();
        Click(d.BtnInOut[1]);
        EXPECT_EQ(BoxTexts(), std::vector<QString>{S("StrOutputchannelsareLocked")});
        EXPECT_EQ(d.Side, 0);
    });
}

// What the edit window shows after a copy: the destination's page at once, another page's
// channel when the user turns to it.
TEST_F(CopyChannelTest, TheDestinationsPageShowsTheCopiedValues) {
    program[PF::kInputGainLow + 0] = 100;   // input A +1.2 dB
    program[PF::kOutputGainLow + 0] = 108;  // output 1 +2 dB
    ConnectAndEdit();
    DeviceEditWindow& w = app->EditWindow().Window();
    struct Case {
        // Pages 0 to 3 are the inputs and 4 to 7 the outputs, so output 2 is page 5.
        const char* name;
        qint16 shownPage, side, destination, destinationPage;
        QString expected;
    };
    const Case kCases[] = {{"input B shown while copied", 1, 0, 1, 1, "1.2"},
                           {"input C copied from input A's page", 0, 0, 2, 2, "1.2"},
                           {"output 2 shown while copied", 5, 1, 1, 5, "2"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CopyChannelDialog::ResetState();
        ShowEditPage(c.destinationPage);
        // Makes sure the destination doesn't show the expected text beforehand, since the check
        // after the copy would then prove nothing.
        ASSERT_NE(w.GainFaders[8]->ValueBox(0)->text(), c.expected);
        ShowEditPage(c.shownPage);
        WithDialog([&c](CopyChannelDialog& d) { Copy(d, c.side, 0, {c.destination}, {0}); });
        // The page is turned just when it differs, so the other two rows show that the copy itself
        // refreshed the visible page.
        if (c.shownPage != c.destinationPage) ShowEditPage(c.destinationPage);
        EXPECT_EQ(w.GainFaders[8]->ValueBox(0)->text(), c.expected);
    }
}

class TwoChannelCopyTest : public CopyChannelTest {
protected:
    quint8 ModelByte() const override { return 0x30; }  // model 3: two of each
};

TEST_F(TwoChannelCopyTest, OnlyTheTwoChannelsOfEachSideAreOffered) {
    ConnectAndEdit();
    // Flags 2 and 3 belong to buttons this model hides; the copy has to pass over them although
    // they are set.
    CopyChannelDialog::DestSelected = {0, 1, 1, 1};  // kept from a four-channel device
    sim.ClearLog();
    WithDialog([](CopyChannelDialog& d) {
        for (int side = 0; side < 2; ++side) {
            Click(d.BtnInOut[side]);
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(d.BtnSrc[i]->isVisible(), i < 2);
                EXPECT_EQ(d.BtnDst[i]->isVisible(), i < 2);
            }
            EXPECT_EQ(d.BtnSrc[1]->Caption(), side == 0 ? "B" : "2");
        }
        // The loop ended on side 1, so this is the outputs' gain block, with output 1 as source.
        Click(d.BtnEn[0]);
        Click(d.ActionButtons[0]);
    });
    const auto gains = FramesOf(DeviceLink::CmdGain);
    ASSERT_EQ(gains.size(), 1u);  // output 2 alone; the hidden flags are no targets
    EXPECT_EQ(gains[0][5], 1);
}

}  // namespace
