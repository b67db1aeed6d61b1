// Program files in the running program: saved from one simulated amplifier and loaded into a
// second of the same model through the root's hooks, frames asserted at the second.
#include <QFile>
#include <QtEndian>

#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/programs/programfile.h"

namespace {
namespace PF = DeviceTables::ProgramField;
namespace SF = DeviceTables::SettingsField;
using ProgramTesting::Hex;

// Expected texts are looked up by key, so a check does not depend on the wording of the installed
// language.
QString S(const char* key) { return InstalledText(QLatin1String(key)); }

// Runs two simulated amplifiers of one model, so that a file saved from the first is accepted by
// the second. They share a port and differ only in address.
class ProgramFileProgramTest : public ProgramTest {
protected:
    static constexpr qint16 kSecond = 2;

    void SetUp() override {
        AmpSim::Identity id;
        id.modelByte = 0x20;  // model 2, four outputs
        sim.SetIdentity(id);
        second.SetIdentity(id);
        ProgramTest::SetUp();
        // The second amplifier answers on the same port at 127.0.0.2.
        sim.Stop();
        AmpSim::Simulator* both[] = {&sim, &second};
        const std::string hosts[] = {"127.0.0.1", "127.0.0.2"};
        // The program is given a single device port through the environment, so both simulators
        // must listen on the same number. The variable can be set only once that number is known.
        const quint16 port = AmpSim::StartOnCommonPort(both, hosts);
        ASSERT_NE(port, 0);
        qputenv("RACKPILOT_DEVICE_PORT", QByteArray::number(port));
    }
    // The base tears down first, while the second amplifier can still answer.
    void TearDown() override {
        ProgramTest::TearDown();
        second.Stop();
    }

    // Fills the table entry by hand instead of searching for the device. ModelCode has to agree
    // with the model byte in SetUp, and BusId comes from the simulator so that both sides use the
    // same one. The tile gets its grid cell before it is shown.
    void ListSecond() {
        DeviceEntry& e = DeviceTables::DeviceTable[kSecond];
        e.Listed = -1;
        e.Link = 2;
        e.Address = QStringLiteral("127.0.0.2");
        e.ModelCode = 2;
        e.BusId = second.GetIdentity().busId;
        TileGrid::AssignFreeCell(kSecond);
        DeviceSlots::ShowDeviceTile(kSecond);
    }

    // Picks the logged frames whose fourth byte is the command, in log order. The size check keeps
    // shorter frames from being read past their end.
    std::vector<std::vector<quint8>> Writes(AmpSim::Simulator& s, quint8 cmd) const {
        std::vector<std::vector<quint8>> out;
        for (const auto& f : s.Frames())
            if (f.size() > 3 && f[3] == cmd) out.push_back(f);
        return out;
    }
    // Three bytes, high byte first: 00 0E 00 is 3584, the start of output 1's taps. Address and
    // Length need a frame of at least nine bytes, more than Writes checks for.
    static int Address(const std::vector<quint8>& f) { return f[4] << 16 | f[5] << 8 | f[6]; }
    static int Length(const std::vector<quint8>& f) { return f[7] << 8 | f[8]; }

    AmpSim::Simulator second;
};

TEST_F(ProgramFileProgramTest, RoundTripIntoASecondAmplifierWithTheOutputsMuted) {
    // First amplifier: passwords set, outputs in crossover modes 0, 1, 2, 0, taps of its own.
    DeviceTables::SettingsBlock s1{};
    DeviceTables::ProgramImage p1{};
    // The passwords must not be zero here, or the zeros expected in the file would prove nothing.
    const QByteArray admin = "123456", user = "654321";
    std::copy(admin.begin(), admin.end(), s1.begin() + SF::kAdminPassword);
    std::copy(user.begin(), user.end(), s1.begin() + SF::kUserPassword);
    const quint8 modes[4] = {0, 1, 2, 0};
    for (int o = 0; o < 4; ++o) p1[PF::kXoverMode + o] = modes[o];
    // No output is muted in the file, so the FF found at the end can only come from the second
    // amplifier's recall option. The input mutes of 05 must arrive unchanged.
    p1[PF::kOutputMute] = 0x00;
    p1[PF::kInputMute] = 0x05;
    StoreInSimulator(sim, s1, p1);
    const std::array<quint8, 3> tap{0x12, 0x34, 0x56};
    sim.SetMemory(2048 + 1536, tap);  // output 1, tap 0
    // Second amplifier: recall option 8 mutes every output of a loaded program.
    DeviceTables::SettingsBlock s2{};
    s2[SF::kRecallOptions] = 8;
    StoreInSimulator(second, s2, {});

    ListSimulator();
    ListSecond();
    ConnectThroughToolbar(1);
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    ASSERT_EQ(DeviceTables::DeviceTable[kSecond].Connected, -1);

    const QString path = home.filePath("Preset/Front.mlc");
    // The answer is queued before the call because the save asks for its path while it runs.
    TestSupport::FileDialogs().QueueAnswer(path);
    ASSERT_TRUE(Main().Dialogs.SaveProgramFile(kSlot, std::nullopt));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    f.close();
    ASSERT_GT(raw.size(), 8);
    EXPECT_EQ(raw.left(4).toHex(' ').toUpper(), "83 00 02 00");
    EXPECT_EQ(raw.mid(6, 2).toHex(' ').toUpper(), "FF 1F");
    // Bytes 4 and 5 hold the payload length, low byte first. The 9 bytes left out are the 8 of the
    // header and one after the payload.
    EXPECT_EQ(qFromLittleEndian<qint16>(raw.constData() + 4), raw.size() - 9);
    const auto bytes = std::vector<quint8>(raw.begin(), raw.end());
    const auto decoded = Programs::DecodeProgramFile(bytes, 2);
    ASSERT_EQ(decoded.Status, Programs::ProgramFileStatus::Ok);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(decoded.Block[SF::kAdminPassword + i], 0);
        EXPECT_EQ(decoded.Block[SF::kUserPassword + i], 0);
    }

    // Drops the frames of the connect, so that the writes counted below belong to the load alone.
    second.ClearLog();
    TestSupport::FileDialogs().QueueAnswer(path);
    Main().Slots().CurrentDevice = kSecond;
    ASSERT_TRUE(Main().Dialogs.LoadProgramFile(kSecond));

    const auto writes = Writes(second, DeviceLink::CmdWriteBlock);
    // The program block: six pieces of 192 bytes from 192 on.
    ASSERT_GE(writes.size(), 6u);
    // The pieces start at 192, 384 and so on up to 1152, and together end just before 1344.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Address(writes[i]), 192 + 192 * i);
        EXPECT_EQ(Length(writes[i]), 192);
    }
    // Counts the writes that start within one output's 1536 bytes of taps. For output 1 that is
    // 3584 to 5119; eight writes per output match pieces of 192 bytes.
    const auto tapsOf = [&](int o) {
        int n = 0;
        for (const auto& w : writes)
            if (Address(w) >= 2048 + 1536 * o && Address(w) < 2048 + 1536 * (o + 1)) ++n;
        return n;
    };
    EXPECT_EQ(tapsOf(0), 8);
    EXPECT_EQ(tapsOf(1), 8);
    EXPECT_EQ(tapsOf(2), 8);  // designed from the crossover settings
    EXPECT_EQ(tapsOf(3), 8);
    // This tap was set only in the first amplifier, so it must have travelled through the file.
    EXPECT_EQ(Hex(second.Memory(2048 + 1536, 3)), "12 34 56");
    const auto nonMeter = DeviceFrames(second);
    // The closing frame has to come after all the writes. The bus id is put in as two hex digits,
    // and toUpper matches the capitals that Hex gives.
    EXPECT_EQ(Hex(nonMeter.back()),
              QStringLiteral("F0 46 %1 1E 00 00 00 00 00 00 00 00 F7")
                  .arg(second.GetIdentity().busId, 2, 16, QLatin1Char('0'))
                  .toUpper());
    // Output mutes: all muted by the recall option; input mutes as in the file.
    EXPECT_EQ(Hex(second.Memory(192 + PF::kOutputMute, 1)), "FF");
    EXPECT_EQ(Hex(second.Memory(192 + PF::kInputMute, 1)), "05");
    EXPECT_EQ(Hex(second.Memory(192, 5)), "46 72 6F 6E 74");  // named after the file
    // The caption keeps the file's extension, while the name stored in the amplifier is without
    // it.
    EXPECT_EQ(DeviceTables::DeviceTable[kSecond].ProgramCaption, " - Front.mlc");
    // The device's own settings are not touched by a program load.
    EXPECT_EQ(DeviceTables::DeviceSettings[kSecond][SF::kRecallOptions], 8);
}

// One file is well formed but made for model 3, the other has no bytes at all. Both must end in
// the same message, with nothing written or committed.
TEST_F(ProgramFileProgramTest, FileOfAnotherModelIsRefusedBeforeAnyFrame) {
    ListSimulator();
    ConnectThroughToolbar(1);
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    const std::vector<quint8> block(DeviceTables::kProgramFileBlockSize, 0);
    const auto other = Programs::EncodeProgramFile(3, block);
    ASSERT_TRUE(other);
    const QString path = home.filePath("Preset/Other.mlc");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(other->data()), qint64(other->size()));
    f.close();
    QFile empty(home.filePath("Preset/Empty.mlc"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();

    for (const QString& p : {path, home.filePath("Preset/Empty.mlc")}) {
        SCOPED_TRACE(p.toStdString());
        // Log and boxes are cleared for each file, so the second pass cannot be judged by what the
        // first one left.
        sim.ClearLog();
        TestSupport::MessageBoxes().Clear();
        TestSupport::FileDialogs().QueueAnswer(p);
        EXPECT_FALSE(Main().Dialogs.LoadProgramFile(kSlot));
        EXPECT_TRUE(FramesOf(DeviceLink::CmdWriteBlock).empty());
        EXPECT_TRUE(FramesOf(DeviceLink::CmdCommitProgram).empty());
        // An ASSERT, since the next line reads the first box and needs it to exist.
        ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
        EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, S("StrWrongFileFormat"));
        EXPECT_TRUE(QFile::exists(p));  // a load never deletes the file it was given
    }
}

}  // namespace
