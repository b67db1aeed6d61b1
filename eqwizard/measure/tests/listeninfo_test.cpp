// The listen page's loaded-file information in the running tool: the values shown, the match
// against the channel's capability and limits with its marks and colours, the buttons each
// situation allows, the blinking STORE button on the display tick, and the channel captions.
#include <QLabel>

#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/measure/listenfileinfo.h"
#include "eqwizard/store/listenloader.h"
#include "eqwizard/store/sessionstore.h"
#include "eqwizard/widgets/captionlabel.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"

namespace {

using namespace ToolTest;

const QColor kRed(255, 128, 128);
const QColor kGrey(160, 160, 160);

class ListenInfoTest : public ToolFolderTest {
protected:
    void SetUp() override {
        ToolFolderTest::SetUp();
        ASSERT_TRUE(WriteHandOver());
        tool = std::make_unique<EqWizardApp>([](int) {});
        ASSERT_TRUE(tool->Start({"eqwizard", "12", QString::number(server->Port)},
                                home.filePath("Bin")));
        w = tool->Wizard();
        info = w->ListenInfo;
        SessionStore::SessionNames = {QStringLiteral("S1"), QStringLiteral("S2")};
        SessionStore::LastSessionIndex = 1;
        SessionStore::CurrentSession = 0;
    }
    void TearDown() override {
        tool.reset();
        ToolFolderTest::TearDown();
    }
    // The tool's channel and its device settings: crossover mode of the output, EQ-mode bits.
    static void Channel(qint16 channel, quint8 xover = 0, quint8 eqBits = 0) {
        ToolChannel::AeqChannel = channel;
        for (int o = 0; o < 4; ++o) eqwizard::DeviceTables::ProgramImage.SetByte(378 + o, xover);
        eqwizard::DeviceTables::ProgramImage.SetByte(524, eqBits);
    }
    // A loaded file of session S1, as the session panel leaves it, then its information shown.
    void Load(qint16 type, qint16 taps, qint16 iir, const char* session = "S1") {
        w->Listen.ListenInfo = {};
        w->Listen.ListenInfo.CorrectionType = type;
        w->Listen.ListenInfo.TapCount = taps;
        w->Listen.ListenInfo.IirCount = iir;
        w->Listen.ListenSession = QString::fromLatin1(session);
        w->Listen.ListenFile = QStringLiteral("F");
        w->Listen.ListenLoaded = true;
        w->ShowListenFileInfo(true);
    }
    QColor Color(int i) const {
        return info->LabelInfos[std::size_t(i)]->palette().color(QPalette::WindowText);
    }
    bool Mismatch() const { return !info->ImageErr->isHidden(); }
    // Enabled state of delete, rename, STORE, EDIT, verification, verify view.
    std::vector<bool> Buttons() const {
        std::vector<bool> on;
        for (int i = 2; i <= 5; ++i) on.push_back(w->Controls.BtnSession[std::size_t(i)]->ClickEnabled());
        for (int i = 2; i <= 3; ++i) on.push_back(w->Controls.BtnAsio[std::size_t(i)]->ClickEnabled());
        return on;
    }

    std::unique_ptr<EqWizardApp> tool;
    WizardWindow* w = nullptr;
    ListenFileInfo* info = nullptr;
};

TEST_F(ListenInfoTest, FileIsCheckedAgainstTheChannelsCapabilityAndLimits) {
    struct Case {
        const char* what;
        qint16 channel;
        quint8 xover, eqBits;
        qint16 type, taps, iir;
        bool mismatch;
        QColor type0, taps2, iir3;
    };
    const Case kCases[] = {
        {"IIR on an input", 2, 0, 0, 1, 0, 12, false, kGrey, kGrey, kGrey},
        {"FIR on an input", 2, 0, 0, 0, 300, 0, true, kRed, kGrey, kGrey},
        {"FIR + IIR on a FIR-crossover output", 4, 0, 0, 2, 512, 22, false, kGrey, kGrey, kGrey},
        {"FIR + IIR on an IIR-crossover output", 4, 1, 0, 2, 300, 5, true, kRed, kGrey, kGrey},
        {"too many taps and filters", 4, 0, 0, 0, 600, 30, true, kGrey, kRed, kGrey},
        {"16 filters on a 15-band output", 4, 0, 0x01, 1, 0, 16, true, kGrey, kGrey, kRed},
    };
    // Each case after a fitting file, then each right after the case before it: no colour of
    // the file checked before stays.
    for (const bool afterFitting : {true, false})
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(afterFitting ? "after a fitting file" : "after the case before");
            if (afterFitting) {
                Channel(2);
                Load(1, 0, 1);
            }
            Channel(c.channel, c.xover, c.eqBits);
            Load(c.type, c.taps, c.iir);
            EXPECT_EQ(Mismatch(), c.mismatch);
            EXPECT_EQ(w->Label("LabelErr")->isHidden(), !c.mismatch);
            EXPECT_EQ(Color(0), c.type0);
            EXPECT_EQ(Color(2), c.taps2);
            EXPECT_EQ(Color(3), c.iir3);
            // Delete and rename stay; EDIT, STORE and the verification need a fitting file.
            EXPECT_EQ(Buttons(),
                      (std::vector<bool>{true, true, !c.mismatch, !c.mismatch, false, false}));
        }
    // Unloaded after a type mismatch: "--" everywhere, all grey.
    Channel(2);
    Load(0, 300, 0);
    w->ShowListenFileInfo(false);
    EXPECT_FALSE(w->Listen.ListenLoaded);
    EXPECT_TRUE(w->Listen.ListenFile.isEmpty());
    EXPECT_FALSE(Mismatch());
    for (QLabel* l : info->LabelInfos) EXPECT_EQ(l->text(), "--");
    for (int i : {0, 2, 3}) EXPECT_EQ(Color(i), kGrey) << i;
    EXPECT_EQ(Buttons(), std::vector<bool>(6, false));
}

TEST_F(ListenInfoTest, ValuesShown) {
    Channel(4);
    struct Case {
        qint16 magn, phase;
        const char* mode;
    };
    const Case kModes[] = {{0, 0, "--"}, {0, 1, "Phase"}, {1, 0, "Magnitude"},
                           {1, 1, "Magnitude + Phase"}};
    for (const Case& c : kModes) {
        SCOPED_TRACE(c.mode);
        w->Listen.ListenInfo = {2, c.magn, c.phase, 0, 0, 2024, 3, 5, 9, 7};
        w->Listen.ListenLoaded = true;
        w->ShowListenFileInfo(true);
        EXPECT_EQ(info->LabelInfos[0]->text(), "FIR + IIR");
        EXPECT_EQ(info->LabelInfos[1]->text(), c.mode);
        EXPECT_EQ(info->LabelInfos[2]->text(), "0");
        EXPECT_EQ(info->LabelInfos[3]->text(), "0");
        EXPECT_EQ(info->LabelInfos[4]->text(), "05/03/2024 09:07");
    }
    w->Listen.ListenInfo = {1, 1, 0, 0, 12, 2025, 11, 23, 18, 45};
    w->ShowListenFileInfo(true);
    EXPECT_EQ(info->LabelInfos[0]->text(), "IIR");
    EXPECT_EQ(info->LabelInfos[3]->text(), "12");
    EXPECT_EQ(info->LabelInfos[4]->text(), "23/11/2025 18:45");
}

TEST_F(ListenInfoTest, ButtonsFollowTheSessionTheDeviceAndTheVerification) {
    Channel(4);
    // A fitting file of the current session, not in the device: STORE offered and blinking.
    Load(0, 300, 0);
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, true, true, false, false}));
    const qint16 first = w->Controls.BtnSession[4]->Status();
    w->CheckAeqDeviceMatch();
    EXPECT_EQ(w->Controls.BtnSession[4]->Status(), 1 - first);

    // On the listen page the display tick checks every fifth time. Entering the page loads the
    // auto-saved design; the file of S1 is loaded again.
    QTest::mouseClick(w->Controls.BtnSelPage[3], Qt::LeftButton);
    SessionStore::SessionNames = {QStringLiteral("S1"), QStringLiteral("S2")};
    SessionStore::CurrentSession = 0;
    Load(0, 300, 0);
    int toggles = 0;
    for (int tick = 0; tick < 10; ++tick) {
        const qint16 before = w->Controls.BtnSession[4]->Status();
        w->TimerMouseDisplay_Timer();
        toggles += w->Controls.BtnSession[4]->Status() != before ? 1 : 0;
    }
    EXPECT_EQ(toggles, 2);

    // Of another session: no STORE.
    Load(0, 300, 0, "S2");
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, false, true, false, false}));
    EXPECT_EQ(w->Controls.BtnSession[4]->Status(), 0);

    // In the device: no STORE; the verification, and its view once one was computed.
    PlotShared::SetCurrentAeqFile(w->PlotState, QStringLiteral("S1"), QStringLiteral("F"));
    Load(0, 300, 0);
    EXPECT_TRUE(w->Listen.ListenFileInDevice);
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, false, true, true, false}));
    EXPECT_EQ(w->Controls.BtnSession[4]->Status(), 0);
    w->Audio.VerifyAvailable = -1;
    w->CheckAeqDeviceMatch();
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, false, true, true, true}));

    // No file: everything off and the verify view closed.
    w->Listen.VerifyViewOn = 1;
    w->ShowListenFileInfo(false);
    EXPECT_EQ(Buttons(), std::vector<bool>(6, false));
    EXPECT_EQ(w->Listen.VerifyViewOn, 0);
    EXPECT_EQ(w->Controls.BtnAsio[3]->Status(), 0);
}

TEST_F(ListenInfoTest, ChannelCaptionsAndLimits) {
    // The start shows the tool's channel (output 2 of the hand-over file).
    EXPECT_EQ(w->Controls.ComboLabelChannel->MyCaption, "Out CH-2");
    struct Case {
        qint16 channel;
        quint8 xover, eqBits;
        const char *name, *peq, *taps;
    };
    const Case kCases[] = {{4, 0, 0x01, "Out CH-1", "Max 15 PEQ", "Max 512 Taps"},
                           {2, 0, 0, "Inp CH-C", "Max 12 PEQ", "Not available"},
                           {6, 2, 0, "Out CH-3", "Max 22 PEQ", "Not available"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Channel(c.channel, c.xover, c.eqBits);
        info->ShowChannelLimits(kSlot, c.channel);
        EXPECT_EQ(w->Controls.ComboLabelChannel->MyCaption, c.name);
        EXPECT_EQ(w->Controls.ComboLabelIIRMax->MyCaption, c.peq);
        EXPECT_EQ(w->Controls.ComboLabelFIRMax->MyCaption, c.taps);
    }
}

}  // namespace
