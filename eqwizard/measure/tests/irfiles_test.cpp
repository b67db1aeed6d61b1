// Impulse-response import and export through the measure page: every file kind read from small
// fixture files, what a refused file leaves alone, and the binary file's bounds.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <cmath>

#include "eqwizard/measure/ffthelper.h"
#include "eqwizard/measure/irfiles.h"
#include "eqwizard/measure/measurepage.h"
#include "eqwizard/shell/modcommon.h"
#include "eqwizard/shell/modlanguage.h"
#include "eqwizard/widgets/modaeqcommon.h"
#include "platform/aeq/aeqengine.h"
#include "platform/bytes.h"
#include "platform/savefile.h"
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
        ModCommon::AeqFolder = home.filePath("AEQ");
        ModCommon::BaseFolder = QStringLiteral(EQWIZARD_DATA_DIR);
        ModLanguage::LoadLanguageFile();
        ModAEQCommon::IrFilterIndex = 0;
        ModAEQCommon::CurrentIrName = QStringLiteral("Before");
        ASSERT_TRUE(Platform::SaveWholeFile(IrTmpPath("Ir.tmp"), EncodeIrFile(Small("Before"))));
        page = std::make_unique<MeasurePage>(MeasurePageControls{}, MeasurePageServices{
                                                 nullptr, nullptr, nullptr, &engine}, &host);
        TestSupport::MessageBoxes().Clear();
        TestSupport::FileDialogs().Clear();
    }
    void TearDown() override {
        ModCountry::DecimalComma = 0;
        ModCommon::ResetState();
        ModLanguage::ResetState();
        ModAEQCommon::CurrentIrName.clear();
        ModAEQCommon::IrFilterIndex = 0;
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
        const auto b = Platform::ReadWholeFile(IrTmpPath("Ir.tmp"));
        return b ? DecodeIrFile(*b) : std::nullopt;
    }

    QTemporaryDir home;
    QWidget host;
    Platform::AeqEngine engine;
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
        {"r48.txt", RitaText(0.0208333, 64), 0, true, 2, 48000},
        {"r44.txt", RitaText(0.0226757, 64), 1, true, 2, 44100},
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
        ModCountry::DecimalComma = c.decimalComma;
        ModAEQCommon::CurrentIrName = QStringLiteral("Before");
        ASSERT_TRUE(Platform::SaveWholeFile(IrTmpPath("Ir.tmp"), EncodeIrFile(Small("Before"))));
        TestSupport::MessageBoxes().Clear();
        page->LastRitaRate = 0;
        EXPECT_EQ(Import(Write(c.file, c.content)), c.ok);
        EXPECT_EQ(ModAEQCommon::IrFilterIndex, c.filterIndex);
        EXPECT_EQ(page->FftHelperObj.SampleRate, 48000);
        const auto now = Current();
        ASSERT_TRUE(now);
        if (!c.ok) {
            ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
            EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, "Wrong file");
            EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Title, "ERROR");
            EXPECT_EQ(ModAEQCommon::CurrentIrName, "Before");
            EXPECT_EQ(now->Name, "Before");
            EXPECT_EQ(now->Freq, Small("").Freq);
            continue;
        }
        EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
        const QString title = QString::fromLatin1(c.file).chopped(4);
        EXPECT_EQ(ModAEQCommon::CurrentIrName, title);  // the file's title, not a stored name
        EXPECT_EQ(now->Name, title);
        if (c.ritaRate) {
            EXPECT_EQ(page->LastRitaRate, c.ritaRate);
            EXPECT_EQ(now->Freq.size(), 33u);  // 64 samples: 33 bins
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
    EXPECT_EQ(ModAEQCommon::CurrentIrName, "speaker");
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

// A file larger than its kind can be is refused from its size, before any byte is read.
TEST_F(IrImportTest, FilesLargerThanTheirKindAreRefusedFromTheirSize) {
    const struct {
        const char* file;
        qint64 size;
    } kCases[] = {{"large.txt", kMaxIrTextFileBytes + 1},
                  {"large.irw", kMaxIrwFileBytes + 1},
                  {"large.air", kMaxIrFileBytes + 1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file);
        ModAEQCommon::CurrentIrName = QStringLiteral("Before");
        ASSERT_TRUE(Platform::SaveWholeFile(IrTmpPath("Ir.tmp"), EncodeIrFile(Small("Before"))));
        TestSupport::MessageBoxes().Clear();
        QFile f(Write(c.file, "SMAART\nFreq\tMag\tPhase\n20\t0\t0\t1\n1000\t0\t0\t1\n"));
        ASSERT_TRUE(f.resize(c.size));  // sparse: costs no disk
        EXPECT_FALSE(Import(f.fileName()));
        ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, "Wrong file");
        EXPECT_EQ(ModAEQCommon::CurrentIrName, "Before");
        ASSERT_TRUE(Current());
        EXPECT_EQ(Current()->Name, "Before");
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
