// The settings dialog in the running program: opened through the program's own dialog hook for
// the edit window's device, driven by clicks and typing, its 500 ms and 2 s ticks stepped by hand,
// and every write checked on the simulated amplifier's wire.
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <cmath>

#include "common/widgets/ucbutton.h"
#include "common/widgets/uilayout.h"
#include "platform/color.h"
#include "platform/testsupport/fakefirmwareloader.h"
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/editwin/frmeditdevice.h"
#include "rackpilot/link/blockpack.h"
#include "rackpilot/link/connectsequence.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/settings/formtestread.h"
#include "rackpilot/settings/frmpwd.h"
#include "rackpilot/settings/frmsettings.h"
#include "rackpilot/settings/frmtest.h"
#include "rackpilot/settings/frmversion.h"
#include "rackpilot/settings/fwupdatedemo.h"
#include "rackpilot/settings/settingsparts.h"

namespace {
namespace PF = ModVar::ProgramField;
namespace SF = ModVar::SettingsField;
using ProgramTesting::Hex;

class SettingsProgramTest : public ProgramTest {
protected:
    // The simulator identifies as modelByte, holds these settings and this program, and is
    // connected in slot 1 with its settings read.
    void ConnectDevice(quint8 modelByte) {
        AmpSim::Identity id;
        id.modelByte = modelByte;
        sim.SetIdentity(id);
        StoreInSimulator(settings, program);
        ListSimulator();
        ConnectThroughToolbar(1);
        ASSERT_EQ(ModVar::DeviceTable[kSlot].Connected, -1);
        ModDevice::CurrentDevice = kSlot;
    }

    // Opens the dialog and runs act inside it with both ticks stepped by hand; the exit entry
    // closes it afterwards.
    // The simulator's slot opens it from the edit window's toolbar; a slot without a tile
    // through the program's own dialog hook.
    void WithDialog(qint16 slot, bool powerSave, const std::function<void(FrmSettings&)>& act) {
        if (slot == kSlot && !powerSave) {
            if (!app->EditWindow().IsOpen()) OpenEditWindow();
            WithDialog([this] { Click(app->EditWindow().Window().ImageBtn[13]); }, act);
            return;
        }
        WithDialog([&] { ModMainWin::Dialogs.ShowSettingsDialog(slot, powerSave); }, act);
    }
    // The same, opened by open (a click on the edit window's toolbar).
    void WithDialog(const std::function<void()>& open, const std::function<void(FrmSettings&)>& act) {
        bool ran = false;
        UserDriver::WhenModal([&](QWidget* modal) {
            auto* d = qobject_cast<FrmSettings*>(modal);
            if (!d) {
                ADD_FAILURE() << "the settings dialog did not open";
                modal->close();
                return;
            }
            d->Timer1.SetManual(true);
            d->TimerLanDHCP.SetManual(true);
            sim.ClearLog();
            act(*d);
            ran = true;
            if (d->isVisible()) {
                EXPECT_TRUE(UserDriver::Click(d->LblSetup[FrmSettings::kExitEntry]));
            }
            if (d->isVisible()) d->reject();
        });
        open();
        EXPECT_TRUE(ran);
    }

    // Runs act inside the next modal dialog of type D, which the caller then opens.
    template <class D>
    void InNextDialog(bool& ran, std::function<void(D&)> act) {
        UserDriver::WhenModal([&ran, act](QWidget* modal) {
            auto* d = qobject_cast<D*>(modal);
            if (!d) {
                ADD_FAILURE() << "the expected dialog did not open";
                modal->close();
                return;
            }
            act(*d);
            ran = true;
            if (d->isVisible()) d->reject();
        });
    }

    static void Click(QWidget* w) { EXPECT_TRUE(UserDriver::Click(w)); }
    // Types into the box without Enter.
    static void Type(QLineEdit* box, const QString& text) {
        EXPECT_TRUE(UserDriver::Type(box, text, false));
    }

    QStringList HexFrames(const AmpSim::Simulator& s) const {
        QStringList out;
        for (const auto& f : DeviceFrames(s)) out << Hex(f);
        return out;
    }
    const std::vector<Platform::RecordingMessageBox::Box>& Boxes() {
        return TestSupport::MessageBoxes().Shown();
    }

    ModVar::SettingsBlock settings{};
    ModVar::ProgramImage program{};
};

// Contrast ratio of a caption's text against the fill of the shape it is drawn on (1 to 21);
// 3 and more reads (the light grey captions on the grey fill give 3.3).
double Contrast(const QLabel* caption, const QWidget* shape) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double a = luminance(EditDesign::TextColor(caption));
    const double b = luminance(EditDesign::ShapeFill(shape));
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TEST_F(SettingsProgramTest, MenuWithoutLanMarksChangesOnTheTickAndLeavingSendsNothing) {
    const QByteArray name = QByteArrayLiteral("SIM AMPLIFIER").leftJustified(16);
    for (int i = 0; i < 16; ++i) settings[SF::kDeviceName + i] = quint8(name[i]);
    ConnectDevice(0x01);  // model 0, variant 1: no LAN page
    OpenEditWindow();
    FrmEditDevice& w = app->EditWindow().Window();
    WithDialog([&] { Click(w.ImageBtn[13]); }, [&](FrmSettings& d) {
        EXPECT_EQ(d.CurrentPage, 1);
        EXPECT_TRUE(SettingsParts::IsMarked(d.ShapeSetup[1]));
        EXPECT_FALSE(d.LblSetup[0]->isVisible());
        // Every caption reads on its entry's fill, the chosen orange one included.
        for (int i : {1, 5, 2, 8, 3, 4, 7, 22}) {
            SCOPED_TRACE(i);
            EXPECT_GE(Contrast(d.LblSetupFix[i], d.ShapeSetup[i]), 3.0);
        }
        struct Entry {
            int page;
            double top;
        };
        const Entry kEntries[] = {{1, 540},  {5, 1080}, {2, 1620}, {8, 2160},
                                  {3, 2700}, {4, 3240}, {7, 3780}, {22, 8370}};
        for (const Entry& e : kEntries) {
            SCOPED_TRACE(e.page);
            EXPECT_EQ(UiLayout::Top(d.ShapeSetup[e.page]), e.top);
        }
        EXPECT_EQ(d.LabelAmpGain[4]->text(), "17dB");
        EXPECT_EQ(d.LabelAmpGain[2]->text(), "23dB");
        EXPECT_EQ(d.LabelAmpGain[3]->text(), "29dB");

        Type(d.TextNameDev, "X");
        EXPECT_EQ(d.PageChanged[1], 0);
        d.Timer1.Advance(499);
        EXPECT_EQ(d.PageChanged[1], 0);
        d.Timer1.Advance(1);
        EXPECT_EQ(d.PageChanged[1], -1);
        Type(d.TextNameDev, QStringLiteral("  SIM AMPLIFIER "));  // blanks do not count
        d.Timer1.Advance(500);
        EXPECT_EQ(d.PageChanged[1], 0);
        Type(d.TextNameDev, "Y");
        d.Timer1.Advance(500);
        Click(d.LblSetup[5]);  // leave the page with the name not applied
        for (int i : {1, 5}) {
            SCOPED_TRACE(i);
            EXPECT_GE(Contrast(d.LblSetupFix[i], d.ShapeSetup[i]), 3.0);
        }
    });
    EXPECT_TRUE(DeviceFrames(sim).empty());
    EXPECT_EQ(ModVar::DeviceTable[kSlot].Name, "SIM AMPLIFIER");

    WithDialog([&] { Click(w.UCBtnPowerSave[1]); },
               [](FrmSettings& d) {  // from the routing page's power-save button
        EXPECT_EQ(d.CurrentPage, 8);
        EXPECT_TRUE(SettingsParts::IsMarked(d.ShapeSetup[8]));
        EXPECT_FALSE(SettingsParts::IsMarked(d.ShapeSetup[1]));
    });
}

TEST_F(SettingsProgramTest, LanPageOnASerialLinkClampsEntriesAndSendsMaskGatewayAddress) {
    AmpSim::Simulator serial;
    AmpSim::Identity id;
    id.modelByte = 0x03;  // model 0, variant 3
    serial.SetIdentity(id);
    ASSERT_TRUE(serial.Start(0, "127.0.0.1", true));
    const std::vector<quint8> inUse = {10, 0, 0, 7, 255, 0, 0, 0, 10, 0, 0, 1};
    serial.SetMemory(26, inUse);
    qputenv("RACKPILOT_COM_PORTS", "3=" + QByteArray::fromStdString(serial.PtyPath()));
    constexpr qint16 kSerialSlot = 2;
    DeviceEntry& e = ModVar::DeviceTable[kSerialSlot];
    e.Listed = e.Connected = -1;
    e.Link = 0;
    e.ComPort = 3;
    e.Address = QStringLiteral("USB");
    e.Variant = 3;
    ModRxTx::BusIdTable[kSerialSlot] = id.busId;
    auto& s = ModVar::DeviceSettings[kSerialSlot];
    for (int k = 0; k < 4; ++k) s[SF::kIpAddress + k] = quint8(k + 1);
    ModDevice::CurrentDevice = kSerialSlot;

    WithDialog(kSerialSlot, false, [&](FrmSettings& d) {
        serial.ClearLog();
        ASSERT_TRUE(d.LblSetup[0]->isVisible());
        Click(d.LblSetup[0]);
        ASSERT_EQ(d.CurrentPage, 0);
        EXPECT_TRUE(d.FrameSubSetup[3]->isEnabled());
        EXPECT_FALSE(d.LanNotice->isVisible());
        EXPECT_EQ(d.TextLANIP[4]->text(), "1");  // static: the working copy in both rows
        // A gateway of 0.0.0.0 (none) is shown as it is and leaves the page unchanged.
        EXPECT_EQ(d.TextLANGateway[0]->text(), "0");
        EXPECT_EQ(d.TextLANGateway[3]->text(), "0");
        d.Timer1.Advance(500);
        EXPECT_EQ(d.PageChanged[0], 0);

        // An emptied box is refused at Apply and nothing is sent; No to the restart question
        // keeps the edits unsent; Cancel puts back the device's values.
        Type(d.TextLANIP[3], "");
        EXPECT_TRUE(UserDriver::Key(d.TextLANIP[3], Qt::Key_Backspace));
        d.Timer1.Advance(500);
        TestSupport::MessageBoxes().Clear();
        Click(d.LabelApply[0]);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, ModLanguage::GetString("StrPleaseinputacorrectipaddress"));
        Type(d.TextLANIP[3], "9");
        d.Timer1.Advance(500);
        TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::No);
        Click(d.LabelApply[0]);
        EXPECT_EQ(d.TextLANIP[3]->text(), "9");
        Click(d.LabelCancel[0]);
        EXPECT_EQ(d.TextLANIP[3]->text(), "4");
        EXPECT_EQ(HexFrames(serial), QStringList{"F0 46 01 16 00 00 00 00 00 00 00 00 F7"});
        serial.ClearLog();

        struct Case {
            QLineEdit* box;
            const char* typed;
            const char* shown;
        };
        const Case kCases[] = {{d.TextLANIP[0], "300", "223"}, {d.TextLANIP[0], "0", "1"},
                               {d.TextLANIP[3], "255", "254"}, {d.TextLANNet[1], "256", "255"},
                               {d.TextLANGateway[2], "a", ""},  {d.TextLANNet[0], "7b", ""}};
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.typed);
            Type(c.box, QString::fromLatin1(c.typed));
            EXPECT_EQ(c.box->text(), QString::fromLatin1(c.shown));
        }
        const std::array<const char*, 4> ip = {"192", "168", "1", "20"};
        const std::array<const char*, 4> mask = {"255", "255", "255", "0"};
        const std::array<const char*, 4> gw = {"192", "168", "1", "1"};
        for (int k = 0; k < 4; ++k) {
            Type(d.TextLANIP[k], QLatin1String(ip[k]));
            Type(d.TextLANNet[k], QLatin1String(mask[k]));
            Type(d.TextLANGateway[k], QLatin1String(gw[k]));
        }
        d.Timer1.Advance(500);
        ASSERT_EQ(d.PageChanged[0], -1);
        TestSupport::MessageBoxes().Clear();
        Click(d.LabelApply[0]);  // the restart question is answered Yes
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Title, "APPLY");
        EXPECT_EQ(HexFrames(serial), (QStringList{"F0 46 01 18 FF FF FF 00 00 00 00 00 F7",
                                                  "F0 46 01 19 C0 A8 01 01 00 00 00 00 F7",
                                                  "F0 46 01 17 C0 A8 01 14 00 00 00 00 F7"}));
        d.Timer1.Advance(500);
        EXPECT_EQ(d.PageChanged[0], 0);

        // DHCP: the entry boxes go, the amplifier's own settings show, the mode goes in p5.
        serial.ClearLog();
        Click(d.LabelLANMode[1]);
        EXPECT_FALSE(d.TextLANIP[0]->isVisible());
        EXPECT_EQ(d.TextLANIP[4]->text(), "10");
        EXPECT_EQ(d.TextLANNet[4]->text(), "255");
        d.Timer1.Advance(500);
        Click(d.LabelApply[0]);
        const auto frames = DeviceFrames(serial);
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_EQ(Hex(frames[2]), "F0 46 01 17 C0 A8 01 14 01 00 00 00 F7");
        EXPECT_EQ(s[SF::kLanMode], 1);
    });
    qunsetenv("RACKPILOT_COM_PORTS");
    ModRxTx::SerialLink.Close();
}

TEST_F(SettingsProgramTest, LanPageOnALanLinkIsReadOnlyAndPollsOnlyWhileShownInDhcp) {
    settings[SF::kLanMode] = 1;
    for (int k = 0; k < 4; ++k) settings[SF::kIpAddress + k] = quint8(20 + k);
    ConnectDevice(0x26);  // model 2, variant 6
    WithDialog(kSlot, false, [&](FrmSettings& d) {
        d.TimerLanDHCP.Advance(2000);  // labels page: no poll
        EXPECT_TRUE(FramesOf(ModRxTx::CmdReadIpSettings).empty());
        Click(d.LblSetup[0]);
        EXPECT_FALSE(d.FrameSubSetup[3]->isEnabled());
        EXPECT_TRUE(d.LanNotice->isVisible());
        EXPECT_FALSE(d.LabelApply[0]->isEnabled());
        Click(d.LabelLANMode[0]);
        EXPECT_EQ(d.LanMode, 1);
        d.TimerLanDHCP.Advance(2000);
        EXPECT_EQ(FramesOf(ModRxTx::CmdReadIpSettings).size(), 1u);
        EXPECT_EQ(d.TextLANIP[4]->text(), "20");
        sim.SetMemory(26, std::vector<quint8>{30});  // the amplifier got a new address
        d.TimerLanDHCP.Advance(4000);
        EXPECT_EQ(FramesOf(ModRxTx::CmdReadIpSettings).size(), 3u);
        EXPECT_EQ(d.TextLANIP[4]->text(), "30");
        Click(d.LblSetup[1]);
        d.TimerLanDHCP.Advance(4000);
        EXPECT_EQ(FramesOf(ModRxTx::CmdReadIpSettings).size(), 3u);
    });
    EXPECT_TRUE(FramesOf(ModRxTx::CmdSetIpAddress).empty());
}

TEST_F(SettingsProgramTest, LabelsOfATwoInputModelWriteAllEightNames) {
    const QByteArray name = QByteArrayLiteral("SIM").leftJustified(16);
    for (int i = 0; i < 16; ++i) settings[SF::kDeviceName + i] = quint8(name[i]);
    ConnectDevice(0x30);  // model 3: two inputs, two outputs
    for (int k = 0; k < 8; ++k)
        ModDevice::SetChannelName(kSlot, QStringLiteral("CH%1").arg(k), qint16(k));
    // A hidden output's name with letters of Windows-1252 beyond Latin-1 goes back unchanged.
    ModDevice::SetChannelName(kSlot, QStringLiteral("\u00c9T\u20ac"), 6);
    WithDialog(kSlot, false, [&](FrmSettings& d) {
        d.RefreshFormSettings(kSlot);
        sim.ClearLog();  // the refill's read of the IP settings
        for (int k : {2, 3, 6, 7}) EXPECT_FALSE(d.TextInpName[k]->isVisible());
        Type(d.TextInpName[0], QStringLiteral("\u00e9"));  // not ASCII: the box is emptied
        EXPECT_EQ(d.TextInpName[0]->text(), "");
        Type(d.TextInpName[0], "CH0");
        // Refused at Apply: a name of blanks, a pasted name with a character beyond ASCII.
        struct Refusal {
            QLineEdit* box;
            QString text;
            const char* message;
        };
        const Refusal kRefused[] = {{d.TextNameDev, QStringLiteral("   "), "Please input a name"},
                                    {d.TextInpName[1], QStringLiteral("AB\u00e9"),
                                     "Some symbols are not admitted"}};
        for (const Refusal& r : kRefused) {
            SCOPED_TRACE(r.message);
            QApplication::clipboard()->setText(r.text);
            Click(r.box);
            EXPECT_TRUE(UserDriver::Key(r.box, Qt::Key_A, Qt::ControlModifier));
            EXPECT_TRUE(UserDriver::Key(r.box, Qt::Key_V, Qt::ControlModifier));
            d.Timer1.Advance(500);
            TestSupport::MessageBoxes().Clear();
            Click(d.LabelApply[1]);
            ASSERT_EQ(Boxes().size(), 1u);
            EXPECT_EQ(Boxes()[0].Text, QLatin1String(r.message));
            EXPECT_EQ(Boxes()[0].Title, "Can't APPLY");
            EXPECT_EQ(r.box->text(), r.text);
            EXPECT_TRUE(DeviceFrames(sim).empty());
            Type(r.box, r.box == d.TextNameDev ? "SIM" : "CH1");
        }
        Type(d.TextNameDev, "STAGE");
        Type(d.TextInpName[0], "  KICK ");
        Type(d.TextInpName[5], "SUB");
        d.Timer1.Advance(500);
        ASSERT_EQ(d.PageChanged[1], -1);
        Click(d.LabelApply[1]);
        d.Timer1.Advance(500);
        EXPECT_EQ(d.PageChanged[1], 0);
    });
    const auto writes = FramesOf(ModRxTx::CmdWriteBlock);
    ASSERT_EQ(writes.size(), 3u);
    auto payload = [](const std::vector<quint8>& f) {
        return QByteArray(reinterpret_cast<const char*>(f.data() + 9), qsizetype(f.size() - 10));
    };
    EXPECT_EQ(Hex({writes[0].begin(), writes[0].begin() + 9}), "F0 46 01 15 00 00 03 00 10");
    EXPECT_EQ(payload(writes[0]), "STAGE           ");
    EXPECT_EQ(Hex({writes[1].begin(), writes[1].begin() + 9}), "F0 46 01 15 00 00 D5 00 18");
    EXPECT_EQ(payload(writes[1]), "KICK  CH1   CH2   CH3   ");
    EXPECT_EQ(Hex({writes[2].begin(), writes[2].begin() + 9}), "F0 46 01 15 00 02 0C 00 18");
    EXPECT_EQ(payload(writes[2]), QByteArray("CH4   SUB   \xc9T\x80   CH7   "));
    EXPECT_EQ(ModVar::DeviceTable[kSlot].Name, "STAGE");
    EXPECT_EQ(Tile(kSlot)->LabelName->text(), "STAGE");
    EXPECT_TRUE(app->EditWindow().Window().windowTitle().startsWith("STAGE - IP:127.0.0.1"))
        << app->EditWindow().Window().windowTitle().toStdString();
}

TEST_F(SettingsProgramTest, GainPowerSaveAndRecallModeEachSendTheirOwnCommand) {
    program[PF::kAmpGain] = 0xA9;  // 21 dBu, middle gain, bits 3..7 = 0xA8
    settings[SF::kRecallOptions] = 0x8C;
    ConnectDevice(0x01);
    WithDialog(kSlot, false, [&](FrmSettings& d) {
        Click(d.LblSetup[5]);
        EXPECT_TRUE(d.LabelAmpGain[4]->isVisible());
        Click(d.LabelAmpGain[3]);
        d.Timer1.Advance(500);
        Click(d.LabelApply[5]);

        Click(d.LblSetup[8]);
        EXPECT_FALSE(d.LabelStandByModeTime[1]->isEnabled());
        Click(d.LabelStandByModeEn);
        Click(d.LabelStandByModeTime[1]);
        d.Timer1.Advance(500);
        Click(d.LabelApply[8]);

        Click(d.LblSetup[2]);
        EXPECT_FALSE(SettingsParts::IsMarked(d.ShapeLabelRecallMode[2]));
        EXPECT_TRUE(SettingsParts::IsMarked(d.ShapeLabelRecallMode[3]));
        Click(d.LabelRecallMode[2]);
        EXPECT_TRUE(SettingsParts::IsMarked(d.ShapeLabelRecallMode[2]));
        d.Timer1.Advance(500);
        Click(d.LabelApply[2]);
        Click(d.LabelRecallMode[3]);
        EXPECT_FALSE(SettingsParts::IsMarked(d.ShapeLabelRecallMode[2]));
        d.Timer1.Advance(500);
        Click(d.LabelApply[2]);
    });
    EXPECT_EQ(HexFrames(sim), (QStringList{"F0 46 01 27 AB 00 00 00 00 00 00 00 F7",
                                           "F0 46 01 24 01 01 00 00 00 00 00 00 F7",
                                           "F0 46 01 25 00 00 00 00 00 00 00 00 F7",
                                           "F0 46 01 15 00 00 38 00 01 84 F7",
                                           "F0 46 01 15 00 00 38 00 01 8C F7"}));
    EXPECT_EQ(ModVar::ProgramImages[kSlot][PF::kAmpGain], 0xAB);
    EXPECT_EQ(ModVar::DeviceSettings[kSlot][SF::kPowerSave + 3], 1);
}

TEST_F(SettingsProgramTest, LocksNeedTheAdministratorAndPasswordsTheCurrentOne) {
    settings[SF::kLockedFunctions] = 0x64;  // functions 10, 13 and 14 set, not shown
    const QByteArray pwd = "12    ";
    for (int i = 0; i < 6; ++i) settings[SF::kUserPassword + i] = quint8(pwd[i]);
    ConnectDevice(0x01);
    WithDialog(kSlot, false, [&](FrmSettings& d) {
        Click(d.LblSetup[3]);
        TestSupport::MessageBoxes().Clear();
        Click(d.LabelLockMode[0]);  // not logged in
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, ModLanguage::GetString("StrEnterasAdmintomodifytheparameter"));
        EXPECT_FALSE(SettingsParts::IsMarked(d.ShapeLockMode[0]));
        d.Timer1.Advance(500);
        EXPECT_EQ(d.PageChanged[20], 0);
        ModVar::ProgramLists[kSlot].AdminState = 1;
        Click(d.LabelLockMode[0]);
        EXPECT_TRUE(SettingsParts::IsMarked(d.ShapeLockMode[0]));
        EXPECT_GE(Contrast(d.LabelLockMode[0], d.ShapeLockMode[0]), 3.0);
        d.Timer1.Advance(500);
        Click(d.LabelApply[20]);

        EXPECT_EQ(d.TextUser->echoMode(), QLineEdit::Password);
        Type(d.TextUser, "12");  // without its padding
        Type(d.TextUserNew, "ab");
        d.Timer1.Advance(500);
        TestSupport::MessageBoxes().Clear();
        Click(d.LabelApply[3]);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, ModLanguage::GetString("StrWrongPassword"));
        EXPECT_EQ(d.TextUser->text(), "");
        EXPECT_FALSE(d.TextUser->isEnabled());  // the wait after a wrong password
        d.Timer1.Advance(1000);
        ASSERT_TRUE(d.TextUser->isEnabled());
        Type(d.TextUser, "12    ");
        d.Timer1.Advance(500);
        Click(d.LabelApply[3]);
        EXPECT_EQ(d.TextUser->text(), "");
        EXPECT_EQ(d.TextUserNew->text(), "");

        Type(d.TextUser, "ab    ");
        Type(d.TextUserNew, "   ");
        d.Timer1.Advance(500);
        TestSupport::MessageBoxes().Clear();
        Click(d.LabelApply[3]);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, ModLanguage::GetString("StrWrongPasswordLenght"));
        EXPECT_EQ(d.TextUserNew->text(), "");
    });
    EXPECT_EQ(HexFrames(sim), (QStringList{"F0 46 01 15 00 00 2E 00 02 64 01 F7",
                                           "F0 46 01 15 00 00 30 00 06 61 62 20 20 20 20 F7"}));
    EXPECT_EQ(ModVar::DeviceSettings[kSlot][SF::kUserPassword + 1], 'b');
}

// Each Apply button's Cancel puts the page back as the device copies hold it and sends nothing;
// the administrator password goes to the device only with the current one typed.
TEST_F(SettingsProgramTest, CancelRefillsEachPageAndTheAdministratorPasswordNeedsTheCurrentOne) {
    const QByteArray admin = "admin ";
    for (int i = 0; i < 6; ++i) settings[SF::kAdminPassword + i] = quint8(admin[i]);
    const QByteArray name = QByteArrayLiteral("STAGE").leftJustified(16);
    for (int i = 0; i < 16; ++i) settings[SF::kDeviceName + i] = quint8(name[i]);
    ConnectDevice(0x21);
    ModVar::ProgramLists[kSlot].AdminState = 1;
    WithDialog(kSlot, false, [&](FrmSettings& d) {
        struct Case {
            int page, apply;
            std::function<void()> edit;
            std::function<bool()> refilled;
        };
        const Case kCases[] = {
            {1, 1, [&] { Type(d.TextNameDev, "OTHER"); },
             [&] { return d.TextNameDev->text() == "STAGE"; }},
            {5, 5, [&] { Click(d.LabelAmpGain[1]); },
             [&] { return d.AmpGainByte == program[PF::kAmpGain]; }},
            {2, 2, [&] { Click(d.LabelRecallMode[0]); },
             [&] { return !SettingsParts::IsMarked(d.ShapeLabelRecallMode[0]); }},
            {8, 8, [&] { Click(d.LabelSleepModeEn); },
             [&] { return !SettingsParts::IsMarked(d.ShapeSleepModeEn); }},
            {3, 20, [&] { Click(d.LabelLockMode[0]); },
             [&] { return !SettingsParts::IsMarked(d.ShapeLockMode[0]); }},
            {3, 3, [&] { Type(d.TextUserNew, "new"); },
             [&] { return d.TextUserNew->text().isEmpty(); }},
            {4, 4, [&] { Type(d.textAdmin, "admin "); },
             [&] { return d.textAdmin->text().isEmpty(); }},
        };
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.apply);
            Click(d.LblSetup[c.page]);
            c.edit();
            d.Timer1.Advance(500);
            ASSERT_EQ(d.PageChanged[c.apply], -1);
            Click(d.LabelCancel[c.apply]);
            EXPECT_TRUE(c.refilled());
            d.Timer1.Advance(500);
            EXPECT_EQ(d.PageChanged[c.apply], 0);
        }
        EXPECT_TRUE(DeviceFrames(sim).empty());

        Type(d.textAdmin, "admin");  // without its padding
        Type(d.textAdminNew, "root");
        d.Timer1.Advance(500);
        TestSupport::MessageBoxes().Clear();
        Click(d.LabelApply[4]);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, ModLanguage::GetString("StrWrongPassword"));
        EXPECT_TRUE(DeviceFrames(sim).empty());
        d.Timer1.Advance(1000);  // the wait after a wrong password
        Type(d.textAdmin, "admin ");
        d.Timer1.Advance(500);
        Click(d.LabelApply[4]);
        EXPECT_EQ(d.textAdminNew->text(), "");
    });
    EXPECT_EQ(HexFrames(sim), QStringList{"F0 46 01 15 00 00 27 00 06 72 6F 6F 74 20 20 F7"});

    // The password dialog's Cancel after a wrong try switches nothing. The lock button is there
    // for a user: an administrator's edit window keeps it greyed, so the window opens anew for
    // a user.
    ModVar::ProgramLists[kSlot].AdminState = 0;
    app->EditWindow().Window().close();
    OpenEditWindow();
    ASSERT_TRUE(app->EditWindow().Window().ImageBtn[4]->isEnabled());
    sim.ClearLog();
    bool ran = false;
    InNextDialog<FrmPwd>(ran, [&](FrmPwd& d) {
        EXPECT_TRUE(UserDriver::Type(d.Text1, "wrong"));
        d.RetryTimer.SetManual(true);
        d.RetryTimer.Advance(1000);
        Click(d.Label2[1]);
        EXPECT_FALSE(d.isVisible());
    });
    Click(app->EditWindow().Window().ImageBtn[4]);
    EXPECT_TRUE(ran);
    EXPECT_EQ(ModVar::DeviceSettings[kSlot][SF::kUiLock], 0);
    EXPECT_TRUE(DeviceFrames(sim).empty());
}

TEST_F(SettingsProgramTest, GroupResetOfAnInputClearsItsGroupSettingsOnTheDevice) {
    settings[SF::kDeviceGroupBits] = 0x0F;
    ConnectDevice(0x01);
    ModGroup::GroupTable[0].InUse = -1;
    ModGroup::GroupTable[0].Members[kSlot * 4 + 1] = -1;
    WithDialog(kSlot, false, [&](FrmSettings& d) {
        Click(d.LblSetup[7]);
        EXPECT_FALSE(d.LabelReset[1]->isEnabled());  // input B is in a group of the project
        EXPECT_TRUE(d.LabelReset[2]->isEnabled());
        TestSupport::MessageBoxes().QueueAnswer(Platform::MsgResult::No);
        Click(d.LabelReset[2]);
        EXPECT_TRUE(DeviceFrames(sim).empty());
        Click(d.LabelReset[2]);  // Yes
    });
    EXPECT_EQ(HexFrames(sim), (QStringList{"F0 46 01 04 04 02 00 78 00 00 00 00 F7",
                                           "F0 46 01 15 00 00 56 00 02 00 00 F7",
                                           "F0 46 01 15 00 00 5A 00 01 0B F7"}));
    EXPECT_EQ(ModVar::DeviceSettings[kSlot][SF::kDeviceGroupBits], 0x0B);
}

TEST_F(SettingsProgramTest, PasswordDialogSwitchesLocksOnTheDeviceAndTheLoginInTheProgram) {
    const QByteArray user = "12    ";
    const QByteArray admin = "admin ";
    for (int i = 0; i < 6; ++i) {
        settings[SF::kUserPassword + i] = quint8(user[i]);
        settings[SF::kAdminPassword + i] = quint8(admin[i]);
    }
    ConnectDevice(0x20);
    OpenEditWindow();
    FrmEditDevice& w = app->EditWindow().Window();
    sim.ClearLog();

    bool ran = false;
    InNextDialog<FrmPwd>(ran, [&](FrmPwd& d) {
        d.RetryTimer.SetManual(true);
        EXPECT_EQ(d.Label3->text(), ModLanguage::GetString("StrLockGUI"));
        EXPECT_EQ(d.Text1->echoMode(), QLineEdit::Password);
        TestSupport::MessageBoxes().Clear();
        EXPECT_TRUE(UserDriver::Type(d.Text1, "12"));  // without its padding spaces
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, ModLanguage::GetString("StrWrongPassword"));
        EXPECT_EQ(d.Text1->text(), "");
        EXPECT_FALSE(d.Text1->isEnabled());
        d.RetryTimer.Advance(1000);
        ASSERT_TRUE(d.Text1->isEnabled());
        Type(d.Text1, "12    ");
        Click(d.Label2[0]);
        EXPECT_FALSE(d.isVisible());
    });
    Click(w.ImageBtn[4]);  // the user-interface lock
    EXPECT_TRUE(ran);
    EXPECT_EQ(ModRxTx::Busy, 0);
    EXPECT_EQ(HexFrames(sim), QStringList{"F0 46 01 15 00 00 36 00 01 01 F7"});
    EXPECT_EQ(ModVar::DeviceSettings[kSlot][SF::kUiLock], 1);
    EXPECT_EQ(w.ImageBtn[4]->toolTip(), ModLanguage::GetString("StrUnLockGUI"));

    sim.ClearLog();
    ran = false;
    InNextDialog<FrmPwd>(ran, [&](FrmPwd& d) {
        Type(d.Text1, "admin ");
        Click(d.Label2[0]);
    });
    Click(w.ImageBtn[5]);  // the administrator login
    EXPECT_TRUE(ran);
    EXPECT_EQ(ModVar::ProgramLists[kSlot].AdminState, 1);
    EXPECT_TRUE(DeviceFrames(sim).empty());
    EXPECT_EQ(w.ImageBtn[5]->toolTip(), ModLanguage::GetString("StrAdminLogout"));
    EXPECT_EQ(EditDesign::TextColor(w.LblBtn[5]), Platform::ColorFromVb(0x80FF));

    ran = false;
    InNextDialog<FrmPwd>(ran, [&](FrmPwd& d) {
        EXPECT_EQ(d.Label3->text(), ModLanguage::GetString("StrLockPanel"));
        Type(d.Text1, "12    ");
        EXPECT_TRUE(UserDriver::Key(d.Text1, Qt::Key_Enter));
    });
    Click(w.ImageBtn[15]);  // the front-panel lock
    EXPECT_TRUE(ran);
    EXPECT_EQ(HexFrames(sim), QStringList{"F0 46 01 15 00 00 37 00 01 01 F7"});

    // Off-line the lock write is not confirmed: the copy keeps the old state, and says so.
    ModRxTx::TcpLink.Close(kSlot);
    ModVar::DeviceTable[kSlot].Connected = 0;
    ran = false;
    InNextDialog<FrmPwd>(ran, [&](FrmPwd& d) {
        Type(d.Text1, "12    ");
        TestSupport::MessageBoxes().Clear();
        Click(d.Label2[0]);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, ModLanguage::GetString("StrSettingNotConfirmed"));
    });
    ModMainWin::Dialogs.ShowPasswordDialog(kSlot, 0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(ModVar::DeviceSettings[kSlot][SF::kUiLock], 1);
}

TEST_F(SettingsProgramTest, AboutBoxShowsIdentityAndVersionsAndKeepsTheStoredFirmware) {
    ConnectDevice(0x20);
    OpenEditWindow();
    FrmEditDevice& w = app->EditWindow().Window();
    const QString fw = ModVar::FwVersionText[kSlot];
    ASSERT_FALSE(fw.isEmpty());
    bool ran = false;
    InNextDialog<FrmVersion>(ran, [&](FrmVersion& d) {
        EXPECT_TRUE(UserDriver::Reachable(d.Image1));  // the banner above the product name
        EXPECT_FALSE(d.Image1->pixmap().isNull());
        EXPECT_LT(d.Image1->geometry().bottom(), d.Label6->geometry().top());
        EXPECT_EQ(d.Label4[0]->text(), "001A2B3C4D5E");
        EXPECT_EQ(d.Label2->text(), "0.1.6");
        EXPECT_EQ(d.Label3->text(), fw);
        EXPECT_EQ(ModRxTx::Busy, -1);
    });
    Click(w.ImageBtn[6]);  // the version box
    EXPECT_TRUE(ran);
    EXPECT_EQ(ModRxTx::Busy, 0);

    ModRxTx::TcpLink.Close(kSlot);
    ModVar::DeviceTable[kSlot].Connected = 0;
    ran = false;
    InNextDialog<FrmVersion>(ran, [](FrmVersion& d) { EXPECT_EQ(d.Label3->text(), "?"); });
    Click(w.ImageBtn[6]);  // the version box
    EXPECT_TRUE(ran);
    EXPECT_EQ(ModVar::FwVersionText[kSlot], fw);
    ModDevice::TileDevice = kSlot;
    EXPECT_TRUE(Tile(kSlot)->AboutLines().join('\n').contains(fw));
}

TEST_F(SettingsProgramTest, TestWindowOpensOnceSendsToTheShownDeviceAndClosesWithTheEditWindow) {
    ConnectDevice(0x20);
    const qint16 testMode = ModCommon::TestMode;
    ModCommon::TestMode = -1;  // the TEST label is shown only then
    OpenEditWindow();
    FrmEditDevice& edit = app->EditWindow().Window();
    auto testWindow = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<FrmTest*>(w); t && t->isVisible()) return t;
        return static_cast<FrmTest*>(nullptr);
    };
    Click(edit.Label12);  // TEST
    FrmTest* w = testWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ModCommon::TestFormShown, -1);
    // A slider at 0 has its thumb at the bottom and no filled track above it; it rises from
    // there: a click above the thumb pages up, the Up key steps up, End goes to the top.
    QSlider* s = w->Slider3Test[0];
    const auto filledRows = [s] {
        const QImage shown = s->grab().toImage();
        const QColor fill = s->palette().color(QPalette::Highlight);
        int rows = 0;
        for (int y = 0; y < shown.height(); ++y) {
            bool filled = false;
            for (int x = 0; x < shown.width() && !filled; ++x) {
                const QColor c = shown.pixelColor(x, y);
                filled = std::abs(c.hue() - fill.hue()) < 15 && c.saturation() > 100;
            }
            rows += filled;
        }
        return rows;
    };
    EXPECT_EQ(w->Text1Test[0]->text(), "0");
    EXPECT_LT(filledRows(), s->height() / 10);
    Click(s);
    EXPECT_EQ(w->Text1Test[0]->text(), "A");
    EXPECT_TRUE(UserDriver::Key(s, Qt::Key_Up));
    EXPECT_EQ(w->Text1Test[0]->text(), "B");
    EXPECT_TRUE(UserDriver::Key(s, Qt::Key_End));
    EXPECT_GT(filledRows(), s->height() / 2);
    Click(edit.Label12);  // open already: only to the front
    EXPECT_EQ(testWindow(), w);
    EXPECT_EQ(w->Text1Test[0]->text(), "7F");
    sim.ClearLog();
    Click(w->Command1Test[0]);
    EXPECT_EQ(HexFrames(sim), QStringList{"F0 46 01 40 0F 01 00 7F 00 00 00 00 F7"});

    edit.close();
    EXPECT_EQ(ModCommon::TestFormShown, 0);
    EXPECT_EQ(testWindow(), nullptr);
    ModCommon::TestMode = testMode;
}

// Firmware goes over the USB link only: on a LAN device the toolbar's firmware button says so,
// opens no window and leaves the device connected with nothing sent.
TEST_F(SettingsProgramTest, OnALanDeviceTheFirmwareButtonSaysUsbOnly) {
    ConnectDevice(0x20);
    OpenEditWindow();
    sim.ClearLog();
    TestSupport::MessageBoxes().Clear();
    Click(app->EditWindow().Window().ImageBtn[12]);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Text, ModLanguage::GetString("StrFunctionavailableinUSBmodeonly"));
    EXPECT_EQ(Boxes()[0].Title, ModLanguage::GetString("StrFirmwareUpdate"));
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<FwUpdateDemo*>(w), nullptr);
    EXPECT_TRUE(DeviceFrames(sim).empty());
    EXPECT_EQ(ModVar::DeviceTable[kSlot].Connected, -1);
    EXPECT_EQ(ModRxTx::Busy, 0);
}

// The program's own loader cannot flash: the update is refused with its message before the
// device lets go of its port, so the device stays connected and keeps answering.
TEST_F(SettingsProgramTest, WithNoLoaderThatCanFlashTheUpdateIsRefusedAndTheDeviceStaysConnected) {
    AmpSim::Simulator serial;
    ListOnUsb(serial, 0x20);  // model 2, four outputs
    DeviceEntry& e = ModVar::DeviceTable[kSlot];
    ConnectThroughToolbar(1);
    ASSERT_EQ(e.Connected, -1);
    OpenEditWindow();
    FrmEditDevice& edit = app->EditWindow().Window();
    const QString file = home.filePath("update.sfu");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("firmware");
    }

    bool ran = false;
    InNextDialog<FwUpdateDemo>(ran, [&](FwUpdateDemo& w) {
        TestSupport::FileDialogs().QueueAnswer(file);
        Click(w.ImageLoad);
        EXPECT_EQ(w.LabelNameFile->text(), "update.sfu");
        serial.ClearLog();
        TestSupport::MessageBoxes().Clear();
        Click(w.ImageSetDefault);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, ModLanguage::GetString("StrFirmwareupdatenotavailable"));
        EXPECT_TRUE(HexFrames(serial).isEmpty());  // no release
        EXPECT_EQ(e.Connected, -1);
        EXPECT_TRUE(ModRxTx::SerialLink.IsOpen());
    });
    Click(edit.ImageBtn[12]);
    EXPECT_TRUE(ran);
    EXPECT_EQ(e.Connected, -1);
    EXPECT_EQ(ModRxTx::Busy, 0);
    EXPECT_TRUE(app->EditWindow().IsOpen());
    // The link still carries the edit window's commands.
    serial.ClearLog();
    Click(edit.UCBtnMute[10]);
    EXPECT_FALSE(HexFrames(serial).isEmpty());
    EXPECT_EQ(e.Connected, -1);
    qunsetenv("RACKPILOT_COM_PORTS");
    ModRxTx::SerialLink.Close();
}

// A loader that can flash gets the file only after the device has let go of its port: the
// device is off-line afterwards (it restarts with the new firmware), whatever the outcome.
TEST_F(SettingsProgramTest, ALoaderThatCanFlashGetsTheFileOnceTheDeviceLetGoOfItsPort) {
    AmpSim::Simulator serial;
    AmpSim::Identity id;
    id.modelByte = 0x03;
    serial.SetIdentity(id);
    ASSERT_TRUE(serial.Start(0, "127.0.0.1", true));
    qputenv("RACKPILOT_COM_PORTS", "3=" + QByteArray::fromStdString(serial.PtyPath()));
    constexpr qint16 kSerialSlot = 2;
    DeviceEntry& e = ModVar::DeviceTable[kSerialSlot];
    e.Listed = e.Connected = -1;
    e.Link = 0;
    e.ComPort = 3;
    e.Address = QStringLiteral("USB");
    ModRxTx::BusIdTable[kSerialSlot] = id.busId;
    const QString file = home.filePath("update.sfu");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("firmware");
    }
    TestSupport::FakeFirmwareLoader* fake = nullptr;
    QString script = QStringLiteral("progress:10,10,20,result:0");
    app->FirmwareLoaders = [&] {
        auto f = std::make_unique<TestSupport::FakeFirmwareLoader>(script);
        fake = f.get();
        return f;
    };

    bool ran = false;
    InNextDialog<FwUpdateDemo>(ran, [&](FwUpdateDemo& w) {
        ASSERT_NE(fake, nullptr);
        EXPECT_EQ(fake->Configured, std::vector<quint8>{0xF0});
        EXPECT_EQ(ModRxTx::Busy, -1);
        TestSupport::MessageBoxes().Clear();
        Click(w.ImageSetDefault);  // no file chosen yet
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, ModLanguage::GetString("StrPleaseinsertasfufile"));
        TestSupport::FileDialogs().QueueAnswer(file);
        Click(w.ImageLoad);
        EXPECT_EQ(w.LabelNameFile->text(), "update.sfu");

        QStringList statuses;
        QSignalSpy bar(w.ProgressBar1, &QProgressBar::valueChanged);
        int barWrites = 0;
        fake->AfterEvent = [&] {
            statuses << w.Label1->text();
            barWrites = int(bar.count());
        };
        serial.ClearLog();
        TestSupport::MessageBoxes().Clear();
        Click(w.ImageSetDefault);
        EXPECT_EQ(statuses, (QStringList{"Status:step 1", "Status:step 2", "Status:step 3"}));
        EXPECT_EQ(barWrites, 2);
        EXPECT_EQ(fake->Loads, QStringList{file + "|COM3|115200"});
        EXPECT_EQ(HexFrames(serial), QStringList{"F0 46 01 0F 00 00 00 00 00 00 00 00 F7"});
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, ModLanguage::GetString("StrFirmwaresuccessfullyloaded"));
        EXPECT_FALSE(w.isVisible());
    });
    ModMainWin::Dialogs.ShowFirmwareUpdate(kSerialSlot);
    EXPECT_TRUE(ran);
    EXPECT_EQ(e.Connected, 0);
    EXPECT_EQ(ModRxTx::Busy, 0);
    EXPECT_EQ(ModCommon::NoCommErrorBox, 0);

    // Off-line the device is first found on its port; a failure keeps the window open, also
    // one the loader raised no event for (the device stopped answering mid-way).
    ModLanguage::Language = 1;
    struct Failure {
        QString Script, Text, Title;
    };
    const Failure kFailures[] = {
        {"result:5", "Can't connect device", "Firmware Update"},
        {"progress:10,40,result:-1", ModLanguage::GetString("StrCommandtimeoutexpiredPleasetryagain"),
         ModLanguage::GetString("StrFirmwareUpdate")},
    };
    for (const Failure& f : kFailures) {
        SCOPED_TRACE(f.Script.toStdString());
        script = f.Script;
        ran = false;
        InNextDialog<FwUpdateDemo>(ran, [&](FwUpdateDemo& w) {
            TestSupport::FileDialogs().QueueAnswer(file);
            Click(w.ImageLoad);
            TestSupport::MessageBoxes().Clear();
            Click(w.ImageSetDefault);
            EXPECT_EQ(fake->Loads, QStringList{file + "|COM3|115200"});
            ASSERT_EQ(Boxes().size(), 1u);
            EXPECT_EQ(Boxes()[0].Text, f.Text);
            EXPECT_EQ(Boxes()[0].Title, f.Title);
            EXPECT_EQ(w.ProgressBar1->value(), 0);
            EXPECT_EQ(w.LoadingProgress->text(), " ");
            EXPECT_TRUE(w.isVisible());
        });
        ModMainWin::Dialogs.ShowFirmwareUpdate(kSerialSlot);
        EXPECT_TRUE(ran);
    }
    qunsetenv("RACKPILOT_COM_PORTS");
    ModRxTx::SerialLink.Close();
}

// A device that drops in the middle of the labels' Apply: one message naming the device and
// that the settings were not applied, the part that went through kept, the rest still marked.
// The device is found again and read back: the copy holds the names it kept.
TEST_F(SettingsProgramTest, ALinkDropDuringApplyIsReportedAndLeavesThePageMarked) {
    for (int ch = 0; ch < 4; ++ch)
        for (int at : {PF::kInputNames, PF::kOutputNames}) {
            const QByteArray name =
                QByteArray("CH").append(char('0' + ch + (at == PF::kOutputNames ? 4 : 0)));
            for (int k = 0; k < 6; ++k)
                program[ModVar::TableByte(at, ch, k)] = quint8(k < name.size() ? name[k] : ' ');
        }
    ConnectDevice(0x01);
    WithDialog(kSlot, false, [&](FrmSettings& d) {
        Type(d.TextNameDev, "STAGE");
        Type(d.TextInpName[0], "KICK");
        d.Timer1.Advance(500);
        sim.SetFault(AmpSim::Fault::DropAtNthFrame, 2);  // the input names' write
        TestSupport::MessageBoxes().Clear();
        Click(d.LabelApply[1]);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Title, ModLanguage::GetString("StrCommunicationproblem"));
        EXPECT_TRUE(Boxes()[0].Text.contains("STAGE - 127.0.0.1"));
        EXPECT_TRUE(Boxes()[0].Text.contains(ModLanguage::GetString("StrSettingsNotApplied")));
        EXPECT_EQ(ModVar::DeviceTable[kSlot].Connected, -1);
        EXPECT_EQ(ModDevice::GetChannelName(kSlot, 0), "CH0");
        d.Timer1.Advance(500);
        EXPECT_EQ(d.PageChanged[1], -1);
    });
    EXPECT_EQ(Tile(kSlot)->LabelName->text(), "STAGE");
}

// A reply one byte short (power save, 3 s time-out) is a failure too: reported, the copy and
// the page keep their difference, and the second command is not sent on a closed link (the
// device is only looked for again).
TEST_F(SettingsProgramTest, AShortReplyDuringApplyIsReportedNotTakenAsDone) {
    ConnectDevice(0x01);
    WithDialog(kSlot, false, [&](FrmSettings& d) {
        Click(d.LblSetup[8]);
        Click(d.LabelSleepModeEn);
        d.Timer1.Advance(500);
        Main().TimerVuMeter.stop();  // the Apply, not a meter tick, meets the short reply
        sim.SetFault(AmpSim::Fault::Short);
        TestSupport::MessageBoxes().Clear();
        Click(d.LabelApply[8]);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_TRUE(Boxes()[0].Text.contains(ModLanguage::GetString("StrSettingsNotApplied")));
        d.Timer1.Advance(500);
        EXPECT_EQ(d.PageChanged[8], -1);
    });
    const QStringList frames = HexFrames(sim);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0], "F0 46 01 24 00 00 00 00 00 00 00 00 F7");
    for (const QString& f : frames.mid(1))  // its identify, the off-line watch's model query
        EXPECT_TRUE(f.startsWith("F0 46 00 00") || f.startsWith("F0 46 00 EF")) << f.toStdString();
    EXPECT_EQ(ModVar::DeviceSettings[kSlot][SF::kPowerSave], 0);
    EXPECT_EQ(ModVar::DeviceTable[kSlot].Connected, 0);
}

// An Apply whose answer the amplifier never sent: it is found again and read back at once. A
// step it took counts as done (the Apply goes on, no message, the page no longer marked); one it
// did not take is reported and the page stays marked. Either way the copies are the amplifier's.
TEST_F(SettingsProgramTest, AnApplyWhoseAnswerIsLostCountsWhatTheAmplifierTook) {
    struct Case {
        const char* name;
        int page;  // also the Apply index of the page
        std::function<void(FrmSettings&)> change;
        AmpSim::Fault fault;
        int n;  // the Apply's frame whose answer is lost
        bool applied;
    };
    const auto recallMode = [](FrmSettings& d) { Click(d.LabelRecallMode[2]); };
    const Case kCases[] = {
        {"recall mode taken, reply lost", 2, recallMode, AmpSim::Fault::LoseReplyAtNthFrame, 1,
         true},
        {"recall mode frame lost", 2, recallMode, AmpSim::Fault::FailNthFrame, 1, false},
        {"amplifier gain taken, link dropped", 5, [](FrmSettings& d) { Click(d.LabelAmpGain[3]); },
         AmpSim::Fault::DropAfterNthFrame, 1, true},
        {"device name taken, reply lost: the names follow", 1,
         [](FrmSettings& d) {
             Type(d.TextNameDev, "STAGE");
             Type(d.TextInpName[0], "KICK");
         },
         AmpSim::Fault::LoseReplyAtNthFrame, 1, true},
        {"power save: the sleep half lost with the link", 8,
         [](FrmSettings& d) {
             Click(d.LabelSleepModeEn);
             Click(d.LabelStandByModeEn);
         },
         AmpSim::Fault::DropAtNthFrame, 2, false},
    };
    settings[SF::kRecallOptions] = 0x8C;
    // Every channel named, so the names page can be applied.
    for (int ch = 0; ch < 4; ++ch)
        for (int at : {PF::kInputNames, PF::kOutputNames})
            for (int k = 0; k < 6; ++k) program[ModVar::TableByte(at, ch, k)] = k == 0 ? 'C' : ' ';
    ConnectDevice(0x01);
    OpenEditWindow();
    // The amplifier holds the program as shown, so both copies can be compared whole.
    ASSERT_TRUE(ModVar::PackProgram(kSlot, 0));
    sim.SetMemory(192, std::span(ModVar::TransferBuf).first(1152));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        WithDialog(kSlot, false, [&](FrmSettings& d) {
            Click(d.LblSetup[c.page]);
            c.change(d);
            d.Timer1.Advance(500);
            ASSERT_EQ(d.PageChanged[c.page], -1);
            TestSupport::MessageBoxes().Clear();
            sim.SetFault(c.fault, c.n);
            Click(d.LabelApply[c.page]);
            sim.SetFault(AmpSim::Fault::None);
            EXPECT_EQ(ModVar::DeviceTable[kSlot].Connected, -1);
            ASSERT_EQ(Boxes().size(), c.applied ? 0u : 1u);
            if (!c.applied)
                EXPECT_TRUE(
                    Boxes()[0].Text.contains(ModLanguage::GetString("StrSettingsNotApplied")));
            d.Timer1.Advance(500);
            EXPECT_EQ(d.PageChanged[c.page], c.applied ? 0 : -1);
        });
        // After the lost answer: the amplifier identified again, then read back.
        const auto frames = DeviceFrames(sim);
        ASSERT_GT(frames.size(), std::size_t(c.n + 1));
        EXPECT_EQ(Hex(frames[c.n]), "F0 46 00 00 00 00 00 00 00 00 00 00 F7");
        EXPECT_EQ(frames[c.n + 1][3], ModRxTx::CmdReadBlock);
        ASSERT_TRUE(ModVar::PackSettings(kSlot, 0));
        EXPECT_EQ(Hex(std::vector<quint8>(ModVar::TransferBuf.begin(),
                                          ModVar::TransferBuf.begin() + 192)),
                  Hex(sim.Memory(0, 192)));
        ASSERT_TRUE(ModVar::PackProgram(kSlot, 0));
        EXPECT_EQ(Hex(std::vector<quint8>(ModVar::TransferBuf.begin(),
                                          ModVar::TransferBuf.begin() + 1152)),
                  Hex(sim.Memory(192, 1152)));
    }
    EXPECT_EQ(Tile(kSlot)->LabelName->text(), "STAGE");
    EXPECT_EQ(ModDevice::GetChannelName(kSlot, 0), "KICK");
}

// Names written by the dialog come back from the amplifier when it is connected again.
TEST_F(SettingsProgramTest, LabelsComeBackFromTheDeviceAfterReconnecting) {
    ConnectDevice(0x01);
    for (int k = 0; k < 8; ++k)
        ModDevice::SetChannelName(kSlot, QStringLiteral("CH%1").arg(k), qint16(k));
    WithDialog(kSlot, false, [&](FrmSettings& d) {
        Type(d.TextNameDev, "ABCDEFGHIJKLMNOPQ");  // the 17th letter is not taken
        Type(d.TextInpName[0], "  KICK ");
        Type(d.TextInpName[7], "TOPSXYZ");
        d.Timer1.Advance(500);
        Click(d.LabelApply[1]);
    });
    ModRxTx::TcpLink.Close(kSlot);
    ModVar::DeviceTable[kSlot].Connected = 0;
    ModVar::DeviceSettings[kSlot] = {};
    ModVar::ProgramImages[kSlot] = {};
    ConnectThroughToolbar(1);
    ASSERT_EQ(ModVar::DeviceTable[kSlot].Connected, -1);
    WithDialog(kSlot, false, [&](FrmSettings& d) {
        EXPECT_EQ(d.TextNameDev->text(), "ABCDEFGHIJKLMNOP");
        EXPECT_EQ(d.TextInpName[0]->text(), "KICK");
        EXPECT_EQ(d.TextInpName[1]->text(), "CH1");
        EXPECT_EQ(d.TextInpName[7]->text(), "TOPSXY");
    });
    EXPECT_EQ(Tile(kSlot)->LabelName->text(), "ABCDEFGHIJKLMNOP");
}

// Functions an administrator locked in the dialog are refused to the user once the
// administrator logged out; the password dialog takes Escape and an empty entry as no change.
TEST_F(SettingsProgramTest, LockedFunctionsAreRefusedAfterTheAdministratorLoggedOut) {
    const QByteArray admin = "admin ";
    for (int i = 0; i < 6; ++i) settings[SF::kAdminPassword + i] = quint8(admin[i]);
    ConnectDevice(0x01);
    OpenEditWindow();
    FrmEditDevice& w = app->EditWindow().Window();
    bool ran = false;
    InNextDialog<FrmPwd>(ran, [&](FrmPwd& d) {
        d.RetryTimer.SetManual(true);
        TestSupport::MessageBoxes().Clear();
        EXPECT_TRUE(UserDriver::Key(d.Text1, Qt::Key_Return));  // nothing typed
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, ModLanguage::GetString("StrWrongPassword"));
        d.RetryTimer.Advance(1000);
        EXPECT_TRUE(UserDriver::Key(d.Text1, Qt::Key_Escape));
        EXPECT_FALSE(d.isVisible());
    });
    Click(w.ImageBtn[5]);
    ASSERT_TRUE(ran);
    EXPECT_EQ(ModVar::ProgramLists[kSlot].AdminState, 0);
    ran = false;
    InNextDialog<FrmPwd>(ran, [&](FrmPwd& d) {
        Type(d.Text1, "admin ");
        Click(d.Label2[0]);
    });
    Click(w.ImageBtn[5]);
    ASSERT_EQ(ModVar::ProgramLists[kSlot].AdminState, 1);
    WithDialog([&] { Click(w.ImageBtn[13]); },
               [&](FrmSettings& d) {
                   Click(d.LblSetup[3]);
                   for (int n : {8, 9, 12})
                       Click(d.LabelLockMode[n]);  // store, factory recall, export
                   d.Timer1.Advance(500);
                   Click(d.LabelApply[20]);
               });
    EXPECT_EQ(HexFrames(sim), QStringList{"F0 46 01 15 00 00 2E 00 02 13 00 F7"});
    Click(w.ImageBtn[5]);  // logout
    ASSERT_EQ(ModVar::ProgramLists[kSlot].AdminState, 0);
    sim.ClearLog();
    struct Refusal {
        int button;
        const char* text;
    };
    const Refusal kRefused[] = {{2, "StrFunctionLoackedlc"},
                                {14, "StrFunctionLoackedlc"},
                                {1, "StrThecurrentprogramcantbeexported"}};
    for (const Refusal& r : kRefused) {
        SCOPED_TRACE(r.button);
        TestSupport::MessageBoxes().Clear();
        Click(w.ImageBtn[r.button]);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].Text, ModLanguage::GetString(r.text));
    }
    EXPECT_TRUE(DeviceFrames(sim).empty());
}

// The read-back window opens from the edit window's READ label in the engineering mode: its
// write groups send a coefficient with the chosen DSP type, a ticked read group polls it back
// every 500 ms, and the window goes with the edit window.
TEST_F(SettingsProgramTest, ReadBackWindowOpensFromTheEditWindowWritesAndPolls) {
    ConnectDevice(0x20);
    const qint16 testMode = ModCommon::TestMode;
    ModCommon::TestMode = -1;
    OpenEditWindow();
    FrmEditDevice& edit = app->EditWindow().Window();
    Click(edit.LabelTestRead);
    FormTestRead* w = app->TestReadWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    w->TimerRead.SetManual(true);
    sim.ClearLog();
    w->TimerRead.Advance(500);
    EXPECT_TRUE(DeviceFrames(sim).empty());  // nothing ticked
    EXPECT_EQ(w->Label1[0]->text(), "--");

    EXPECT_TRUE(UserDriver::Choose(w->Combo3Test[0], "3"));
    Click(w->Slider1Test[0]);
    EXPECT_TRUE(UserDriver::Key(w->Slider1Test[0], Qt::Key_End));
    EXPECT_EQ(w->Text1Test[0]->text(), "FF");
    Click(w->Slider3Test[0]);
    EXPECT_TRUE(UserDriver::Key(w->Slider3Test[0], Qt::Key_Up));
    EXPECT_EQ(w->Text3Test[0]->text(), "B");
    Click(w->Command1Test[0]);
    EXPECT_TRUE(UserDriver::Choose(w->Combo3Read[2], "3"));
    EXPECT_TRUE(UserDriver::Click(w->Check2[2], QPoint(8, w->Check2[2]->height() / 2)));
    w->TimerRead.Advance(500);
    EXPECT_EQ(HexFrames(sim), (QStringList{"F0 46 01 40 0F 01 00 FF 00 0B 03 00 F7",
                                           "F0 46 01 41 0F 01 00 00 00 00 03 00 F7"}));
    EXPECT_EQ(w->Label1[2]->text(), "0xFF000B");
    Click(edit.LabelTestRead);  // open already: only to the front
    EXPECT_EQ(app->TestReadWindow(), w);

    edit.close();
    EXPECT_EQ(app->TestReadWindow(), nullptr);
    ModCommon::TestMode = testMode;
}
}  // namespace
