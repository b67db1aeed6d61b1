// The design page on the real engine, offscreen: the wizard's own controls stood in by real kit
// controls, a language lookup that returns the key, a temporary AEQ folder for presets.
#pragma once
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "eqwizard/design/designpage.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "eqwizard/widgets/wizardupdownstepper.h"
#include "eqwizard/engine/aeqengine.h"
#include "platform/testsupport/testdialogs.h"

namespace eqwizard {

// The page with a chosen channel availability (the device rule is tested on its own).
class TestDesignPage : public DesignPage {
public:
    using DesignPage::DesignPage;
    // With 2 each correction type can be chosen, so a test unconcerned with availability is not
    // stopped by a refusal.
    qint32 Availability = 2;
    // Read at every call, so a test can change Availability between two clicks.
    qint32 GetCorrAvailability() const override { return Availability; }
};

// Gives every shared block of the set its own object, since the tests write through these pointers
// directly, as in params.Fir->MinimizeError, and a null one would crash.
inline Platform::AeqParamSet MakeParams() {
    Platform::AeqParamSet p;
    p.IrCut = std::make_shared<Platform::IrCutParam>();
    p.SmoothMagn = std::make_shared<Platform::SmoothParam>();
    p.SmoothPhase = std::make_shared<Platform::SmoothParam>();
    p.Target = std::make_shared<Platform::TargetParam>();
    p.PostEq = std::make_shared<Platform::PostEqParam>();
    p.MagnCorr = std::make_shared<Platform::CorrParam>();
    p.PhaseCorr = std::make_shared<Platform::CorrParam>();
    p.Fir = std::make_shared<Platform::FirParam>();
    p.Iir = std::make_shared<Platform::IirParam>();
    return p;
}

// Each test acts on the page's controls or panels, then reads what arrived through In() and counts
// the changes through Gen(). The design page works on the fixture's own parameters, views and
// device, so a test can alter those directly between two actions.
class DesignTest : public testing::Test {
protected:
    // The order matters: the host controls must exist before the design page is built around them,
    // and ShowAll fills them before the window is shown.
    void SetUp() override {
        device.AeqChannel = 4;
        // Message titles and texts therefore appear as their keys, which is what the tests compare
        // with.
        env.GetLangText = [](const QString& key) { return key; };
        page.resize(800, 600);
        auto updown = [this](qint16 lo, qint16 hi, qint16 v) {
            auto* u = new UpDownStepper(&page);
            u->Initialize(lo, hi, v, true, 285, 255);
            return u;
        };
        // The stepper counts positions, not percent: one position is 5 percent of taper, so 0 to
        // 20 covers 0 to 100.
        host.UpDownTaper = updown(0, 20, 5);
        host.UpDownTargetLevel = updown(0, 200, 100);
        host.UpDownBoost = updown(0, 30, 20);
        // Wider than a channel allows; the limit of 22 or 12 filters comes from the IIR panel.
        host.UpDownIirCount = updown(1, 50, 10);
        auto button = [this] {
            auto* b = new FlatPushButton(&page);
            b->Initialize(QStringLiteral("ENABLE"), 8, QString(), 0, 0x202020, 0, true, 285, 1095);
            return b;
        };
        host.LabelAutoIrCutWin = button();
        for (auto& b : host.LabelShow) b = button();
        for (auto& b : host.LabelAutoFreq) b = button();
        host.LabelFileList = new ChoiceBox(&page);
        host.LabelFileListPPeq = new ChoiceBox(&page);
        host.ComboAEQMode = new ChoiceBox(&page);
        host.SmothingOctMenu = new QMenu(&page);
        host.BWCorrMenu = new QMenu(&page);
        host.GenericMenu = new QMenu(&page);
        for (int i = 0; i <= 32; ++i) host.GenericMenu->addAction(QString());
        ASSERT_TRUE(tmp.isValid());
        d = std::make_unique<TestDesignPage>(params, engine, env, texts, &page, host, views, device,
                                             tmp.path());
        d->ShowAll();
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        // Drops whatever was shown during set-up, so each test counts its message boxes from zero.
        TestSupport::MessageBoxes().Clear();
    }
    // The design page goes first, while the controls, engine and parameters it was built on still
    // exist.
    void TearDown() override { d.reset(); }

    // Types text into a box (replacing it) and presses Enter.
    static void Type(QLineEdit* box, const QString& text) {
        // Real key events are used, so the box's own input filter applies and may drop characters.
        // An empty text leaves the box cleared and sends only Enter.
        box->setFocus();
        box->selectAll();
        box->del();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // The engine's change counter. Tests compare it before and after an action: unchanged means
    // nothing was sent, one more means a single change.
    quint64 Gen() const { return engine.Generation(); }
    const Platform::AeqInputs& In() const { return engine.Inputs(); }
    std::vector<QString> Titles() const {
        std::vector<QString> t;
        for (const auto& b : TestSupport::MessageBoxes().Shown()) t.push_back(b.Title);
        return t;
    }

    KitEnv env;
    LanguageTexts texts;  // no table: the tooltips stay empty
    QWidget page;
    DesignHostControls host;
    QTemporaryDir tmp;
    Platform::AeqParamSet params = MakeParams();
    Platform::AeqEngine engine;
    PlotViewState views;
    DeviceState device;  // output 1 of a device whose program image is empty
    std::unique_ptr<TestDesignPage> d;
};

}  // namespace eqwizard
