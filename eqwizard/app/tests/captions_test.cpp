// The wizard window's load in both languages: captions, tooltips, control start states and menus
// from the shipped language table; the store-confirmation dialog.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "common/widgets/paintedscrollbar.h"
#include "eqwizard/app/fircrossoverquestion.h"
#include "eqwizard/app/processingimage.h"
#include "eqwizard/app/statefilestore.h"
#include "eqwizard/app/wizardwindow.h"
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/shell/askagainchoice.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/toolcontext.h"
#include "eqwizard/shell/wizardlanguagetable.h"
#include "eqwizard/shell/wizardlanguagetexts.h"
#include "eqwizard/shell/wizardnavigation.h"
#include "eqwizard/widgets/captionlabel.h"
#include "eqwizard/widgets/panelstack.h"
#include "eqwizard/widgets/wheelforwarder.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "platform/testsupport/userdriver.h"

namespace {

using namespace eqwizard;

// Builds wizard windows on a shared context, made of the shipped data folder and a temporary user
// folder, and compares what they show with fixed values. A language has to be loaded into the
// context before a window is built, and Form_Load has to run before its controls are checked. Load
// does both for tests that need only the window; tests that need a wheel hook or an engine build
// the window themselves on the language SetUp loaded. Timer handlers are mostly called directly,
// so their effects are checked without waiting for the interval.
class WizardLoadTest : public testing::Test {
protected:
    // A failed ASSERT here makes googletest skip the test body, so no window is built on a missing
    // folder.
    void SetUp() override {
        ASSERT_TRUE(user.isValid());
        context.BaseFolder = QStringLiteral(EQWIZARD_DATA_DIR);
        context.AeqFolder = user.filePath("AEQ");
        ASSERT_TRUE(QDir().mkpath(user.filePath("AEQ/Tmp")));
        context.LoadLanguage(0);
    }
    // Loads the language into the fixture's own context, so it stays loaded there after the
    // returned window is gone.
    std::unique_ptr<WizardWindow> Load(qint16 language) {
        context.LoadLanguage(language);
        auto w = std::make_unique<WizardWindow>(context, WizardServices{});
        w->Form_Load();
        return w;
    }
    // Declared before the context, so it is destroyed after it; its destructor removes the folder
    // from disk.
    QTemporaryDir user;
    ToolContext context;
};

TEST_F(WizardLoadTest, CaptionsFollowTheLanguageIndex) {
    struct Case {
        const char* label;
        QString english, chinese;
    };
    const Case kCases[] = {
        {"LabelTitle", "Welcome to the EQ Wizard", "欢迎使用 EQ 向导"},
        {"CaptionMaxBoost", "Max Boost [dB]", "最大提升 [dB]"},
        {"CaptionTargetLevel", "Level [dB]", "电平 [dB]"},
        {"CaptionPostEqPeq", "PEQ", "PEQ"},
        {"LabelErr", "AEQ/Device mismatch", "AEQ/设备不匹配"},
        {"CaptionListenAsioCard", "ASIO CARD", "ASIO 声卡"},
        {"CaptionIntroLine(11)", "", ""},  // not among the replaced captions
    };
    // Both passes use the same context, so the second also shows that a new window takes the newly
    // loaded language and keeps nothing of the first.
    for (qint16 language : {0, 1}) {
        SCOPED_TRACE(language);
        const auto w = Load(language);
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.label);
            // Has to be fatal, because the next line dereferences the label; a name that is not
            // found ends the whole test, not only this case.
            ASSERT_NE(w->Label(c.label), nullptr);
            EXPECT_EQ(w->Label(c.label)->text(), language == 1 ? c.chinese : c.english);
        }
        EXPECT_EQ(w->Image("ToolbarUpload")->toolTip(), language == 1 ? "上传 AEQ" : "Upload AEQ");
        EXPECT_EQ(w->Image("ToolbarSettings")->toolTip(), language == 1 ? "设置" : "Settings");
        EXPECT_EQ(w->Controls.BtnSelPage[2]->Caption(), "AEQ");
        EXPECT_EQ(w->Controls.BtnSelPage[1]->Caption(), "IR");
        EXPECT_EQ(w->Controls.BtnByp[1]->Caption(), "FIR");
        EXPECT_EQ(w->Controls.BtnSession[4]->Caption(), language == 1 ? "存储" : "STORE");
        EXPECT_EQ(w->MenuPopUp->actions().size(), 6);
        EXPECT_EQ(w->MenuPopUp->actions()[1]->text(), language == 1 ? "幅度" : "MAGNITUDE");
        EXPECT_EQ(w->BWCorrMenu->actions()[3]->text(), "1/6 Oct");
        EXPECT_EQ(w->GenericMenu->actions().size(), 33);
        EXPECT_EQ(w->Controls.ComboLabelChannel->MyCaption,
                  "Inp CH-A");  // the start shows channel 0
    }
}

TEST_F(WizardLoadTest, StartStatesOfTheControls) {
    const auto w = Load(0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w->Controls.BtnSelPage[std::size_t(i)]->Status(), i == 0 ? 1 : 0);
    EXPECT_FALSE(w->Controls.BtnAsio[3]->ClickEnabled());
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Entries 0 and 3 start enabled with a caption; 1, 2, 4 and 5 start disabled and empty.
        const bool first = i == 0 || i == 3;
        EXPECT_EQ(w->Controls.ComboAsio[std::size_t(i)]->myEnable, first);
        EXPECT_EQ(w->Controls.ComboAsio[std::size_t(i)]->MyCaption.isEmpty(), !first);
    }
    EXPECT_EQ(w->PlotState.TraceColors, kDefaultTraceColors);  // no colour file
    EXPECT_TRUE(w->TimerMouseDisplay.isActive());
    EXPECT_EQ(w->TimerMouseDisplay.interval(), 1500);
    // The first tick shortens the interval from 1500 ms to 150 ms; calling the handler saves the
    // wait for it.
    w->TimerMouseDisplay_Timer();
    EXPECT_EQ(w->TimerMouseDisplay.interval(), 150);
}

TEST_F(WizardLoadTest, WheelIsHookedOnlyWhileTheWizardIsActive) {
    // Declared before the window that holds its address, so it outlives that window.
    WheelForwarder hook;
    WizardServices services;
    services.WheelHook = &hook;
    WizardWindow w(context, services);
    w.Form_Load();
    w.show();
    w.activateWindow();
    // Activation arrives through the event loop, so the hook can be checked only after this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_TRUE(hook.Hooked());
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(hook.Hooked());
    // A wheel notch that scrolls the design panels keeps the panel scroll flag up for one
    // second after the last one.
    w.Navigation.CurrentPage = 2;
    // The registered panel and the resize bring up the scroll bar, without which the wheel step
    // below would have nothing to move.
    w.Stacks.DesignPanels->RegisterPanel(0, 1, true, 3765, 240, 20000, 0, QString());
    w.Layout.plotResize();
    ASSERT_FALSE(w.Stacks.DesignScroll->isHidden());
    // Set by hand, since no real pointer rests over the panels.
    w.Pointer->WheelOnPanels = true;
    // Qt counts 120 units to a wheel notch, so -120 is one notch towards the user.
    qint32 keys = 0, rotation = -120, x = 0, y = 0;
    w.Pointer->MouseWheel(keys, rotation, x, y);
    w.Navigation.CurrentPage = 0;
    EXPECT_EQ(w.Stacks.DesignScroll->ScrollValue(), 2);
    EXPECT_TRUE(w.Pointer->PanelScrollBusy);
    EXPECT_EQ(w.Pointer->TimerCheckScroll.interval(), 1000);
    // Stands in for the second running out: the handler itself drops the flag.
    w.Pointer->TimerCheckScroll_Timer();
    EXPECT_FALSE(w.Pointer->PanelScrollBusy);
}

TEST_F(WizardLoadTest, BusyPictureFollowsTheEngine) {
    Platform::AeqEngine engine;
    WizardServices services;
    services.gAeq = &engine;
    WizardWindow w(context, services);
    // The spies are connected before Form_Load, so a start signalled during the load is counted
    // too.
    QSignalSpy started(&engine, &Platform::AeqEngine::StartProcessing);
    QSignalSpy ended(&engine, &Platform::AeqEngine::EndProcessing);
    w.Form_Load();  // hands the parameter set and the default response to the engine
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.count() > 0; }, 20000));
    EXPECT_TRUE(w.TimerProcessing.isActive());
    EXPECT_EQ(w.TimerProcessing.interval(), 150);
    // An end signal alone is not enough, because the engine may already be busy with a further
    // run; the timer is checked only once it is idle.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() > 0 && !engine.Busy(); }, 60000));
    EXPECT_FALSE(w.TimerProcessing.isActive());
    EXPECT_EQ(w.ImageProcessing->Frame(), 0);

    std::vector<int> frames;
    // Nine ticks show the wrap: frames 1 to 8, then 1 again, as frame 0 is the resting picture.
    for (int i = 0; i < 9; ++i) {
        w.TimerProcessing_Timer();
        frames.push_back(w.ImageProcessing->Frame());
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 1}));
    w.gAeq_EndProcessing();
    EXPECT_EQ(w.ProcessingFrame, 0);
}

TEST_F(WizardLoadTest, TitleNamesDeviceLinkAndChannel) {
    struct Case {
        qint16 link, channel;
        const char* title;
    };
    // Links 0, 1 and 2 each give their own middle text, and the unknown link 7 leaves it empty
    // between the separators. Channel 0 reads as a letter, while 4 and 5 read as the numbers 1 and
    // 2.
    const Case kCases[] = {{2, 5, "AEQ: Amp1 - IP:10.0.0.7 - CH-2"},
                           {0, 5, "AEQ: Amp1 - USB - CH-2"},
                           {1, 0, "AEQ: Amp1 - 10.0.0.7 - CH-A"},
                           {7, 4, "AEQ: Amp1 -  - CH-1"}};
    for (const Case& c : kCases)
        EXPECT_EQ(WizardTitle("Amp1", c.link, "10.0.0.7", c.channel), c.title);
}

// WCAG contrast ratio of two colours (1 to 21).
double Contrast(const QColor& a, const QColor& b) {
    // Relative luminance: each channel is made linear from its sRGB value, then weighted; the
    // weights add up to 1, so black gives 0 and white 1.
    const auto lum = [](const QColor& c) {
        const auto lin = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    const double la = lum(a), lb = lum(b);
    // Larger over smaller makes the argument order irrelevant, and 0.05 keeps the divisor above
    // zero. White on black gives 1.05 / 0.05 = 21, equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(WizardLoadTest, StoreQuestionAnswersAndItsSwitch) {
    eqwizard::AskAgainChoice choice;
    eqwizard::LanguageTable table;
    for (qint16 language : {0, 1}) {
        // The table keeps language 1 after the loop, so the dialogs further down show the Chinese
        // texts.
        table = eqwizard::LoadLanguageFile(context.BaseFolder, language);
        FirCrossoverQuestion dialog(choice, table);
        EXPECT_EQ(dialog.LabelBtnFix[0]->text(), language == 0 ? "YES" : "好的");
        EXPECT_EQ(dialog.LabelBtnFix[1]->text(), language == 0 ? "NO" : "取消");
        EXPECT_EQ(dialog.windowTitle(), language == 0 ? "STORE" : "存储");
    }
    choice = {};
    {
        FirCrossoverQuestion dialog(choice, table);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // Every text, the switch in either state, stands out from the dialog's background.
        const QColor back = dialog.palette().color(QPalette::Window);
        const auto readable = [&](const QLabel* l) {
            // 3.0 is the WCAG minimum for large text.
            return Contrast(l->palette().color(QPalette::WindowText), back) >= 3.0;
        };
        for (const QLabel* l : {dialog.TextLines[0], dialog.TextLines[1], dialog.TextLines[2],
                                dialog.TextLines[3], dialog.LabelBtnFix[0], dialog.LabelBtnFix[1]})
            EXPECT_TRUE(readable(l)) << l->text().toStdString();
        // A click on the text works the switch just as the box does, and the dialog writes the
        // state into the caller's choice at once, before any answer.
        ASSERT_TRUE(UserDriver::Click(dialog.TextLines[2]));
        // Checked again because the text may be coloured differently with the switch on.
        EXPECT_TRUE(readable(dialog.TextLines[2]));
        EXPECT_EQ(choice.NoShow, 1);
        EXPECT_TRUE(dialog.NoShowCheck->isChecked());
        ASSERT_TRUE(UserDriver::Click(dialog.TextLines[2]));
        EXPECT_EQ(choice.NoShow, 0);
        EXPECT_FALSE(dialog.NoShowCheck->isChecked());
        ASSERT_TRUE(UserDriver::Click(dialog.NoShowCheck));
        EXPECT_EQ(choice.NoShow, 1);
        // 7 means no and holds until a button is clicked; the first button turns it into 6, yes,
        // and closes the dialog.
        ASSERT_EQ(dialog.Answer(), 7);
        ASSERT_TRUE(UserDriver::Click(dialog.LabelBtn[0]));
        EXPECT_EQ(dialog.Answer(), 6);
        EXPECT_FALSE(dialog.isVisible());
    }
    {
        FirCrossoverQuestion dialog(choice, table);  // closed by its window: the answer stays no
        dialog.show();
        dialog.close();
        EXPECT_EQ(dialog.Answer(), 7);
    }
}

}  // namespace
