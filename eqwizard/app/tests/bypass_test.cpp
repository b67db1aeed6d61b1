// The listen page's bypass buttons against rackpilot's bridge server on its own thread: the
// commands on the wire, the bits of the program image and the buttons, the link, the lock, and
// a refused command that changes nothing.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <mutex>
#include <optional>

#include "common/bridge/tests/rawpeer.h"
#include "common/device/programimage.h"
#include "eqwizard/app/statefilestore.h"
#include "eqwizard/app/tests/toolfixture.h"
#include "eqwizard/app/wizardwindow.h"
#include "eqwizard/bridge/toollink.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/wizardlanguagetable.h"
#include "eqwizard/shell/wizardlanguagetexts.h"
#include "eqwizard/shell/wizardnavigation.h"
#include "eqwizard/store/sessionstore.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "platform/testsupport/testdialogs.h"
#include "platform/testsupport/userdriver.h"

namespace {

using BridgeTest::Hex;
using Platform::BridgeServer;
namespace P = ::DeviceTables::ProgramField;
namespace EW = eqwizard;

// The slot the token is authorized for and the link connects under. The request strings expected
// below open with this byte, 04.
constexpr qint16 kSlot = 4;

// Runs a real wizard window against a bridge server that keeps no device state: it records
// requests and answers from two settings, m_refuse and m_lock. What a test reads back with Byte()
// is therefore the wizard's own program image, and what it reads with Sent() is the traffic that
// went with it.
class BypassTest : public testing::Test {
protected:
    void SetUp() override {
        // The token has to be in the environment before the link connects, and the server
        // authorizes the same one further down. TearDown takes it out again so it does not reach
        // later tests in the process.
        qputenv(Platform::kBridgeTokenEnv, Platform::BridgeTokenToHex(token));
        context.BaseFolder = QStringLiteral(EQWIZARD_DATA_DIR);
        ASSERT_TRUE(user.isValid());
        context.AeqFolder = user.filePath("AEQ");  // the listen page keeps its session here
        context.LoadLanguage(0);
        ASSERT_TRUE(QDir().mkpath(user.filePath("AEQ/Tmp")));
        // A session holding a file: the session panel lays out its rows down to the bypass
        // buttons only then.
        ASSERT_TRUE(QDir().mkpath(user.filePath("AEQ/Sessions/Session1")));
        // Opening for writing is enough to create the file; it stays empty, as its presence is
        // what counts here.
        QFile stored(user.filePath("AEQ/Sessions/Session1/a.aeq"));
        ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
        server.Run([this](BridgeServer& s) {
            s.Authorize(kSlot, token);
            // Runs on the server's thread while the test reads the list from its own, hence the
            // lock around the requests and both reply settings.
            server.OnRequest = [this](BridgeServer& s, qint32 id, quint64, const QByteArray& q) {
                std::lock_guard lock(m_mutex);
                m_requests.push_back(q);
                const quint8 cmd = quint8(q[2]);
                // Command 36 (hex 24) is the lock query. It is answered before m_refuse is looked
                // at, so a refusing server still reports its lock state and the wizard gets as far
                // as the switching command that is then refused. A normal answer repeats the
                // request's first five bytes and adds one value byte.
                if (cmd == 36) s.Reply(id, q.left(5) + char(m_lock));
                else if (m_refuse) s.Reply(id, QByteArray());  // rackpilot's refusal
                else s.Reply(id, q.left(5) + char(1));
            };
        });
        // Built only now because the port is known once the server runs, which is why link is an
        // optional.
        link.emplace(EW::BridgeAddress{kSlot, server.Port});
        ASSERT_TRUE(link->ConnectToServer());
        TestSupport::MessageBoxes().Clear();
    }
    // The window goes first because it holds a plain pointer to the link. The link is tested since
    // TearDown also runs after a SetUp that failed before creating it.
    void TearDown() override {
        wizard.reset();
        if (link) link->Disconnect();
        qunsetenv(Platform::kBridgeTokenEnv);
        TestSupport::MessageBoxes().Clear();
    }
    // The wizard for channel with the program bytes given, shown, on the listen page (by its
    // page button).
    void Open(qint16 channel, std::initializer_list<std::pair<int, quint8>> bytes) {
        // A test may open twice; the old window is destroyed before its successor is built, so two
        // never share the link.
        wizard.reset();
        std::vector<quint8> block(EW::DeviceTables::kProgramBytes, 0);
        // Offsets not listed stay 0, which for the bypass fields means active.
        for (const auto& [at, v] : bytes) block[std::size_t(at)] = v;
        EW::WizardServices services;
        services.Client = &*link;
        wizard = std::make_unique<EW::WizardWindow>(context, services);
        // Image and channel are in place before Form_Load, so the window loads with the state
        // under test.
        wizard->Device.ProgramImage = EW::DeviceTables::UnpackProgram(block);
        wizard->Device.AeqChannel = channel;
        wizard->Form_Load();
        wizard->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
        ASSERT_TRUE(UserDriver::Click(wizard->Controls.BtnSelPage[3]));
        ASSERT_EQ(wizard->Navigation.CurrentPage, 3);
        // Drops whatever was sent while the window opened, so Sent() starts with the test's own
        // clicks.
        Clear();
        TestSupport::MessageBoxes().Clear();
    }
    std::vector<std::string> Sent() {
        std::lock_guard lock(m_mutex);
        std::vector<std::string> out;
        for (const QByteArray& q : m_requests) out.push_back(Hex(q));
        return out;
    }
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_requests.clear();
    }
    // Changes both settings under one lock, so the server thread never answers from a half-changed
    // pair.
    void Set(bool refuse, quint8 lockByte) {
        std::lock_guard lock(m_mutex);
        m_refuse = refuse;
        m_lock = lockByte;
    }
    quint8 Byte(int at) const { return wizard->Device.ProgramImage.ByteAt(at); }
    void Click(int index) {
        ASSERT_TRUE(UserDriver::Click(wizard->Controls.BtnByp[std::size_t(index)]));
    }
    void ClickLink() { ASSERT_TRUE(UserDriver::Click(wizard->Controls.ImageBypBtnLink)); }

    const Platform::BridgeToken token = Platform::NewBridgeToken();
    QTemporaryDir user;
    EW::ToolContext context;  // the folders the window reads
    BridgeTest::ServerThread server;
    std::optional<EW::ToolLink> link;
    std::unique_ptr<EW::WizardWindow> wizard;

private:
    std::mutex m_mutex;
    std::vector<QByteArray> m_requests;
    bool m_refuse = false;
    quint8 m_lock = 0;
};

// Outputs start at channel 4 and own one bit each in the bypass fields: channel 6 is output 2, so
// its bit is 1 << 2 = 0x04. Status 1 is a lit, active block and 0 a bypassed one.
TEST_F(BypassTest, LinkedOutputSwitchesBothBlocks) {
    Open(6, {});  // output 2, FIR crossover, both corrections active
    EXPECT_FALSE(wizard->Controls.BtnByp[1]->isHidden());
    EXPECT_EQ(wizard->Controls.BtnByp[0]->Status(), 1);
    ClickLink();
    ASSERT_TRUE(wizard->Bypass->BypassLink);

    Click(0);
    // One lock query, ending in the channel, covers both linked commands. 1E switches the PEQ and
    // 1F the FIR, with a last byte of 1 for bypass and 0 for active.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"04 46 24 00 00 06", "04 46 1E 00 00 01",
                                                "04 46 1F 00 00 01"}));
    EXPECT_EQ(Byte(P::kOutputPeqBypass), 0x04);
    EXPECT_EQ(Byte(P::kFirBypass), 0x04);
    EXPECT_EQ(wizard->Controls.BtnByp[0]->Status(), 0);
    EXPECT_EQ(wizard->Controls.BtnByp[1]->Status(), 0);

    // Unlinked, FIR only; then PEQ bypassed and FIR active: a linked FIR click makes both follow.
    ClickLink();
    Clear();
    Click(1);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"04 46 24 00 00 06", "04 46 1F 00 00 00"}));
    EXPECT_EQ(Byte(P::kOutputPeqBypass), 0x04);
    EXPECT_EQ(Byte(P::kFirBypass), 0x00);
    ClickLink();
    // The clicked button's new state is copied to the other block, not toggled in both: FIR goes
    // from 0x00 to 0x04 and the PEQ, already at 0x04, stays there. Toggling both would have
    // cleared the PEQ bit.
    Click(1);
    EXPECT_EQ(Byte(P::kFirBypass), 0x04);
    EXPECT_EQ(Byte(P::kOutputPeqBypass), 0x04);
    EXPECT_TRUE(TestSupport::MessageBoxes().Shown().empty());
}

TEST_F(BypassTest, RefusedOrLockedChangesNothing) {
    Open(6, {});
    // The lock query reports unlocked, so the failure comes from the switching command itself. The
    // image and button must keep their old state, as they follow only an accepted command.
    Set(true, 0);
    Click(0);
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, "The amplifier did not take the change.");
    EXPECT_EQ(Byte(P::kOutputPeqBypass), 0);
    EXPECT_EQ(wizard->Controls.BtnByp[0]->Status(), 1);  // still shown active

    TestSupport::MessageBoxes().Clear();
    Set(false, 1);
    Clear();
    Click(0);
    // With the lock byte at 1 the click ends after the query; no switching command follows.
    EXPECT_EQ(Sent(), std::vector<std::string>{"04 46 24 00 00 06"});
    ASSERT_EQ(TestSupport::MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(TestSupport::MessageBoxes().Shown()[0].Text, "Locked");
    EXPECT_EQ(Byte(P::kOutputPeqBypass), 0);
}

TEST_F(BypassTest, InputsAndCrossoverOutputs) {
    // Inputs count their bits from channel 0, so input 1 is 1 << 1 = 0x02 in a field separate from
    // the outputs'. The click clears it with the same 1E command the outputs use; the channel in
    // the lock query is 1 here.
    Open(1, {{P::kInputPeqBypass, 0x02}});  // input B, PEQ bypassed
    EXPECT_EQ(wizard->Controls.BtnByp[0]->Status(), 0);
    EXPECT_TRUE(wizard->Controls.BtnByp[1]->isHidden());
    Click(0);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"04 46 24 00 00 01", "04 46 1E 00 00 00"}));
    EXPECT_EQ(Byte(P::kInputPeqBypass), 0x00);
    EXPECT_EQ(wizard->Controls.BtnByp[0]->Status(), 1);

    Open(5, {{P::kXoverMode + 1, 1}});  // output 1 with an IIR crossover: no FIR button
    EXPECT_TRUE(wizard->Controls.BtnByp[1]->isHidden());
    // Linked before (without a FIR button the link image is hidden). The hidden FIR button
    // cannot be clicked; its handler called all the same asks for the lock and changes nothing.
    EXPECT_FALSE(UserDriver::Reachable(wizard->Controls.ImageBypBtnLink));
    EXPECT_FALSE(UserDriver::Reachable(wizard->Controls.BtnByp[1]));
    // Set directly, since the link image is out of the user's reach here.
    wizard->Bypass->BypassLink = true;
    wizard->Bypass->BtnByp_Click(1);
    Click(0);
    // The first query belongs to the direct handler call, the second to the PEQ click. Although
    // linked, that click sends no 1F command, because this output has no FIR block to switch.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"04 46 24 00 00 05", "04 46 24 00 00 05",
                                                "04 46 1E 00 00 01"}));
    EXPECT_EQ(Byte(P::kFirBypass), 0);
}

TEST_F(BypassTest, DeviceChangeRefreshOnTheListenPage) {
    Open(6, {});
    struct Case {
        qint16 page;
        bool bypass, mode;
        std::size_t boxes;
    };
    // The columns are page, bypass flag, mode flag and expected message boxes. On the listen page
    // (3) the bypass flag makes the refresh silent and its absence brings one box; page 2 shows
    // one even with that flag set, and page 0 shows none.
    const Case kCases[] = {{3, true, false, 0}, {3, false, false, 1}, {2, true, true, 1},
                           {0, false, true, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.page);
        TestSupport::MessageBoxes().Clear();
        // Set without navigating, so that the boxes counted come from the refresh alone.
        wizard->Navigation.CurrentPage = c.page;
        wizard->RefreshDeviceInfo(c.bypass, c.mode);
        EXPECT_EQ(TestSupport::MessageBoxes().Shown().size(), c.boxes);
    }
    // The buttons follow a new program image.
    wizard->Navigation.CurrentPage = 3;
    // Changes the image behind the buttons' back, with no click or command; the refresh has to
    // turn output 2's FIR button to bypassed by itself.
    wizard->Device.ProgramImage.SetByte(P::kFirBypass, 0x04);
    wizard->RefreshDeviceInfo(true, false);
    EXPECT_EQ(wizard->Controls.BtnByp[1]->Status(), 0);
}

TEST(ChannelLimitsTest, BandsTapsAndFirAvailability) {
    std::vector<quint8> block(eqwizard::DeviceTables::kProgramBytes, 0);
    // One bit per output: 0x02 is output 1, channel 5, which is left with 15 bands where the other
    // outputs have 15 + 7 = 22.
    block[P::kOutputEqMode] = 0x02;  // output 1 runs 15 + 7 bands
    // The crossover mode has a byte per output, so this takes output 2, channel 6, off the FIR
    // crossover that mode 0 stands for.
    block[P::kXoverMode + 2] = 2;
    eqwizard::DeviceState device;
    device.ProgramImage = eqwizard::DeviceTables::UnpackProgram(block);
    struct Case {
        qint16 channel;
        qint32 bands, firBlock;
        bool firXover;
    };
    // Channels 0 and 3 are inputs with 12 bands and no FIR. FirBlockTest gives 0 where the FIR can
    // be used and 255 where it cannot, so in these rows it is 0 exactly when firXover is true.
    // Channel 6 loses its FIR but keeps 22 bands: the two settings act independently.
    const Case kCases[] = {{0, 12, 255, false}, {3, 12, 255, false}, {4, 22, 0, true},
                           {5, 15, 0, true},    {6, 22, 255, false}, {7, 22, 0, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.channel);
        EXPECT_EQ(device.GetPeqBandCount(c.channel), c.bands);
        EXPECT_EQ(device.FirTapsMax(c.channel), 512);
        EXPECT_EQ(device.FirBlockTest(c.channel), c.firBlock);
        EXPECT_EQ(device.IirBlockTest(c.channel), 0);
        EXPECT_EQ(device.OutputIsFirXover(c.channel), c.firXover);
    }
}

}  // namespace
