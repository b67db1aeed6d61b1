// Presets chosen from the target and post-EQ menus of the running tool: files with odd names
// reach the engine and the grids, and damaged files (truncated, no header, binary, a value out
// of range, a target file in the post-EQ folder) are refused with the error message while the
// preset, the caption and the engine stay as they were. And the smoothing lists worked from
// their menu, ADD and REMOVE, as the engine receives them.
#include <QDir>
#include <QFile>
#include <QMenu>
#include <tuple>

#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/widgets/gridtab.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/engine/aeqengine.h"
#include "platform/testsupport/testdialogs.h"

namespace {

using namespace ToolTest;

// What the engine holds of the target (post: the post EQ): the enabled bands with a gain, and
// the target's segments and mode.
struct Held {
    std::vector<std::array<double, 3>> Bands;  // frequency, Q, gain
    std::vector<double> Starts, Stops, Slopes;
    qint32 Mode = 0;
    bool operator==(const Held&) const = default;
};

Held Holding(const Platform::AeqEngine& engine, bool post) {
    Held h;
    const Platform::AeqInputs& in = engine.Inputs();
    for (const auto& b : post ? in.postEq.Bands() : in.target.Bands())
        if (b->Enabled && b->Gain != 0) h.Bands.push_back({b->Frequency, b->Q, b->Gain});
    if (!post) {
        h.Starts = in.target.SegStarts();
        h.Stops = in.target.SegStops();
        h.Slopes = in.target.SegSlopes();
        h.Mode = in.target.Mode;
    }
    return h;
}

class PresetChoiceTest : public ToolFolderTest {
protected:
    void Write(const QString& relative, const QByteArray& bytes) {
        const QString path = home.filePath(QStringLiteral("AEQ/") + relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
};

TEST_F(PresetChoiceTest, ChosenFilesLoadAndDamagedOnesAreRefusedWithNothingChanged) {
    // Made before the start: the menus are filled from the folders then.
    Write("Target/B\xC3\xBChne & A (2).txt",
          "TC\r\n1\r\n100 1000 -3\r\n2000 4000.5   1\r\n\r\nEQ\r\n1000 1,5 -3\r\n\r\n");
    Write("Target/Truncated.txt", "TC\r\n1\r\n100 1000 -3\r\n\r\nEQ\r\n1000 1.5");
    Write("Target/No header.txt", "\r\nTC\r\n1\r\n100 1000 -3\r\n");
    Write("Target/Binary.txt", QByteArray("\x00\x01\xFF\xFE TC\r\n", 9));
    Write("Target/Low Q.txt", "TC\r\n1\r\n\r\nEQ\r\n1000 0.09 -3\r\n");
    Write("Target/Two spaces.txt", "TC\r\n1\r\n100  1000 -3\r\n");
    const QString longName = QString(70, QLatin1Char('L'));
    for (const QString& name : {QStringLiteral("Spaced "), longName})
        Write(QStringLiteral("Target/") + name + QStringLiteral(".txt"), "TC\r\n0\r\n50 500 2\r\n\r\nEQ\r\n\r\n");
    Write("Post Target/B\xC3\xBChne.txt", "eq\r\n2000 2 4\r\n\r\n");
    Write("Post Target/A target.txt", "TC\r\n2\r\n100 1000 -3\r\n\r\nEQ\r\n1000 1.5 -3\r\n\r\n");

    auto tool = StartReady();
    WizardWindow* w = tool->Wizard();
    ASSERT_TRUE(w && w->PageDesign);
    ASSERT_EQ(tool->Context().AeqFolder, home.filePath("AEQ"));
    DesignPage& d = *w->PageDesign;
    Platform::AeqEngine* engine = tool->Engine();
    ASSERT_TRUE(OpenPanel(w, 2, 5));  // post EQ
    ASSERT_TRUE(OpenPanel(w, 2, 3));  // target

    const auto choose = [&](eqwizard::ChoiceBox* combo,
                            const QString& name) -> testing::AssertionResult {
        auto r = UserDriver::Click(combo);
        if (!r) return r;
        r = UserDriver::ChooseMenuItem(name);
        if (!r) return r;
        if (!QTest::qWaitFor([&] { return !engine->Busy(); }, 60000))
            return testing::AssertionFailure() << "the engine is still busy";
        return testing::AssertionSuccess();
    };

    // The good files: values read in the tool's notation, texts shown as written; a listed name
    // is read as it stands, also with a trailing space or longer than a typed name may be.
    for (const QString& name : {QStringLiteral("Spaced "), longName}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(choose(w->Controls.LabelFileList, name));
        EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
        EXPECT_EQ(Holding(*engine, false), (Held{{}, {50}, {500}, {2}, 0}));
        EXPECT_EQ(w->Controls.LabelFileList->MyCaption, name);
    }
    // An edit marks the long name changed, and the mark stays in sight where the name is cut.
    ASSERT_TRUE(TypeRow(w, d.Target.GridTargetSeg, 0, {nullptr, nullptr, "3"}));
    const QString shown = w->Controls.LabelFileList->ShownCaption();
    EXPECT_TRUE(shown.endsWith(QStringLiteral(" *"))) << shown.toStdString();
    EXPECT_LT(shown.size(), longName.size());
    const QString hall = QString::fromUtf8("B\xC3\xBChne & A (2)");
    ASSERT_TRUE(choose(w->Controls.LabelFileList, hall));
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    const Held target = Holding(*engine, false);
    EXPECT_EQ(target, (Held{{{1000, 1.5, -3}}, {100, 2000}, {1000, 4000.5}, {-3, 1}, 1}));
    EXPECT_EQ(w->Controls.LabelFileList->MyCaption, hall);
    EXPECT_EQ(d.Target.GridTargetSeg->CellText(1, 2), QStringLiteral("4000.5"));
    EXPECT_EQ(d.Peq.GridEQTarget->CellText(0, 3), QStringLiteral("1.5"));

    const QString buehne = QString::fromUtf8("B\xC3\xBChne");
    ASSERT_TRUE(choose(w->Controls.LabelFileListPPeq, buehne));
    const Held post = Holding(*engine, true);
    EXPECT_EQ(post.Bands, (std::vector<std::array<double, 3>>{{2000, 2, 4}}));
    EXPECT_EQ(w->Controls.LabelFileListPPeq->MyCaption, buehne);

    struct Damaged {
        const char* name;
        bool post;
    };
    const Damaged damaged[] = {
        {"Truncated", false}, {"No header", false}, {"Binary", false},
        {"Low Q", false},     {"Two spaces", false}, {"A target", true},
    };
    const QString wrong = w->Context.Language.GetLangText(QStringLiteral("StrWrongFile"));
    const QString error = w->Context.Language.GetLangText(QStringLiteral("StrERROR"));
    ASSERT_FALSE(wrong.isEmpty());
    for (const Damaged& c : damaged) {
        SCOPED_TRACE(c.name);
        eqwizard::ChoiceBox* combo =
            c.post ? w->Controls.LabelFileListPPeq : w->Controls.LabelFileList;
        const QString caption = combo->MyCaption;
        const qint16 index = c.post ? d.Presets.PostTargetPresetIndex : d.Presets.TargetPresetIndex;
        TestSupport::MessageBoxes().Clear();
        ASSERT_TRUE(choose(combo, QString::fromLatin1(c.name)));
        const auto& shown = TestSupport::MessageBoxes().Shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].Text, wrong);
        EXPECT_EQ(shown[0].Title, error);
        EXPECT_EQ(combo->MyCaption, caption);
        EXPECT_EQ(c.post ? d.Presets.PostTargetPresetIndex : d.Presets.TargetPresetIndex, index);
        EXPECT_EQ(Holding(*engine, false), target);
        EXPECT_EQ(Holding(*engine, true), post);
        EXPECT_EQ(d.Target.GridTargetSeg->CellText(1, 2), QStringLiteral("4000.5"));
        EXPECT_EQ(d.Peq.GridEQTarget->CellText(0, 3), QStringLiteral("1.5"));
    }
    w->close();
}

TEST_F(PresetChoiceTest, SmoothingListsFromTheirMenuAddAndRemove) {
    auto tool = StartReady();
    WizardWindow* w = tool->Wizard();
    ASSERT_TRUE(w && w->PageDesign);
    DesignPage& d = *w->PageDesign;
    Platform::AeqEngine* engine = tool->Engine();
    ASSERT_TRUE(OpenPanel(w, 2, 2));

    struct Side {
        const char* what;
        GridTab* grid;
        std::function<const Platform::SmoothParam&()> held;
    };
    const Side sides[] = {
        {"magnitude", d.Smoothing.GridSmoothMagn, [engine]() -> const Platform::SmoothParam& { return engine->Inputs().smoothMagn; }},
        {"phase", d.Smoothing.GridSmoothPhase, [engine]() -> const Platform::SmoothParam& { return engine->Inputs().smoothPhase; }},
    };
    using V = std::vector<double>;
    for (const Side& s : sides) {
        SCOPED_TRACE(s.what);
        const auto expectHeld = [&](const V& start, const V& stop, const V& octave) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !engine->Busy(); }, 60000));
            EXPECT_EQ(s.held().BandStart(), start);
            EXPECT_EQ(s.held().BandStop(), stop);
            EXPECT_EQ(s.held().BandOctave(), octave);
        };
        const auto chooseFraction = [&](int row, const QString& name) {
            ASSERT_TRUE(UserDriver::Click(s.grid->Cell(row, 3)));
            ASSERT_TRUE(QTest::qWaitFor([&] { return w->SmothingOctMenu->isVisible(); }, 2000));
            ASSERT_TRUE(UserDriver::ChooseMenuItem(name));
        };
        ASSERT_TRUE(TypeRow(w, s.grid, 0, {"20", "20000"}));
        chooseFraction(0, QStringLiteral("1/3"));
        expectHeld({20}, {20000}, {0.333});

        // ADD gives an empty row that reaches the engine only once complete (the stop first:
        // Enter on a start with no stop beside it is a wrong value).
        ASSERT_TRUE(UserDriver::Click(s.grid->ButtonWidget(0)));
        ASSERT_TRUE(TypeRow(w, s.grid, 1, {nullptr, "5000"}));
        ASSERT_TRUE(TypeRow(w, s.grid, 1, {"500"}));
        expectHeld({20}, {20000}, {0.333});
        chooseFraction(1, QStringLiteral("1"));
        expectHeld({20, 500}, {20000, 5000}, {0.333, 1});

        // REMOVE takes the row chosen last after its question; with no row selected then, it
        // asks the other question and leaves one band 0..24000 without smoothing.
        const QString one = w->Context.Language.GetLangText(QStringLiteral("StrMsgBox_5"));
        const QString all = w->Context.Language.GetLangText(QStringLiteral("StrMsgBox_4"));
        ASSERT_NE(one, all);
        for (const auto& [question, start, stop, octave] :
             {std::tuple{one, V{20}, V{20000}, V{0.333}}, std::tuple{all, V{0}, V{24000}, V{0}}}) {
            TestSupport::MessageBoxes().Clear();
            TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);
            ASSERT_TRUE(UserDriver::Click(s.grid->ButtonWidget(1)));
            ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
            EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, question);
            expectHeld(start, stop, octave);
        }
        EXPECT_EQ(s.grid->CellText(0, 2), QStringLiteral("24000"));
    }
    w->close();
}

}  // namespace
