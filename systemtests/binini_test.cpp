// The hand-over reader against files written by rackpilot's own writer: what it returns, that it
// deletes the file, and the files it refuses (kept, the tool's link and language unchanged).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "common/bridge/bridgeframe.h"
#include "common/device/devicerecords.h"
#include "common/device/programimage.h"
#include "eqwizard/bridge/toollink.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/tests/handoverwriter.h"
#include "eqwizard/shell/toolstartup.h"
#include "platform/bytes.h"
#include "systemtests/handoverwriter.h"

namespace {

class BinIniTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir(home.path()).mkpath("Bin"));
    }
    // rackpilot's device-changed notice to slot, as the tool's link receives it.
    static QByteArray Notice(qint16 slot) {
        return Platform::BridgeFrameBytes(
            {quint8(slot), Platform::BridgeCommand::CmdDeviceChanged, 0, 3, {}});
    }
    QByteArray FileBytes() const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void Rewrite(const QByteArray& bytes) const {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QTemporaryDir home;
    const QString path = home.filePath("Bin/bin.ini");
};

// The tool's own tests write their hand-over files without rackpilot: byte for byte what
// rackpilot's writer writes for the same device.
TEST_F(BinIniTest, ToolTestWriterWritesWhatRackpilotWrites) {
    namespace P = DeviceTables::ProgramField;
    int tableByte = -1;  // a byte of a per-channel table whose device place differs
    for (const DeviceTables::BlockField& f : DeviceTables::ProgramLayout())
        if (f.Rows > 1) {
            tableByte = DeviceTables::TableByte(f.Offset, 2, 1);
            break;
        }
    ASSERT_GE(tableByte, 0);
    struct Case {
        const char* what;
        qint16 slot, channel, language;
        QString name;
        std::vector<std::pair<int, quint8>> programBytes;
    };
    const Case cases[] = {
        {"blank device", 5, 5, 0, QStringLiteral("Amp1"), {}},
        {"Chinese, another slot and channel", 12, 0, 1, QStringLiteral("Stage left"), {}},
        {"crossover and EQ mode bytes",
         12,
         5,
         0,
         QStringLiteral("Amp1"),
         {{P::kXoverMode + 1, 2}, {P::kOutputEqMode, 0x02}}},
        {"a per-channel table byte", 3, 7, 0, QStringLiteral("Amp1"), {{tableByte, 0x5A}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandOverTest::Device tool;
        RackpilotHandOver::Device rack;
        tool.Slot = rack.Slot = c.slot;
        tool.Channel = rack.Channel = c.channel;
        tool.Language = rack.Language = c.language;
        tool.Name = rack.Name = c.name;
        tool.ProgramBytes = rack.ProgramBytes = c.programBytes;
        ASSERT_TRUE(RackpilotHandOver::Write(path, rack));
        const QByteArray expected = FileBytes();
        ASSERT_TRUE(HandOverTest::Write(path, tool));
        EXPECT_EQ(FileBytes().toHex(), expected.toHex());
    }
}

TEST_F(BinIniTest, FileOfRackpilotIsStoredAndDeleted) {
    RackpilotHandOver::Device d;
    d.Language = 1;
    ASSERT_TRUE(RackpilotHandOver::Write(path, d));

    const std::optional<ToolStartup::HandOver> read = ToolStartup::ReadBinIni(path);
    ASSERT_TRUE(read);
    const eqwizard::DeviceState* device = &read->Device;
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(read->Bridge.DeviceSlot, 5);
    EXPECT_EQ(read->Bridge.BridgePort, 7100);
    EXPECT_EQ(device->AeqChannel, 5);
    EXPECT_EQ(read->Language, 1);
    EXPECT_EQ(device->DeviceInfo.Name, "Amp1");
    EXPECT_EQ(device->DeviceInfo.Address, "10.0.0.7");
    EXPECT_EQ(device->DeviceInfo.Link, 2);
    EXPECT_FALSE(device->ProgramImage.Fields.empty());

    // No new file: refused.
    EXPECT_FALSE(ToolStartup::ReadBinIni(path));
}

// The link re-reads the file on rackpilot's notice: the file's address replaces the one it had
// (the command line's), and with no new file the address read before stays.
TEST_F(BinIniTest, NoticeTakesTheFileAddressAndKeepsItWithoutAFile) {
    eqwizard::ToolLink link({12, 7000}, path);
    std::vector<eqwizard::DeviceState> devices;
    QObject::connect(&link, &eqwizard::ToolLink::DeviceRead,
                     [&](const eqwizard::DeviceState& device) { devices.push_back(device); });
    QSignalSpy languages(&link, &eqwizard::ToolLink::LanguageRead);
    RackpilotHandOver::Device chinese;
    chinese.Language = 1;
    ASSERT_TRUE(RackpilotHandOver::Write(path, chinese));

    link.AnswerServerFrame(Notice(12));
    ASSERT_EQ(devices.size(), 1u);
    ASSERT_EQ(languages.count(), 1);  // the file's language, handed on with its device
    EXPECT_EQ(languages[0][0].value<qint16>(), 1);
    EXPECT_EQ(devices[0].DeviceInfo.Name, "Amp1");
    EXPECT_TRUE(link.TakeDeviceChange());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(link.Address(), (eqwizard::BridgeAddress{5, 7100}));

    link.AnswerServerFrame(Notice(5));
    EXPECT_EQ(devices.size(), 1u);
    EXPECT_EQ(languages.count(), 1);
    EXPECT_FALSE(link.TakeDeviceChange());
    EXPECT_EQ(link.Address(), (eqwizard::BridgeAddress{5, 7100}));
}

TEST_F(BinIniTest, RefusedFilesStayAndChangeNothing) {
    ASSERT_TRUE(RackpilotHandOver::Write(path, RackpilotHandOver::Device{}));
    const QByteArray good = FileBytes();
    // Where the codec block starts: the fixed head, the device record, two bounds.
    DeviceEntry entry;
    entry.Link = 2;
    entry.Address = "10.0.0.7";
    entry.Name = "Amp1";
    Platform::ByteWriter w;
    ASSERT_TRUE(EncodeDeviceEntry(w, entry));
    const int block = 13 + int(w.Bytes().size()) + 4;

    const auto withWord = [&](int at, qint16 v) {
        QByteArray b = good;
        b[at] = char(v & 0xFF);
        b[at + 1] = char((v >> 8) & 0xFF);
        return b;
    };
    QByteArray corrupt = good;
    corrupt[block + 10] = char(corrupt[block + 10] ^ 0x5A);
    QByteArray otherId = good;
    otherId[4] = char(0x47);  // the id byte after slot and channel
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case kCases[] = {
        {"device 0", withWord(0, 0)},
        {"device 33", withWord(0, 33)},
        {"channel -1", withWord(2, -1)},
        {"channel 8", withWord(2, 8)},
        {"codec block altered", corrupt},
        {"another id byte than the bridge's", otherId},
        {"truncated in the program list", good.left(good.size() - 3)},
        {"a byte more", good + char(0)},
        {"empty", QByteArray()},
        {"larger than any hand-over file", good + QByteArray(HandoverFile::kMaxBytes, 0)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Rewrite(c.bytes);
        EXPECT_FALSE(ToolStartup::ReadBinIni(path));
        EXPECT_TRUE(QFile::exists(path));
        // The link that re-reads it on a notice keeps its address and keeps no change.
        eqwizard::ToolLink link({12, 7000}, path);
        QSignalSpy languages(&link, &eqwizard::ToolLink::LanguageRead);
        link.AnswerServerFrame(Notice(12));
        EXPECT_FALSE(link.TakeDeviceChange());
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_EQ(link.Address().DeviceSlot, 12);
        EXPECT_EQ(languages.count(), 0);  // the language stays as it was
    }
    // Every shorter prefix is refused as well.
    for (int n = 0; n < good.size(); n += 7) {
        Rewrite(good.left(n));
        ASSERT_FALSE(ToolStartup::ReadBinIni(path)) << n;
    }
}

TEST(ProgramUnpackTest, PerChannelTablesAreSplitByChannel) {
    const DeviceTables::BlockField* table = nullptr;
    for (const DeviceTables::BlockField& f : DeviceTables::ProgramLayout())
        if (f.Rows == 12 && !table) table = &f;
    ASSERT_NE(table, nullptr);
    std::vector<quint8> work(eqwizard::DeviceTables::kProgramBytes, 0);
    for (int i = 0; i < 48; ++i) work[std::size_t(table->Offset + i)] = quint8(i + 1);
    const auto image = eqwizard::DeviceTables::UnpackProgram(work);
    const eqwizard::DeviceTables::ProgramField* f = image.At(table->Offset);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->PerChannel[0][0], 1);
    EXPECT_EQ(f->PerChannel[0][11], 12);
    EXPECT_EQ(f->PerChannel[1][0], 13);
    EXPECT_EQ(f->PerChannel[3][11], 48);
    // The fields cover the whole block.
    std::size_t covered = 0;
    for (const auto& field : image.Fields)
        covered += field.Rows == 0 ? field.Plain.size() : 4 * field.PerChannel[0].size();
    EXPECT_EQ(covered, std::size_t(eqwizard::DeviceTables::kProgramBytes));
}

}  // namespace
