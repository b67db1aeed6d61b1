// A measurement from the measure page through a real JACK server (the dummy backend, no sound
// card): the JACK interface and its channels chosen with the page's combos, the sweep wired
// from the measurement's output back to its input, the response in the measure plot.
#include <jack/jack.h>

#include <QStandardPaths>

#include "platform/audio/sweepmath.h"
#include "platform/audio/sweepmeasurer.h"
#include "platform/testsupport/jackserver.h"
#include "systemtests/measurefixture.h"

namespace {

using namespace MeasureTest;

class JackMeasureTest : public MeasureProgramTest {
protected:
    // The server runs under a name of its own, so parallel tests never share one. Long
    // periods: a server without real-time scheduling on a busy machine drops audio less often
    // (a measurement with a drop-out is refused and taken again).
    void BeforeTool() override {
        QString why;
        if (QStandardPaths::findExecutable(QStringLiteral("jackd")).isEmpty())
            GTEST_SKIP() << "jackd is not installed; JACK test not run";
        ASSERT_TRUE(m_jack.Start("rackline-measure", 1024, why)) << why.toStdString();
    }
    void TearDown() override {
        MeasureProgramTest::TearDown();  // the tool's streams close before the server goes
        m_jack.Stop();
    }

    TestSupport::JackTestServer m_jack;
};

TEST_F(JackMeasureTest, LoopbackMeasurementPeaksAtTheLoopDelayAndReachesThePlot) {
    EW::WizardWindow& w = *tool->Wizard();
    const QStringList& drivers = w.PageMeasure->Lists().DriverNames;
    const qint32 jack = qint32(drivers.indexOf(QStringLiteral("JACK: system")));
    ASSERT_GE(jack, 0) << drivers.join(", ").toStdString();
    ShowPage(1);
    Pick(0, jack);
    EXPECT_EQ(w.Audio.InputChannel, -1);  // another interface: the channels are chosen anew
    EXPECT_EQ(w.Audio.OutputChannel, -1);
    // Until they are, every measure button says so under its own title and opens nothing (the
    // verification button is disabled without a stored correction: its handler is called).
    struct Case {
        int button;
        const char* title;
    };
    for (const Case& c : {Case{0, "StrMsgIRASIO_2"}, Case{1, "StrMsgIRASIO_1"},
                          Case{2, "StrMsgIRASIO_2"}}) {
        SCOPED_TRACE(c.button);
        TestSupport::MessageBoxes().Clear();
        if (c.button < 2) {
            ShowPage(1);
            ASSERT_TRUE(UserDriver::Click(w.Controls.BtnAsio[std::size_t(c.button)]));
        } else {
            w.PageMeasure->BtnAsio_Click(c.button);
        }
        ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text,
                  tool->Context().Language.GetLangText("StrMsgIRASIO_0"));
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Title,
                  tool->Context().Language.GetLangText(c.title));
        EXPECT_EQ(w.Controls.BtnAsio[std::size_t(c.button)]->Status(), 0);
    }
    EXPECT_TRUE(sim.Frames().empty());
    // An input chosen on the listen page is the measure page's too, checked in its list.
    ShowPage(3);
    Pick(4, 1);
    EXPECT_EQ(w.Audio.InputChannel, 1);
    EXPECT_EQ(w.Controls.ComboAsio[1]->MyCaption, "Input 2");
    ShowPage(1);
    ASSERT_TRUE(UserDriver::Click(w.Controls.ComboAsio[1]));
    const auto items = w.PageMeasure->MenuAsio->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), "Input 1");
    EXPECT_TRUE(items[1]->isChecked() && !items[0]->isChecked());
    ASSERT_TRUE(UserDriver::ChooseMenuItem(QStringLiteral("Input 1")));
    EXPECT_EQ(w.Controls.ComboAsio[4]->MyCaption, "Input 1");
    Pick(2, 0);
    ASSERT_TRUE(w.Audio.Complete());
    EXPECT_EQ(w.Controls.ComboAsio[3]->MyCaption, "JACK: system");

    // A loaded machine can make the server drop audio: that measurement is refused, and the
    // user measures again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        TestSupport::MessageBoxes().Clear();
        Measure([this](EW::MeasureDialog& d) {
            ASSERT_TRUE(UserDriver::Click(d.BtnStart));
            ASSERT_TRUE(d.Running());
            // The sweep starts after a silent preroll: time enough to wire it back to the input.
            QByteArray out, in;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    out = m_jack.FindPort(".*", JackPortIsOutput);
                    in = m_jack.FindPort(".*", JackPortIsInput);
                    return !out.isEmpty() && !in.isEmpty();
                },
                5000));
            ASSERT_EQ(jack_connect(m_jack.Client(), out.constData(), in.constData()), 0);
            ASSERT_TRUE(QTest::qWaitFor([&d] { return !d.Running(); }, 30000));
        });
        if (LastRunSucceeded() || TestSupport::MessageBoxes().Shown().empty() ||
            !TestSupport::MessageBoxes().Shown().back().Text.contains("dropped audio"))
            break;
    }
    ASSERT_TRUE(LastRunSucceeded())
        << (TestSupport::MessageBoxes().Shown().empty()
                ? std::string()
                : TestSupport::MessageBoxes().Shown().back().Text.toStdString());

    // A wire delays by one period of the server.
    const std::vector<double> ir = w.PageMeasure->DialogEnv(0).Sweep->ImpulseResponse();
    ASSERT_FALSE(ir.empty());
    const double delay = double(jack_get_buffer_size(m_jack.Client()));
    EXPECT_NEAR(double(Platform::FindPeak(ir)), delay, 1.0);

    const auto bytes = Platform::ReadWholeFile(home.filePath("AEQ/Tmp/Ir.tmp"));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(EW::DecodeIrFile(*bytes)->Name, "tmpIRMis");
    auto* plot = qobject_cast<MeasurePlot*>(w.MeasurePlots[0]);
    ASSERT_NE(plot, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([plot] { return plot->Traces().Kind(0).Colors[0].ColorSet != 0; },
                                20000));
}

}  // namespace
