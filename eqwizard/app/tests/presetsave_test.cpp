// The design page's preset save buttons through the whole tool: a typed design saved through the
// name-entry dialog, names that would leave the preset folder refused with nothing written, the
// saved preset listed and current, read back equal, and a listed name overwritten only after Yes.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/design/presetfiles.h"
#include "eqwizard/store/nameentrydialog.h"
#include "eqwizard/widgets/gridtab.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "eqwizard/engine/aeqengine.h"
#include "platform/savefile.h"
#include "platform/testsupport/testdialogs.h"

namespace {

using namespace ToolTest;
using PresetFiles::Kind;

// What the engine holds of the target (post: the post EQ): the bands with a gain (frequency, Q,
// gain), and the target's segments and mode.
struct Sent {
    std::vector<std::array<double, 3>> Bands;
    std::vector<double> Starts, Stops, Slopes;
    qint32 Mode = 0;
    bool operator==(const Sent&) const = default;
};

Sent Snapshot(const Platform::AeqEngine& engine, bool post) {
    Sent s;
    const Platform::AeqInputs& in = engine.Inputs();
    for (const auto& b : post ? in.postEq.Bands() : in.target.Bands())
        if (b->Enabled && b->Gain != 0) s.Bands.push_back({b->Frequency, b->Q, b->Gain});
    if (!post) {
        s.Starts = in.target.SegStarts();
        s.Stops = in.target.SegStops();
        s.Slopes = in.target.SegSlopes();
        s.Mode = in.target.Mode;
    }
    return s;
}

// The same of a preset file as the reader gives it.
Sent FromFile(const QString& path, Kind kind) {
    Sent s;
    const auto text = PresetFiles::ReadPresetText(path);
    qint16 mode = 2;
    const auto preset = text ? PresetFiles::ParsePreset(*text, kind, false, mode) : std::nullopt;
    if (!preset) return s;
    for (const PresetFiles::Line& b : preset->Bands)
        s.Bands.push_back({b.FirstValue, b.SecondValue, b.ThirdValue});
    if (kind == Kind::Target) {
        for (const PresetFiles::Line& g : preset->Segments) {
            s.Starts.push_back(g.FirstValue);
            s.Stops.push_back(g.SecondValue);
            s.Slopes.push_back(g.ThirdValue);
        }
        s.Mode = mode;
    }
    return s;
}

TEST_F(ToolFolderTest, PresetSaveButtonsWriteListAndReadBackTheDesign) {
    ASSERT_TRUE(WriteHandOver());
    EqWizardApp tool([](int) {});
    ASSERT_TRUE(tool.Start({"eqwizard", "12", QString::number(server->Port)}, home.filePath("Bin")));
    WizardWindow* w = tool.Wizard();
    ASSERT_NE(w, nullptr);
    DesignPage* page = w->PageDesign.get();
    ASSERT_NE(page, nullptr);
    Platform::AeqEngine* engine = tool.Engine();
    ASSERT_TRUE(Exposed(w));
    ASSERT_TRUE(OpenPanel(w, 2, 5));  // post EQ
    ASSERT_TRUE(OpenPanel(w, 2, 3));  // target

    struct Case {
        const char* what;
        bool post;
        const char* folder;
        FlatPushButton* save;
        eqwizard::ChoiceBox* combo;
        QMenu* menu;
        GridTab* bands;
        qint16 firstFile;  // index of the first file in the preset list
    };
    const Case cases[] = {
        {"target", false, "Target", w->Controls.LabelSaveTarget, w->Controls.LabelFileList,
         page->Presets.FileListMenu, page->Peq.GridEQTarget, 2},
        {"post target", true, "Post Target", w->Controls.LabelSavePost,
         w->Controls.LabelFileListPPeq, page->Presets.FileListMenuPost, page->Peq.GridEQpostTarget, 1},
    };
    const QString aeq = w->Context.AeqFolder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Kind kind = c.post ? Kind::PostTarget : Kind::Target;
        const QString folder = aeq + QLatin1Char('/') + QLatin1String(c.folder);
        ASSERT_TRUE(QDir().mkpath(folder));  // made by rackpilot at its start
        const auto names = [&] { return c.post ? page->Presets.PostTargetPresetNames : page->Presets.TargetPresetNames; };
        const auto current = [&] { return c.post ? page->Presets.PostTargetPresetIndex : page->Presets.TargetPresetIndex; };
        const auto modified = [&] { return c.post ? page->Presets.PostTargetModified : page->Presets.TargetModified; };
        const auto sent = [&] { return Snapshot(*engine, c.post); };

        // A design of its own, typed: one band (frequency, gain, Q), and for the target a segment.
        if (!c.post) {
            ASSERT_TRUE(TypeRow(w, page->Target.GridTargetSeg, 0, {"100.5", "1000", "-3"}));
        }
        ASSERT_TRUE(TypeRow(w, c.bands, 0, {"1000", "-3", "1.5"}));
        ASSERT_TRUE(modified());
        const Sent saved = sent();
        ASSERT_EQ(saved.Bands.size(), 1u);
        const QStringList aeqBefore = QDir(aeq).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        // Names that are not one plain file name are refused, each with a message; then a good one.
        TestSupport::MessageBoxes().Clear();
        const QStringList refused{"../x", "a/b", "..", ".hidden", "a:b", QString(65, QLatin1Char('n'))};
        AnswerNameEntry(refused + QStringList{"  Hall & A  "});
        ASSERT_TRUE(UserDriver::Click(c.save));
        const auto& boxes = TestSupport::MessageBoxes().Shown();
        ASSERT_EQ(boxes.size(), std::size_t(refused.size()));
        for (const auto& b : boxes) EXPECT_EQ(b.Text, w->Context.Texts.SaveDialogTexts.value(7));
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"Hall & A.txt"});
        EXPECT_EQ(QDir(aeq).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), aeqBefore);
        EXPECT_FALSE(QFileInfo::exists(aeq + QStringLiteral("/x.txt")));
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/a")));

        // The file holds the design: read back, it gives what the engine was given.
        EXPECT_EQ(FromFile(folder + QStringLiteral("/Hall & A.txt"), kind), saved);

        // Listed and current: the combo shows the plain name, the menu checks it.
        EXPECT_EQ(names().value(current()), QStringLiteral("Hall & A"));
        EXPECT_GE(current(), c.firstFile);
        EXPECT_FALSE(modified());
        EXPECT_EQ(c.combo->MyCaption, QStringLiteral("Hall & A"));
        ASSERT_TRUE(UserDriver::Click(c.combo));
        ASSERT_TRUE(c.menu->isVisible());
        QStringList listed, checked;
        for (QAction* a : c.menu->actions()) {
            listed << a->iconText();
            if (a->isChecked()) checked << a->iconText();
        }
        EXPECT_EQ(listed, names());
        EXPECT_EQ(checked, QStringList{"Hall & A"});

        // FLAT, then the saved preset chosen from the menu, gives the saved design back.
        ASSERT_EQ(names().value(0), QStringLiteral("FLAT"));
        ASSERT_TRUE(UserDriver::ChooseMenuItem(QStringLiteral("FLAT")));
        EXPECT_TRUE(sent().Bands.empty());
        ASSERT_TRUE(UserDriver::Click(c.combo));
        ASSERT_TRUE(UserDriver::ChooseMenuItem(QStringLiteral("Hall & A")));
        EXPECT_EQ(sent(), saved);

        // A listed name is overwritten only after Yes. No keeps the dialog open and the file as it
        // was; "FLAT" names a built-in entry, so it asks too, and the saved file (not the
        // built-in preset) becomes current.
        TestSupport::MessageBoxes().Clear();
        ASSERT_TRUE(TypeRow(w, c.bands, 0, {"2000", "4", "2"}));
        const auto before = Platform::ReadWholeFile(folder + QStringLiteral("/Hall & A.txt"));
        TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::No);
        AnswerNameEntry({"Hall & A"});
        ASSERT_TRUE(UserDriver::Click(c.save));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Buttons, Platform::MsgButtons::YesNo);
        EXPECT_EQ(boxes[0].Title, w->Context.Texts.SaveDialogTexts.value(c.post ? 1 : 0));
        EXPECT_EQ(Platform::ReadWholeFile(folder + QStringLiteral("/Hall & A.txt")), before);
        EXPECT_TRUE(modified());

        TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
        AnswerNameEntry({"FLAT"});
        ASSERT_TRUE(UserDriver::Click(c.save));
        EXPECT_EQ(boxes.size(), 2u);
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/FLAT.txt")));
        EXPECT_EQ(names().count(QStringLiteral("FLAT")), 2);
        EXPECT_GE(current(), c.firstFile);
        EXPECT_EQ(names().value(current()), QStringLiteral("FLAT"));
        EXPECT_EQ(c.combo->MyCaption, QStringLiteral("FLAT"));
        EXPECT_FALSE(modified());
    }
    w->close();
}

}  // namespace
