// Reachability sweep of the measuring dialogs, in English and Chinese, on the screen size of the
// run (TEST_SCREEN): the measure dialog before and during its sweep, and the microphone test,
// each opened from its page button as a user opens it.
#include "systemtests/measurefixture.h"

namespace {

using namespace MeasureTest;

const char* LanguageName(qint16 language) { return language == 1 ? "Chinese" : "English"; }

class MeasureSweep : public MeasureProgramTest, public testing::WithParamInterface<qint16> {
protected:
    // The hand-over names the language the tool starts in.
    void BeforeTool() override {
        RackpilotHandOver::Device d;
        d.Slot = kSlot;
        d.Channel = kChannel;
        d.Port = server.Port;
        d.Language = GetParam();
        ASSERT_TRUE(RackpilotHandOver::Write(home.filePath("Bin/bin.ini"), d));
    }

    std::string State(const char* what) const {
        return std::string(what) + ", " + LanguageName(GetParam());
    }
};

TEST_P(MeasureSweep, MeasureAndMicTestDialogs) {
    ASSERT_EQ(tool->Context().Language.LanguageIndex, GetParam());
    Measure([this](EW::MeasureDialog& d) {
        EXPECT_TRUE(UserDriver::Sweep(&d)) << State("measure dialog as opened");
        ASSERT_TRUE(UserDriver::Click(d.BtnStart));
        ASSERT_TRUE(QTest::qWaitFor([&d] { return d.ProgressSweep->value() > 0; }, 10000));
        EXPECT_TRUE(UserDriver::Sweep(&d)) << State("measure dialog while measuring");
        ASSERT_TRUE(UserDriver::Key(&d, Qt::Key_Escape));
    });
    ShowPage(1);
    bool opened = false;
    UserDriver::WhenModal([this, &opened](QWidget* modal) {
        auto* dialog = qobject_cast<EW::MicTestDialog*>(modal);
        if (!dialog) return;
        opened = true;
        EXPECT_TRUE(UserDriver::Sweep(dialog)) << State("microphone test");
        ASSERT_TRUE(UserDriver::Click(dialog->ActionButtons[1]));  // TEST
        EXPECT_TRUE(UserDriver::Sweep(dialog)) << State("microphone test while testing");
        ASSERT_TRUE(UserDriver::Key(dialog, Qt::Key_Escape));
    });
    ASSERT_TRUE(UserDriver::Click(tool->Wizard()->Controls.BtnAsio[1]));
    EXPECT_TRUE(opened);
}

INSTANTIATE_TEST_SUITE_P(Languages, MeasureSweep, testing::Values(qint16(0), qint16(1)),
                         [](const testing::TestParamInfo<qint16>& i) {
                             return std::string(LanguageName(i.param));
                         });

}  // namespace
