// The session state files: golden bytes and sizes, round trips, and damaged copies (every
// truncation, huge counts, a wrong tag) loading as absent; the audio choice and session files
// refused from their tag or size before the rest is read; and the audio choice and session a
// user made in one run of the tool chosen again at the next start.
#include "eqwizard/app/statefiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <functional>

#include "eqwizard/app/designparams.h"
#include "eqwizard/app/statefilestore.h"
#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/measure/irfiles.h"
#include "eqwizard/measure/measurepage.h"
#include "eqwizard/widgets/captionlabel.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "platform/savefile.h"
#include "platform/testsupport/hostilefile.h"

namespace {

using namespace StateFiles;

std::string Hex(const Bytes& b) {
    std::string s;
    char buf[4];
    for (quint8 v : b) {
        std::snprintf(buf, sizeof buf, "%02X", v);
        if (!s.empty()) s += ' ';
        s += buf;
    }
    return s;
}

eqwizard::GridRows SampleRows(int count) {
    eqwizard::GridRows rows;
    for (int i = 0; i < count; ++i)
        rows.Rows.push_back({QString::number(100 * i), "1/3", i % 2 ? "OFF" : "½", qint16(i < 3 ? -1 : 0),
                             qint16(i == 1 ? -1 : 0), qint16(i == 2 ? -1 : 0)});
    rows.LastRow = 2;
    rows.CurrentRow = 1;
    rows.MaxRow = qint16(count - 1);
    return rows;
}

bool SameRows(const eqwizard::GridRows& a, const eqwizard::GridRows& b) {
    if (a.Rows.size() != b.Rows.size() || a.LastRow != b.LastRow ||
        a.CurrentRow != b.CurrentRow || a.MaxRow != b.MaxRow)
        return false;
    for (std::size_t i = 0; i < a.Rows.size(); ++i) {
        const auto &x = a.Rows[i], &y = b.Rows[i];
        if (x.Col1 != y.Col1 || x.Col2 != y.Col2 || x.Col3 != y.Col3 || x.RowAdded != y.RowAdded ||
            x.RowEnabled != y.RowEnabled || x.RowSelected != y.RowSelected)
            return false;
    }
    return true;
}

TEST(StateFilesTest, GoldenBytesAndRecordSizes) {
    EXPECT_EQ(Hex(EncodeParam({1, 2, 20.0})),
              "03 00 01 00 00 00 02 00 00 00 00 00 00 00 00 00 34 40");
    DeviceViewRecord d;
    d.PlotView = 2;
    d.FirLatencySamples = 466;
    d.ShowCorrPoints = {-1, 0};
    d.ModelCode = 3;
    EXPECT_EQ(Hex(EncodeDevice(d)), "0C 00 02 00 00 00 00 00 D2 01 FF FF 00 00 03 00");
    EXPECT_EQ(Hex(EncodeAsio({1, -1, 2})), "0E 00 01 00 FF FF 02 00");
    EXPECT_EQ(Hex(EncodeExtra("Ses 1")), "0E 00 53 65 73 20 31");
    EXPECT_EQ(Hex(EncodeIr({{0.5}, {0.0}, {-1.0}, "Aé"})),
              "02 00 00 00 00 00 00 00 00 00 00 00 E0 3F 00 00 00 00 00 00 00 00 "
              "00 00 00 00 00 00 F0 BF 02 00 41 00 E9 00");
    // Tag plus the record's documented size.
    EXPECT_EQ(EncodeIrCut({}).size(), 2u + 82);
    EXPECT_EQ(EncodeFir({}).size(), 2u + 22);
    EXPECT_EQ(EncodeIir({}).size(), 2u + 24 + 2);
    // Grid rows without rows: dimensions, count, bound, the three counters.
    constexpr std::size_t kNoRows = 2 + 4 + 4 + 3 * 2;
    EXPECT_EQ(EncodeCorr(kMagnCorrTag, {}).size(), 2u + 262 + kNoRows);
    EXPECT_EQ(EncodePostPeq({}).size(), 2u + 10 * 30 + kNoRows + 2 + 2 + 2);
    EXPECT_EQ(EncodePeq({}).size(), 2u + 14 + 10 * 30 + 2 * kNoRows + 2 + 2 + 2 + 2 + 3 * 8);
    // One empty grid row: three empty texts and three flags.
    CorrFile oneRow;
    oneRow.Rows.Rows.resize(1);
    EXPECT_EQ(EncodeCorr(kPhaseCorrTag, oneRow).size(), 2u + 262 + kNoRows + 12);
    // The default response: 6001 points, the name "Default".
    IrFile ir;
    for (int i = 0; i <= 6000; ++i) ir.First.push_back(4.0 * i);
    ir.Second.assign(6001, 0.0);
    ir.Third.assign(6001, 0.0);
    ir.Name = "Default";
    const Bytes irBytes = EncodeIr(ir);
    EXPECT_EQ(irBytes.size(), 2u + 4 + 3 * 6001 * 8 + 2 + 7 * 2);
    EXPECT_EQ(Hex(Bytes(irBytes.begin() + 2, irBytes.begin() + 6)), "70 17 00 00");
    // Arrays of different lengths encode nothing.
    EXPECT_TRUE(EncodeIr({{1.0, 2.0}, {0.0}, {0.0}, ""}).empty());
}

TEST(StateFilesTest, RoundTripsAndDamagedCopies) {
    PeqFile peq;
    peq.Header = {-1, -3.5, 2};
    for (int i = 0; i < kBands; ++i) peq.Bands[std::size_t(i)] = {qint16(i % 2 ? -1 : 0), i, 100.0 * (i + 1), -i * 0.5, 1.4};
    peq.EqRows = SampleRows(10);
    peq.SegRows = SampleRows(40);
    peq.Modified = -1;
    peq.PresetIndex = 3;
    peq.PresetName = "Voix ü 中";
    peq.SegStart = {20, 200, 2000};
    peq.SegStop = {200, 2000, 20000};
    peq.SegSlope = {-1, 0, 1.5};
    SmoothFile smooth;  // a single band: one Double per array
    smooth.Start = {0};
    smooth.Stop = {24000};
    smooth.Octave = {0};
    smooth.Rows = SampleRows(31);
    CorrFile corr;
    corr.Corr = {-1, 0, -1, 300, 8000, {}};
    corr.Corr.Bands[9] = {1000, 1, 0.333};
    corr.Rows = SampleRows(10);

    const auto peqBack = DecodePeq(EncodePeq(peq));
    ASSERT_TRUE(peqBack);
    EXPECT_EQ(peqBack->Header, peq.Header);
    EXPECT_EQ(peqBack->Bands, peq.Bands);
    EXPECT_TRUE(SameRows(peqBack->EqRows, peq.EqRows));
    EXPECT_TRUE(SameRows(peqBack->SegRows, peq.SegRows));
    EXPECT_EQ(peqBack->PresetName, peq.PresetName);
    EXPECT_EQ(peqBack->SegSlope, peq.SegSlope);
    EXPECT_EQ(peqBack->Modified, -1);
    const auto smoothBack = DecodeSmooth(kSmoothMagnTag, EncodeSmooth(kSmoothMagnTag, smooth));
    ASSERT_TRUE(smoothBack);
    EXPECT_EQ(smoothBack->Stop, smooth.Stop);
    EXPECT_TRUE(SameRows(smoothBack->Rows, smooth.Rows));
    const auto corrBack = DecodeCorr(kPhaseCorrTag, EncodeCorr(kPhaseCorrTag, corr));
    ASSERT_TRUE(corrBack);
    EXPECT_EQ(corrBack->Corr, corr.Corr);
    IrCutRecord cut{-1, -0.02, 0.1, -0.01, 0.08, -0.005, 0.005, 0, 0, 12, 25};
    EXPECT_EQ(DecodeIrCut(EncodeIrCut(cut)), cut);
    FirOptionRecord fir{1024, 9.7, 0, -1, -1, 0, -1};
    EXPECT_EQ(DecodeFir(EncodeFir(fir)), fir);
    EXPECT_EQ(DecodeParam(EncodeParam({1, 2, 12.5})), (AeqModeRecord{1, 2, 12.5}));

    // Every file: each shorter copy, a byte more, and another tag load as absent.
    struct Case {
        const char* what;
        Bytes bytes;
        std::function<bool(In)> loads;
    };
    const Case kCases[] = {
        {"Peq", EncodePeq(peq), [](In b) { return DecodePeq(b).has_value(); }},
        {"PostPeq", EncodePostPeq({}), [](In b) { return DecodePostPeq(b).has_value(); }},
        {"Smooth", EncodeSmooth(kSmoothPhaseTag, smooth),
         [](In b) { return DecodeSmooth(kSmoothPhaseTag, b).has_value(); }},
        {"Corr", EncodeCorr(kMagnCorrTag, corr),
         [](In b) { return DecodeCorr(kMagnCorrTag, b).has_value(); }},
        {"Ir", EncodeIr({{1, 2}, {3, 4}, {5, 6}, "x"}), [](In b) { return DecodeIr(b).has_value(); }},
        {"Iir", EncodeIir({}), [](In b) { return DecodeIir(b).has_value(); }},
        {"Device", EncodeDevice({}), [](In b) { return DecodeDevice(b).has_value(); }},
        {"Asio", EncodeAsio({}), [](In b) { return DecodeAsio(b).has_value(); }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.loads(c.bytes));
        for (std::size_t n = 0; n < c.bytes.size(); ++n)
            ASSERT_FALSE(c.loads(In(c.bytes).first(n))) << n;
        Bytes longer = c.bytes;
        longer.push_back(0);
        EXPECT_FALSE(c.loads(longer));
        Bytes otherTag = c.bytes;
        otherTag[0] = 3 == otherTag[0] ? 4 : 3;
        EXPECT_FALSE(c.loads(otherTag));
    }
}

// Ir.tmp is the binary response file; the state file alone also takes a single point.
TEST(StateFilesTest, IrTmpIsTheResponseFileFormat) {
    const IrFile three{{10, 20, 30}, {-1, 0, 1}, {90, 0, -90}, "Mic ü"};
    const Bytes bytes = EncodeIr(three);
    EXPECT_EQ(bytes, eqwizard::EncodeIrFile({three.First, three.Second, three.Third, three.Name}));
    const auto asResponse = eqwizard::DecodeIrFile(bytes);
    ASSERT_TRUE(asResponse);
    EXPECT_EQ(asResponse->Phase, three.Third);
    EXPECT_EQ(asResponse->Name, three.Name);

    const Bytes one = EncodeIr({{1}, {2}, {3}, ""});
    ASSERT_FALSE(one.empty());
    EXPECT_TRUE(DecodeIr(one));
    EXPECT_FALSE(eqwizard::DecodeIrFile(one));
    EXPECT_TRUE(eqwizard::EncodeIrFile({{1}, {2}, {3}, ""}).empty());
    Bytes version3 = bytes;
    version3[0] = 3;
    EXPECT_FALSE(DecodeIr(version3));
}

TEST(StateFilesTest, HugeCountsAreRefusedBeforeAnyAllocation) {
    // Ir.tmp claiming 2^31-1 points; a grid claiming 2^31-1 rows; a segment list of 32767.
    Bytes ir = EncodeIr({{1}, {2}, {3}, ""});
    ir[2] = ir[3] = ir[4] = 0xFF;
    ir[5] = 0x7F;
    EXPECT_FALSE(DecodeIr(ir));
    Bytes corr = EncodeCorr(kMagnCorrTag, {});
    const std::size_t rowCount = 2 + 262 + 2;
    corr[rowCount] = corr[rowCount + 1] = corr[rowCount + 2] = 0xFF;
    corr[rowCount + 3] = 0x7F;
    EXPECT_FALSE(DecodeCorr(kMagnCorrTag, corr));
    Bytes smooth = EncodeSmooth(kSmoothMagnTag, {});
    smooth[2] = 0xFF;
    smooth[3] = 0x7F;
    EXPECT_FALSE(DecodeSmooth(kSmoothMagnTag, smooth));
    Bytes negative = EncodeSmooth(kSmoothMagnTag, {});
    negative[3] = 0x80;
    EXPECT_FALSE(DecodeSmooth(kSmoothMagnTag, negative));
}

}  // namespace

namespace {

using namespace ToolTest;

// Opens audio combo Index of the measure page by a click and chooses the last item of its list.
void PickLast(WizardWindow* w, int combo) {
    ASSERT_TRUE(UserDriver::Click(w->Controls.ComboAsio[std::size_t(combo)]));
    QMenu* menu = w->PageMeasure->MenuAsio;
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
    const auto actions = menu->actions();
    ASSERT_FALSE(actions.isEmpty());
    ASSERT_TRUE(UserDriver::ChooseMenuItem(actions.back()->text()));
}

// The audio choice and the last session's name are judged from their tag and their size before
// the rest is read: a file of another kind at the largest size a state file may have (a reader
// that read on would read it all), a file beyond the one size or the longest folder name its
// kind holds, and a sparse 1 GB file are refused and change nothing; the longest name loads.
TEST(StateFilesTest, AudioAndSessionFilesAreJudgedFromTheirHead) {
    QTemporaryDir aeq;
    ASSERT_TRUE(aeq.isValid() && QDir(aeq.path()).mkpath("Tmp"));
    const QString tmp = aeq.filePath("Tmp");
    const QByteArray name255(255, 'n');
    struct Case {
        const char* file;
        QByteArray head;
        qint64 size;
        bool loads;
    };
    const Case kCases[] = {
        {"Asio.tmp", QByteArray("\x02\x00\x01\x00\x01\x00\x01\x00", 8),
         StateFileStore::kMaxTmpFileBytes, false},
        {"Asio.tmp", QByteArray("\x0E\x00\x01\x00\x01\x00\x01\x00", 8), 9, false},
        {"Asio.tmp", QByteArray("\x0E\x00\x01\x00\x01\x00\x01\x00", 8), qint64(1) << 30, false},
        {"Asio.tmp", QByteArray("\x0E\x00\x01\x00\x01\x00\x01\x00", 8), 8, true},
        {"extra.tmp", QByteArray("\x03\x00Kept", 6), StateFileStore::kMaxTmpFileBytes, false},
        {"extra.tmp", QByteArray("\x0E\x00", 2) + name255 + 'n', 2 + 256, false},
        {"extra.tmp", QByteArray("\x0E\x00Kept", 6), qint64(1) << 30, false},
        {"extra.tmp", QByteArray("\x0E\x00", 2) + name255, 2 + 255, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.file << " " << c.size);
        eqwizard::AudioChoice audio;
        const QString path = aeq.filePath(QStringLiteral("Tmp/") + c.file);
        ASSERT_TRUE(TestSupport::WriteSparseFile(path, c.head, c.size));
        const qint64 readBefore = TestSupport::BytesReadSoFar();
        const bool asio = QString::fromLatin1(c.file) == "Asio.tmp";
        std::optional<QString> last;
        if (asio)
            EXPECT_EQ(StateFileStore::LoadAsioTmp(tmp, audio), c.loads);
        else
            EXPECT_EQ((last = StateFileStore::LoadExtraTmp(tmp)).has_value(), c.loads);
        EXPECT_LT(TestSupport::BytesReadSoFar() - readBefore, 4096);
        EXPECT_EQ(audio.DriverIndex, asio && c.loads ? 1 : -1);
        EXPECT_EQ(last, !asio && c.loads ? std::optional<QString>(name255) : std::nullopt);
        QFile::remove(path);
    }
}

// A design record of its own kind has one size: a longer one, at the largest size a state file
// may have (so a reader that read on would read it all), is refused from its size, unread, and
// named damaged; one of its size loads.
TEST(StateFilesTest, DesignRecordsLongerThanTheirOneSizeAreRefusedUnread) {
    QTemporaryDir aeq;
    ASSERT_TRUE(aeq.isValid() && QDir(aeq.path()).mkpath("Tmp"));
    const QString tmp = aeq.filePath("Tmp");
    const auto q = [](const Bytes& b) {
        return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
    };
    const struct {
        const char* file;
        QByteArray record;
    } kCases[] = {
        {"Device.tmp", q(EncodeDevice({}))}, {"IrCutParam.tmp", q(EncodeIrCut({}))},
        {"AeqFir.tmp", q(EncodeFir({}))},    {"AeqIir.tmp", q(EncodeIir({}))},
        {"Param.tmp", q(EncodeParam({}))},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file);
        const QString path = aeq.filePath(QStringLiteral("Tmp/") + c.file);
        ASSERT_TRUE(TestSupport::WriteSparseFile(path, c.record, StateFileStore::kMaxTmpFileBytes));
        const qint64 readBefore = TestSupport::BytesReadSoFar();
        EXPECT_EQ(eqwizard::LoadSavedDesignState(tmp).Damaged, QStringList{c.file});
        EXPECT_LT(TestSupport::BytesReadSoFar() - readBefore, 4096);
        ASSERT_TRUE(TestSupport::WriteSparseFile(path, c.record, c.record.size()));
        EXPECT_TRUE(eqwizard::LoadSavedDesignState(tmp).Damaged.isEmpty());
        QFile::remove(path);
    }
}

// The audio interface and channels a user chose and the session made current are written at exit
// (Asio.tmp, extra.tmp) and chosen and current again at the next start; an Asio.tmp of another
// kind chooses nothing.
TEST_F(ToolFolderTest, AudioChoiceAndSessionOfOneRunAreThoseOfTheNext) {
    auto tool = StartTool();
    WizardWindow* w = tool->Wizard();
    ASSERT_TRUE(Exposed(w));
    ASSERT_TRUE(ShowPage(w, 1));
    for (int combo : {0, 1, 2}) PickLast(w, combo);
    ASSERT_TRUE(w->Audio.Complete());
    const std::array<QString, 3> chosen{w->Controls.ComboAsio[0]->MyCaption,
                                        w->Controls.ComboAsio[1]->MyCaption,
                                        w->Controls.ComboAsio[2]->MyCaption};
    const std::array<qint16, 3> indexes{w->Audio.DriverIndex, w->Audio.InputChannel,
                                        w->Audio.OutputChannel};
    AnswerNameEntry({QStringLiteral("Kept")});
    ASSERT_TRUE(UserDriver::Click(w->Image(QStringLiteral("ToolbarNewSession"))));
    ASSERT_EQ(w->SessionFolders.CurrentSessionName, "Kept");
    EndTool(tool);
    ASSERT_TRUE(QFile::exists(home.filePath("AEQ/Tmp/Asio.tmp")));
    ASSERT_TRUE(QFile::exists(home.filePath("AEQ/Tmp/extra.tmp")));

    tool = StartTool();
    w = tool->Wizard();
    ASSERT_TRUE(Exposed(w));
    EXPECT_EQ(w->SessionFolders.CurrentSessionName, "Kept");
    ASSERT_TRUE(ShowPage(w, 2));
    EXPECT_EQ(w->Controls.ComboLabelSession->MyCaption, "Kept");
    ASSERT_TRUE(ShowPage(w, 1));
    EXPECT_EQ((std::array<qint16, 3>{w->Audio.DriverIndex, w->Audio.InputChannel,
                                     w->Audio.OutputChannel}),
              indexes);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w->Controls.ComboAsio[std::size_t(i)]->MyCaption, chosen[std::size_t(i)]);
        EXPECT_TRUE(UserDriver::Reachable(w->Controls.ComboAsio[std::size_t(i)]));
        EXPECT_TRUE(UserDriver::Reachable(w->Controls.ComboAsio[std::size_t(i)]));
    }

    // A foreign Asio.tmp (tag 3) chooses nothing.
    EndTool(tool);
    ASSERT_TRUE(Platform::SaveWholeFile(home.filePath("AEQ/Tmp/Asio.tmp"),
                                        std::vector<quint8>{3, 0, 1, 0, 1, 0, 1, 0}));
    tool = StartTool();
    w = tool->Wizard();
    ASSERT_TRUE(Exposed(w));
    EXPECT_EQ(w->Audio.DriverIndex, -1);
    EXPECT_NE(w->Controls.ComboAsio[0]->MyCaption, chosen[0]);
    EndTool(tool);
}

}  // namespace
