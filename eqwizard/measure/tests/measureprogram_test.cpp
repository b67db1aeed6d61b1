// A measurement from the wizard as the program runs it: the tool built by its composition root,
// the simulated audio interface, and rackpilot's own bridge server on a thread of its own with
// the amplifier simulator behind it. The preparation frames are asserted at the simulator.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "eqwizard/app/eqwizardapp.h"
#include "eqwizard/app/frmwizard.h"
#include "eqwizard/measure/frmmeasure.h"
#include "eqwizard/measure/frmtestmic.h"
#include "eqwizard/measure/irfiles.h"
#include "eqwizard/measure/measurepage.h"
#include "eqwizard/measure/modaeqasio.h"
#include "eqwizard/measure/ucplotmisure.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/modcommon.h"
#include "eqwizard/shell/modlanguage.h"
#include "eqwizard/shell/modlanguagestrings.h"
#include "eqwizard/shell/modmain.h"
#include "eqwizard/shell/modrxtxstate.h"
#include "eqwizard/shell/tests/handoverwriter.h"
#include "eqwizard/widgets/modaeqcommon.h"
#include "eqwizard/widgets/ucbutton.h"
#include "eqwizard/widgets/uccombo.h"
#include "platform/audio/asiodevicelist.h"
#include "platform/audio/wavfile.h"
#include "platform/bridge/tests/rawpeer.h"
#include "platform/savefile.h"
#include "platform/testsupport/testdialogs.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modinterproc.h"
#include "rackpilot/link/modrxtx.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/mainwin/toolbridge.h"
#include "tools/ampsim/simulator.h"

namespace {

namespace EW = eqwizard;
using Platform::BridgeServer;

constexpr qint16 kSlot = 1;
constexpr qint16 kChannel = 5;  // output 2 (o = 1)

std::string Hex(const std::vector<quint8>& f) { return BridgeTest::Hex(std::span(f)); }

class MeasureProgramTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir(home.path()).mkpath("Bin"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(EQWIZARD_DATA_DIR "/RackLanguagesAeq.ini"),
                                home.filePath("RackLanguagesAeq.ini")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(RACKPILOT_DATA_DIR "/RackLanguages.ini"),
                                home.filePath("RackLanguages.ini")));
        QString error;
        ASSERT_TRUE(Platform::WriteSweepFiles(home.path(), 0.5, error));
        qputenv("RACKPILOT_HOME", home.path().toUtf8());
        qputenv(Platform::kBridgeTokenEnv, Platform::BridgeTokenToHex(token));
        HandOverTest::Device d;
        d.Slot = kSlot;
        d.Channel = kChannel;
        d.Port = server.Port;
        ASSERT_TRUE(HandOverTest::Write(home.filePath("Bin/bin.ini"), d));
        ASSERT_TRUE(sim.Start());
        RunRackpilot();
        TestSupport::MessageBoxes().Clear();

        tool = std::make_unique<EW::EqWizardApp>([](int) {});
        ASSERT_TRUE(tool->Start({"eqwizard", QString::number(kSlot), QString::number(server.Port)},
                                home.filePath("Bin")));
        ASSERT_TRUE(QTest::qWaitFor([this] { return server.Connected == 1; }, 5000));
        SetImage();
        ChooseSimulatedInterface();
        sim.ClearLog();
    }
    void TearDown() override {
        tool.reset();
        server.Run([this](BridgeServer&) {
            delete bridge;
            ModRxTx::TcpLink.Close(kSlot);
            ModInterproc::ResetState();
            ModVar::ResetState();
        });
        sim.Stop();
        qunsetenv("RACKPILOT_HOME");
        qunsetenv(Platform::kBridgeTokenEnv);
        ModMain::ResetState();
        ModAEQDevice::ResetState();
        ModAEQAsio::ResetState();
        EW::ModCommon::ResetState();
        EW::ModLanguage::ResetState();
        EW::ModLanguageStrings::ResetState();
        EW::ModRxTx::ResetState();
        EW::ModVar::ResetState();
        EW::ModAEQCommon::SaveFileMode = 0;
        EW::ModAEQCommon::CurrentIrName.clear();
    }

    // rackpilot's side: its device table, its link to the simulator and its bridge handlers,
    // all on the server's thread, where rackpilot's exchanges block.
    void RunRackpilot() {
        const quint16 port = sim.Port();
        const quint8 busId = sim.GetIdentity().busId;
        server.Run([this, port, busId](BridgeServer& s) {
            ModVar::InitSettingsLayout();
            ModVar::InitProgramLayout();
            ASSERT_EQ(ModRxTx::TcpLink.Init(ModVar::kSlotCount), 0);
            ASSERT_EQ(ModRxTx::TcpLink.Connect(kSlot, "127.0.0.1", port, 2000), 0);
            DeviceEntry& e = ModVar::DeviceTable[kSlot];
            e.Listed = -1;
            e.Connected = -1;
            e.Link = 2;
            e.Address = QStringLiteral("127.0.0.1");
            ModRxTx::BusIdTable[kSlot] = busId;
            ModCommon::NoCommErrorBox = -1;
            ModDevice::SelChannel[kSlot] = kChannel;
            bridge = new ToolBridge(s);
            bridge->AuthorizeTool(kSlot, token);
        });
    }

    // Stored values, each byte its own offset's low bits, so every frame shows where its bytes
    // came from; output 2 has a FIR crossover, its PEQ bypassed and its FIR active.
    void SetImage() {
        for (int base : {55, 59, 63, 67, 71, 75, 79, 967, 971, 975, 979, 983, 987, 991, 995, 999,
                         1003})
            for (int k = 0; k < 4; ++k) EW::ModVar::ProgramImage.SetByte(base + k, quint8((base + k) & 0x7F));
        EW::ModVar::ProgramImage.SetByte(378 + 1, 0);
        EW::ModVar::ProgramImage.SetByte(525, 0x02);
        EW::ModVar::ProgramImage.SetByte(415, 0x00);
    }

    // The simulated interface (the last driver), its first input and output, through the
    // measure page's combos and menu.
    void ChooseSimulatedInterface() {
        EW::FrmWizard& w = *tool->Wizard();
        const auto pick = [&](int combo, int item) {
            QTest::mouseClick(w.UCComboAsio[std::size_t(combo)], Qt::LeftButton);
            const auto actions = w.PageMeasure->MenuAsio->actions();
            ASSERT_GT(actions.size(), item < 0 ? 0 : item);
            actions[item < 0 ? actions.size() - 1 : item]->trigger();
            w.PageMeasure->MenuAsio->hide();
        };
        pick(0, -1);
        pick(1, 0);
        pick(2, 0);
        ASSERT_TRUE(ModAEQAsio::ChoiceComplete());
        EXPECT_EQ(w.UCComboAsio[3]->MyCaption, Platform::AsioDeviceList::SimulatedDriverName());
    }

    // Clicks the measure button; act runs on the measurement dialog once it is open.
    void Measure(std::function<void(EW::FrmMeasure&)> act) {
        auto* timer = new QTimer;
        bool opened = false;
        QObject::connect(timer, &QTimer::timeout, timer, [timer, act, &opened] {
            auto* dialog = qobject_cast<EW::FrmMeasure*>(QApplication::activeModalWidget());
            if (!dialog) return;
            timer->stop();
            timer->deleteLater();
            opened = true;
            act(*dialog);
        });
        timer->start(10);
        QTest::mouseClick(tool->Wizard()->UCBtnAsio[0], Qt::LeftButton);
        EXPECT_TRUE(opened);
    }

    std::vector<std::string> Frames() const {
        std::vector<std::string> out;
        for (const auto& f : sim.Frames()) out.push_back(Hex(f));
        return out;
    }
    std::vector<quint8> Commands() const {
        std::vector<quint8> out;
        for (const auto& f : sim.Frames()) out.push_back(f.size() > 3 ? f[3] : 0);
        return out;
    }

    const Platform::BridgeToken token = Platform::NewBridgeToken();
    QTemporaryDir home;
    AmpSim::Simulator sim;
    BridgeTest::ServerThread server;
    ToolBridge* bridge = nullptr;  // lives on the server's thread
    std::unique_ptr<EW::EqWizardApp> tool;
};

// Commands of one call with every option: 4 x (gate, loudness filter), 4 x (limiter,
// compressor), PEQ bypass, FIR bypass.
std::vector<quint8> AllOptionCommands() {
    std::vector<quint8> c;
    for (int i = 0; i < 4; ++i) c.insert(c.end(), {0x0D, 0x22});
    for (int o = 0; o < 4; ++o) c.insert(c.end(), {0x0B, 0x0A});
    c.insert(c.end(), {0x08, 0x21});
    return c;
}

TEST_F(MeasureProgramTest, MeasurementSwitchesTheChannelOffMeasuresAndRestoresIt) {
    Measure([](EW::FrmMeasure& d) {
        EXPECT_TRUE(d.MeasureOptions[0] && d.MeasureOptions[1] && d.MeasureOptions[2]);
        EXPECT_FALSE(d.ImgOptions[2]->isHidden());
        QTest::mouseClick(d.UCBtnStart, Qt::LeftButton);
    });
    EXPECT_EQ(ModAEQAsio::MeasureSucceeded, -1);
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());

    std::vector<quint8> expected = AllOptionCommands();
    const std::vector<quint8> once = expected;
    expected.insert(expected.end(), once.begin(), once.end());
    ASSERT_EQ(Commands(), expected);
    const auto f = Frames();
    EXPECT_EQ(f[0], "F0 46 01 0D 00 3B 85 37 00 00 00 00 F7");   // gate A off
    EXPECT_EQ(f[1], "F0 46 01 22 00 E4 47 4B 4F 00 00 00 F7");   // loudness filter A off
    EXPECT_EQ(f[10], "F0 46 01 0B 01 68 85 64 00 00 00 00 F7");  // limiter 2 off
    EXPECT_EQ(f[11], "F0 46 01 0A 01 4C 85 48 54 58 5C 60 F7");  // compressor 2 off
    EXPECT_EQ(f[16], "F0 46 01 08 01 01 01 00 00 00 00 00 F7");  // PEQ bypassed
    EXPECT_EQ(f[17], "F0 46 01 21 01 01 00 00 00 00 00 00 F7");  // FIR bypassed
    EXPECT_EQ(f[18], "F0 46 01 0D 00 3B 3F 37 00 00 00 00 F7");  // stored gate release
    EXPECT_EQ(f[19], "F0 46 01 22 00 43 47 4B 4F 00 00 00 F7");  // stored low boost
    EXPECT_EQ(f[28], "F0 46 01 0B 01 68 6C 64 00 00 00 00 F7");
    EXPECT_EQ(f[34], "F0 46 01 08 01 01 01 00 00 00 00 00 F7");  // bit 1 of 525
    EXPECT_EQ(f[35], "F0 46 01 21 01 00 00 00 00 00 00 00 F7");  // bit 1 of 415

    // The measured response is the current one, shown by name, and the page buttons show.
    const auto bytes = Platform::ReadWholeFile(home.filePath("AEQ/Tmp/Ir.tmp"));
    ASSERT_TRUE(bytes);
    const auto ir = EW::DecodeIrFile(*bytes);
    ASSERT_TRUE(ir);
    EXPECT_EQ(ir->Name, "tmpIRMis");
    EXPECT_GT(ir->Freq.size(), 1000u);
    EXPECT_EQ(EW::ModAEQCommon::CurrentIrName, "tmpIRMis");
    EXPECT_EQ(tool->Wizard()->Label("LabelImportExportIR")->text(), "tmpIRMis *");
    for (auto* b : tool->Wizard()->UCBtnSelPage) EXPECT_FALSE(b->isHidden());
    // The engine's result reaches the measure page's impulse-response plot.
    auto* plot = qobject_cast<UCPlotMisure*>(tool->Wizard()->UCPlotMis[0]);
    ASSERT_NE(plot, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([plot] { return plot->Traces().Kind(0).Colors[0].ColorSet != 0; },
                                20000));
    EXPECT_FALSE(ModAEQPlotCalcolate::AeqResultCurves.IrTime.empty());
}

TEST_F(MeasureProgramTest, ClosingTheDialogMidSweepStopsItAndRestores) {
    const auto irBefore = Platform::ReadWholeFile(home.filePath("AEQ/Tmp/Ir.tmp"));
    Measure([](EW::FrmMeasure& d) {
        d.ImgOptions_Click(2);  // no FIR this time
        QTest::mouseClick(d.UCBtnStart, Qt::LeftButton);
        ASSERT_TRUE(d.Running());
        // Cleared after the start: the restore still sends what was switched off.
        d.ImgOptions_Click(0);
        ASSERT_TRUE(QTest::qWaitFor([&d] { return d.ProgressBar2->value() > 0; }, 10000));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(ModAEQAsio::MeasureSucceeded, 0);
    std::vector<quint8> once = AllOptionCommands();
    once.pop_back();
    std::vector<quint8> expected = once;
    expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(Commands(), expected);
    EXPECT_EQ(Frames().back(), "F0 46 01 08 01 01 01 00 00 00 00 00 F7");
    EXPECT_EQ(Platform::ReadWholeFile(home.filePath("AEQ/Tmp/Ir.tmp")), irBefore);
}

TEST_F(MeasureProgramTest, AnUnrestoredBlockIsNamedInAWarning) {
    // A restore frame of the gates gets no answer: rackpilot drops the link, so the
    // retry and the rest fail too, and every block left as it is gets named.
    sim.SetFault(AmpSim::Fault::FailNthFrame, 23);
    Measure([](EW::FrmMeasure& d) {
        for (int i = 1; i < 3; ++i) d.ImgOptions_Click(i);  // dynamics only
        QTest::mouseClick(d.UCBtnStart, Qt::LeftButton);
    });
    ASSERT_FALSE(TestSupport::MessageBoxes().Shown().empty());
    const QString text = TestSupport::MessageBoxes().Shown().back().Text;
    EXPECT_TRUE(text.startsWith("These amplifier blocks could not be restored")) << text.toStdString();
    EXPECT_TRUE(text.contains("LIMITER OUT 3")) << text.toStdString();
    EXPECT_FALSE(text.contains("GATE IN A")) << text.toStdString();
}

TEST_F(MeasureProgramTest, MicrophoneTestRestoresAfterEachTestAndWhenClosedDuringOne) {
    auto* timer = new QTimer;
    bool opened = false;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &opened] {
        auto* dialog = qobject_cast<EW::FrmTestMic*>(QApplication::activeModalWidget());
        if (!dialog) return;
        timer->stop();
        timer->deleteLater();
        opened = true;
        QTest::mouseClick(dialog->UCBtn[1], Qt::LeftButton);
        EXPECT_TRUE(dialog->Testing());
        EXPECT_TRUE(QTest::qWaitFor([dialog] { return !dialog->Testing(); }, 20000));
        EXPECT_EQ(dialog->UCBtn[1]->Caption(), "TEST");
        // A second test closed through the window while it runs: stopped and restored.
        QTest::mouseClick(dialog->UCBtn[1], Qt::LeftButton);
        EXPECT_TRUE(dialog->Testing());
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    timer->start(10);
    QTest::mouseClick(tool->Wizard()->UCBtnAsio[1], Qt::LeftButton);
    EXPECT_TRUE(opened);
    EXPECT_EQ(ModAEQAsio::MeasureSucceeded, 0);
    EXPECT_EQ(EW::ModAEQCommon::SaveFileMode, 0);
    std::vector<quint8> expected;
    for (int call = 0; call < 4; ++call) {
        const std::vector<quint8> once = AllOptionCommands();
        expected.insert(expected.end(), once.begin(), once.end());
    }
    EXPECT_EQ(Commands(), expected);
}

TEST(MicLevelTest, LevelTextAndBar) {
    struct Case {
        double level;
        int twips;
        const char* text;
    };
    const Case kCases[] = {{-40, 0, "<-40 dBfs"}, {-45, 0, "<-40 dBfs"}, {-39, 150, "-39 dBfs"},
                           {0, 6000, "0 dBfs"}, {-6, 5100, "-6 dBfs"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.level);
        QString text;
        EXPECT_EQ(EW::MicLevelBarTwips(c.level, text), c.twips);
        EXPECT_EQ(text, c.text);
    }
}

}  // namespace
