// Amplifier models as a user meets them: each model connected and edited with the pages of its
// own channels, and a model added by hand on USB found on its port and loaded over the serial
// link.
#include "platform/testsupport/userdriver.h"
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/link/starttables.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/mainwin/adddevicedialog.h"
#include "rackpilot/widgets/editpagebar.h"

namespace {

bool FourChannels(int model) { return model == 0 || model == 1 || model == 2 || model == 8; }

class ModelEditTest : public ProgramTest, public testing::WithParamInterface<quint8> {
protected:
    void SetUp() override {
        AmpSim::Identity id;
        id.modelByte = GetParam();
        sim.SetIdentity(id);
        ProgramTest::SetUp();
    }
    DeviceEditWindow& W() { return app->EditWindow().Window(); }
};

// Pages 0..3 are inputs A..D, 4..7 outputs 1..4, 8 the levels, 9 the routing: a two-channel
// model offers no page of inputs C, D or outputs 3, 4, and every page it offers sweeps clean,
// in English and again after the switch to Chinese (which lays the open window out anew).
TEST_P(ModelEditTest, TheEditWindowOffersThePagesOfTheModelsChannels) {
    const int model = GetParam() >> 4;
    ListSimulator();
    ConnectThroughToolbar(1);
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Variant, GetParam() & 7);
    OpenEditWindow();
    for (int language = 0; language < 2; ++language) {
        SCOPED_TRACE(language);
        if (language == 1) {
            ASSERT_TRUE(UserDriver::Click(Main().LabelButtonLanguage));
            ASSERT_TRUE(UserDriver::ChooseMenuItem(QStringLiteral("Chinese | 中文")));
            ASSERT_EQ(Main().Language.Table().Language, 1);
        }
        for (int page = 0; page < 10; ++page) {
            SCOPED_TRACE(page);
            const bool channelOfC = page == 2 || page == 3 || page == 6 || page == 7;
            const bool offered = W().PageBar->Button(page).ClickVisible;
            EXPECT_EQ(offered, FourChannels(model) || !channelOfC);
            if (!offered) continue;
            ShowEditPage(qint16(page));
            QCoreApplication::processEvents();
            EXPECT_TRUE(UserDriver::Sweep(&W()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, ModelEditTest,
                         testing::Values(quint8(0x11), quint8(0x30), quint8(0x41), quint8(0x56),
                                         quint8(0x63), quint8(0x77), quint8(0x85)));

// ADD with a two-channel model on USB, then CONN loading the program's settings: the port that
// answers is found and kept, and the blocks reach the device in 48-byte pieces.
TEST_F(ProgramTest, AModelAddedByHandOnUsbIsFoundOnItsPortAndLoadedInSerialPieces) {
    AmpSim::Simulator serial;
    AmpSim::Identity id;
    id.modelByte = 0x31;  // model 3, variant 1
    serial.SetIdentity(id);
    ASSERT_TRUE(serial.Start(0, "127.0.0.1", true));
    qputenv("RACKPILOT_COM_PORTS", "5=" + QByteArray::fromStdString(serial.PtyPath()));
    ASSERT_TRUE(UserDriver::ClickIntoDialog(Main().ImageButton[4], [](QWidget* modal) {  // ADD
        auto* dialog = qobject_cast<AddDeviceDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        const std::string_view name = DeviceTables::ModelNames[3];
        ASSERT_TRUE(UserDriver::Click(dialog->LabelDeviceSelected));
        ASSERT_TRUE(UserDriver::ChooseMenuItem(
            QString::fromLatin1(name.data(), qsizetype(name.size()))));
        ASSERT_TRUE(UserDriver::Click(dialog->LinkOptions[0]));  // USB
        ASSERT_TRUE(UserDriver::Click(dialog->LabelButton[0]));  // ADD
    }));
    ASSERT_NE(Tile(kSlot), nullptr);
    const DeviceEntry& e = DeviceTables::DeviceTable[kSlot];
    EXPECT_EQ(e.Address, "USB");
    EXPECT_EQ(e.ModelCode, 3);

    ConnectThroughToolbar(0);
    EXPECT_EQ(e.Connected, -1);
    EXPECT_EQ(e.ComPort, 5);
    EXPECT_EQ(e.Variant, 1);
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
    const auto frames = DeviceFrames(serial);
    ASSERT_GE(frames.size(), 3u);
    // The port search: identify and release, then the connect's own identify.
    EXPECT_EQ(ProgramTesting::Hex(frames[0]), "F0 46 00 00 00 00 00 00 00 00 00 00 F7");
    EXPECT_EQ(frames[1][3], DeviceLink::CmdRelease);
    EXPECT_EQ(frames[2][3], DeviceLink::CmdIdentify);
    // Settings at 0 and the live program at 192: 4 + 24 pieces of 48 bytes, in address order.
    std::vector<int> addresses;
    for (const auto& f : frames) {
        if (f[3] != DeviceLink::CmdWriteBlock) continue;
        const int address = (f[4] << 16) | (f[5] << 8) | f[6];
        EXPECT_EQ((f[7] << 8) | f[8], 48) << address;
        addresses.push_back(address);
        if (addresses.size() == 28) break;  // the FIR writes follow
    }
    std::vector<int> expected;
    for (int a = 0; a < 1344; a += 48) expected.push_back(a);
    EXPECT_EQ(addresses, expected);
    EXPECT_EQ(serial.Memory(192, 1152), [] {
        const auto packed = DeviceTables::PackProgram(DeviceTables::ProgramImages[kSlot]);
        return std::vector<quint8>(packed.begin(), packed.begin() + 1152);
    }());

    ASSERT_TRUE(UserDriver::Click(Tile(kSlot)->BtnConnect));  // disconnect
    EXPECT_EQ(e.Connected, 0);
    qunsetenv("RACKPILOT_COM_PORTS");
    DeviceLink::SerialLink.Close();
}

}  // namespace

namespace {

// Two amplifiers of different models on USB, each listed: CONN on either tile finds the port of
// its own model, whichever port answers first. With only the other model plugged in, the connect
// still names the mismatch.
TEST_F(ProgramTest, EachUsbTileConnectsTheAmplifierOfItsModel) {
    AmpSim::Simulator first, second;  // COM1 and COM2
    AmpSim::Identity a, b;
    a.modelByte = 0x20;  // model 2
    b.modelByte = 0x31;  // model 3
    b.uniqueId[5] = 0x77;
    first.SetIdentity(a);
    second.SetIdentity(b);
    ASSERT_TRUE(first.Start(0, "127.0.0.1", true));
    ASSERT_TRUE(second.Start(0, "127.0.0.1", true));
    qputenv("RACKPILOT_COM_PORTS", "1=" + QByteArray::fromStdString(first.PtyPath()) + ",2=" +
                                       QByteArray::fromStdString(second.PtyPath()));
    for (qint16 slot : {1, 2}) {
        DeviceEntry& e = DeviceTables::DeviceTable[slot];
        e.Listed = -1;
        e.Link = 0;
        e.Address = QStringLiteral("USB");
        e.ModelCode = slot == 1 ? 3 : 2;
        TileGrid::AssignFreeCell(slot);
        DeviceSlots::ShowDeviceTile(slot);
    }
    const auto connectTile = [this](qint16 slot) {
        UserDriver::WhenModal([](QWidget* modal) {
            auto* dialog = qobject_cast<ConnectDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(UserDriver::Click(dialog->LabelButton[0]));
        });
        ASSERT_TRUE(UserDriver::Click(Tile(slot)->BtnConnect));
    };
    const auto disconnectTile = [this](qint16 slot) {
        TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::Yes);  // "Are you sure?"
        ASSERT_TRUE(UserDriver::Click(Tile(slot)->BtnConnect));
        ASSERT_EQ(DeviceTables::DeviceTable[slot].Connected, 0);
        TestSupport::MessageBoxes().Clear();
    };

    connectTile(1);  // model 3: COM2, after COM1's model 2 was asked and let go
    EXPECT_EQ(DeviceTables::DeviceTable[1].Connected, -1);
    EXPECT_EQ(DeviceTables::DeviceTable[1].ComPort, 2);
    EXPECT_EQ(DeviceTables::DeviceTable[1].UniqueId, "001A2B3C4D77");
    EXPECT_EQ(first.FramesWithout(DeviceLink::CmdReadMeters).size(), 2u);  // identify, release
    disconnectTile(1);
    connectTile(2);  // model 2: COM1, the first port
    EXPECT_EQ(DeviceTables::DeviceTable[2].Connected, -1);
    EXPECT_EQ(DeviceTables::DeviceTable[2].ComPort, 1);
    disconnectTile(2);
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());

    second.Stop();  // only model 2 left: the model 3 tile is told of the mismatch
    connectTile(1);
    EXPECT_EQ(DeviceTables::DeviceTable[1].Connected, 0);
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, InstalledText("StrDevicemismatch"));
    qunsetenv("RACKPILOT_COM_PORTS");
    DeviceLink::SerialLink.Close();
}

}  // namespace
