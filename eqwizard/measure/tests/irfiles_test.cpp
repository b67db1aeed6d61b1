// Impulse-response import and export through the measure page: every file kind read from small
// fixture files, what a refused file leaves alone, and the binary file's bounds.
#include "eqwizard/measure/irfiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <limits>

#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/engine/aeqresponse.h"
#include "eqwizard/measure/ffthelper.h"
#include "eqwizard/measure/measurepage.h"
#include "eqwizard/shell/irchoice.h"
#include "eqwizard/shell/toolcontext.h"
#include "eqwizard/shell/wizardlanguagetable.h"
#include "platform/bytes.h"
#include "platform/savefile.h"
#include "platform/testsupport/hostilefile.h"
#include "platform/testsupport/testdialogs.h"

namespace {

using namespace eqwizard;

QByteArray RitaText(double stepMs, int samples, const char* header = "Time (ms),Frequency,Values") {
    QByteArray t = QByteArray(header) + "\r\n";
    for (int i = 0; i < samples; ++i) {
        const double v = i == 5 ? 1.0 : (i == 6 ? -0.25 : 0.01 * std::sin(i));
        t += QByteArray::number(i * stepMs, 'g', 10) + "," + QByteArray::number(v, 'g', 10) + "\r\n";
        if (i == 3) t += "\r\n";  // an empty line inside the data
    }
    return t;
}

std::vector<quint8> IrwBytes(int upper) {
    Platform::ByteWriter w;
    w.I32LE(upper);
    for (int i = 0; i <= upper; ++i) w.F64LE(i == 10 ? 1.0 : 0.001 * i);
    return w.Take();
}

IrResponse Small(const QString& name) {
    return {{0, 100, 200}, {-1, 0, 1}, {0, 45, 90}, name};
}

class IrImportTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir(home.path()).mkpath("AEQ/Tmp"));
        ASSERT_TRUE(QDir(home.path()).mkpath("IR"));
        context.AeqFolder = home.filePath("AEQ");
        context.BaseFolder = QStringLiteral(EQWIZARD_DATA_DIR);
        context.Language = LoadLanguageFile(context.BaseFolder);
        ir.CurrentIrName = QStringLiteral("Before");
        ASSERT_TRUE(Platform::SaveWholeFile(IrTmpPath(context.AeqFolder, "Ir.tmp"),
                                            EncodeIrFile(Small("Before"))));
        page = std::make_unique<MeasurePage>(
            context, MeasurePageControls{}, MeasurePageServices{nullptr, nullptr, nullptr, &engine},
            audio, ir, &host);
        TestSupport::MessageBoxes().Clear();
        TestSupport::FileDialogs().Clear();
    }
    QString Write(const QString& name, const QByteArray& bytes) {
        QFile f(home.filePath("IR/" + name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    bool Import(const QString& path) {
        TestSupport::FileDialogs().QueueAnswer(path);
        return page->ImportIr();
    }
    std::optional<IrResponse> Current() {
        const auto b = Platform::ReadWholeFile(IrTmpPath(context.AeqFolder, "Ir.tmp"));
        return b ? DecodeIrFile(*b) : std::nullopt;
    }

    QTemporaryDir home;
    ToolContext context;  // the page's folders and the user's decimal separator
    QWidget host;
    Platform::AeqEngine engine;
    AudioChoice audio;
    IrChoice ir;
    std::unique_ptr<MeasurePage> page;
};

TEST_F(IrImportTest, EveryKindReadsOrIsRefusedWithoutChangingTheCurrentResponse) {
    const QByteArray smaartDot = "SMAART\nFreq\tMag\tPhase\n"
                                 "20.5\t-3.25\t10.5\t1\n500.5\t------\t--\n1000.25\t0.5\t-90\t1\n";
    QByteArray smaartComma = smaartDot;
    smaartComma.replace('.', ',');
    std::vector<quint8> air3 = EncodeIrFile(Small("x"));
    air3[0] = 3;
    std::vector<quint8> air0 = EncodeIrFile(Small("x"));
    air0[2] = 0;  // N = 0
    std::vector<quint8> airHuge = EncodeIrFile(Small("x"));
    airHuge[5] = 0x7F;
    const auto bytes = [](const std::vector<quint8>& v) {
        return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
    };
    struct Case {
        const char* file;
        QByteArray content;
        qint32 decimalComma;
        bool ok;
        qint16 filterIndex;
        qint32 ritaRate;  // 0: not a RiTA file
    };
    const Case kCases[] = {
        {"dot.txt", smaartDot, 0, true, 1, 0},
        {"dot.txt", smaartDot, 1, true, 1, 0},
        {"comma.txt", smaartComma, 0, true, 1, 0},
        {"comma.txt", smaartComma, 1, true, 1, 0},
        {"two.txt", "a\nb\n", 0, false, 1, 0},
        {"r48.txt", RitaText(0.0208333, 256), 0, true, 2, 48000},
        {"r44.txt", RitaText(0.0226757, 256), 1, true, 2, 44100},
        {"rbad.txt", RitaText(0.0226757, 64) + "7,x\r\n", 0, false, 2, 0},
        {"rone.txt", RitaText(0.0226757, 1), 0, false, 2, 0},
        {"rflat.txt", "FREQUENCY,VALUES\n1,0.5\n1,0.25\n", 0, false, 2, 0},
        {"ok.irw", bytes(IrwBytes(255)), 0, true, 3, 0},
        {"nine.irw", bytes(IrwBytes(255)).left(9), 0, false, 3, 0},
        {"short.irw", bytes(IrwBytes(255)).left(100), 0, false, 3, 0},
        {"ok.air", bytes(EncodeIrFile(Small("inside"))), 0, true, 4, 0},
        {"v3.air", bytes(air3), 0, false, 4, 0},
        {"n0.air", bytes(air0), 0, false, 4, 0},
        // A finite phase no radian converts: refused before it reaches Ir.tmp.
        {"phase.txt", "SMAART\nFreq\tMag\tPhase\n20\t0\t1e308\t1\n1000\t0\t0\t1\n", 0, false, 1, 0},
        {"phase.air", bytes(EncodeIrFile({{0, 100, 200}, {-1, 0, 1}, {0, 1e308, 90}, "x"})), 0, false, 4, 0},
        {"loud.irw", [&] {
             std::vector<quint8> b = IrwBytes(255);
             Platform::ByteWriter w;
             w.F64LE(1e60);  // 1200 dB
             const std::vector<quint8> v = w.Take();
             std::copy(v.begin(), v.end(), b.begin() + 4 + 8 * 10);
             return bytes(b);
         }(), 0, false, 3, 0},
        {"huge.air", bytes(airHuge), 0, false, 4, 0},
        {"other.wav", "RIFF....", 0, false, 4, 0},
    };
    std::optional<IrResponse> smaart;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        context.DecimalComma = c.decimalComma;
        ir.CurrentIrName = QStringLiteral("Before");
        ASSERT_TRUE(Platform::SaveWholeFile(IrTmpPath(context.AeqFolder, "Ir.tmp"),
                                            EncodeIrFile(Small("Before"))));
        TestSupport::MessageBoxes().Clear();
        page->LastRitaRate = 0;
        EXPECT_EQ(Import(Write(c.file, c.content)), c.ok);
        EXPECT_EQ(ir.IrFilterIndex, c.filterIndex);
        EXPECT_EQ(page->FftHelperObj.SampleRate, 48000);
        const auto now = Current();
        ASSERT_TRUE(now);
        if (!c.ok) {
            ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
            EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, "Wrong file");
            EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Title, "ERROR");
            EXPECT_EQ(ir.CurrentIrName, "Before");
            EXPECT_EQ(now->Name, "Before");
            EXPECT_EQ(now->Freq, Small("").Freq);
            continue;
        }
        EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
        const QString title = QString::fromLatin1(c.file).chopped(4);
        EXPECT_EQ(ir.CurrentIrName, title);  // the file's title, not a stored name
        EXPECT_EQ(now->Name, title);
        if (c.ritaRate) {
            EXPECT_EQ(page->LastRitaRate, c.ritaRate);
            EXPECT_EQ(now->Freq.size(), 129u);  // 256 samples: 129 bins
            EXPECT_NEAR(now->Freq.back(), c.ritaRate / 2.0, 1e-6);
            EXPECT_EQ(page->ImportFreq, now->Freq);
        }
        if (QByteArray(c.file).endsWith(".txt") && !c.ritaRate) {
            EXPECT_EQ(now->Freq, (std::vector<double>{20.5, 500.5, 1000.25}));
            EXPECT_EQ(now->Magn, (std::vector<double>{-3.25, -3.25, 0.5}));
            EXPECT_EQ(now->Phase, (std::vector<double>{10.5, 10.5, -90}));
        }
    }
}

// Bytes of a small pseudo-random generator: the same "garbage" on every run.
QByteArray Garbage(int n, quint32 seed) {
    QByteArray b;
    for (int i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        b.append(char(seed >> 24));
    }
    return b;
}

QByteArray Bytes(const std::vector<quint8>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

// RiTA text of n samples f(i) at steps of stepMs(i) ms, "," between time and value.
QByteArray Rita(int n, const std::function<QByteArray(int)>& value,
                const std::function<double(int)>& stepMs = [](int) { return 0.0208333; }) {
    QByteArray t = "FREQUENCY,VALUES\r\n";
    double time = 0;
    for (int i = 0; i < n; ++i) {
        t += QByteArray::number(time, 'g', 10) + "," + value(i) + "\r\n";
        time += stepMs(i);
    }
    return t;
}
QByteArray RitaImpulse(int i) { return i == 5 ? "1" : QByteArray::number(0.01 * std::sin(i)); }

// SMAART text: the two header lines, then rows.
QByteArray Smaart(const QByteArray& rows) { return "SMAART\nFreq\tMag\tPhase\n" + rows; }
QByteArray SmaartRows(int n, double magDb) {
    QByteArray rows;
    for (int i = 1; i <= n; ++i)
        rows += QByteArray::number(20.0 * i) + "\t" + QByteArray::number(magDb) + "\t0\t1\n";
    return rows;
}

std::vector<quint8> Irw(const std::vector<double>& samples, qint32 upper) {
    Platform::ByteWriter w;
    w.I32LE(upper);
    for (double v : samples) w.F64LE(v);
    return w.Take();
}
std::vector<double> IrwImpulse(double peak = 1.0) {
    std::vector<double> s(256, 0.0);
    s[10] = peak;
    s[11] = -0.3 * peak;
    return s;
}

IrResponse AirResponse(double magDb, double topHz = 24000, int points = 64) {
    IrResponse r;
    for (int i = 0; i < points; ++i) {
        r.Freq.push_back(topHz * i / (points - 1));
        r.Magn.push_back(magDb);
        r.Phase.push_back(0);
    }
    return r;
}

// Each kind of corrupt measurement file in every format the import reads, from small generated
// fixtures; each is refused with the wrong-file message and leaves Ir.tmp, the current name and
// the engine's response as they were. A sound file of each format first shows that the fixture
// builders make files the import takes.
TEST_F(IrImportTest, CorruptFilesOfEveryKindAndFormatAreRefusedAndChangeNothing) {
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> irwNan = IrwImpulse();
    irwNan[40] = nan;
    IrResponse airNan = AirResponse(0);
    airNan.Magn[7] = nan;
    IrResponse airZero;
    airZero.Freq.assign(64, 0.0);
    airZero.Magn.assign(64, 0.0);
    airZero.Phase.assign(64, 0.0);
    std::vector<quint8> airLonger = EncodeIrFile(AirResponse(0));
    airLonger[2] = 70;  // N = 70: 7 points more than the arrays hold
    std::vector<quint8> airShorter = EncodeIrFile(AirResponse(0));
    airShorter[2] = 60;
    const QByteArray goodRita = Rita(256, RitaImpulse);
    const QByteArray goodSmaart = Smaart(SmaartRows(8, -3));

    struct Case {
        const char* kind;
        const char* file;
        QByteArray content;
        bool ok;
    };
    const Case kCases[] = {
        {"sound", "rita.txt", goodRita, true},
        {"sound", "smaart.txt", goodSmaart, true},
        {"sound", "wiz.irw", Bytes(Irw(IrwImpulse(), 255)), true},
        {"sound", "aeq.air", Bytes(EncodeIrFile(AirResponse(-3, 24000, 256))), true},
        // All-zero samples, and a capture whose loudest point is near silence.
        {"zero", "rita.txt", Rita(64, [](int) { return QByteArray("0"); }), false},
        {"zero", "rita.txt", Rita(64, [](int i) { return QByteArray(i == 5 ? "1e-7" : "0"); }),
         false},
        {"zero", "smaart.txt", Smaart(QByteArray("0\t0\t0\t0\n").repeated(8)), false},
        {"zero", "smaart.txt", Smaart(SmaartRows(8, -200)), false},
        {"zero", "wiz.irw", Bytes(Irw(std::vector<double>(256, 0.0), 255)), false},
        {"zero", "wiz.irw", Bytes(Irw(IrwImpulse(1e-6), 255)), false},
        {"zero", "aeq.air", Bytes(EncodeIrFile(airZero)), false},
        {"zero", "aeq.air", Bytes(EncodeIrFile(AirResponse(-200))), false},
        // No numbers.
        {"no numbers", "rita.txt", "FREQUENCY,VALUES\r\n", false},
        {"no numbers", "rita.txt", Rita(64, [](int) { return QByteArray("x"); }), false},
        {"no numbers", "smaart.txt", Smaart(QByteArray("--\t--\t--\t--\n").repeated(8)), false},
        {"no numbers", "wiz.irw", "", false},
        {"no numbers", "aeq.air", "", false},
        // Cut short in the middle of a row or a block.
        {"truncated", "rita.txt", goodRita + "1.3541", false},
        {"truncated", "smaart.txt", goodSmaart + "1000.25\t-3.", false},
        {"truncated", "wiz.irw", Bytes(Irw(IrwImpulse(), 255)).left(1000), false},
        {"truncated", "aeq.air", Bytes(EncodeIrFile(AirResponse(-3))).left(800), false},
        // Counts that do not match what follows.
        {"wrong counts", "rita.txt",
         Rita(64, [](int i) { return i == 30 ? QByteArray() : RitaImpulse(i); }), false},
        {"wrong counts", "smaart.txt", Smaart(SmaartRows(4, -3) + "100\n" + SmaartRows(4, -3)),
         false},
        {"wrong counts", "wiz.irw", Bytes(Irw(IrwImpulse(), 300)), false},
        {"wrong counts", "wiz.irw", Bytes(Irw(IrwImpulse(), 200)), false},
        {"wrong counts", "aeq.air", Bytes(airLonger), false},
        {"wrong counts", "aeq.air", Bytes(airShorter), false},
        // NaN.
        {"nan", "rita.txt",
         Rita(64, [](int i) { return i == 9 ? QByteArray("nan") : RitaImpulse(i); }), false},
        {"nan", "smaart.txt", Smaart(SmaartRows(4, -3) + "100\tNaN\t0\t1\n"), false},
        {"nan", "smaart.txt", Smaart(SmaartRows(4, -3) + "100\t-3\t1.#IND\t1\n"), false},
        {"nan", "wiz.irw", Bytes(Irw(irwNan, 255)), false},
        {"nan", "aeq.air", Bytes(EncodeIrFile(airNan)), false},
        // A single sample or point.
        {"single", "rita.txt", Rita(1, RitaImpulse), false},
        {"single", "smaart.txt", Smaart(SmaartRows(1, -3)), false},
        {"single", "wiz.irw", Bytes(Irw({1.0}, 0)), false},
        {"single", "aeq.air", Bytes(EncodeIrFile({{100}, {-3}, {0}, "x"}, 1)), false},
        // A wrong rate: the first time step belies the rest, a rate far outside audio, a
        // frequency axis far beyond any rate. (A Wiz file has no rate: it is 48000 Hz.)
        {"wrong rate", "rita.txt",
         Rita(64, RitaImpulse, [](int i) { return i == 0 ? 0.1 : 0.0208333; }), false},
        {"wrong rate", "rita.txt", Rita(64, RitaImpulse, [](int) { return 1.0; }), false},
        {"wrong rate", "smaart.txt", Smaart("20\t-3\t0\t1\n2000000\t-3\t0\t1\n"), false},
        {"wrong rate", "aeq.air", Bytes(EncodeIrFile(AirResponse(-3, 2.4e7))), false},
        // Too short for the engine to design from: less than 2 ms after the peak.
        {"too short", "rita.txt", Rita(64, RitaImpulse), false},
        {"too short", "aeq.air", Bytes(EncodeIrFile(AirResponse(-3))), false},
        // A line longer than any export holds: a cell of 5000 digits (a number all the same), a
        // header line, a RiTA sample.
        {"too long", "smaart.txt",
         Smaart(SmaartRows(4, -3) + "100\t-3\t0\t" + QByteArray(5000, '0') +
                "\n120\t-3\t0\t1\n140\t-3\t0\t1\n160\t-3\t0\t1\n"),
         false},
        {"too long", "smaart.txt",
         "SMAART " + QByteArray(5000, 'x') + "\nFreq\tMag\tPhase\n" + SmaartRows(8, -3), false},
        {"too long", "rita.txt",
         Rita(256, [](int i) { return i == 100 ? QByteArray(5000, '0') : RitaImpulse(i); }), false},
        // Binary garbage, also after a sound header.
        {"garbage", "rita.txt", "FREQUENCY,VALUES\r\n" + Garbage(2000, 1), false},
        {"garbage", "smaart.txt", Garbage(2000, 2), false},
        {"garbage", "wiz.irw", Garbage(2052, 3), false},
        {"garbage", "wiz.irw", Bytes(Irw({}, 255)) + Garbage(2048, 4), false},
        {"garbage", "aeq.air", Garbage(2000, 5), false},
        {"garbage", "aeq.air",
         Bytes(EncodeIrFile(AirResponse(-3))).left(6) + Garbage(1536, 6) +
             Bytes(EncodeIrFile(AirResponse(-3))).right(2),
         false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.file);
        ir.CurrentIrName = QStringLiteral("Before");
        ASSERT_TRUE(Platform::SaveWholeFile(IrTmpPath(context.AeqFolder, "Ir.tmp"),
                                            EncodeIrFile(Small("Before"))));
        const auto engineIr = engine.Inputs().ir;
        TestSupport::MessageBoxes().Clear();
        EXPECT_EQ(Import(Write(c.file, c.content)), c.ok);
        const auto now = Current();
        ASSERT_TRUE(now);
        if (c.ok) {
            EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
            EXPECT_NE(engine.Inputs().ir, engineIr);
            continue;
        }
        ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, "Wrong file");
        EXPECT_EQ(ir.CurrentIrName, "Before");
        EXPECT_EQ(now->Name, "Before");
        EXPECT_EQ(now->Magn, Small("").Magn);
        EXPECT_EQ(engine.Inputs().ir, engineIr);
    }
}

// Blank lines are neither headers nor rows, wherever they are: CR CR LF line ends (a blank line
// after every line), a blank line before the headers, between the rows and at the end. The
// points are the file's rows, none made up from its column titles.
TEST_F(IrImportTest, SmaartBlankLinesAreNeitherHeadersNorRows) {
    const QByteArray plain = Smaart(SmaartRows(8, -3));
    struct Case {
        const char* what;
        QByteArray text;
    };
    const Case kCases[] = {
        {"plain", plain},
        {"CR CR LF", QByteArray(plain).replace("\n", "\r\r\n")},
        {"blank first", "\r\n" + plain},
        {"blank between", QByteArray(plain).replace("\t1\n", "\t1\n\n")},
        {"blank last", plain + "\n \n\t\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Import(Write("blank.txt", c.text)));
        const auto now = Current();
        ASSERT_TRUE(now);
        ASSERT_EQ(now->Freq.size(), 8u);
        EXPECT_EQ(now->Freq.front(), 20);
        EXPECT_EQ(now->Magn.front(), -3);
    }
}

// Silence is refused by the check every response passes on its way to the engine, so a
// measured capture that is near-silent never reaches it either.
TEST(ResponseCheckTest, SilentSamplesAndResponsesAreRefused) {
    std::vector<double> f, m, p;
    QString why;
    EXPECT_FALSE(Platform::Aeq::SamplesToResponse(std::vector<double>(512, 0.0), f, m, p, &why));
    EXPECT_TRUE(why.contains("silent"));
    std::vector<double> quiet(512, 0.0);
    quiet[3] = 5e-6;  // -106 dB
    EXPECT_FALSE(Platform::Aeq::SamplesToResponse(quiet, f, m, p, &why));
    EXPECT_TRUE(why.contains("silent")) << why.toStdString();
    quiet[3] = 2e-5;  // -94 dB: quiet, but a measurement
    EXPECT_TRUE(Platform::Aeq::SamplesToResponse(quiet, f, m, p, &why)) << why.toStdString();

    const IrResponse silent = AirResponse(-150);
    EXPECT_TRUE(Platform::Aeq::CheckResponse(silent.Freq, silent.Magn, silent.Phase).contains("silent"));
    Platform::AeqEngine engine;
    std::vector<double> sf = silent.Freq, sm = silent.Magn, sp = silent.Phase;
    EXPECT_EQ(engine.SetIrResponse(sf, sm, sp), Platform::kAeqRefused);
    EXPECT_EQ(engine.Inputs().ir, nullptr);
}

TEST_F(IrImportTest, RitaMovesThePeakToTimeZeroAndNegativePeaksWinOnlyWhenFirst) {
    // A lone impulse at sample 5: after alignment every phase is 0.
    QByteArray t = "FREQUENCY,VALUES\n";
    for (int i = 0; i < 32; ++i) t += QByteArray::number(i * 0.0208333, 'g', 8) + "," + (i == 5 ? "1" : "0") + "\n";
    FftHelper fft;
    qint32 fs = 0;
    const auto r = ReadRitaIr(t, fft, fs);
    ASSERT_TRUE(r);
    for (double p : r->Phase) EXPECT_NEAR(p, 0.0, 1e-6);
    // Negative peak first and more than twice the positive one: aligned on it (phase 180).
    t = "FREQUENCY,VALUES\n";
    for (int i = 0; i < 32; ++i)
        t += QByteArray::number(i * 0.0208333, 'g', 8) + "," + (i == 3 ? "-1" : i == 9 ? "0.4" : "0") + "\n";
    const auto n = ReadRitaIr(t, fft, fs);
    ASSERT_TRUE(n);
    EXPECT_NEAR(std::abs(n->Phase[1]), 180.0, 30.0);
    EXPECT_EQ(fft.SampleRate, 48000);
}

TEST_F(IrImportTest, ExportThenImportGivesEqualArraysUnderTheNewName) {
    ASSERT_TRUE(Import(Write("ok.irw", QByteArray(reinterpret_cast<const char*>(IrwBytes(511).data()), 4 + 8 * 512))));
    const auto before = Current();
    ASSERT_TRUE(before);
    const QString out = home.filePath("IR/speaker.air");
    TestSupport::FileDialogs().QueueAnswer(out);
    ASSERT_TRUE(page->ExportIr());
    EXPECT_EQ(ir.CurrentIrName, "speaker");
    EXPECT_EQ(Current()->Name, "ok");  // Ir.tmp keeps its name
    ASSERT_TRUE(Import(out));
    const auto after = Current();
    EXPECT_EQ(after->Freq, before->Freq);
    EXPECT_EQ(after->Magn, before->Magn);
    EXPECT_EQ(after->Phase, before->Phase);
    // Cancelled dialogs change nothing and say nothing.
    TestSupport::MessageBoxes().Clear();
    EXPECT_FALSE(page->ImportIr());
    EXPECT_FALSE(page->ExportIr());
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
}

// A file larger than its kind can be is refused from its size, before any byte is read; a binary
// file whose head is of another version or fixes another size (the file at the largest size of
// its kind, so a reader that read on would read it all) after its head alone. Sparse files cost
// no disk.
TEST_F(IrImportTest, FilesAreRefusedFromTheirSizeOrHeadBeforeTheRestIsRead) {
    const QByteArray smaart = "SMAART\nFreq\tMag\tPhase\n20\t0\t0\t1\n1000\t0\t0\t1\n";
    const auto le = [](std::initializer_list<int> bytes) {
        QByteArray b;
        for (int v : bytes) b += char(v);
        return b;
    };
    const struct {
        const char* file;
        QByteArray head;
        qint64 size;
    } kCases[] = {{"large.txt", smaart, kMaxIrTextFileBytes + 1},
                  {"large.irw", smaart, kMaxIrwFileBytes + 1},
                  {"large.air", smaart, kMaxIrFileBytes + 1},
                  {"1 GB.irw", le({255, 0, 0, 0}), qint64(1) << 30},
                  {"two samples.irw", le({1, 0, 0, 0}), kMaxIrwFileBytes},
                  {"version 3.air", le({3, 0, 0, 0, 0, 0}), kMaxIrFileBytes}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file);
        ir.CurrentIrName = QStringLiteral("Before");
        ASSERT_TRUE(Platform::SaveWholeFile(IrTmpPath(context.AeqFolder, "Ir.tmp"),
                                            EncodeIrFile(Small("Before"))));
        TestSupport::MessageBoxes().Clear();
        const QString path = home.filePath("IR/" + QString::fromLatin1(c.file));
        ASSERT_TRUE(TestSupport::WriteSparseFile(path, c.head, c.size));
        const qint64 readBefore = TestSupport::BytesReadSoFar();
        EXPECT_FALSE(Import(path));
        EXPECT_LT(TestSupport::BytesReadSoFar() - readBefore, 4096);
        ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, "Wrong file");
        EXPECT_EQ(ir.CurrentIrName, "Before");
        ASSERT_TRUE(Current());
        EXPECT_EQ(Current()->Name, "Before");
        QFile::remove(path);
    }
}

TEST(IrFileTest, EveryTruncatedPrefixIsRefused) {
    const auto full = EncodeIrFile(Small("name"));
    ASSERT_EQ(full.size(), 2u + 4 + 24 * 3 + 2 + 8);
    ASSERT_TRUE(DecodeIrFile(full));
    for (std::size_t n = 0; n < full.size(); ++n)
        EXPECT_FALSE(DecodeIrFile(std::span(full).first(n))) << n;
    auto longer = full;
    longer.push_back(0);
    EXPECT_FALSE(DecodeIrFile(longer));
}

}  // namespace
