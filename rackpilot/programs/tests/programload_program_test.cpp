// A program file load the amplifier does not see through, in the running program with the real
// message boxes: a reply lost part-way leaves the amplifier with part of each program, which the
// window shows and the user finishes, undoes or keeps in one answer, at once or, when the
// amplifier stays silent, once it answers again; a load made off line waits
// for the connect, which asks before a read would drop it.
#include <QFile>
#include <QMessageBox>
#include <functional>
#include <memory>

#include "platform/filedialog.h"
#include "platform/testsupport/testdialogs.h"
#include "rackpilot/app/tests/editprogramfixture.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/mainwin/connectdialog.h"
#include "rackpilot/programs/programfile.h"

namespace {
namespace PF = DeviceTables::ProgramField;
using ProgramTesting::Hex;

QString S(const char* key) { return InstalledText(QLatin1String(key)); }

constexpr int kPiece = 192;  // the program block goes out in six pieces of this size
constexpr int kBlock = 6 * kPiece;
constexpr int kTaps = 2048;  // live taps of output 1
constexpr int kTapBytes = 1536;

// The texts of the real message boxes shown, each answered: the one whose text holds `question`
// with `answer`, the others with OK.
struct Boxes {
    QStringList Texts;
    QString Question, Answer;
    std::function<void()> AtQuestion;  // runs while the question is up
};
void AnswerEveryBox(const std::shared_ptr<Boxes>& boxes) {
    UserDriver::WhenModal([boxes](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            ADD_FAILURE() << "not a message box: " << UserDriver::Describe(modal).toStdString();
            modal->close();
            return;
        }
        boxes->Texts << box->text();
        AnswerEveryBox(boxes);  // the next box, once this one is answered
        const bool asked = !boxes->Question.isEmpty() && box->text().contains(boxes->Question);
        if (asked && boxes->AtQuestion) boxes->AtQuestion();
        EXPECT_TRUE(UserDriver::AnswerDialog(box, asked ? boxes->Answer : QStringLiteral("OK")));
    });
}

class ProgramLoadTest : public EditProgramTest {
protected:
    void SetUp() override {
        EditProgramTest::SetUp();
        const QByteArray old = QByteArrayLiteral("OLD").leftJustified(16);
        std::copy(old.begin(), old.end(), program.begin() + PF::kName);
        // The file: input A at +1 dB, outputs 1 and 2 on 4 ohms, output 1 with a tap of its own.
        DeviceTables::ProgramImage fileProgram = program;
        fileProgram[PF::kInputGainLow] = 98;
        fileProgram[PF::kOutputModes] = 0x33;
        DeviceTables::DeviceSettings[0] = settings;
        DeviceTables::ProgramImages[0] = fileProgram;
        auto& taps = DeviceTables::FirTaps[DeviceTables::FirTapIndex(0, 0)];
        taps.Taps[0] = 0x123456;
        const auto file = Programs::EncodeProgramFile(2, BuildProgramFileBlock(0));
        DeviceTables::DeviceSettings[0] = {};
        DeviceTables::ProgramImages[0] = {};
        taps = {};
        ASSERT_TRUE(file);
        ASSERT_TRUE(QDir(home.path()).mkpath("Preset"));
        path = home.filePath("Preset/Front.mlc");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(file->data()), qint64(file->size()));
    }

    // The toolbar's LOAD with the file chosen; the boxes are real and answered as boxes says.
    void LoadThroughToolbar(const std::shared_ptr<Boxes>& boxes) {
        Platform::SetFileDialogService(&TestSupport::FileDialogs());  // the path is no question
        TestSupport::FileDialogs().QueueAnswer(path);
        AnswerEveryBox(boxes);
        ASSERT_TRUE(UserDriver::Click(W().ToolbarImages[EditToolbar::Load]));
    }

    // The program's copies of the live program and of output 1's taps are the amplifier's.
    void ExpectCopyIsTheAmplifiers() {
        const auto packed = DeviceTables::PackProgram(DeviceTables::ProgramImages[kSlot]);
        EXPECT_EQ(Hex(std::vector<quint8>(packed.begin(), packed.begin() + kBlock)),
                  Hex(sim.Memory(192, kBlock)));
        EXPECT_EQ(DeviceTables::FirTaps[DeviceTables::FirTapIndex(kSlot, 0)].Taps[0],
                  qint32(sim.Memory(kTaps, 1)[0] << 16 | sim.Memory(kTaps + 1, 1)[0] << 8 |
                         sim.Memory(kTaps + 2, 1)[0]));
    }

    QString ProgramTitle() { return W().windowTitle().section(QStringLiteral(" - "), -1); }

    QString path;
};

struct MixCase {
    const char* name;
    AmpSim::Fault fault;  // on the third piece: taken, and its answer lost
    const char* answer;   // to the question about the mix
};
void PrintTo(const MixCase& c, std::ostream* os) { *os << c.name; }

class LostLoadReplyTest : public ProgramLoadTest, public testing::WithParamInterface<MixCase> {};

TEST_P(LostLoadReplyTest, TheWindowShowsTheMixAndOneAnswerFinishesUndoesOrKeepsIt) {
    const MixCase& c = GetParam();
    ConnectAndEdit();
    const QString oldTitle = ProgramTitle();
    const auto oldBlock = sim.Memory(192, kBlock);
    const auto oldTaps = sim.Memory(kTaps, kTapBytes);
    TestSupport::RealDialogs real;
    auto boxes = std::make_shared<Boxes>();
    boxes->Question = S("StrProgramFileFinishOrUndo");
    boxes->Answer = c.answer;

    sim.SetFault(c.fault, 3);
    LoadThroughToolbar(boxes);
    sim.SetFault(AmpSim::Fault::None);

    // The question names the amplifier and the file, and comes once.
    const QString asked = DeviceSlots::DeviceLine(kSlot, InstalledLanguageTable()) +
                          S("StrProgramFilePartlyLoaded").arg(QStringLiteral("Front.mlc"));
    int questions = 0;
    for (const QString& t : boxes->Texts)
        if (t.contains(boxes->Question)) {
            ++questions;
            EXPECT_TRUE(t.startsWith(asked)) << t.toStdString();
        }
    EXPECT_EQ(questions, 1) << boxes->Texts.join(" | ").toStdString();
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    ExpectCopyIsTheAmplifiers();

    const auto block = sim.Memory(192, kBlock);
    const auto taps = sim.Memory(kTaps, kTapBytes);
    const QString answer = c.answer;
    if (answer == QStringLiteral("Yes")) {  // finished: the file's program whole, with its taps
        EXPECT_EQ(Hex(std::vector<quint8>(block.begin(), block.begin() + 5)), "46 72 6F 6E 74");
        EXPECT_EQ(block[PF::kOutputModes], 0x33);
        EXPECT_EQ(Hex(std::vector<quint8>(taps.begin(), taps.begin() + 3)), "12 34 56");
        EXPECT_EQ(ProgramTitle(), "Front.mlc");
        EXPECT_EQ(Image()[PF::kInputGainLow], 98);
    } else if (answer ==
               QStringLiteral("No")) {  // undone: the amplifier's previous program and taps
        EXPECT_EQ(Hex(block), Hex(oldBlock));
        EXPECT_EQ(Hex(taps), Hex(oldTaps));
        EXPECT_EQ(ProgramTitle(), oldTitle);
    } else {  // kept: the file's first pieces, the previous rest and taps, and the title says so
        EXPECT_EQ(Hex(std::vector<quint8>(block.begin(), block.begin() + 5)), "46 72 6F 6E 74");
        EXPECT_EQ(block[PF::kOutputModes], oldBlock[PF::kOutputModes]);
        EXPECT_EQ(Hex(taps), Hex(oldTaps));
        EXPECT_EQ(ProgramTitle(), QStringLiteral("Front.mlc (%1)").arg(S("StrPartlyLoaded")));
        EXPECT_EQ(Image()[PF::kName], 'F');
    }
}

const MixCase kMixCases[] = {
    // A silent loss costs the write's time-out; a dropped link is found at once.
    {"FinishedAfterASilentLoss", AmpSim::Fault::LoseReplyAtNthFrame, "Yes"},
    {"Undone", AmpSim::Fault::DropAfterNthFrame, "No"},
    {"Kept", AmpSim::Fault::DropAfterNthFrame, "Cancel"},
};
INSTANTIATE_TEST_SUITE_P(Answers, LostLoadReplyTest, testing::ValuesIn(kMixCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The reply is lost part-way and the amplifier then stays silent: the user is told the load waits
// for it. Once it answers again it is read back, the window says it holds part of the file, and
// one answer finishes the load or puts the previous program back.
class LoadWaitingForTheAmplifierTest : public ProgramLoadTest,
                                       public testing::WithParamInterface<bool> {};

TEST_P(LoadWaitingForTheAmplifierTest, OnceItAnswersAgainTheUserFinishesOrUndoesTheLoad) {
    const bool finish = GetParam();
    ConnectAndEdit();
    const QString oldTitle = ProgramTitle();
    const auto oldBlock = sim.Memory(192, kBlock);
    const auto oldTaps = sim.Memory(kTaps, kTapBytes);
    TestSupport::RealDialogs real;
    auto boxes = std::make_shared<Boxes>();
    boxes->Question = S("StrProgramFileFinishOrUndo");
    boxes->Answer = finish ? QStringLiteral("Yes") : QStringLiteral("No");
    QString titleAsked;
    boxes->AtQuestion = [&] { titleAsked = ProgramTitle(); };

    sim.ClearLog();
    {
        const SilentAfterFrames silence(sim, 3);
        sim.SetFault(AmpSim::Fault::LoseReplyAtNthFrame, 3);  // the third piece taken, unanswered
        LoadThroughToolbar(boxes);
        ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, 0);
    }
    const QString waits = DeviceSlots::DeviceLine(kSlot, InstalledLanguageTable()) +
                          S("StrProgramFileNotLoaded") + QStringLiteral("\r\n") +
                          S("StrProgramFileReadWhenAnswering");
    EXPECT_TRUE(boxes->Texts.contains(waits)) << boxes->Texts.join(" | ").toStdString();
    EXPECT_FALSE(boxes->Texts.join(" | ").contains(boxes->Question));

    sim.SetFault(AmpSim::Fault::None);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return boxes->Texts.join(" | ").contains(boxes->Question); }, 10000))
        << boxes->Texts.join(" | ").toStdString();
    EXPECT_EQ(titleAsked, QStringLiteral("Front.mlc (%1)").arg(S("StrPartlyLoaded")));
    const QString asked = DeviceSlots::DeviceLine(kSlot, InstalledLanguageTable()) +
                          S("StrProgramFilePartlyLoaded").arg(QStringLiteral("Front.mlc"));
    EXPECT_TRUE(boxes->Texts.last().startsWith(asked)) << boxes->Texts.last().toStdString();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return ProgramTitle() == (finish ? QStringLiteral("Front.mlc") : oldTitle); }, 5000))
        << ProgramTitle().toStdString();
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    ExpectCopyIsTheAmplifiers();
    const auto block = sim.Memory(192, kBlock);
    const auto taps = sim.Memory(kTaps, kTapBytes);
    if (finish) {
        EXPECT_EQ(Hex(std::vector<quint8>(block.begin(), block.begin() + 5)), "46 72 6F 6E 74");
        EXPECT_EQ(block[PF::kOutputModes], 0x33);
        EXPECT_EQ(Hex(std::vector<quint8>(taps.begin(), taps.begin() + 3)), "12 34 56");
    } else {
        EXPECT_EQ(Hex(block), Hex(oldBlock));
        EXPECT_EQ(Hex(taps), Hex(oldTaps));
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, LoadWaitingForTheAmplifierTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Finish" : "Undo"; });

// A file loaded while the amplifier was off line, then the connect dialog confirmed with its
// default (read the amplifier): the user is asked first; Yes writes the loaded program, No reads
// the amplifier's.
class PendingLoadTest : public ProgramLoadTest, public testing::WithParamInterface<bool> {};

TEST_P(PendingLoadTest, ConnectingWithTheDefaultAsksBeforeItDropsTheLoad) {
    const bool write = GetParam();
    program[PF::kProgramLockBits + 1] = 0;  // nothing locked: the connect may load into it
    PutDeviceState();
    ListSimulator();
    ASSERT_TRUE(UserDriver::Click(Tile(kSlot)->ImageEditDev));
    ASSERT_TRUE(UserDriver::WaitShown(&W()));
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, 0);
    TestSupport::MessageBoxes().Clear();
    TestSupport::FileDialogs().QueueAnswer(path);
    ASSERT_TRUE(UserDriver::Click(W().ToolbarImages[EditToolbar::Load]));
    EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join(" | ").toStdString();
    ASSERT_EQ(Image()[PF::kInputGainLow], 98);
    sim.ClearLog();

    TestSupport::RealDialogs real;
    auto boxes = std::make_shared<Boxes>();
    boxes->Question = S("StrProgramFileWritePending");
    boxes->Answer = write ? QStringLiteral("Yes") : QStringLiteral("No");
    bool opened = false;
    UserDriver::WhenModal([&opened, boxes](QWidget* modal) {
        auto* dialog = qobject_cast<ConnectDialog*>(modal);
        if (!dialog) {
            ADD_FAILURE() << "the connect dialog did not open";
            modal->close();
            return;
        }
        opened = true;
        EXPECT_TRUE(dialog->OptionModeConnect[1]->isChecked());  // the default: read
        AnswerEveryBox(boxes);
        EXPECT_TRUE(UserDriver::Click(dialog->LabelButton[0]));
        if (dialog->isVisible()) dialog->close();
    });
    ASSERT_TRUE(UserDriver::Click(Main().ImageButton[5]));  // CONN
    ASSERT_TRUE(opened);
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    ASSERT_EQ(boxes->Texts.size(), 1) << boxes->Texts.join(" | ").toStdString();
    // The amplifier as it has just named itself.
    const QString device = S("StrDeviceLC") + QStringLiteral(": ") +
                           QString::fromStdString(sim.GetIdentity().name) +
                           QStringLiteral(" - 127.0.0.1\r\n");
    EXPECT_TRUE(boxes->Texts[0].startsWith(
        device + S("StrProgramFilePending").arg(QStringLiteral("Front.mlc"))))
        << boxes->Texts[0].toStdString();
    const std::vector<quint8> gain{quint8(write ? 98 : 88)};
    EXPECT_EQ(sim.Memory(192 + PF::kInputGainLow, 1), gain);
    EXPECT_EQ(Image()[PF::kInputGainLow], gain[0]);
    EXPECT_EQ(sim.Memory(192 + PF::kName, 1)[0], write ? 'F' : 'O');
    EXPECT_EQ(FramesOf(DeviceLink::CmdCommitProgram).size(), write ? 1u : 0u);
    EXPECT_TRUE(DeviceTables::DeviceTable[kSlot].PendingProgramFile.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Answers, PendingLoadTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Write" : "Read"; });

}  // namespace
