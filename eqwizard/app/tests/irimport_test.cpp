// Measurement files through the running tool, chosen in the import dialog of the measure page's
// import panel: a file of each format as outside tools write it becomes the current response;
// each kind of broken RiTA export, and a capture too short to design from, is refused with the
// wrong-file message (a named pipe at once), and the current response (Ir.tmp, its name on the
// panel, the engine's input) stays as it was.
#include <QLabel>
#include <cmath>
#include <functional>

#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/measure/irfiles.h"
#include "eqwizard/shell/irchoice.h"
#include "eqwizard/engine/aeqengine.h"
#include "platform/bytes.h"
#include "platform/savefile.h"
#include "platform/testsupport/hostilefile.h"
#include "platform/testsupport/testdialogs.h"

namespace {

using namespace ToolTest;

// RiTA text: the header, then n rows "time,value" from row(i) (time in ms at 48000 Hz).
QByteArray Rita(int n, const std::function<QByteArray(int)>& row) {
    QByteArray t = "FREQUENCY,VALUES\r\n";
    for (int i = 0; i < n; ++i) t += row(i) + "\r\n";
    return t;
}
QByteArray Row(double ms, const QByteArray& value) {
    return QByteArray::number(ms, 'g', 10) + "," + value;
}
QByteArray Value(int i) { return i == 5 ? "1" : QByteArray::number(0.01 * std::sin(i)); }
QByteArray Impulse(int i) { return Row(i / 48.0, Value(i)); }

class IrImportProgramTest : public ToolFolderTest {
protected:
    void SetUp() override {
        ToolFolderTest::SetUp();
        ASSERT_TRUE(QDir(home.path()).mkpath("IR"));
        tool = StartTool();
        ASSERT_FALSE(HasFailure());
        w = tool->Wizard();
        ASSERT_TRUE(Exposed(w));
    }
    void TearDown() override {
        tool.reset();
        ToolFolderTest::TearDown();
    }
    QString Write(const QString& name, const QByteArray& bytes) {
        QFile f(home.filePath("IR/" + name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // Chooses path in the import dialog the panel's import button opens.
    testing::AssertionResult Import(const QString& path) {
        TestSupport::FileDialogs().QueueAnswer(path);
        return UserDriver::Click(w->Image("ImageImportIr"));
    }

    std::unique_ptr<EqWizardApp> tool;
    WizardWindow* w = nullptr;
};

TEST_F(IrImportProgramTest, AFileOfEachFormatBecomesTheCurrentResponse) {
    ASSERT_TRUE(OpenPanel(w, 1, 2));
    QByteArray smaart = "Smaart export\r\nFrequency\tMagnitude\tPhase\tCoherence\r\n";
    for (int i = 1; i <= 40; ++i)
        smaart += QByteArray::number(20 * i) + "\t" + QByteArray::number(-0.1 * i) + "\t" +
                  QByteArray::number(-2 * i) + "\t0.98\r\n";
    QByteArray ritaLf = Rita(256, Impulse);
    ritaLf.replace("\r\n", "\n");
    Platform::ByteWriter irw;
    irw.I32LE(255);
    for (int i = 0; i < 256; ++i) irw.F64LE(i == 10 ? 1.0 : 0.001 * (i % 7));
    IrResponse air;
    for (int i = 0; i < 256; ++i) {
        air.Freq.push_back(24000.0 * i / 255);
        air.Magn.push_back(-3);
        air.Phase.push_back(0);
    }
    air.Name = "stored inside";
    const std::vector<quint8> irwBytes = irw.Take(), airBytes = EncodeIrFile(air);
    const auto bytes = [](const std::vector<quint8>& v) {
        return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
    };
    struct Case {
        const char* file;
        QByteArray content;
        qint16 filterIndex;
        std::size_t points;
    };
    const Case kCases[] = {
        // An export that ends with a blank line.
        {"smaart.txt", smaart + "\r\n", 1, 40},
        {"rita.TXT", ritaLf, 2, 129},
        {"wiz.irw", bytes(irwBytes), 3, 0},
        {"aeq.air", bytes(airBytes), 4, 256},
    };
    QLabel* name = w->Label("LabelImportExportIR");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        TestSupport::MessageBoxes().Clear();
        const auto engineIr = tool->Engine()->Inputs().ir;
        ASSERT_TRUE(Import(Write(c.file, c.content)));
        EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
        const QString title = QString::fromLatin1(c.file).chopped(4);
        EXPECT_EQ(name->text(), title);
        EXPECT_EQ(w->Ir.IrFilterIndex, c.filterIndex);
        const auto stored = Platform::ReadWholeFile(home.filePath("AEQ/Tmp/Ir.tmp"));
        const auto r = stored ? DecodeIrFile(*stored) : std::nullopt;
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Name, title);
        if (c.points) {
            EXPECT_EQ(r->Freq.size(), c.points);
        }
        const auto now = tool->Engine()->Inputs().ir;
        ASSERT_TRUE(now);
        EXPECT_NE(now, engineIr);
        EXPECT_EQ(now->freq, r->Freq);
        EXPECT_EQ(now->magnDb, r->Magn);
        // The engine designs from it: the measure plots show it, not the response before.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !tool->Engine()->Busy(); }, 30000));
        EXPECT_FALSE(tool->Engine()->Results().ErrorReady)
            << tool->Engine()->Results().ErrorText.toStdString();
    }
}

TEST_F(IrImportProgramTest, EveryKindOfCorruptFileIsRefusedAndChangesNothing) {
    ASSERT_TRUE(OpenPanel(w, 1, 2));
    // A sound file first: it becomes the current response.
    ASSERT_TRUE(Import(Write("good.txt", Rita(256, Impulse))));
    ASSERT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    QLabel* name = w->Label("LabelImportExportIR");
    ASSERT_EQ(name->text(), "good");
    const auto stored = Platform::ReadWholeFile(home.filePath("AEQ/Tmp/Ir.tmp"));
    ASSERT_TRUE(stored);
    const auto engineIr = tool->Engine()->Inputs().ir;
    ASSERT_TRUE(engineIr);

    struct Case {
        const char* kind;
        QByteArray content;
    };
    QByteArray garbage = "FREQUENCY,VALUES\r\n";
    for (quint32 i = 0, x = 7; i < 1500; ++i) garbage.append(char((x = x * 1664525u + 1013904223u) >> 24));
    const Case kCases[] = {
        {"all-zero samples", Rita(64, [](int i) { return Row(i / 48.0, "0"); })},
        {"no numbers", Rita(64, [](int) { return QByteArray("time,value"); })},
        {"truncated", Rita(64, Impulse) + "1.3541"},
        {"wrong counts", Rita(64, [](int i) { return i == 30 ? Row(i / 48.0, "") : Impulse(i); })},
        {"NaN", Rita(64, [](int i) { return i == 9 ? Row(i / 48.0, "nan") : Impulse(i); })},
        {"a single sample", Rita(1, Impulse)},
        // The first step (0.1 ms: 10000 Hz) belies the file's 48000 Hz.
        {"wrong rate line",
         Rita(64, [](int i) { return i == 0 ? Impulse(0) : Row(0.1 + (i - 1) / 48.0, Value(i)); })},
        {"binary garbage", garbage},
        // 64 samples: less than the 2 ms after the peak the engine designs from.
        {"too short", Rita(64, Impulse)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.kind);
        TestSupport::MessageBoxes().Clear();
        ASSERT_TRUE(Import(Write("broken.txt", c.content)));
        ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, "Wrong file");
        EXPECT_EQ(name->text(), "good");
        EXPECT_EQ(w->Ir.CurrentIrName, "good");
        EXPECT_EQ(Platform::ReadWholeFile(home.filePath("AEQ/Tmp/Ir.tmp")), stored);
        EXPECT_EQ(tool->Engine()->Inputs().ir, engineIr);
    }
}

// A named pipe chosen as a measurement file of any kind (its open would wait for a writer for
// ever) is refused at once with the wrong-file message, and changes nothing.
TEST_F(IrImportProgramTest, ANamedPipeOfEachKindIsRefusedAtOnce) {
    ASSERT_TRUE(OpenPanel(w, 1, 2));
    QLabel* name = w->Label("LabelImportExportIR");
    const QString before = name->text();
    for (const char* file : {"pipe.txt", "pipe.air", "pipe.irw"}) {
        SCOPED_TRACE(file);
        TestSupport::MessageBoxes().Clear();
        const TestSupport::NamedPipe pipe(home.filePath(QStringLiteral("IR/") + file));
        ASSERT_TRUE(pipe.Valid());
        ASSERT_TRUE(Import(home.filePath(QStringLiteral("IR/") + file)));
        ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, "Wrong file");
        EXPECT_EQ(name->text(), before);
        EXPECT_EQ(pipe.ReadersReleased(), 0);
    }
}

}  // namespace
