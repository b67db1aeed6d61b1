// A measurement from the wizard as the program runs it: the tool built by its composition root,
// the simulated audio interface, and rackpilot's own bridge server on a thread of its own with
// the amplifier simulator behind it. The preparation frames are asserted at the simulator.
#include <QSemaphore>
#include <memory>

#include "eqwizard/bridge/toollink.h"
#include "eqwizard/shell/irchoice.h"
#include "systemtests/measurefixture.h"

namespace {

using namespace MeasureTest;

TEST_F(MeasureProgramTest, MeasurementSwitchesTheChannelOffMeasuresAndRestoresIt) {
    Measure([](EW::MeasureDialog& d) {
        EXPECT_TRUE(d.MeasureOptions[0] && d.MeasureOptions[1] && d.MeasureOptions[2]);
        EXPECT_FALSE(d.ImgOptions[2]->isHidden());
        ASSERT_TRUE(UserDriver::Click(d.BtnStart));
    });
    EXPECT_TRUE(LastRunSucceeded());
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
    EXPECT_EQ(tool->Wizard()->Ir.CurrentIrName, "tmpIRMis");
    EXPECT_EQ(tool->Wizard()->Label("LabelImportExportIR")->text(), "tmpIRMis *");
    for (auto* b : tool->Wizard()->Controls.BtnSelPage) EXPECT_FALSE(b->isHidden());
    // The engine's result reaches the measure page's impulse-response plot.
    auto* plot = qobject_cast<MeasurePlot*>(tool->Wizard()->MeasurePlots[0]);
    ASSERT_NE(plot, nullptr);
    EXPECT_TRUE(
        QTest::qWaitFor([plot] { return plot->Traces().Kind(0).Colors[0].ColorSet != 0; }, 20000));
    EXPECT_FALSE(tool->Wizard()->PlotState.AeqResultCurves.IrTime.empty());
}

// A loudspeaker that only inverts and attenuates (a quarter of the level, 1 ms late): the stored
// response says exactly that, -12 dB and 180 degrees from 50 Hz to 20 kHz on the 48000 Hz
// frequency axis, the delay taken out with the peak at time zero.
TEST_F(MeasureProgramTest, TheStoredResponseIsTheMeasuredLoudspeakers) {
    Platform::SimulatedInterfaceConfig c = Platform::DefaultSimulation();
    c.ImpulseResponse.assign(49, 0.0);
    c.ImpulseResponse[48] = -0.25;
    tool->AudioDevices()->SetSimulation(c);
    Measure([](EW::MeasureDialog& d) { ASSERT_TRUE(UserDriver::Click(d.BtnStart)); });
    ASSERT_TRUE(LastRunSucceeded());
    const auto bytes = Platform::ReadWholeFile(home.filePath("AEQ/Tmp/Ir.tmp"));
    ASSERT_TRUE(bytes);
    const auto r = EW::DecodeIrFile(*bytes);
    ASSERT_TRUE(r);
    ASSERT_GT(r->Freq.size(), 1000u);
    EXPECT_DOUBLE_EQ(r->Freq.back(), 24000.0);
    int checked = 0;
    for (std::size_t i = 0; i < r->Freq.size(); ++i) {
        if (r->Freq[i] < 50.0 || r->Freq[i] > 20000.0) continue;
        ++checked;
        ASSERT_NEAR(r->Magn[i], -12.04, 0.25) << r->Freq[i];
        ASSERT_NEAR(std::fabs(r->Phase[i]), 180.0, 3.0) << r->Freq[i];
    }
    EXPECT_GT(checked, 1000);
}

// A capture the interface spoiled, or one that never came or could not start, is refused with
// the reason under the measurement's title: nothing stored, the amplifier's blocks restored all
// the same.
TEST_F(MeasureProgramTest, ASpoiledOrMissingCaptureIsRefusedWithAMessageAndNothingStored) {
    struct Case {
        const char* name;
        std::function<void(Platform::SimulatedInterfaceConfig&)> set;
        const char* reason;
    };
    const Case kCases[] = {
        {"drop-out", [](auto& c) { c.DropoutAtBlock = 300; }, "dropped audio"},  // in the sweep
        {"no signal", [](auto& c) { c.ImpulseResponse.clear(); }, "No signal at the input"},
        // only the input's own noise, loud enough to pass for a signal
        {"noise only",
         [](auto& c) {
             c.ImpulseResponse.clear();
             c.NoiseDbfs = -60.0;
         },
         "No measurement signal"},
        {"clipping", [](auto& c) { c.ImpulseResponse = {4.0}; }, "The input is clipping"},
        {"no audio", [](auto& c) { c.DeliversAudio = false; }, "delivers no audio"},
        // the interface lost its inputs since they were listed: refused at the start
        {"no input", [](auto& c) { c.Inputs = 0; }, "has no input 1"},
    };
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.name);
        Platform::SimulatedInterfaceConfig c = Platform::DefaultSimulation();
        k.set(c);
        tool->AudioDevices()->SetSimulation(c);
        TestSupport::MessageBoxes().Clear();
        sim.ClearLog();
        const auto irBefore = Platform::ReadWholeFile(home.filePath("AEQ/Tmp/Ir.tmp"));
        const QString nameBefore = tool->Wizard()->Ir.CurrentIrName;
        Measure([](EW::MeasureDialog& d) {
            ASSERT_TRUE(UserDriver::Click(d.BtnStart));
            EXPECT_TRUE(QTest::qWaitFor([&d] { return d.isHidden(); }, 20000));
        });
        EXPECT_FALSE(LastRunSucceeded());
        ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
        EXPECT_TRUE(TestSupport::MessageBoxes().Shown()[0].Text.contains(k.reason))
            << TestSupport::MessageBoxes().Shown()[0].Text.toStdString();
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Title,
                  tool->Context().Language.GetLangText("StrIRTitleFrame_1"));
        EXPECT_EQ(Platform::ReadWholeFile(home.filePath("AEQ/Tmp/Ir.tmp")), irBefore);
        EXPECT_EQ(tool->Wizard()->Ir.CurrentIrName, nameBefore);
        std::vector<quint8> expected = AllOptionCommands();
        const std::vector<quint8> once = expected;
        expected.insert(expected.end(), once.begin(), once.end());
        EXPECT_EQ(Commands(), expected);
    }
}

// Sweep files the tool cannot measure with are refused before the sweep plays, nothing stored,
// the amplifier restored: a file cut short (read as a shorter sweep, the response would lose its
// top octaves and still look like a measurement) or a silent sweep by its name, a silent inverse
// as sweep files that do not belong together; never as a microphone that hears nothing.
TEST_F(MeasureProgramTest, UnusableSweepFilesAreRefusedBeforeTheSweepPlays) {
    struct Case {
        const char* file;
        bool silent;  // else the last 1200 samples (25 ms) cut off
        const char* says;
    };
    const Case kCases[] = {{"TS/SW.wav", false, "is cut short"},
                           {"TS/ISW.wav", false, "is cut short"},
                           {"TS/SW.wav", true, "holds no sound"},
                           {"TS/ISW.wav", true, "do not belong together"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file + std::string(c.silent ? " silent" : " cut"));
        QString error;
        ASSERT_TRUE(Platform::WriteSweepFiles(home.path(), 0.5, error));
        const QString path = home.filePath(c.file);
        if (c.silent) {
            ASSERT_TRUE(Platform::WriteWav48k(path, std::vector<double>(24000, 0.0), error));
        } else {
            QFile cut(path);
            ASSERT_TRUE(cut.resize(cut.size() - 4800));
        }
        TestSupport::MessageBoxes().Clear();
        sim.ClearLog();
        const auto irBefore = Platform::ReadWholeFile(home.filePath("AEQ/Tmp/Ir.tmp"));
        Measure([](EW::MeasureDialog& d) {
            ASSERT_TRUE(UserDriver::Click(d.BtnStart));
            EXPECT_TRUE(QTest::qWaitFor([&d] { return d.isHidden(); }, 20000));
        });
        EXPECT_FALSE(LastRunSucceeded());
        ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
        const QString text = TestSupport::MessageBoxes().Shown()[0].Text;
        EXPECT_TRUE(text.contains(c.says)) << text.toStdString();
        if (QString(c.says) != "do not belong together") {
            EXPECT_TRUE(text.contains(path)) << text.toStdString();
        }
        EXPECT_EQ(Platform::ReadWholeFile(home.filePath("AEQ/Tmp/Ir.tmp")), irBefore);
        std::vector<quint8> expected = AllOptionCommands();
        const std::vector<quint8> once = expected;
        expected.insert(expected.end(), once.begin(), once.end());
        EXPECT_EQ(Commands(), expected);
    }
}

// An interface that never delivers audio during a microphone test: the test ends with that
// reason under the test's title, not as a test that ran; the dialog stays open for another.
TEST_F(MeasureProgramTest, MicrophoneTestOnAnInterfaceWithoutAudioSaysSo) {
    Platform::SimulatedInterfaceConfig c = Platform::DefaultSimulation();
    c.DeliversAudio = false;
    tool->AudioDevices()->SetSimulation(c);
    ShowPage(1);
    bool opened = false;
    UserDriver::WhenModal([&opened](QWidget* modal) {
        auto* dialog = qobject_cast<EW::MicTestDialog*>(modal);
        if (!dialog) return;
        opened = true;
        EXPECT_EQ(dialog->SaveFileMode(), 0);  // the microphone test prepares as for a response
        ASSERT_TRUE(UserDriver::Click(dialog->ActionButtons[1]));
        EXPECT_TRUE(QTest::qWaitFor([dialog] { return !dialog->Running(); }, 20000));
        EXPECT_FALSE(dialog->isHidden());
        EXPECT_FALSE(dialog->Succeeded());
        EXPECT_EQ(dialog->ActionButtons[1]->Caption(), "TEST");
        ASSERT_TRUE(UserDriver::Click(dialog->ActionButtons[0]));
    });
    ASSERT_TRUE(UserDriver::Click(tool->Wizard()->Controls.BtnAsio[1]));
    EXPECT_TRUE(opened);
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown()[0].Text.contains("delivers no audio"))
        << TestSupport::MessageBoxes().Shown()[0].Text.toStdString();
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Title,
              tool->Context().Language.GetLangText("StrIRBtn_1"));
    std::vector<quint8> expected = AllOptionCommands();
    const std::vector<quint8> once = expected;
    expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(Commands(), expected);
}

TEST_F(MeasureProgramTest, ClosingTheDialogMidSweepStopsItAndRestores) {
    const auto irBefore = Platform::ReadWholeFile(home.filePath("AEQ/Tmp/Ir.tmp"));
    Measure([](EW::MeasureDialog& d) {
        ASSERT_TRUE(UserDriver::Click(d.ImgOptions[2]));  // no FIR this time
        ASSERT_TRUE(UserDriver::Click(d.BtnStart));
        ASSERT_TRUE(d.Running());
        // Cleared after the start: the restore still sends what was switched off.
        ASSERT_TRUE(UserDriver::Click(d.ImgOptions[0]));
        ASSERT_TRUE(QTest::qWaitFor([&d] { return d.ProgressSweep->value() > 0; }, 10000));
        ASSERT_TRUE(UserDriver::Key(&d, Qt::Key_Escape));
    });
    EXPECT_FALSE(LastRunSucceeded());
    std::vector<quint8> once = AllOptionCommands();
    once.pop_back();
    std::vector<quint8> expected = once;
    expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(Commands(), expected);
    EXPECT_EQ(Frames().back(), "F0 46 01 08 01 01 01 00 00 00 00 00 F7");
    EXPECT_EQ(Platform::ReadWholeFile(home.filePath("AEQ/Tmp/Ir.tmp")), irBefore);
}

// rackpilot ends while the sweep plays: the tool closes and the dialog with it, the sweep
// stopped and nothing stored; the blocks the amplifier was left with are named.
TEST_F(MeasureProgramTest, RackpilotEndingMidSweepEndsTheDialogWithTheTool) {
    const auto irBefore = Platform::ReadWholeFile(home.filePath("AEQ/Tmp/Ir.tmp"));
    Measure([this](EW::MeasureDialog& d) {
        ASSERT_TRUE(UserDriver::Click(d.BtnStart));
        ASSERT_TRUE(d.Running());
        server.Close();
        EXPECT_TRUE(QTest::qWaitFor([&d] { return d.isHidden(); }, 5000));
        if (!d.isHidden()) UserDriver::Key(&d, Qt::Key_Escape);
    });
    EXPECT_TRUE(tool->Wizard()->isHidden());
    EXPECT_FALSE(LastRunSucceeded());
    EXPECT_EQ(Platform::ReadWholeFile(home.filePath("AEQ/Tmp/Ir.tmp")), irBefore);
    EXPECT_EQ(Commands(), AllOptionCommands());  // switched off; nobody left to restore them
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    const QString text = TestSupport::MessageBoxes().Shown()[0].Text;
    EXPECT_TRUE(text.contains("GATE IN A") && text.contains("FIR")) << text.toStdString();
}

TEST_F(MeasureProgramTest, AnUnrestoredBlockIsNamedInAWarning) {
    // A restore frame of the gates gets no answer: rackpilot drops the link, so the
    // retry and the rest fail too, and every block left as it is gets named.
    sim.SetFault(AmpSim::Fault::FailNthFrame, 23);
    Measure([](EW::MeasureDialog& d) {
        for (int i = 1; i < 3; ++i)
            ASSERT_TRUE(UserDriver::Click(d.ImgOptions[std::size_t(i)]));  // dynamics only
        ASSERT_TRUE(UserDriver::Click(d.BtnStart));
    });
    ASSERT_FALSE(TestSupport::MessageBoxes().Shown().empty());
    const QString text = TestSupport::MessageBoxes().Shown().back().Text;
    EXPECT_TRUE(text.startsWith("These amplifier blocks could not be restored"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("LIMITER OUT 3")) << text.toStdString();
    EXPECT_FALSE(text.contains("GATE IN A")) << text.toStdString();
}

// rackpilot stops answering: the frame that found no answer ends its call, so the dialog waits
// one time-out for the switch-off and one for the restore, not one per frame and retry; the
// measurement goes on and the warning names every block.
TEST_F(MeasureProgramTest, ABridgeThatStopsAnsweringCostsOneTimeOutPerCall) {
    tool->Client()->SetReplyTimeout(300);
    // The server stops before the first frame: its thread may run the stop after a socket
    // event, so the test waits until it has.
    auto stopped = std::make_shared<QSemaphore>();
    auto answering = std::make_shared<QSemaphore>();
    server.Post([stopped, answering](BridgeServer&) {
        stopped->release();
        answering->acquire();
    });
    if (!stopped->tryAcquire(1, 10000)) {
        answering->release();
        FAIL() << "the server never stopped";
    }
    const quint64 sentBefore = tool->Client()->PacketsSent;
    Measure([](EW::MeasureDialog& d) { ASSERT_TRUE(UserDriver::Click(d.BtnStart)); });
    answering->release();
    EXPECT_EQ(tool->Client()->PacketsSent - sentBefore, 2u);
    EXPECT_TRUE(LastRunSucceeded());
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    const QString text = TestSupport::MessageBoxes().Shown()[0].Text;
    EXPECT_TRUE(text.contains("GATE IN A") && text.contains("COMPRESSOR OUT 4") &&
                text.contains("FIR"))
        << text.toStdString();
}

TEST_F(MeasureProgramTest, MicrophoneTestRestoresAfterEachTestAndWhenClosedDuringOne) {
    ShowPage(1);
    bool opened = false;
    UserDriver::WhenModal([&opened](QWidget* modal) {
        auto* dialog = qobject_cast<EW::MicTestDialog*>(modal);
        if (!dialog) return;
        opened = true;
        EXPECT_EQ(dialog->SaveFileMode(), 0);  // the channel's PEQ and FIR bypassed
        ASSERT_TRUE(UserDriver::Click(dialog->ActionButtons[1]));
        EXPECT_TRUE(dialog->Running());
        EXPECT_TRUE(QTest::qWaitFor([dialog] { return !dialog->Running(); }, 20000));
        EXPECT_EQ(dialog->ActionButtons[1]->Caption(), "TEST");
        // A second test closed through the window while it runs: stopped and restored.
        ASSERT_TRUE(UserDriver::Click(dialog->ActionButtons[1]));
        EXPECT_TRUE(dialog->Running());
        ASSERT_TRUE(UserDriver::Key(dialog, Qt::Key_Escape));
    });
    ASSERT_TRUE(UserDriver::Click(tool->Wizard()->Controls.BtnAsio[1]));
    EXPECT_TRUE(opened);
    EXPECT_FALSE(LastRunSucceeded());
    std::vector<quint8> expected;
    for (int call = 0; call < 4; ++call) {
        const std::vector<quint8> once = AllOptionCommands();
        expected.insert(expected.end(), once.begin(), once.end());
    }
    EXPECT_EQ(Commands(), expected);
}

// Both measuring dialogs as a user meets them at the screen size of the run: every control
// reachable, every text inside its label, the dialog on the screen.
TEST_F(MeasureProgramTest, MeasureAndMicTestDialogsSweepClean) {
    Measure([](EW::MeasureDialog& d) {
        EXPECT_TRUE(UserDriver::Sweep(&d));
        ASSERT_TRUE(UserDriver::Key(&d, Qt::Key_Escape));
    });
    ShowPage(1);
    bool opened = false;
    UserDriver::WhenModal([&opened](QWidget* modal) {
        auto* dialog = qobject_cast<EW::MicTestDialog*>(modal);
        if (!dialog) return;
        opened = true;
        EXPECT_TRUE(UserDriver::Sweep(dialog));
        ASSERT_TRUE(UserDriver::Key(dialog, Qt::Key_Escape));
    });
    ASSERT_TRUE(UserDriver::Click(tool->Wizard()->Controls.BtnAsio[1]));
    EXPECT_TRUE(opened);
    EXPECT_TRUE(Commands().empty());  // nothing was switched off
}

// The tool started for input 3: no FIR option; with only the IIR option the input's PEQ is
// bypassed for the sweep and set back to bit 2 of the inputs' stored bypass bits.
class InputMeasureTest : public MeasureProgramTest {
protected:
    qint16 Channel() const override { return 2; }
};

TEST_F(InputMeasureTest, OnlyTheInputsPeqIsSwitchedAndRestored) {
    tool->Wizard()->Device.ProgramImage.SetByte(83,
                                                0xFB);  // every input's PEQ bypassed but this one's
    Measure([](EW::MeasureDialog& d) {
        EXPECT_TRUE(d.ImgOptions[2]->isHidden());
        EXPECT_TRUE(d.LabelOptionCorr[2]->isHidden());
        EXPECT_EQ(d.MeasureOptions, (std::array<bool, 3>{true, true, false}));
        ASSERT_TRUE(UserDriver::Click(d.LabelOptionCorr[0]));
        ASSERT_TRUE(UserDriver::Click(d.BtnStart));
    });
    EXPECT_TRUE(LastRunSucceeded());
    EXPECT_EQ(Frames(), (std::vector<std::string>{"F0 46 01 08 00 02 01 00 00 00 00 00 F7",
                                                  "F0 46 01 08 00 02 00 00 00 00 00 00 F7"}));
}

TEST(MicLevelTest, LevelTextAndBar) {
    struct Case {
        double level;
        int twips;
        const char* text;
    };
    const Case kCases[] = {{-40, 0, "<-40 dBfs"},
                           {-45, 0, "<-40 dBfs"},
                           {-39, 150, "-39 dBfs"},
                           {0, 6000, "0 dBfs"},
                           {-6, 5100, "-6 dBfs"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.level);
        QString text;
        EXPECT_EQ(EW::MicLevelBarTwips(c.level, text), c.twips);
        EXPECT_EQ(text, c.text);
    }
}

}  // namespace
