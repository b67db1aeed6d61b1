// The file-dialog step: what the dialog is asked, and which chosen names go on, end silently or
// are refused with the name check's message.
#include "rackpilot/programs/filestep.h"

#include <gtest/gtest.h>

#include "platform/testsupport/testdialogs.h"
#include "rackpilot/link/languagetable.h"

namespace {
using Programs::FileStepRequest;
using Programs::RunFileStep;

class FileStepTest : public testing::Test {
protected:
    LanguageTable::Table table;  // the language the refusals are told in
    const QString userFolder = QStringLiteral("/home/u/rack");
    Platform::RecordingFileDialog& dialogs = TestSupport::FileDialogs();
    Platform::RecordingMessageBox& boxes = TestSupport::MessageBoxes();
};

TEST_F(FileStepTest, TheDialogGetsTheFilterTheFirstEntryAndTheFolder) {
    const FileStepRequest fir{false, QStringLiteral("FIR (*.Txt)|*.txt|FIR (*.Csv)|*.csv"), 2,
                              QStringLiteral("FIR")};
    EXPECT_FALSE(RunFileStep(userFolder, fir, table));  // nothing queued: the user cancelled
    const FileStepRequest fw{true, QStringLiteral("Fw Update(*.Sfu)|*.sfu"), 0, QString()};
    EXPECT_FALSE(RunFileStep(userFolder, fw, table));
    ASSERT_EQ(dialogs.Asked().size(), 2u);
    const auto& a = dialogs.Asked()[0];
    EXPECT_EQ(a.Kind, Platform::FileDialogRequest::Mode::Open);
    EXPECT_EQ(a.Filter, "FIR (*.Txt) (*.txt);;FIR (*.Csv) (*.csv)");
    EXPECT_EQ(a.SelectedFilter, "FIR (*.Csv) (*.csv)");
    EXPECT_EQ(a.Path, "/home/u/rack/FIR/");
    const auto& b = dialogs.Asked()[1];
    EXPECT_EQ(b.Kind, Platform::FileDialogRequest::Mode::Save);
    EXPECT_EQ(b.SelectedFilter, "");
    EXPECT_EQ(b.Path, "");  // the system's own folder
    EXPECT_TRUE(boxes.Shown().empty());  // a cancel says nothing
}

TEST_F(FileStepTest, ChosenTitlesAreCutAndChecked) {
    struct Case {
        const char* path;
        bool save;
        int language;
        const char* name;   // nullptr: the step ends
        const char* title;  // message title when refused; nullptr: no message
    };
    const Case kCases[] = {
        {"/p/Front A.mlc", true, 0, "Front A", nullptr},
        {"/p/.mlc", false, 0, "", nullptr},
        {"/p/report", true, 0, "report", nullptr},         // a save gets its extension
        {"/p/name.\u00e912", false, 0, "name", nullptr},  // only the last four are cut
        {"/p/abc", false, 0, nullptr, nullptr},            // shorter than four: ends silently
        {"/p/Pr\u00fcfung.mlc", true, 0, nullptr, "Can't save the file."},
        {"/p/\u524d.mlc", false, 1, nullptr, "无法调入文件."},
        {"/p/\u524d.mlc", true, 1, nullptr, "无法保存文件"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        boxes.Clear();
        table.Language = qint16(c.language);
        dialogs.QueueAnswer(QString::fromUtf8(c.path));
        const auto chosen = RunFileStep(
            userFolder,
            {c.save, QStringLiteral("file program (*.Mlc)|*.mlc"), 0, QStringLiteral("Preset")},
            table);
        if (c.name) {
            ASSERT_TRUE(chosen);
            EXPECT_EQ(chosen->Name, QString::fromUtf8(c.name));
            const QString path = QString::fromUtf8(c.path);
            EXPECT_EQ(chosen->Path, c.save && !path.endsWith(QStringLiteral(".mlc"))
                                        ? path + QStringLiteral(".mlc")
                                        : path);
        } else {
            EXPECT_FALSE(chosen);
        }
        if (c.title) {
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].Title, QString::fromUtf8(c.title));
            EXPECT_EQ(boxes.Shown()[0].Icon, Platform::MsgIcon::Exclamation);
            EXPECT_EQ(boxes.Shown()[0].Text,
                      c.language ? QStringLiteral("该文件名字包含不支持的字符.\r\n请修改文件名.")
                                 : QStringLiteral("Didn\u2019t support the character of the file "
                                                  "name.\r\nPlease change the file name."));
        } else {
            EXPECT_TRUE(boxes.Shown().empty());
        }
    }
}

}  // namespace
