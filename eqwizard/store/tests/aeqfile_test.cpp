// The stored AEQ file and its correction block: the block bytes of a worked example, identical
// bytes for a fixed clock, the round trip, the corrupt files a reader must refuse while keeping
// what was loaded before, and the channel checks of the project loader.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/wizardlanguagetable.h"
#include "eqwizard/store/aeqdeviceblock.h"
#include "eqwizard/store/aeqloader.h"
#include "eqwizard/store/aeqprojectfile.h"
#include "eqwizard/store/listenloader.h"
#include "eqwizard/store/sessionstore.h"
#include "platform/blockcodec.h"
#include "platform/bytes.h"
#include "platform/savefile.h"
#include "platform/testsupport/hostilefile.h"
#include "platform/testsupport/testdialogs.h"

namespace {

const eqwizard::LanguageTable kNoTable;  // no texts: the messages' texts read as empty

namespace PF = AeqProjectFile;
namespace DB = AeqDeviceBlock;

// A fixed time makes the block bytes predictable: day, month, year, hour and minute can be read
// back from the header bytes in the worked example.
const QDateTime kWhen(QDate(2025, 3, 9), QTime(14, 7, 42));

eqwizard::GridRows Rows(int count, const QString& first) {
    // Fills row 0 and leaves the other rows at their defaults. count must be at least 1, because
    // row 0 is written without a check. Rows(10, "250") gives LastRow 0 and MaxRow 9, so the used
    // rows and the capacity differ and a mix-up of the two would show.
    eqwizard::GridRows r;
    r.Rows.resize(std::size_t(count));
    r.Rows[0] = {first, QStringLiteral("2,5"), QStringLiteral("x"), -1, -1, 0};
    r.LastRow = 0;
    r.MaxRow = qint16(count - 1);
    return r;
}

// A design with distinct values in every kind of item.
SessionStore::StoreInputs Inputs(qint32 type = 2) {
    // The correction always carries both taps and sections, whatever the type. That lets a test
    // see that the block builder drops the part the type does not use.
    SessionStore::StoreInputs in;
    in.Model = 7;
    in.When = kWhen;
    in.CorrectionType = type;
    in.Correction.FirTaps = {0.5, -8, 2};
    in.Correction.IirFreq = {1000, 63};
    in.Correction.IirQCode = {20, 5};
    in.Correction.IirGainCode = {24, 40};
    PF::AeqProject& p = in.Project;
    p.IrFreq = {0, 24000};
    p.IrResp1 = {-3, -4};
    p.IrResp2 = {10, 20};
    p.IrName = QStringLiteral("tmpIRMis");
    p.Curves.IrCAmpLin = {0.1, 0.9, 0.2};
    p.Curves.IrCTime0 = -0.02;
    p.Curves.AeqMagn = {1, 2};
    p.Curves.UnwrapOrigYMin = -720;
    PF::DesignState& d = p.Design;
    d.View.Words = {2, 0, 0, 128, -1, 0, 7};
    // The type is stored twice, here in the design and above in the store inputs that shape the
    // block. Both come from the same argument so that they agree.
    d.Mode = {1, type, 12.5};
    d.IrCut.Stop0 = 0.1;
    d.IrCut.Taper = 25;
    d.Fir = {512, 5.5, 0, 0, -1, -1, 0};
    d.Iir = {48000, 12, 6, -12};
    d.Target = {-1, -3, 1};
    // One band in the middle is set and its neighbours keep their defaults, so a reader that
    // shifts by one band gives a different array.
    d.TargetBands[3] = {-1, 0, 250, -2.5, 1.4};
    d.TargetEqRows = Rows(10, QStringLiteral("250"));
    d.TargetSegRows = Rows(40, QString());  // an empty first row
    d.TargetName = QStringLiteral("Flat");
    d.SegStart = {20, 100};
    d.SegStop = {100, 20000};
    d.SegSlope = {0, -1};
    d.PostRows = Rows(10, QStringLiteral("8000"));
    d.PostName = QString();
    d.MagnCorr.Enabled = -1;
    d.MagnCorr.Bands[9] = {16000, 0.5, 0.333};
    d.MagnCorrRows = Rows(10, QStringLiteral("m"));
    d.PhaseCorrRows = Rows(10, QStringLiteral("p"));
    d.SmoothMagnRows = Rows(31, QStringLiteral("1/3"));
    d.SmoothPhaseRows = Rows(31, QStringLiteral("1/6"));
    d.ResetUnusedFilters = 1;
    return in;
}

std::vector<quint8> Raw(const std::vector<quint8>& file) {
    // Undoes both layers of a stored file: the project format first, then the block encoding,
    // which is told the size the block must have. The file must be one that decodes, since both
    // results are dereferenced.
    const auto p = PF::Decode(file);
    EXPECT_TRUE(p);
    return *Platform::BlockCodec().Decode(p->EncodedBlock, DB::kSize);
}

std::string Hex(std::span<const quint8> b) {
    std::string s;
    // Holds a space, two digits and the closing zero. The first byte is written without the space,
    // so 33 and 7 give "21 07".
    char buf[4];
    for (quint8 v : b) {
        std::snprintf(buf, sizeof buf, s.empty() ? "%02X" : " %02X", v);
        s += buf;
    }
    return s;
}

// gtest builds a new fixture for each test, so the folder and the device start fresh. The record
// of message boxes is shared beyond the fixture, which is why it is cleared both before and after
// a test.
class AeqFileTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        TestSupport::MessageBoxes().Clear();
    }
    void TearDown() override { TestSupport::MessageBoxes().Clear(); }
    // Takes the name without its ending, since StoreAeq adds ".aeq". Returns the bytes as they lie
    // on disk, or an empty vector when the file cannot be read, so callers can test for emptiness.
    std::vector<quint8> Store(const SessionStore::StoreInputs& in, const QString& name) {
        QString why;
        EXPECT_TRUE(SessionStore::StoreAeq(dir.filePath(name), in, &why)) << why.toStdString();
        return Platform::ReadWholeFile(dir.filePath(name + ".aeq")).value_or(std::vector<quint8>{});
    }
    QTemporaryDir dir;
    eqwizard::DeviceState device;  // the device a project is loaded for
};

TEST_F(AeqFileTest, WorkedExampleBlockAndIdenticalBytesForAFixedClock) {
    const auto a = Store(Inputs(), "a");
    const auto b = Store(Inputs(), "b");
    ASSERT_FALSE(a.empty());
    // The two files differ in name alone, so equal bytes show that neither the path nor the
    // current time gets into the content.
    EXPECT_EQ(a, b);
    // The version is a little-endian word: 20, then 0. The numbers inside the block are
    // big-endian, as the next checks show.
    EXPECT_EQ(a[0], 20);  // version
    EXPECT_EQ(a[1], 0);

    const auto raw = Raw(a);
    ASSERT_EQ(raw.size(), DB::kSize);
    // After the first byte come model 07, day 09, month 03, year 07E9 (2025), hour 0E (14) and
    // minute 07. The seconds of kWhen do not appear here.
    EXPECT_EQ(Hex(std::span(raw).first(8)), "21 07 09 03 07 E9 0E 07");
    // The tap count, high byte first: three taps.
    EXPECT_EQ(Hex(std::span(raw).subspan(8, 2)), "00 03");
    // Three bytes a tap, two's complement, high byte first. At a factor of 2^20, 0.5 is 0x080000,
    // 2 is 0x200000 and -8 is 0x800000, the lowest value 24 bits can hold.
    EXPECT_EQ(Hex(std::span(raw).subspan(10, 9)), "08 00 00 80 00 00 20 00 00");
    // The section count. Its place follows from room for 4096 taps of three bytes after offset 10:
    // 10 + 12288 = 12298.
    EXPECT_EQ(Hex(std::span(raw).subspan(12298, 2)), "00 02");
    // Frequencies are split into 50 high bytes from 12300 and 50 low bytes from 12350. 1000 is
    // 0x03E8, so its halves lie 50 bytes apart.
    EXPECT_EQ(raw[12300], 0x03);  // 1000 Hz
    EXPECT_EQ(raw[12350], 0xE8);
    // The Q codes start at 12400 and the gain codes at 12450, 50 of each. The second section is
    // checked, so a wrong start or stride would show.
    EXPECT_EQ(raw[12401], 5);
    EXPECT_EQ(raw[12451], 40);

    // Each correction type fills only its own part.
    const auto fir = Raw(Store(Inputs(0), "fir"));
    // Type 0 keeps the taps and writes no sections; type 1, below, writes a tap count of 0 and
    // zero bytes where the taps would be. The inputs hold both parts in either case.
    EXPECT_EQ(Hex(std::span(fir).subspan(12298, 2)), "00 00");
    EXPECT_EQ(fir[12300], 0);
    const auto iir = Raw(Store(Inputs(1), "iir"));
    EXPECT_EQ(Hex(std::span(iir).subspan(8, 5)), "00 00 00 00 00");
}

TEST_F(AeqFileTest, RoundTripRestoresEveryItemAndTheRowsAsStored) {
    const auto in = Inputs();
    const auto bytes = Store(in, "r");
    const auto p = PF::Decode(bytes);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->IrFreq, in.Project.IrFreq);
    EXPECT_EQ(p->IrName, QStringLiteral("tmpIRMis"));
    EXPECT_EQ(p->Curves.IrCAmpLin, in.Project.Curves.IrCAmpLin);
    EXPECT_EQ(p->Curves.IrCTime0, -0.02);
    EXPECT_EQ(p->Curves.IrCMagn, std::vector<double>{0.0});  // empty curve: one value 0
    EXPECT_EQ(p->Curves.UnwrapOrigYMin, -720);
    const PF::DesignState& d = p->Design;
    const PF::DesignState& e = in.Project.Design;
    EXPECT_EQ(d.View, e.View);
    EXPECT_EQ(d.Mode, e.Mode);
    EXPECT_EQ(d.IrCut, e.IrCut);
    EXPECT_EQ(d.Fir, e.Fir);
    EXPECT_EQ(d.Iir, e.Iir);
    EXPECT_EQ(d.Target, e.Target);
    EXPECT_EQ(d.TargetBands, e.TargetBands);
    ASSERT_EQ(d.TargetSegRows.Rows.size(), 40u);
    for (std::size_t i = 0; i < 40; ++i) {
        EXPECT_EQ(d.TargetSegRows.Rows[i].Col1, e.TargetSegRows.Rows[i].Col1);
        EXPECT_EQ(d.TargetSegRows.Rows[i].RowAdded, e.TargetSegRows.Rows[i].RowAdded);
    }
    EXPECT_EQ(d.SmoothMagnRows.Rows.size(), 31u);
    // Grid texts come back as typed, with the decimal comma, and not as parsed numbers.
    EXPECT_EQ(d.SmoothMagnRows.Rows[0].Col2, QStringLiteral("2,5"));
    EXPECT_EQ(d.TargetName, QStringLiteral("Flat"));
    EXPECT_EQ(d.PostName, QString());
    EXPECT_EQ(d.SegSlope, e.SegSlope);
    EXPECT_EQ(d.MagnCorr, e.MagnCorr);
    EXPECT_EQ(d.ResetUnusedFilters, 1);
    // Encoding the decoded project again must give the same bytes. This also covers items that
    // have no check of their own above.
    EXPECT_EQ(PF::Encode(*p), bytes);
}

// Patches the Long at offset with value.
std::vector<quint8> WithLong(std::vector<quint8> b, std::size_t at, quint32 v) {
    // Low byte first, as the file stores it: 65535 becomes FF FF 00 00. The four bytes from at
    // must lie inside b; the vector is not grown.
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = quint8(v >> (8 * i));
    return b;
}

TEST_F(AeqFileTest, CorruptFilesAreRefusedAndKeepTheLoadedCorrection) {
    device.ProgramImage = eqwizard::DeviceTables::UnpackProgram(
        std::vector<quint8>(eqwizard::DeviceTables::kProgramBytes, 0));  // output crossover mode 0
    const auto good = Store(Inputs(), "good");
    // A good file must load on this channel first. Otherwise the refusals below could come from
    // the device and not from the damage.
    const std::optional<StoredAeq> kept =
        StateFileStore::LoadAEQFromPrj(kNoTable, device, 6, dir.filePath("good.aeq"));
    ASSERT_TRUE(kept);
    const auto before = Platform::ReadWholeFile(dir.filePath("good.aeq"));

    std::vector<std::pair<std::string, std::vector<quint8>>> corpus;
    // The version takes bytes 0 and 1 and the count bytes 2 to 5, so the block starts at 6. The
    // count is the last index, hence the + 1: a count of 99 means 100 bytes at 6 to 105, and the
    // next count at 106. Just the low two count bytes are read, which is enough for a block of up
    // to 65536 bytes.
    const std::size_t blockEnd = 6 + (good[2] | good[3] << 8) + 1;
    corpus.push_back({"block count 65535", WithLong(good, 2, 65535)});
    // 0xFFFFFFFE is -2 when read as a signed Long.
    corpus.push_back({"block count -2", WithLong(good, 2, 0xFFFFFFFE)});
    corpus.push_back({"IR count 65535", WithLong(good, blockEnd, 65535)});
    corpus.push_back({"IR count huge", WithLong(good, blockEnd, 0x7FFFFFFF)});
    corpus.push_back({"one byte more", good});
    // The project must end exactly at the end of the file, so one spare byte is enough for a
    // refusal.
    corpus.back().second.push_back(0);
    corpus.push_back({"version 19", good});
    corpus.back().second[0] = 19;
    {  // a block that decodes to 100 bytes
        auto in = Inputs();
        in.Project.EncodedBlock.clear();
        auto p = *PF::Decode(good);
        // The encoding itself is valid here; what is wrong is the size after decoding.
        p.EncodedBlock = *Platform::BlockCodec().Encode(std::vector<quint8>(100, 33));
        corpus.push_back({"100-byte block", *PF::Encode(p)});
        std::vector<quint8> big(DB::kSize, 0);
        // 0x1001 is 4097, one more than the tap area holds. The block has its full size, so the
        // count is what must be caught.
        big[8] = 0x10, big[9] = 0x01;  // 4097 taps
        p.EncodedBlock = *Platform::BlockCodec().Encode(big);
        corpus.push_back({"4097 taps", *PF::Encode(p)});
        // The tap count goes back to 0 first, so that 51 sections, one more than the 50 slots, is
        // the one thing wrong.
        big[8] = 0, big[9] = 0, big[12299] = 51;
        p.EncodedBlock = *Platform::BlockCodec().Encode(big);
        corpus.push_back({"51 sections", *PF::Encode(p)});
    }
    // Cuts the file at about 150 evenly spaced lengths, starting with an empty file and always
    // short of the full size. The max keeps the step above 0 for a file under 150 bytes, where the
    // loop would otherwise never end.
    for (std::size_t n = 0; n < good.size(); n += std::max<std::size_t>(1, good.size() / 150))
        corpus.push_back({"cut at " + std::to_string(n),
                          std::vector<quint8>(good.begin(), good.begin() + qsizetype(n))});

    // A refused file gives nothing, and a read it fails leaves the correction already held whole
    // (some files read whole and are refused only for the channel).
    const auto refusedAndKept = [&](const QString& path) {
        EXPECT_FALSE(StateFileStore::LoadAEQFromPrj(kNoTable, device, 6, path));
        // A copy takes the read, so kept remains the reference for every file in the corpus.
        StoredAeq held = *kept;
        if (AeqLoader::ReadStoredAeq(path, held) == AeqLoader::Result::Loaded) return;
        EXPECT_EQ(held.Path, kept->Path);
        EXPECT_EQ(held.Block.TapCodes, kept->Block.TapCodes);
        EXPECT_EQ(held.File.IrFreq, kept->File.IrFreq);
    };
    for (const auto& [name, bytes] : corpus) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Platform::SaveWholeFile(dir.filePath("bad.aeq"), bytes));
        TestSupport::MessageBoxes().Clear();
        refusedAndKept(dir.filePath("bad.aeq"));
        // One box for the two calls in refusedAndKept together: a refusal is reported once, not
        // once per layer.
        EXPECT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    }
    {  // larger than any project: refused from its size (sparse: costs no disk)
        SCOPED_TRACE("larger than the format holds");
        QFile large(dir.filePath("large.aeq"));
        ASSERT_TRUE(large.open(QIODevice::WriteOnly));
        ASSERT_TRUE(large.write(reinterpret_cast<const char*>(good.data()), qint64(good.size())));
        ASSERT_TRUE(large.resize(PF::kMaxFileBytes + 1));
        large.close();
        TestSupport::MessageBoxes().Clear();
        refusedAndKept(dir.filePath("large.aeq"));
        ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text,
                  kNoTable.GetLangText("StrWrongFileFormat"));
    }
    EXPECT_EQ(Platform::ReadWholeFile(dir.filePath("good.aeq")), before);  // never written
}

// A file is judged from its head and its size before the rest is read: another version, one cut
// short before its version, one larger than any stored correction can be, one whose block does
// not decode (sparse files of 1 GB cost no disk). The writer makes no file the reader would refuse:
// a grid longer than the live ones, a curve beyond the most points.
TEST_F(AeqFileTest, HeadAndSizeRefuseAFileBeforeTheRestIsRead) {
    using AeqLoader::Result;
    const auto good = Store(Inputs(), "good");
    ASSERT_FALSE(good.empty());
    struct Case {
        const char* what;
        std::vector<quint8> head;
        qint64 size;
        Result result;
    };
    // The size is judged before the version: version 21 is a wrong format at 4096 bytes but
    // damaged at 1 GB. A single byte is too short to hold a version and counts as damaged, while
    // FF FF reads as version -1. The file of exactly the largest size passes the size check and
    // fails on its block, whose bytes are zeros.
    const Case kCases[] = {
        {"version 21", {21, 0}, 4096, Result::WrongFormat},
        {"version 21, 1 GB", {21, 0}, qint64(1) << 30, Result::Damaged},
        {"version 20, 1 GB", {20, 0}, qint64(1) << 30, Result::Damaged},
        {"version 20, zeros to the largest size", {20, 0}, PF::kMaxFileBytes, Result::Damaged},
        {"good, grown one byte past the largest", good, PF::kMaxFileBytes + 1, Result::Damaged},
        {"version -1", {0xFF, 0xFF, 0, 0}, 4, Result::WrongFormat},
        {"one byte", {20}, 1, Result::Damaged},
        {"empty", {}, 0, Result::Damaged},
        {"good", good, qint64(good.size()), Result::Loaded},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        QFile f(dir.filePath("head.aeq"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(reinterpret_cast<const char*>(c.head.data()), qint64(c.head.size())),
                  qint64(c.head.size()));
        // Sets the final length: a larger size adds zeros after the head, and an equal one changes
        // nothing.
        ASSERT_TRUE(f.resize(c.size));
        f.close();
        StoredAeq out;
        // The counter keeps running across cases, so the bytes one read takes are the difference.
        const qint64 readBefore = TestSupport::BytesReadSoFar();
        EXPECT_EQ(AeqLoader::ReadStoredAeq(f.fileName(), out), c.result);
        EXPECT_EQ(out.Path.isEmpty(), c.result != Result::Loaded);
        if (c.result != Result::Loaded) {
            // Under 64 KB even for the 1 GB files, which shows that a refused file is not read
            // through first.
            EXPECT_LT(TestSupport::BytesReadSoFar() - readBefore, 65536);
        }
    }

    auto p = *PF::Decode(good);
    p.Design.TargetSegRows = Rows(int(PF::kMaxRows) + 1, QStringLiteral("x"));
    EXPECT_FALSE(PF::Encode(p));
    // Starts again from the good project; with the oversized grid still in place, Encode would
    // fail whatever the curve held.
    p = *PF::Decode(good);
    p.Curves.IrCSEqGrpDly.assign(PF::kMaxPoints + 1, 0.0);
    EXPECT_FALSE(PF::Encode(p));
}

TEST_F(AeqFileTest, ProjectLoaderChecksTheChannel) {
    // Output 1 (channel 4) with crossover mode 0, output 2 with mode 1 and the 15-band EQ mode.
    std::vector<quint8> program(eqwizard::DeviceTables::kProgramBytes, 0);
    program[379] = 1;
    program[524] = 0x02;
    device.ProgramImage = eqwizard::DeviceTables::UnpackProgram(program);
    struct Case {
        qint32 type;
        std::size_t taps, sections;
        qint16 channel;
        bool accepted;
    };
    // The cases sit on both sides of a limit: 512 against 513 taps on channel 4, and 15 against 16
    // sections on channel 5. Channel 5 refuses even 3 taps, alone or with sections, while channel
    // 4 takes the same mixed correction and also 22 sections.
    const Case kCases[] = {
        {0, 512, 0, 4, true},   {0, 513, 0, 4, false}, {0, 3, 0, 5, false},
        {1, 0, 15, 5, true},    {1, 0, 16, 5, false},  {1, 0, 12, 1, true},
        {2, 3, 2, 4, true},     {2, 3, 2, 5, false},   {2, 3, 2, 0, false},
        {1, 0, 22, 4, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.taps << "/" << c.sections << "/"
                                        << c.channel);
        auto in = Inputs(c.type);
        // The counts replace the lists from Inputs, and a count of 0 empties one. The values
        // themselves play no part in the channel check.
        in.Correction.FirTaps.assign(c.taps, 0.25);
        in.Correction.IirFreq.assign(c.sections, 1000);
        in.Correction.IirQCode.assign(c.sections, 10);
        in.Correction.IirGainCode.assign(c.sections, 30);
        Store(in, "c");
        EXPECT_EQ(StateFileStore::LoadAEQFromPrj(kNoTable, device, c.channel, dir.filePath("c.aeq"))
                      .has_value(),
                  c.accepted);
    }
}

}  // namespace

namespace {

TEST_F(AeqFileTest, ListenLoaderFillsTheListenStateOrKeepsIt) {
    // The test folder stands in for the AEQ folder. The session folder has to exist before the
    // store, because StoreAeq writes a file and makes no folders.
    ASSERT_TRUE(QDir(dir.path()).mkpath("Sessions/S1"));
    auto in = Inputs(2);
    in.Correction.FirTaps = {-1.0 / 2097152.0, 0.5};  // FF FF FF, 10 00 00
    // A quarter turn in radians, expected below as 90 degrees.
    in.Project.Curves.IrCPhaseRad = {0, 3.14159265358979 / 2};
    in.Project.Design.Fir.AutoLatency = -1;
    in.Project.Design.View.Words[3] = 480;
    Store(in, "Sessions/S1/a");
    auto noTaps = Inputs(1);
    Store(noTaps, "Sessions/S1/b");
    PlotViewState views;
    ListenState listen;

    ASSERT_TRUE(ListenCurves::ReadFileListen(dir.path(), views, listen, "S1", "a", kNoTable));
    // The stored codes are unsigned 24-bit values: -1 / 2^21 becomes FF FF FF, or 16777215, and
    // 0.5 becomes 0x100000. The factor here is 2^21, not the 2^20 of the worked example, whose -8
    // would not fit 24 bits at 2^21.
    EXPECT_EQ(listen.StoredFirTaps, (std::vector<qint32>{16777215, 0x100000}));
    EXPECT_EQ(listen.StoredIirFreq, (std::vector<qint32>{1000, 63}));
    // Equals 480 / 48000, with the 480 put into View.Words[3] above.
    EXPECT_DOUBLE_EQ(listen.ListenFirLatency, 0.01);
    EXPECT_NEAR(listen.ListenResults.IrcPhase[1], 90.0, 1e-9);
    // The upload data holds signed taps, so 16777215 turns back into -1.
    EXPECT_EQ(ListenCurves::ListenUploadData(listen).FirTaps, (std::vector<qint32>{-1, 0x100000}));

    ASSERT_TRUE(ListenCurves::ReadFileListen(dir.path(), views, listen, "S1", "b", kNoTable));
    // A correction without taps leaves a single tap of 2^21, which is 1.0 at this factor, and not
    // the taps of file "a". The upload data still reports no taps.
    EXPECT_EQ(listen.StoredFirTaps, std::vector<qint32>{2097152});
    EXPECT_TRUE(ListenCurves::ListenUploadData(listen).FirTaps.empty());

    // A missing and a damaged file: a message each, the listen state of "b" stays.
    auto bytes = *Platform::ReadWholeFile(dir.filePath("Sessions/S1/b.aeq"));
    // Half a file still has a valid version at its head, so the damage is found further in.
    bytes.resize(bytes.size() / 2);
    ASSERT_TRUE(Platform::SaveWholeFile(dir.filePath("Sessions/S1/c.aeq"), bytes));
    TestSupport::MessageBoxes().Clear();
    EXPECT_FALSE(ListenCurves::ReadFileListen(dir.path(), views, listen, "S1", "none", kNoTable));
    EXPECT_FALSE(ListenCurves::ReadFileListen(dir.path(), views, listen, "S1", "c", kNoTable));
    EXPECT_EQ(TestSupport::MessageBoxes().Shown().size(), 2u);
    // The file name is part of the state and must not move to the name that failed.
    EXPECT_EQ(listen.ListenFile, QStringLiteral("b"));
    EXPECT_EQ(listen.StoredIirFreq, (std::vector<qint32>{1000, 63}));
}

}  // namespace
