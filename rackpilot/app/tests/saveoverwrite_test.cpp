// Every save of the program asks before it replaces the file it will write, through Qt's own file
// dialog and message box as a user meets them: a name typed without its extension asks about
// the file with it; No shows the dialog again and, once cancelled, leaves the file as it was and
// writes nothing else; Yes replaces it.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <functional>

#include "platform/testsupport/savethrough.h"
#include "platform/testsupport/testdialogs.h"
#include "rackpilot/app/tests/editprogramfixture.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/widgets/inputpeqeditor.h"
#include "rackpilot/widgets/outputpeqeditor.h"

namespace {

QString S(const char* key) { return InstalledText(QLatin1String(key)); }

const QByteArray kOld = QByteArrayLiteral("the user's earlier file");

QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SaveOverwriteTest : public EditProgramTest {
protected:
    // The file dialog's folder, the existing file's name and the way to its save button.
    struct Kind {
        const char* name;
        const char* folder;
        const char* file;
        std::function<QWidget*()> open;  // shows the save button and returns it
        std::function<void()> afterYes;  // waits for what the save shows after the question
    };

    void SetUp() override {
        EditProgramTest::SetUp();
        if (HasFatalFailure()) return;
        namespace PF = DeviceTables::ProgramField;
        program[PF::kOutputEqMode] = 0x01;  // output 1 has target bands
        program[PF::kFirTapCountLow] = 3;   // and a loaded FIR to save
        sim.SetMemory(2048, std::vector<quint8>{0x10, 0, 0, 0xFF, 0xFF, 0xFF, 0x28, 0, 0});
        ConnectAndEdit();
    }
};

TEST_F(SaveOverwriteTest, EverySaveAsksBeforeReplacingTheFileItWrites) {
    DeviceEditWindow& w = W();
    const auto page = [this](qint16 p) {
        if (Main().Slots().EditChannel[kSlot] != p) ShowEditPage(p);
    };
    const auto outputEq = [&, page](int k) {
        page(4);
        if (!w.OutPeq->isVisible()) {
            EXPECT_TRUE(UserDriver::Click(w.BtnEqOpen[0]));  // OPEN
        }
        return w.OutPeq->ImageSaveEQ(k);
    };
    const auto done = [] {  // the backup's run, then its closing box
        UserDriver::WhenModal([](QWidget*) {
            UserDriver::WhenModal(
                [](QWidget* box) { EXPECT_TRUE(UserDriver::AnswerDialog(box, "OK")); });
        });
    };
    const Kind kKinds[] = {
        {"program", "Preset", "x.mlc", [&] { return w.ToolbarImages[EditToolbar::Save]; }, {}},
        {"backup", "Backup", "x.bck", [&] { return w.ToolbarImages[EditToolbar::Backup]; }, done},
        {"input preset",
         "Preset",
         "x.Ich",
         [&, page] {
             page(0);
             return w.ImageSaveChnPreset;
         },
         {}},
        {"output preset",
         "Preset",
         "x.Och",
         [&, page] {
             page(4);
             return w.ImageSaveChnPreset;
         },
         {}},
        {"input EQ",
         "Preset",
         "x.Peq",
         [&, page] {
             page(0);
             return w.InpPeq->ImageSaveEQ();
         },
         {}},
        {"FIR",
         "FIR",
         "x.saf",
         [&, page]() -> QWidget* {
             page(4);
             for (QLabel* l : w.ImageSaveFirFix)
                 if (l->isVisible()) return l;
             return nullptr;
         },
         {}},
        {"output EQ", "Preset", "x.Peq", [&] { return outputEq(0); }, {}},
        {"target EQ", "Preset", "x.trg", [&] { return outputEq(1); }, {}},
        {"project", "Project", "x.prj", [this] { return Main().ImageButton[1]; }, {}},
    };
    TestSupport::RealDialogs realDialogs;
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        const QDir folder(home.filePath(k.folder));
        ASSERT_TRUE(folder.mkpath("."));
        const QString path = folder.filePath(k.file);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(kOld);
        }
        QWidget* button = k.open();
        ASSERT_NE(button, nullptr);
        const QStringList before = folder.entryList(QDir::Files | QDir::Hidden);
        const QString name = QFileInfo(path).completeBaseName();

        // The name without and then with its extension, each answered No, then cancelled.
        const auto refused =
            TestSupport::SaveThroughDialogs(button, {name, k.file}, {"No", "No"}, k.afterYes);
        ASSERT_EQ(refused.Questions.size(), 2) << refused.Questions.join(" | ").toStdString();
        for (const QString& q : refused.Questions) {
            EXPECT_EQ(q, QStringLiteral("%1\r\n%2").arg(k.file, S("StrReplaceFile")));
        }
        EXPECT_EQ(refused.Folders, QStringList(3, QDir::cleanPath(folder.path())));
        EXPECT_EQ(Contents(path), kOld);
        EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), before);

        // Yes: the file is the program's now.
        const auto taken = TestSupport::SaveThroughDialogs(button, {name}, {"Yes"}, k.afterYes);
        ASSERT_EQ(taken.Questions.size(), 1);
        const QByteArray now = Contents(path);
        EXPECT_FALSE(now.isEmpty());
        EXPECT_NE(now, kOld);
        EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), before);
    }
}

}  // namespace
