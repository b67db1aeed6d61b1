// The measure page's impulse-response export and import in the running tool: the dialogs start
// in the user folder's IR folder (beside AEQ, not inside it; made when missing), a name typed
// without extension is written with ".air", the panel shows the name as typed, and the file
// imports back to the same response.
#include <QLabel>

#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/measure/irfiles.h"
#include "eqwizard/measure/measurepage.h"
#include "eqwizard/shell/irchoice.h"
#include "platform/savefile.h"
#include "platform/testsupport/savethrough.h"
#include "platform/testsupport/testdialogs.h"

namespace {

using namespace ToolTest;

class IrExportTest : public ToolFolderTest {
protected:
    void SetUp() override {
        ToolFolderTest::SetUp();
        tool = StartTool();
        ASSERT_FALSE(HasFailure());
        w = tool->Wizard();
        ASSERT_TRUE(Exposed(w));
        TestSupport::MessageBoxes().Clear();
        TestSupport::FileDialogs().Clear();
    }
    void TearDown() override {
        tool.reset();
        TestSupport::MessageBoxes().Clear();
        TestSupport::FileDialogs().Clear();
        ToolFolderTest::TearDown();
    }
    std::optional<IrResponse> Read(const QString& path) {
        const auto bytes = Platform::ReadWholeFile(path);
        return bytes ? DecodeIrFile(*bytes) : std::nullopt;
    }
    // Clicks the import (0) or export (1) button of the open import/export panel, the file
    // dialog answered with path.
    void ClickIr(int i, const QString& path) {
        TestSupport::FileDialogs().QueueAnswer(path);
        ASSERT_TRUE(
            UserDriver::Click(w->Image(QLatin1String(i == 0 ? "ImageImportIr" : "ImageExportIr"))));
        ASSERT_FALSE(TestSupport::FileDialogs().Asked().empty());
        EXPECT_EQ(TestSupport::FileDialogs().Asked().back().Path.toStdString(),
                  home.filePath("IR").toStdString());
        EXPECT_TRUE(QDir(home.filePath("IR")).exists());  // made for the dialog to open in
    }

    std::unique_ptr<EqWizardApp> tool;
    WizardWindow* w = nullptr;
};

TEST_F(IrExportTest, ANameWithoutExtensionIsWrittenAsAirAndImportsBackEqual) {
    ASSERT_TRUE(OpenPanel(w, 1, 2));
    QLabel* shown = w->Label(QStringLiteral("LabelImportExportIR"));
    ASSERT_NE(shown, nullptr);
    const auto current = Read(home.filePath("AEQ/Tmp/Ir.tmp"));
    ASSERT_TRUE(current);

    ClickIr(1, home.filePath("IR/outname"));
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    EXPECT_FALSE(QFile::exists(home.filePath("IR/outname")));
    const auto written = Read(home.filePath("IR/outname.air"));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->Name, "outname");
    EXPECT_EQ(written->Freq, current->Freq);
    EXPECT_EQ(written->Magn, current->Magn);
    EXPECT_EQ(written->Phase, current->Phase);
    EXPECT_EQ(shown->text(), "outname");
    // The current response keeps its stored name.
    EXPECT_EQ(Read(home.filePath("AEQ/Tmp/Ir.tmp"))->Name, current->Name);

    // A name typed with its extension keeps the one it has.
    ClickIr(1, home.filePath("IR/second.AIR"));
    EXPECT_TRUE(QFile::exists(home.filePath("IR/second.AIR")));
    EXPECT_EQ(shown->text(), "second");

    ClickIr(0, home.filePath("IR/outname.air"));
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    const auto imported = Read(home.filePath("AEQ/Tmp/Ir.tmp"));
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->Name, "outname");
    EXPECT_EQ(imported->Freq, current->Freq);
    EXPECT_EQ(imported->Magn, current->Magn);
    EXPECT_EQ(imported->Phase, current->Phase);
    EXPECT_EQ(shown->text(), "outname");
    EXPECT_EQ(w->Ir.CurrentIrName, "outname");
}

// Through Qt's own dialogs: an export named like an existing file, with or without the
// extension, asks first; No keeps the file as it was, Yes writes the response over it.
TEST_F(IrExportTest, AnExportOverAnExistingFileAsksFirst) {
    ASSERT_TRUE(OpenPanel(w, 1, 2));
    const QDir folder(home.filePath("IR"));
    ASSERT_TRUE(folder.mkpath("."));
    const QString path = folder.filePath("x.air");
    const QByteArray old = "the user's earlier export";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    const QStringList before = folder.entryList(QDir::Files | QDir::Hidden);
    QWidget* exportButton = w->Image(QStringLiteral("ImageExportIr"));
    const QString question = QStringLiteral("x.air %1.\r\n%2")
                                 .arg(w->Context.Language.GetLangText("StrCaptionSave_5"),
                                      w->Context.Language.GetLangText("StrCaptionSave_6"));
    TestSupport::RealDialogs real;
    const auto refused =
        TestSupport::SaveThroughDialogs(exportButton, {"x", "x.air"}, {"No", "No"});
    EXPECT_EQ(refused.Questions, QStringList(2, question));
    EXPECT_EQ(refused.Folders, QStringList(3, QDir::cleanPath(folder.path())));
    EXPECT_EQ(*Platform::ReadWholeFile(path), std::vector<quint8>(old.begin(), old.end()));
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), before);

    const auto taken = TestSupport::SaveThroughDialogs(exportButton, {"x"}, {"Yes"});
    EXPECT_EQ(taken.Questions, QStringList{question});
    const auto written = Read(path);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->Name, "x");
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), before);
}

}  // namespace
