// Channel presets and PEQ/target files in the running program: the edit window's file icons
// clicked against the simulated amplifier, files and frames asserted.
#include <QFile>

#include "common/widgets/flatpushbutton.h"
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/chanfiles/chnpreset.h"
#include "rackpilot/chanfiles/peqfile.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/editwin/inputstrip.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/widgets/inputpeqeditor.h"
#include "rackpilot/widgets/outputpeqeditor.h"

namespace {
namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;
using ProgramTesting::Hex;

// Drives whole save and load round trips through the edit window. Each test fills program and
// settings, and ConnectAndEdit stores them in the simulator, lets the application read them back
// on connecting and opens the window; values meant for the device must therefore be set before
// that call. The test then queues answers for the file dialog and message box, clicks an icon, and
// compares the file, the frames the simulator logged and the image in DeviceTables. ShowChannel
// clears the log and the recorded messages, so a check for no frames speaks only for what came
// after it.
constexpr int kTapsAddress = 2048;  // live taps of output o at 2048 + 1536 x o
constexpr int kTapBytes = 1536;

QString S(const char* key) { return InstalledText(QLatin1String(key)); }

// A file that cannot be opened comes back empty, so a save that wrote nothing shows up as a wrong
// size.
std::vector<quint8> ReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray raw = f.readAll();
    return {raw.begin(), raw.end()};
}

// ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, not the
// calling test.
void WriteFile(const QString& path, const std::vector<quint8>& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

class ChannelFilesProgramTest : public ProgramTest {
protected:
    void SetUp() override {
        AmpSim::Identity id;
        id.modelByte = 0x20;  // model 2, four outputs
        sim.SetIdentity(id);
        ProgramTest::SetUp();
        for (int c = 0; c < 4; ++c) {  // every channel at 0 dB
            // Gain is split over two bytes: 2 x 256 + 88 = 600 stands for 0 dB.
            program[PF::kInputGainHigh + c] = program[PF::kOutputGainHigh + c] = 2;
            program[PF::kInputGainLow + c] = program[PF::kOutputGainLow + c] = 88;
        }
    }

    // The simulator takes settings and program, the program connects (reading them) and the
    // tile's EDIT opens the window.
    void ConnectAndEdit() {
        StoreInSimulator(settings, program);
        ListSimulator();
        ConnectThroughToolbar(1);
        ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
        OpenEditWindow();
    }

    DeviceEditWindow& W() { return app->EditWindow().Window(); }
    static DeviceTables::ProgramImage& Image() { return DeviceTables::ProgramImages[kSlot]; }

    void ShowChannel(int ch) {
        ShowEditPage(qint16(ch));
        ASSERT_EQ(Main().Slots().SelChannel[kSlot], ch);
        // Pending events run before the log is cleared, so that traffic set off by changing the
        // page is not counted against the step under test.
        QApplication::processEvents();
        sim.ClearLog();
        TestSupport::MessageBoxes().Clear();
    }

    // The output page's equalizer expanded (its bands and target) or folded, with its button.
    void ExpandEq(bool expanded) {
        const int ch = Main().Slots().SelChannel[kSlot];
        ASSERT_GE(ch, 4);
        // Returns early when the equalizer is already in the wanted state, so a test can ask for
        // it without knowing what an earlier step left.
        if ((DeviceTables::ProgramLists[kSlot].EqOpen[ch] == 1) == expanded) return;
        ASSERT_TRUE(UserDriver::Click(W().BtnEqOpen[expanded ? 0 : 1]));
        ASSERT_EQ(DeviceTables::ProgramLists[kSlot].EqOpen[ch], expanded ? 1 : 0);
    }

    // The block address is sent high byte first in bytes 4 to 6 of the frame: 3584, the start of
    // output 2's taps, arrives as 00 0E 00.
    static int Address(const std::vector<quint8>& f) { return f[4] << 16 | f[5] << 8 | f[6]; }

    // Points into the Preset folder under the test's home, the folder name the PEQ file request
    // also carries.
    QString Preset(const char* name) { return home.filePath(QStringLiteral("Preset/") + name); }

    DeviceTables::SettingsBlock settings{};
    DeviceTables::ProgramImage program{};
};

// Saves output 1 and loads the file into output 2, then into output 3 over a link that breaks, to
// show which values travel, which stay with the target and what remains after a failure.
TEST_F(ChannelFilesProgramTest, OutputPresetSavedFromOneOutputLoadsIntoAnother) {
    const QByteArray admin = "123456";
    // Gives the settings something that must not leak: without it, the check below that the file's
    // first 192 bytes are zero would prove little.
    std::copy(admin.begin(), admin.end(), settings.begin() + SF::kAdminPassword);
    program[PF::kOutputGainHigh + 0] = 1;  // output 1: -12 dB, inverted, a band of its own
    // 0x01E0 is 480 against 600 for 0 dB: 120 less for 12 dB, so one step is 0.1 dB.
    program[PF::kOutputGainLow + 0] = 0xE0;
    program[PF::kOutputPolarity] = 0x01;
    program[DeviceTables::TableByte(PF::kOutPeqGain, 0, 3)] = 0x14;
    program[PF::kHardLimitLevel + 1] = 77;  // output 2's own, kept by the load
    program[PF::kOutputSource + 1] = 3;
    const std::array<quint8, 3> tap{0x12, 0x34, 0x56};
    sim.SetMemory(kTapsAddress, tap);
    settings[SF::kRecallOptions] = 0;
    ConnectAndEdit();

    ShowChannel(4);
    const QString path = Preset("Out 1.och");
    TestSupport::FileDialogs().QueueAnswer(path);
    ASSERT_TRUE(UserDriver::Click(W().ImageSaveChnPreset));
    // The save works from what was read on connecting; the taps checked below reach the file
    // without a single frame being sent.
    EXPECT_TRUE(DeviceFrames().empty());
    const auto file = ReadFile(path);
    ASSERT_GT(file.size(), 10u);
    EXPECT_EQ(Hex({file.begin(), file.begin() + 6}), "7F 00 02 00 04 00");
    EXPECT_EQ(Hex({file.begin() + 8, file.begin() + 10}), "FF 1F");
    const auto block = ChannelPresets::DecodeChannelPresetBlock(file);
    ASSERT_TRUE(block);
    // Only output 1's values travel: no settings, no passwords, no other output's taps.
    EXPECT_TRUE(std::all_of(block->begin(), block->begin() + 192, [](quint8 b) { return b == 0; }));
    EXPECT_EQ(Hex({block->begin() + 2048, block->begin() + 2051}), "12 34 56");
    // Output 1's taps fill 1536 bytes from 2048; from there to the end of the block, where the
    // other outputs would lie, there must be zeros.
    EXPECT_TRUE(std::all_of(block->begin() + 2048 + kTapBytes, block->end(),
                            [](quint8 b) { return b == 0; }));

    ShowChannel(5);
    TestSupport::FileDialogs().QueueAnswer(path);
    ASSERT_TRUE(UserDriver::Click(W().ImageLoadChnPreset));
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    const auto frames = DeviceFrames();
    ASSERT_FALSE(frames.empty());
    // Output 2's taps, then the program block from 192, then the commit.
    std::vector<int> order;
    for (const auto& f : frames)
        if (f[3] == DeviceLink::CmdWriteBlock) order.push_back(Address(f));
    ASSERT_EQ(order.size(), 8u + 6u);
    // The taps now go to output 2's place: 1536 bytes in pieces of 192 make 8 writes, from 3584
    // up.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(order[i], kTapsAddress + kTapBytes + 192 * i);
    // Six more pieces of 192 cover the program block, addresses 192 to 1343.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(order[8 + i], 192 + 192 * i);
    EXPECT_EQ(Hex(frames.back()), "F0 46 01 1E 00 00 00 00 00 00 00 00 F7");
    EXPECT_EQ(Hex(sim.Memory(kTapsAddress + kTapBytes, 3)), "12 34 56");
    EXPECT_EQ(Image()[PF::kOutputGainHigh + 1], 1);
    EXPECT_EQ(Image()[PF::kOutputGainLow + 1], 0xE0);
    // Bit 0 is output 1's own inversion, bit 1 the one the preset brought to output 2.
    EXPECT_EQ(Image()[PF::kOutputPolarity], 0x03);
    EXPECT_EQ(Image()[DeviceTables::TableByte(PF::kOutPeqGain, 1, 3)], 0x14);
    EXPECT_EQ(Image()[PF::kHardLimitLevel + 1], 77);
    EXPECT_EQ(Image()[PF::kOutputSource + 1], 3);
    EXPECT_TRUE(W().windowTitle().endsWith(QStringLiteral(" - Out 1.och")));
    EXPECT_EQ(DeviceLink::Busy, 0);

    // Into output 3, with the link lost at the second piece of the program block: the taps the
    // device took stay, the program image does not change, no commit, and the user is told.
    ShowChannel(6);
    // The tap pieces are frames 1 to 8, so frame 10 is the second piece of the program block.
    sim.SetFault(AmpSim::Fault::DropAtNthFrame, 8 + 2);
    TestSupport::FileDialogs().QueueAnswer(path);
    ASSERT_TRUE(UserDriver::Click(W().ImageLoadChnPreset));
    // The load's own message, then the lost link's once the load has ended.
    const auto& boxes = TestSupport::MessageBoxes().Shown();
    // Counted from the end, because only the order of the last two messages matters here.
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[boxes.size() - 2].Text, S("StrChannelPresetNotLoaded"));
    EXPECT_TRUE(boxes.back().Text.startsWith(QStringLiteral("Device: ")));
    EXPECT_TRUE(FramesOf(DeviceLink::CmdCommitProgram).empty());
    EXPECT_EQ(Hex(sim.Memory(kTapsAddress + 2 * kTapBytes, 3)), "12 34 56");
    // The application's own copy of the taps has to follow the device even though the load failed;
    // the three bytes 12 34 56 form one 24-bit value, high byte first.
    EXPECT_EQ(DeviceTables::FirTaps[DeviceTables::FirTapIndex(kSlot, 2)].Taps[0], 0x123456);
    EXPECT_EQ(Image()[PF::kOutputGainHigh + 2], 2);
    EXPECT_EQ(Image()[PF::kOutputGainLow + 2], 88);
    EXPECT_EQ(DeviceLink::Busy, 0);
}

TEST_F(ChannelFilesProgramTest, InputPresetSidesModelAndExportLock) {
    program[PF::kInputGainHigh + 0] = 1;
    program[PF::kInputGainLow + 0] = 0xE0;
    program[PF::kInputMute] = 0x01;  // input 1 muted
    program[DeviceTables::TableByte(PF::kInPeqGain, 0, 5)] = 0x11;
    program[PF::kInputSource] = 0x02;
    settings[SF::kRecallOptions] = 0x01;  // keep the target's input mute
    ConnectAndEdit();
    ShowChannel(0);
    const QString input = Preset("In.ich");
    TestSupport::FileDialogs().QueueAnswer(input);
    ASSERT_TRUE(UserDriver::Click(W().ImageSaveChnPreset));
    ASSERT_TRUE(QFile::exists(input));

    ShowChannel(4);  // an input preset on an output: its message, nothing sent or changed
    // A copy, not a reference: Image() hands out the live image, which would compare equal to
    // itself whatever the load did.
    const DeviceTables::ProgramImage before = Image();
    TestSupport::FileDialogs().QueueAnswer(input);
    ASSERT_TRUE(UserDriver::Click(W().ImageLoadChnPreset));
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text,
              "The input channel preset can't be loaded to the output channel");
    EXPECT_TRUE(DeviceFrames().empty());
    EXPECT_EQ(Image(), before);

    // Another model's preset, a missing file and an empty one: the wrong-format message, and
    // no file is created or deleted.
    auto other = ReadFile(input);
    // Byte 2 of the file holds the model, 2 for the simulated amplifier, so changing it alone
    // turns a good preset into one for another model.
    other[2] = 5;
    WriteFile(Preset("Other.ich"), other);
    WriteFile(Preset("Empty.ich"), {});
    ShowChannel(1);

    // Into input 2: no taps, the program block and the commit; its mute and the source stay.
    TestSupport::FileDialogs().QueueAnswer(input);
    ASSERT_TRUE(UserDriver::Click(W().ImageLoadChnPreset));
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    std::vector<int> writes;
    for (const auto& f : DeviceFrames())
        if (f[3] == DeviceLink::CmdWriteBlock) writes.push_back(Address(f));
    // All six addresses lie below 2048, which shows that an input preset writes no taps.
    EXPECT_EQ(writes, (std::vector<int>{192, 384, 576, 768, 960, 1152}));
    EXPECT_EQ(Hex(DeviceFrames().back()), "F0 46 01 1E 00 00 00 00 00 00 00 00 F7");
    EXPECT_EQ(Image()[PF::kInputGainHigh + 1], 1);
    EXPECT_EQ(Image()[PF::kInputGainLow + 1], 0xE0);
    EXPECT_EQ(Image()[DeviceTables::TableByte(PF::kInPeqGain, 1, 5)], 0x11);
    // Input 1 was muted when saved, yet only its own bit is set afterwards: the recall option kept
    // input 2 unmuted.
    EXPECT_EQ(Image()[PF::kInputMute], 0x01);
    EXPECT_EQ(Image()[PF::kInputSource], 0x02);
    // Drops the frames of the good load, so the empty-log check after the loop covers the three
    // refused files only.
    sim.ClearLog();
    for (const char* name : {"Other.ich", "Missing.ich", "Empty.ich"}) {
        SCOPED_TRACE(name);
        TestSupport::MessageBoxes().Clear();
        TestSupport::FileDialogs().QueueAnswer(Preset(name));
        ASSERT_TRUE(UserDriver::Click(W().ImageLoadChnPreset));
        ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, S("StrWrongFileFormat"));
    }
    EXPECT_FALSE(QFile::exists(Preset("Missing.ich")));
    EXPECT_TRUE(QFile::exists(Preset("Empty.ich")));
    EXPECT_TRUE(DeviceFrames().empty());

    // The program's export lock holds for a user: refused before the dialog.
    Image()[PF::kProgramLockBits] = 0x10;  // bit 12
    TestSupport::MessageBoxes().Clear();
    // Forgets the dialogs asked for so far; an empty list after the click then shows that the
    // refusal came first.
    TestSupport::FileDialogs().Clear();
    ASSERT_TRUE(UserDriver::Click(W().ImageSaveChnPreset));
    EXPECT_TRUE(TestSupport::FileDialogs().Asked().empty());
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, S("StrThecurrentprogramcantbeexported"));
}

TEST_F(ChannelFilesProgramTest, PeqFileSizesAndTheBandCountQuestions) {
    // One bit for each output, so bit 1 puts output 2 in mode 1 while output 1 keeps all 22 bands.
    program[PF::kOutputEqMode] = 0x02;  // output 2 in EQ mode 1
    for (int b = 0; b < 12; ++b) {
        // A different frequency byte in each band lets the load below show that the bands arrive
        // in order.
        program[DeviceTables::TableByte(PF::kInPeqFreqLow, 0, b)] = quint8(100 + b);
        program[DeviceTables::TableByte(PF::kInPeqGain, 0, b)] = 40;
    }
    for (int b = 0; b < 22; ++b) {
        program[DeviceTables::TableByte(PF::kOutPeqType, 0, b)] = 1;
        program[DeviceTables::TableByte(PF::kOutPeqGain, 0, b)] = 30;
    }
    ConnectAndEdit();

    struct Save {
        int channel;
        QWidget* icon;
        const char* name;
        std::size_t size;
    };
    ShowChannel(0);
    // Sizes are 7 bytes of head plus 5 for each band: 12 bands give 67, 22 give 117, 15 give 82
    // and the 7 target bands 42.
    const Save kSaves[] = {{0, W().InpPeq->ImageSaveEQ(), "In.Peq", 67},
                           {4, W().OutPeq->ImageSaveEQ(0), "Out.Peq", 117},
                           {5, W().OutPeq->ImageSaveEQ(0), "Mode1.Peq", 82},
                           {5, W().OutPeq->ImageSaveEQ(1), "Target.trg", 42}};
    for (const Save& s : kSaves) {
        SCOPED_TRACE(s.name);
        ShowChannel(s.channel);
        if (s.channel >= 4) ExpandEq(true);
        TestSupport::FileDialogs().QueueAnswer(Preset(s.name));
        ASSERT_TRUE(UserDriver::Click(s.icon));
        EXPECT_EQ(ReadFile(Preset(s.name)).size(), s.size);
    }
    EXPECT_TRUE(DeviceFrames().empty());

    // 12 input bands into output 1 (22 bands): the question, Yes pads bands 12..21.
    ShowChannel(4);
    ExpandEq(false);
    // Answers are queued before the click, as the question appears while the click is still being
    // handled.
    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
    TestSupport::FileDialogs().QueueAnswer(Preset("In.Peq"));
    ASSERT_TRUE(UserDriver::Click(W().ImageLoadEQ[0]));
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    const auto& box = TestSupport::MessageBoxes().Shown()[0];
    EXPECT_EQ(box.Buttons, Platform::MsgButtons::YesNo);
    const QStringList lines = box.Text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains(QStringLiteral(" 22 ")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral(" 12 ")));
    EXPECT_EQ(lines[2], S("StrMsgLoadPEQ_4") + " 13 " + S("StrMsgLoadPEQ_5") + " 22 ?");
    std::vector<std::vector<quint8>> bands;
    for (const auto& f : DeviceFrames())
        if (f[3] == DeviceLink::CmdPeqBand) bands.push_back(f);
    ASSERT_EQ(bands.size(), 22u);
    // Bytes 4 to 6 of a band frame name the side, the channel and the band; type, two frequency
    // bytes, Q and gain follow in 7 to 11.
    for (int b = 0; b < 22; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(bands[b][4], 1);  // output
        EXPECT_EQ(bands[b][5], 0);  // output 1
        EXPECT_EQ(bands[b][6], b);
        if (b < 12) {
            EXPECT_EQ(bands[b][9], 100 + b);
            EXPECT_EQ(bands[b][11], 40);
        } else {
            EXPECT_EQ(bands[b][7], 1);  // the band keeps its type
            EXPECT_EQ(bands[b][11], 0x9E);
        }
    }
    EXPECT_EQ(FramesOf(DeviceLink::CmdPeqBypass).size(), 1u);

    // 22 bands into input 1: bands 12..21 bypassed or at 0 dB load without a question; one in
    // use asks, and No changes nothing at all (the AEQ flag included).
    using BlockCommands::PeqFileBand;
    // All 22 bands start out at gain 30, which is 0 dB, so none of them counts as in use.
    std::vector<PeqFileBand> wide(22, PeqFileBand{0, 3, 232, 10, 30});
    // A gain of 50 under a set bypass bit: off 0 dB, yet still not in use.
    wide[12][4] = 0x80 | 50;
    WriteFile(Preset("Wide.Peq"), BlockCommands::EncodePeqFile(129, 1, 0, wide));
    // One step above 0 dB in the very last band, so the question appears only if the search runs
    // over the whole surplus.
    wide[21][4] = 31;
    WriteFile(Preset("Used.Peq"), BlockCommands::EncodePeqFile(129, 1, 0, wide));
    ShowChannel(0);
    TestSupport::FileDialogs().QueueAnswer(Preset("Wide.Peq"));
    ASSERT_TRUE(UserDriver::Click(W().InpPeq->ImageLoadEQ()));
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    EXPECT_EQ(FramesOf(DeviceLink::CmdPeqBand).size(), 12u);
    EXPECT_EQ(BitBytes::GetBit(0, Image()[PF::kEqToolFlags]), 1);

    // The load before set input 1's bit. The file below also carries AEQ flag 1, so a load that
    // ignored the No would show up as a change against the copy.
    Image()[PF::kEqToolFlags] = 0;
    ShowChannel(1);
    const DeviceTables::ProgramImage before = Image();
    TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::No);
    TestSupport::FileDialogs().QueueAnswer(Preset("Used.Peq"));
    ASSERT_TRUE(UserDriver::Click(W().InpPeq->ImageLoadEQ()));
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown()[0].Text.endsWith(S("StrMsgLoadPEQ_3") + " 12 " +
                                                                     S("StrMsgLoadPEQ_1") + "?"));
    EXPECT_TRUE(DeviceFrames().empty());
    EXPECT_EQ(Image(), before);
}

// Three files, each with one fault, must be refused without a frame or a changed byte; a short but
// valid one is then loaded and padded.
TEST_F(ChannelFilesProgramTest, TargetFilesAreCheckedBeforeAnythingChanges) {
    program[PF::kOutputEqMode] = 0x01;  // output 1 in EQ mode 1: its target is shown
    ConnectAndEdit();
    ShowChannel(4);
    ExpandEq(true);
    using BlockCommands::PeqFileBand;
    // The first band is acceptable and the second has type 1, which the target does not take. Had
    // the check run along with the sending, band 15 would already have gone out.
    const std::vector<PeqFileBand> typeOne = {{0, 3, 232, 10, 40}, {1, 3, 232, 10, 40}};
    WriteFile(Preset("Shelf.trg"), BlockCommands::EncodePeqFile(128, 1, 0, typeOne));
    WriteFile(
        Preset("Eight.trg"),
        BlockCommands::EncodePeqFile(128, 0, 0, std::vector<PeqFileBand>(8, {0, 3, 232, 10, 40})));
    // The name ends in .trg but the tag is 129: the tag decides, not the extension.
    WriteFile(Preset("Peq.trg"), BlockCommands::EncodePeqFile(129, 0, 0, typeOne));
    struct Case {
        const char* name;
        const char* key;
    };
    const Case kCases[] = {{"Shelf.trg", "StrWrongdatamismatchtypeoffilters"},
                           {"Eight.trg", "StrWrongdatamismatchnumberoffilters"},
                           {"Peq.trg", "StrWrongFileFormat"}};
    const DeviceTables::ProgramImage before = Image();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that exactly one message can be demanded every time.
        TestSupport::MessageBoxes().Clear();
        TestSupport::FileDialogs().QueueAnswer(Preset(c.name));
        ASSERT_TRUE(UserDriver::Click(W().ImageLoadEQ[1]));
        ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, S(c.key));
        EXPECT_TRUE(DeviceFrames().empty());
        EXPECT_EQ(Image(), before);
    }

    // Five Bell bands load as 15..19; 20 and 21 become bypassed Bells at 0 dB; the AEQ flag
    // follows the file.
    WriteFile(Preset("Five.trg"), BlockCommands::EncodePeqFile(
                                      128, 1, 1, std::vector<PeqFileBand>(5, {0, 3, 232, 10, 40})));
    TestSupport::MessageBoxes().Clear();
    TestSupport::FileDialogs().QueueAnswer(Preset("Five.trg"));
    ASSERT_TRUE(UserDriver::Click(W().ImageLoadEQ[1]));
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    const auto bands = FramesOf(DeviceLink::CmdPeqBand);
    // Seven frames for a file of five bands: the two padded bands are sent as well.
    ASSERT_EQ(bands.size(), 7u);
    for (int n = 0; n < 7; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(bands[n][6], 15 + n);
        EXPECT_EQ(bands[n][7], 0);
        // Gain 40 comes from the file, 0x9E is the padding: 0 dB with the bypass bit set.
        EXPECT_EQ(bands[n][11], n < 5 ? 40 : 0x9E);
    }
    EXPECT_EQ(BitBytes::GetBit(0, Image()[PF::kTargetPeqBypass]), 1);
    EXPECT_EQ(W().BtnOutTargetPEQByp->Status(), 0);  // bypassed: off
    // Output 1 is channel 4, and the AEQ flags are counted by channel, while the target bypass
    // above uses bit 0 for the same output.
    EXPECT_EQ(BitBytes::GetBit(4, Image()[PF::kEqToolFlags]), 1);
}

}  // namespace
