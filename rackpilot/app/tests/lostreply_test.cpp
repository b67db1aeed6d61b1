// Answers the amplifier never sent: it took the edit and only its reply was lost, or the frame
// itself was lost (mute, a PEQ band, a store, a PEQ file load, a recall). Either way, once the
// amplifier answers again the window and the program's copy show what it holds, and the frames
// after the lost one are the identify and the block reads of what the edit touched.
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include "rackpilot/app/tests/editprogramfixture.h"
#include "rackpilot/chanfiles/peqfile.h"
#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/mainwin/lostreplywatch.h"
#include "rackpilot/programs/programmemorydialog.h"
#include "rackpilot/widgets/inputpeqeditor.h"
#include "rackpilot/widgets/peqeditorbase.h"

namespace {
namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;
using ProgramTesting::Hex;

QString S(const char* key) { return InstalledText(QLatin1String(key)); }

constexpr int kBand = 2;        // input A's band 3
constexpr quint8 kMinus3 = 24;  // gain index of -3 dB
constexpr quint8 kPlus5 = 40;   // and of +5 dB
constexpr int kMemory = 10;     // program memory 11
constexpr int kMemoryAddress = 16384 * (kMemory + 1) + 192;

// A block read of n bytes at address, as the wire carries it.
QString Read(int address, int n) {
    return QStringLiteral("F0 46 01 14 %1 00 %2 00 00 00 F7")
        .arg(Hex({quint8(address >> 16), quint8(address >> 8), quint8(address)}))
        .arg(Hex({quint8(n)}));
}

// The reads of a whole block of 192-byte pieces from address.
QStringList ReadBlock(int address, int length) {
    QStringList out;
    for (int at = 0; at < length; at += 192) out << Read(address + at, std::min(192, length - at));
    return out;
}

const QString kIdentify = QStringLiteral("F0 46 00 00 00 00 00 00 00 00 00 00 F7");

enum class Edit { Mute, PeqBand, Store, PeqFile, Recall };

class LostReplyTest : public EditProgramTest {
protected:
    void SetUp() override {
        EditProgramTest::SetUp();
        const int b = DeviceTables::TableByte(PF::kInPeqType, 0, kBand) - PF::kInPeqType;
        program[PF::kInPeqFreqHigh + b] = 0x03;  // 1 kHz bell, Q index 20, -3 dB, in use
        program[PF::kInPeqFreqLow + b] = 0xE8;
        program[PF::kInPeqQ + b] = 20;
        program[PF::kInPeqGain + b] = kMinus3;
        const QByteArray live = QByteArrayLiteral("LIVE").leftJustified(16);
        std::copy(live.begin(), live.end(), program.begin() + PF::kName);
        settings[SF::kCurrentProgram] = 3;
    }

    // Memory 11 holds the live program named OLD, input A muted.
    void ConnectOnInputA() {
        DeviceTables::ProgramImage stored = program;
        const QByteArray old = QByteArrayLiteral("OLD").leftJustified(16);
        std::copy(old.begin(), old.end(), stored.begin() + PF::kName);
        stored[PF::kInputMute] = 0x01;
        sim.SetMemory(kMemoryAddress, DeviceTables::PackProgram(stored));
        ConnectAndEdit();
        ShowEditPage(0);
        sim.ClearLog();
    }

    const PeqEditorBase::Row& BandRow() { return W().InpPeq->RowControls(kBand); }

    // What the window shows of the edit's value.
    QString Shown(Edit e) {
        switch (e) {
            case Edit::Mute:
                return QString::number(W().BtnMute[8]->Status());
            case Edit::PeqBand:
            case Edit::PeqFile:
                return BandRow().TextPeqGain->text();
            case Edit::Store:
            case Edit::Recall:
                return W().windowTitle().section(QStringLiteral(" - "), -1);
        }
        return {};
    }
    // The same for the value the edit asks for.
    static QString Asked(Edit e) {
        switch (e) {
            case Edit::Mute:
                return QStringLiteral("1");
            case Edit::PeqBand:
            case Edit::PeqFile:
                return QStringLiteral("5");
            case Edit::Store:
                return QStringLiteral("P11: abc");
            case Edit::Recall:
                return QStringLiteral("P11: OLD");
        }
        return {};
    }

    void Act(Edit e) {
        switch (e) {
            case Edit::Mute:
                ASSERT_TRUE(UserDriver::Click(W().BtnMute[8]));
                break;
            case Edit::PeqBand:
                ASSERT_TRUE(UserDriver::Type(BandRow().TextPeqGain, "5"));
                break;
            case Edit::Store:
                WithMemoryDialog(EditToolbar::Store, [](ProgramMemoryDialog& d) {
                    EXPECT_TRUE(UserDriver::Type(d.NameBox, "abc", false));
                });
                break;
            case Edit::Recall:
                WithMemoryDialog(EditToolbar::Recall, [](ProgramMemoryDialog&) {});
                break;
            case Edit::PeqFile:
                LoadPeqFile();
                break;
        }
    }

    // The memory dialog from the toolbar's STORE (2) or RECALL (3): memory 11 chosen, then
    // fill, then the dialog's store or recall button.
    void WithMemoryDialog(EditToolbar::Item button,
                          std::function<void(ProgramMemoryDialog&)> fill) {
        bool opened = false;
        UserDriver::WhenModal([&](QWidget* modal) {
            auto* d = qobject_cast<ProgramMemoryDialog*>(modal);
            if (!d) {
                ADD_FAILURE() << "the program memory dialog did not open";
                modal->close();
                return;
            }
            opened = true;
            QListWidgetItem* item = d->ProgramList->item(kMemory);
            d->ProgramList->scrollToItem(item);
            EXPECT_TRUE(UserDriver::Click(d->ProgramList->viewport(),
                                          d->ProgramList->visualItemRect(item).center()));
            fill(*d);
            EXPECT_TRUE(UserDriver::Click(d->LabelButton[0]));
            if (d->isVisible()) d->reject();
        });
        ASSERT_TRUE(UserDriver::Click(W().ToolbarImages[button]));
        EXPECT_TRUE(opened);
    }

    // A file of 12 bands at 0 dB but band 3 at +5 dB, loaded into input A.
    void LoadPeqFile() {
        std::vector<BlockCommands::PeqFileBand> bands(12, {0, 0x03, 0xE8, 20, 30});
        bands[kBand][4] = kPlus5;
        const auto bytes = BlockCommands::EncodePeqFile(BlockCommands::kPeqFileTag, 0, 0, bands);
        const QString path = home.filePath(QStringLiteral("Preset/Band3.Peq"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        f.close();
        TestSupport::FileDialogs().QueueAnswer(path);
        ASSERT_TRUE(UserDriver::Click(W().InpPeq->ImageLoadEQ()));
    }

    // The frames the edit sends up to and with the one whose answer is lost.
    static QStringList EditFrames(Edit e) {
        switch (e) {
            case Edit::Mute:
                return {Frame("03 00 00 01")};
            case Edit::PeqBand:
                return {Frame("09 00 00 02 00 03 E8 14 28")};
            case Edit::Store:
                return {QStringLiteral("F0 46 01 15 00 00 C0 00 10 61 62 63 20 20 20 20 20 20 20 "
                                       "20 20 20 20 20 20 F7"),
                        Frame("1F 0A")};
            case Edit::PeqFile:
                return {Frame("09 00 00 00 00 03 E8 14 1E"), Frame("09 00 00 01 00 03 E8 14 1E"),
                        Frame("09 00 00 02 00 03 E8 14 28")};
            case Edit::Recall:
                return {Frame("1D 0A")};
        }
        return {};
    }
    // The reads that find out what the amplifier holds: the settings and the live program, for a
    // store also the memory's name and flag; for a recall every live block, then the recall's own
    // reads. Where the amplifier runs the memory now, its program follows, to compare with the
    // live one.
    static QStringList ReadBack(Edit e, bool applied) {
        QStringList out = ReadBlock(0, 192) + ReadBlock(192, 1152);
        if (e == Edit::Store) out << Read(kMemoryAddress, 17);
        if (e == Edit::Store && applied) out << ReadBlock(kMemoryAddress, 1152);
        if (e == Edit::Recall) {
            const QStringList live = out + ReadBlock(2048, 4 * 1536);
            out = live + live;
            if (applied) out << ReadBlock(kMemoryAddress, 1152);
        }
        return out;
    }

    // "Device: <name> - <address>" as the tile shows them, and a line end.
    QString DeviceLine() {
        return S("StrDeviceLC") + QStringLiteral(": ") + Tile(kSlot)->LabelName->text() +
               QStringLiteral(" - ") + Tile(kSlot)->LabelIP->text() + QStringLiteral("\r\n");
    }
    // The failure's message: the change could not be confirmed, and the amplifier was read back.
    QString ReadBackMessage() {
        return DeviceLine() + S("StrReplyNotConfirmed") + QStringLiteral("\r\n") +
               S("StrDeviceReadBack");
    }
    QStringList Boxes(Edit e, bool applied) {
        const QString lost = ReadBackMessage();
        switch (e) {
            case Edit::Mute:
            case Edit::PeqBand:
                return {lost};
            case Edit::Store:  // the question before the store, then only a failure
                return applied ? QStringList{S("StrAreyuoSure")}
                               : QStringList{S("StrAreyuoSure"),
                                             DeviceLine() + S("StrStoreNotConfirmed") +
                                                 QStringLiteral("\r\n") +
                                                 S("StrStoreReadBackNotStored")};
            case Edit::PeqFile:  // the load's own message first, the link's once it has ended
                return {S("StrPeqFileNotLoaded"), lost};
            case Edit::Recall: {
                const QString ask = S("StrThesystemwilloverwritethecurrentsettings") +
                                    QStringLiteral("\r\n") + S("Strdoyouwanttocontinue");
                return applied ? QStringList{ask}
                               : QStringList{ask, DeviceLine() + S("StrRecallFailed")};
            }
        }
        return {};
    }

    // The program's copies of the live program and the settings, and what it lists as memory 11,
    // are the amplifier's.
    void ExpectCopyIsTheAmplifiers() {
        const auto program = DeviceTables::PackProgram(DeviceTables::ProgramImages[kSlot]);
        EXPECT_EQ(Hex(std::vector<quint8>(program.begin(), program.begin() + 1152)),
                  Hex(sim.Memory(192, 1152)));
        const auto settings = DeviceTables::PackSettings(DeviceTables::DeviceSettings[kSlot]);
        EXPECT_EQ(Hex(std::vector<quint8>(settings.begin(), settings.begin() + 192)),
                  Hex(sim.Memory(0, 192)));
        const auto name = sim.Memory(kMemoryAddress, 16);
        EXPECT_EQ(DeviceTables::ProgramLists[kSlot].ProgramNames[kMemory],
                  QString::fromLatin1(reinterpret_cast<const char*>(name.data()), 16));
    }

    bool OnLine() { return DeviceTables::DeviceTable[kSlot].Connected == -1; }
    bool OffLine() {
        return DeviceTables::DeviceTable[kSlot].Connected == 0 &&
               W().LabelStatusEdit->text() == S("StrOFFLINE") &&
               Tile(kSlot)->LabelConnect->text() == QStringLiteral("OFF-LINE");
    }
};

struct LostCase {
    const char* name;
    Edit edit;
    AmpSim::Fault fault;
    int n;         // the frame whose answer is lost, counted from the edit's first
    bool applied;  // the amplifier took that frame
};
void PrintTo(const LostCase& c, std::ostream* os) { *os << c.name; }

class LostAnswerTest : public LostReplyTest, public testing::WithParamInterface<LostCase> {};

TEST_P(LostAnswerTest, TheWindowShowsWhatTheAmplifierHoldsOnceItAnswersAgain) {
    const LostCase& c = GetParam();
    ConnectOnInputA();
    const QString before = Shown(c.edit);
    TestSupport::MessageBoxes().Clear();
    sim.SetFault(c.fault, c.n);
    Act(c.edit);
    sim.SetFault(AmpSim::Fault::None);
    ASSERT_TRUE(QTest::qWaitFor([this] { return OnLine(); }, 5000));
    EXPECT_EQ(Shown(c.edit), c.applied ? Asked(c.edit) : before);
    ExpectCopyIsTheAmplifiers();
    EXPECT_EQ(Sent(), EditFrames(c.edit) + QStringList{kIdentify} + ReadBack(c.edit, c.applied));
    EXPECT_EQ(BoxTexts(), Boxes(c.edit, c.applied));
    EXPECT_NE(Tile(kSlot)->LabelConnect->text(), QStringLiteral("OFF-LINE"));
}

// Silent answers cost the exchange's time-out; a dropped link is found at once.
const LostCase kLostCases[] = {
    {"MuteTakenReplyLost", Edit::Mute, AmpSim::Fault::LoseReplyAtNthFrame, 1, true},
    {"MuteFrameLost", Edit::Mute, AmpSim::Fault::FailNthFrame, 1, false},
    {"PeqBandTakenThenLinkDropped", Edit::PeqBand, AmpSim::Fault::DropAfterNthFrame, 1, true},
    {"PeqBandFrameLostLinkDropped", Edit::PeqBand, AmpSim::Fault::DropAtNthFrame, 1, false},
    {"StoreTakenThenLinkDropped", Edit::Store, AmpSim::Fault::DropAfterNthFrame, 2, true},
    {"StoreFrameLostLinkDropped", Edit::Store, AmpSim::Fault::DropAtNthFrame, 2, false},
    {"PeqFileBand3TakenReplyLost", Edit::PeqFile, AmpSim::Fault::LoseReplyAtNthFrame, 3, true},
    {"PeqFileBand3FrameLost", Edit::PeqFile, AmpSim::Fault::FailNthFrame, 3, false},
    {"RecallTakenThenLinkDropped", Edit::Recall, AmpSim::Fault::DropAfterNthFrame, 1, true},
    {"RecallFrameLostLinkDropped", Edit::Recall, AmpSim::Fault::DropAtNthFrame, 1, false},
};
INSTANTIATE_TEST_SUITE_P(Edits, LostAnswerTest, testing::ValuesIn(kLostCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The reply is lost and the amplifier then stays silent for a while: the program marks it
// off-line with the mute it confirmed last, keeps asking, and once it answers shows the mute it
// took.
TEST_F(LostReplyTest, AnAmplifierSilentForAWhileIsReadBackWhenItAnswersAgain) {
    ConnectOnInputA();
    const SilentAfterFrames silence(sim);
    sim.SetFault(AmpSim::Fault::LoseReplyAtNthFrame, 1);
    ASSERT_TRUE(UserDriver::Click(W().BtnMute[8]));
    EXPECT_TRUE(OffLine());
    EXPECT_EQ(Shown(Edit::Mute), "0");
    EXPECT_EQ(DeviceTables::ProgramImages[kSlot][PF::kInputMute], 0);
    // Asked on a connection of its own, without an answer: still off-line.
    const auto probes = [this] { return FramesOf(DeviceLink::CmdModelQuery).size(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return probes() >= 2; }, 5000));
    EXPECT_TRUE(OffLine());

    sim.ClearLog();
    sim.SetFault(AmpSim::Fault::None);
    ASSERT_TRUE(QTest::qWaitFor([this] { return OnLine(); }, 5000));
    EXPECT_EQ(Shown(Edit::Mute), "1");
    EXPECT_EQ(W().LabelStatusEdit->text(), S("StrONLINE"));
    ExpectCopyIsTheAmplifiers();
    QStringList sent = Sent();
    sent.removeAll(QStringLiteral("F0 46 00 EF 00 00 00 00 00 00 00 00 F7"));
    EXPECT_EQ(sent, QStringList{kIdentify} + ReadBack(Edit::Mute, true));
}

// An edit made while the amplifier was off-line is the user's: the program no longer reads the
// amplifier back on its own, and connecting (reading or loading) is left to the user.
TEST_F(LostReplyTest, AnEditMadeOffLineEndsTheWaitForTheAmplifier) {
    ConnectOnInputA();
    const SilentAfterFrames silence(sim);
    sim.SetFault(AmpSim::Fault::LoseReplyAtNthFrame, 1);
    ASSERT_TRUE(UserDriver::Click(W().BtnMute[8]));
    ASSERT_TRUE(OffLine());
    ASSERT_TRUE(UserDriver::Type(BandRow().TextPeqGain, "5"));
    // The amplifier answers again only once the typed edit has ended the wait.
    ASSERT_TRUE(QTest::qWaitFor([] { return !DeviceSlots::IsWaiting(kSlot); }, 5000));
    // A model query the watch sent before the wait ended may still be on its way.
    QTest::qWait(2 * LostReplyWatch::kTickMs);
    sim.SetFault(AmpSim::Fault::None);
    sim.ClearLog();
    // Long enough for several rounds of the watch.
    QTest::qWait(5 * LostReplyWatch::kTickMs);
    EXPECT_TRUE(OffLine());
    EXPECT_EQ(Sent(), QStringList{});
    EXPECT_EQ(BandRow().TextPeqGain->text(), "5");
}

// The real box of a lost answer comes up once the amplifier has been found again and read back:
// while it waits for OK the window already shows the +5 dB the amplifier took, and the box says
// the change could not be confirmed and what the read-back did.
TEST_F(LostReplyTest, TheMessageOfALostAnswerComesUpWithWhatTheAmplifierHoldsShown) {
    ConnectOnInputA();
    const TestSupport::RealDialogs realBoxes;
    int boxes = 0;
    UserDriver::WhenModal([&](QWidget* modal) {
        ++boxes;
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), ReadBackMessage());
        EXPECT_EQ(BandRow().TextPeqGain->text(), "5");
        EXPECT_TRUE(OnLine());
        EXPECT_EQ(Sent(), EditFrames(Edit::PeqBand) + QStringList{kIdentify} +
                              ReadBack(Edit::PeqBand, true));
        EXPECT_TRUE(UserDriver::AnswerDialog(modal, QStringLiteral("OK")));
    });
    sim.SetFault(AmpSim::Fault::LoseReplyAtNthFrame, 1);
    ASSERT_TRUE(UserDriver::Type(BandRow().TextPeqGain, "5"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxes == 1; }, 5000));
    EXPECT_EQ(BandRow().TextPeqGain->text(), "5");
}

// The amplifier stays silent after the lost answer: the real box says it is off-line and will be
// read back. It answers while the box is still up: it is read back then, and the window shows the
// mute it took before the user has pressed OK.
TEST_F(LostReplyTest, AnAmplifierThatAnswersWhileItsMessageIsUpIsReadBackAtOnce) {
    ConnectOnInputA();
    const TestSupport::RealDialogs realBoxes;
    int boxes = 0;
    UserDriver::WhenModal([&](QWidget* modal) {
        ++boxes;
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), DeviceLine() + S("StrReplyNotConfirmed") + QStringLiteral("\r\n") +
                                   S("StrDeviceWaitsReadBack"));
        EXPECT_TRUE(OffLine());
        EXPECT_EQ(Shown(Edit::Mute), "0");
        sim.SetFault(AmpSim::Fault::None);
        EXPECT_TRUE(QTest::qWaitFor([this] { return OnLine(); }, 5000));
        EXPECT_EQ(Shown(Edit::Mute), "1");
        EXPECT_EQ(W().LabelStatusEdit->text(), S("StrONLINE"));
        EXPECT_EQ(QApplication::activeModalWidget(), modal);
        EXPECT_TRUE(UserDriver::AnswerDialog(modal, QStringLiteral("OK")));
    });
    {
        const SilentAfterFrames silence(sim);
        sim.SetFault(AmpSim::Fault::LoseReplyAtNthFrame, 1);
        ASSERT_TRUE(UserDriver::Click(W().BtnMute[8]));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxes == 1; }, 5000));
    ExpectCopyIsTheAmplifiers();
}

// Group edits fanned out to inputs A and B of the amplifier, whose answer to input A's frame is
// lost. Each member of a group edit is settled on its own: the amplifier is found again and read
// back at once, and the edit goes on to input B. The edit window and the group window then show
// what the amplifier holds.
enum class GroupEdit { Mute, Gain, Band };

class GroupLostReplyTest : public LostReplyTest {
protected:
    void SetUp() override {
        LostReplyTest::SetUp();
        for (int i = 0; i < 4; ++i) settings[SF::kGroupGain + i] = 120;  // 0 dB
        // Bands 1 and 2 of inputs A and B as the group has them, their PEQ not bypassed.
        for (int i : {0, 1})
            for (int b : {0, 1}) {
                const int at = DeviceTables::TableByte(PF::kInPeqType, i, b) - PF::kInPeqType;
                const std::array<quint8, 5> band = kGroupBands[b];
                for (int k = 0; k < 5; ++k) program[kBandTables[k] + at] = band[k];
            }
        program[PF::kInputPeqBypass] = 0;
    }
    static constexpr std::array<std::array<quint8, 5>, 2> kGroupBands = {
        {{0, 0x00, 0x64, 20, 30}, {0, 0x27, 0x10, 20, 30}}};  // 100 Hz and 10 kHz at 0 dB
    static constexpr std::array<int, 5> kBandTables = {
        PF::kInPeqType, PF::kInPeqFreqHigh, PF::kInPeqFreqLow, PF::kInPeqQ, PF::kInPeqGain};

    // Group 0 of inputs A and B with three bands (band 3 as input A's), in its window.
    GroupWindow* ShowGroupOfInputsAAndB() {
        GroupRecord& g = Main().Groups.GroupTable[0];
        g.Name = QStringLiteral("Mains");
        g.InUse = -1;
        g.PeqCount = 3;
        for (int i : {0, 1}) {
            g.Members[4 * kSlot + i] = -1;
            g.ChannelWords[kSlot + 33 * i] = -1;
        }
        for (int b : {0, 1}) Grouping::SetGroupBand(g, qint16(b), kGroupBands[b]);
        Grouping::SetGroupBand(g, kBand, {0, 0x03, 0xE8, 20, kMinus3});
        app->MainWindow().GroupServices.ShowGroupWindow(0);
        GroupWindow* window = app->GroupWindows().Existing(0);
        if (window) {
            EXPECT_TRUE(UserDriver::WaitShown(window));
        }
        return window;
    }

    void Act(GroupWindow& g, GroupEdit e) {
        switch (e) {
            case GroupEdit::Mute:
                EXPECT_TRUE(UserDriver::Click(g.LabelMute()));
                break;
            case GroupEdit::Gain:
                EXPECT_TRUE(UserDriver::Type(g.GroupGainSlider()->ValueBox(), "6"));
                break;
            case GroupEdit::Band:
                EXPECT_TRUE(UserDriver::Type(g.GroupPeq()->RowControls(kBand).TextPeqGain, "5"));
                break;
        }
    }
    // The edit's frame to input i.
    static QString GroupFrame(GroupEdit e, int i) {
        const QString in = QStringLiteral("0%1").arg(i);
        switch (e) {
            case GroupEdit::Mute:
                return Frame("03 00 " + in + " 01");
            case GroupEdit::Gain:
                return Frame("04 04 " + in + " 00 B4");  // +6 dB
            case GroupEdit::Band:
                return Frame("09 00 " + in + " 02 00 03 E8 14 28");
        }
        return {};
    }
    // What the edit window shows of input A for the edit.
    QString ShownOfInputA(GroupEdit e) {
        switch (e) {
            case GroupEdit::Mute:
                return QString::number(W().BtnMute[8]->Status());
            case GroupEdit::Gain:
                return W().GainFaders[8]->GroupGainLabel()->isVisible()
                           ? W().GainFaders[8]->GroupGainLabel()->text()
                           : QStringLiteral("hidden");
            case GroupEdit::Band:
                return BandRow().TextPeqGain->text();
        }
        return {};
    }
    static QString AskedOfInputA(GroupEdit e, bool applied) {
        switch (e) {
            case GroupEdit::Mute:
                return applied ? "1" : "0";
            case GroupEdit::Gain:
                return applied ? "+6" : "hidden";
            case GroupEdit::Band:
                return applied ? "5" : "-3";
        }
        return {};
    }
};

struct GroupCase {
    const char* name;
    GroupEdit edit;
    AmpSim::Fault fault;
    bool applied;  // the amplifier took input A's frame
};
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class GroupLostAnswerTest : public GroupLostReplyTest,
                            public testing::WithParamInterface<GroupCase> {};

TEST_P(GroupLostAnswerTest, EachMemberShowsWhatTheAmplifierHoldsAndTheEditGoesOn) {
    const GroupCase& c = GetParam();
    ConnectOnInputA();
    GroupWindow* g = ShowGroupOfInputsAAndB();
    ASSERT_NE(g, nullptr);
    sim.ClearLog();
    TestSupport::MessageBoxes().Clear();
    sim.SetFault(c.fault, 1);
    Act(*g, c.edit);
    sim.SetFault(AmpSim::Fault::None);
    ASSERT_TRUE(OnLine());
    const QStringList expected = QStringList{GroupFrame(c.edit, 0), kIdentify} +
                                 ReadBack(Edit::Mute, c.applied) +
                                 QStringList{GroupFrame(c.edit, 1)};
    EXPECT_EQ(Sent(), expected);
    ExpectCopyIsTheAmplifiers();
    EXPECT_EQ(ShownOfInputA(c.edit), AskedOfInputA(c.edit, c.applied));
    if (c.edit == GroupEdit::Mute) {
        EXPECT_EQ(g->MutePicture(), c.applied ? 1 : 2);  // 2: mixed
    }
    if (c.edit == GroupEdit::Band) {
        EXPECT_EQ(g->LabelSync(4 * kSlot)->text(), c.applied ? "OK" : "NO");
    }
    // The edit window told of the lost answer; the group edit adds nothing.
    EXPECT_EQ(BoxTexts(), Boxes(Edit::Mute, c.applied));
}

const GroupCase kGroupCases[] = {
    {"MuteTakenReplyLost", GroupEdit::Mute, AmpSim::Fault::LoseReplyAtNthFrame, true},
    {"MuteFrameLost", GroupEdit::Mute, AmpSim::Fault::FailNthFrame, false},
    {"GainTakenThenLinkDropped", GroupEdit::Gain, AmpSim::Fault::DropAfterNthFrame, true},
    {"GainFrameLostLinkDropped", GroupEdit::Gain, AmpSim::Fault::DropAtNthFrame, false},
    {"BandTakenReplyLost", GroupEdit::Band, AmpSim::Fault::LoseReplyAtNthFrame, true},
    {"BandFrameLost", GroupEdit::Band, AmpSim::Fault::FailNthFrame, false},
};
INSTANTIATE_TEST_SUITE_P(GroupEdits, GroupLostAnswerTest, testing::ValuesIn(kGroupCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The amplifier stays silent after the lost answer: input A keeps the mute it confirmed last,
// input B is left out, the amplifier is marked off-line; once it answers, the group window
// shows input A muted (the amplifier took it) beside input B unmuted.
TEST_F(GroupLostReplyTest, AnAmplifierSilentAfterAGroupEditIsReadBackWhenItAnswersAgain) {
    ConnectOnInputA();
    GroupWindow* g = ShowGroupOfInputsAAndB();
    ASSERT_NE(g, nullptr);
    sim.ClearLog();
    const SilentAfterFrames silence(sim);
    sim.SetFault(AmpSim::Fault::LoseReplyAtNthFrame, 1);
    Act(*g, GroupEdit::Mute);
    EXPECT_TRUE(OffLine());
    EXPECT_EQ(DeviceTables::ProgramImages[kSlot][PF::kInputMute], 0);
    EXPECT_EQ(ShownOfInputA(GroupEdit::Mute), "0");
    EXPECT_EQ(FramesOf(DeviceLink::CmdMute).size(), 1u);  // input B left out

    sim.ClearLog();
    sim.SetFault(AmpSim::Fault::None);
    ASSERT_TRUE(QTest::qWaitFor([this] { return OnLine(); }, 5000));
    EXPECT_EQ(DeviceTables::ProgramImages[kSlot][PF::kInputMute], 0x01);
    EXPECT_EQ(ShownOfInputA(GroupEdit::Mute), "1");
    EXPECT_EQ(g->MutePicture(), 2);  // input A muted, input B not
    ExpectCopyIsTheAmplifiers();
    EXPECT_TRUE(FramesOf(DeviceLink::CmdMute).empty());
}

}  // namespace
