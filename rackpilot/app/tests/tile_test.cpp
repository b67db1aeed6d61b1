// A device tile's own controls as a user meets them: the information popup, the address button
// (change link), the connect label and the remove button.
#include <QMenu>

#include "platform/twips.h"
#include "rackpilot/app/tests/programfixture.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/tests/installedlanguage.h"
#include "rackpilot/mainwin/connectionmodedialog.h"

namespace {

using Platform::MsgResult;
using TestSupport::MessageBoxes;

QString S(const char* key) { return InstalledText(QLatin1String(key)); }

class TileTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ListSimulator();
        MessageBoxes().Clear();
    }
    // The texts of the popup the click opens, read while it is shown; the popup is then closed.
    QStringList PopupTexts(QWidget* opener) {
        QStringList texts;
        UserDriver::WhenPopup([&texts](QWidget* popup) {
            if (auto* menu = qobject_cast<QMenu*>(popup))
                for (QAction* a : menu->actions())
                    if (a->isVisible()) texts << a->text();
            popup->close();
        });
        EXPECT_TRUE(UserDriver::Click(opener));
        EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 2000));
        return texts;
    }
};

TEST_F(TileTest, TheInformationPopupShowsTheDeviceAndItsState) {
    ConnectThroughToolbar();
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    const QStringList texts = PopupTexts(Tile(kSlot)->ImageAbout);
    ASSERT_EQ(texts.size(), 6) << texts.join(" | ").toStdString();
    EXPECT_EQ(texts[3], S("StrUniqueiDlc") + ":    001A2B3C4D5E");
    EXPECT_EQ(texts[4], S("StrConnection") + ":   127.0.0.1");
    EXPECT_EQ(texts[5], S("StrStatus") + ":       " + Texts().OnlineNames[1]);
}

// A name of sixteen wide letters is drawn whole in the tile, in a smaller type; a short name
// afterwards is back in the tile's own type.
TEST_F(TileTest, TheNameShowsWholeWhateverItsLetters) {
    QLabel* name = Tile(kSlot)->LabelName;
    const char* const kNames[] = {"SUBWOOFER ARRAY2", "WWWWWWWWWWWWWWWW", "AMP"};
    for (const char* n : kNames) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(DeviceSlots::StoreDeviceName(kSlot, QString::fromLatin1(n)));
        DeviceSlots::RefreshTileName(kSlot);
        EXPECT_EQ(UserDriver::ShownText(name), n);
        EXPECT_LE(name->fontMetrics().horizontalAdvance(name->text()), name->contentsRect().width());
    }
    EXPECT_EQ(name->font().pointSizeF(), Tile(kSlot)->font().pointSizeF());
}

TEST_F(TileTest, TheConnectLabelConnectsAndDisconnects) {
    bool opened = false;
    UserDriver::WhenModal([&opened](QWidget* modal) {
        auto* dialog = qobject_cast<ConnectDialog*>(modal);
        opened = dialog != nullptr;
        if (!dialog) return;
        EXPECT_TRUE(UserDriver::Click(dialog->OptionModeConnect[1]));
        EXPECT_TRUE(UserDriver::Click(dialog->LabelButton[0]));
    });
    ASSERT_TRUE(UserDriver::Click(Tile(kSlot)->LabelConnect));
    EXPECT_TRUE(opened);
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    EXPECT_EQ(UserDriver::ShownText(Tile(kSlot)->LabelConnect), "ON-LINE");

    sim.ClearLog();
    MessageBoxes().QueueAnswer(MsgResult::Yes);
    ASSERT_TRUE(UserDriver::Click(Tile(kSlot)->LabelConnect));
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, 0);
    EXPECT_EQ(FramesOf(DeviceLink::CmdRelease).size(), 1u);
    EXPECT_EQ(UserDriver::ShownText(Tile(kSlot)->LabelConnect), "OFF-LINE");
}

TEST_F(TileTest, TheAddressButtonMovesAnOfflineDeviceToATypedAddress) {
    ASSERT_TRUE(UserDriver::ClickIntoDialog(Tile(kSlot)->BtnIpUSB, [](QWidget* modal) {
        auto* dialog = qobject_cast<ConnectionModeDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->LinkOptions[2]->isChecked());
        ASSERT_TRUE(UserDriver::Type(dialog->TextSeveralIP[3], "2", false));
        ASSERT_TRUE(UserDriver::Click(dialog->ActionButtons[0]));  // OK
    }));
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Address, "127.0.0.2");
    EXPECT_EQ(UserDriver::ShownText(Tile(kSlot)->BtnIpUSB), "127.0.0.2");
    EXPECT_TRUE(sim.Frames().empty());

    // A connected device's address button does nothing.
    ASSERT_TRUE(UserDriver::ClickIntoDialog(Tile(kSlot)->BtnIpUSB, [](QWidget* modal) {
        auto* dialog = qobject_cast<ConnectionModeDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(UserDriver::Type(dialog->TextSeveralIP[3], "1", false));
        ASSERT_TRUE(UserDriver::Click(dialog->ActionButtons[0]));
    }));
    ConnectThroughToolbar();
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    EXPECT_FALSE(UserDriver::ClickIntoDialog(Tile(kSlot)->BtnIpUSB, [](QWidget*) {}));
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Address, "127.0.0.1");
}

// The longest address typed shows whole on the tile's button and under its picture.
TEST_F(TileTest, TheLongestAddressShowsWholeOnTheTile) {
    ASSERT_TRUE(UserDriver::ClickIntoDialog(Tile(kSlot)->BtnIpUSB, [](QWidget* modal) {
        auto* dialog = qobject_cast<ConnectionModeDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        const char* const octets[4] = {"223", "255", "255", "254"};
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(UserDriver::Type(dialog->TextSeveralIP[i], octets[i], false));
        ASSERT_TRUE(UserDriver::Click(dialog->ActionButtons[0]));
    }));
    QLabel* below = Tile(kSlot)->LabelIP;
    EXPECT_EQ(UserDriver::ShownText(below), "223.255.255.254");
    EXPECT_LE(below->fontMetrics().horizontalAdvance(below->text()), below->contentsRect().width());
    EXPECT_EQ(UserDriver::ShownText(Tile(kSlot)->BtnIpUSB), "223.255.255.254");
}

// The change-link dialog's refusals as a user meets them: a field left empty, the address the
// device has already, and USB while a device of the same model is listed on USB. Each leaves
// the dialog open and the device as it was; USB is taken once that other device is of another
// model.
TEST_F(TileTest, TheAddressButtonRefusesBadOrTakenLinksAndKeepsTheDevice) {
    DeviceEntry& usb = DeviceTables::DeviceTable[2];
    usb.Listed = -1;
    usb.Link = 0;
    usb.Address = QStringLiteral("USB");
    usb.ModelCode = DeviceTables::DeviceTable[kSlot].ModelCode;
    const DeviceEntry before = DeviceTables::DeviceTable[kSlot];
    ASSERT_TRUE(UserDriver::ClickIntoDialog(Tile(kSlot)->BtnIpUSB, [&](QWidget* modal) {
        auto* dialog = qobject_cast<ConnectionModeDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        struct Case {
            int link;           // the option clicked: 0 USB, 2 TCP/IP
            const char* field;  // typed into the last field; nullptr: none
            const char* refusal;
        };
        const Case kCases[] = {{2, "x", "StrInvalidIPaddress"},
                               {2, "1", "StrDevicewithIPaddressalreadyadded"},
                               {0, nullptr, "StrDevicewithUSBisalreadyqdded"}};
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.refusal);
            ASSERT_TRUE(UserDriver::Click(dialog->LinkOptions[c.link]));
            if (c.field) {
                ASSERT_TRUE(UserDriver::Type(dialog->TextSeveralIP[3], c.field, false));
            }
            MessageBoxes().Clear();
            ASSERT_TRUE(UserDriver::Click(dialog->ActionButtons[0]));  // OK
            ASSERT_EQ(MessageBoxes().Shown().size(), 1u);
            EXPECT_EQ(MessageBoxes().Shown()[0].Text, S(c.refusal));
            EXPECT_EQ(MessageBoxes().Shown()[0].Title, S("StrCantadddevice"));
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(DeviceTables::DeviceTable[kSlot], before);
        }
        usb.ModelCode = qint16((before.ModelCode + 1) % DeviceTables::kModelCount);
        MessageBoxes().Clear();
        ASSERT_TRUE(UserDriver::Click(dialog->ActionButtons[0]));
    }));
    EXPECT_TRUE(MessageBoxes().Shown().empty());
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Link, 0);
    EXPECT_EQ(UserDriver::ShownText(Tile(kSlot)->BtnIpUSB), "USB");
    EXPECT_TRUE(sim.Frames().empty());
}

TEST_F(TileTest, RemoveIsRefusedWhileTheEditWindowIsOpenAndOtherwiseReleasesTheDevice) {
    ConnectThroughToolbar();
    OpenEditWindow();
    ASSERT_TRUE(UserDriver::Click(Tile(kSlot)->ImgWinBtn));
    ASSERT_EQ(MessageBoxes().Shown().size(), 1u);
    EXPECT_EQ(MessageBoxes().Shown()[0].Text,
              S("StrCantremovedevice") + ", " + S("StrEditwindowisopen"));
    ASSERT_NE(Tile(kSlot), nullptr);

    // The edit window's own close, then X.
    ASSERT_NE(app->EditWindow().Window().windowHandle(), nullptr);
    app->EditWindow().Window().windowHandle()->close();
    ASSERT_FALSE(app->EditWindow().IsOpen());
    sim.ClearLog();
    MessageBoxes().QueueAnswer(MsgResult::Yes);
    ASSERT_TRUE(UserDriver::Click(Tile(kSlot)->ImgWinBtn));
    EXPECT_EQ(MessageBoxes().Shown().back().Text, S("StrAreyuoSure"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return Tile(kSlot) == nullptr; }, 2000));
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Listed, 0);
    EXPECT_EQ(FramesOf(DeviceLink::CmdRelease).size(), 1u);
    EXPECT_TRUE(DeviceLink::HasStringPair(Main().Discovery.RemovedUdidList, "001A2B3C4D5E", "LAN"));
}

}  // namespace

namespace {

TEST_F(TileTest, ThePictureOpensTheEditWindowAndTheNameDragsTheTileOntoAnotherCell) {
    ASSERT_TRUE(UserDriver::DoubleClick(Tile(kSlot)->ImageDevice));
    EXPECT_TRUE(app->EditWindow().IsOpen());
    EXPECT_EQ(Main().Slots().CurrentDevice, kSlot);
    app->EditWindow().Window().windowHandle()->close();
    ASSERT_FALSE(app->EditWindow().IsOpen());

    ListSimulator(2);
    for (qint16 slot : {kSlot, qint16(2)}) {  // names as the amplifiers would report them
        ASSERT_TRUE(DeviceSlots::StoreDeviceName(slot, slot == kSlot ? "LEFT" : "RIGHT"));
        DeviceSlots::RefreshTileName(slot);
    }
    DeviceTileWidget* first = Tile(kSlot);
    DeviceTileWidget* second = Tile(2);
    const qint16 firstCell = DeviceTables::DeviceTable[kSlot].TileCell;
    const qint16 secondCell = DeviceTables::DeviceTable[2].TileCell;
    ASSERT_NE(firstCell, secondCell);
    const QPoint firstAt = first->Frame()->pos(), secondAt = second->Frame()->pos();
    // The name label grabbed near its left end and let go over the other tile's place.
    const QPoint grab(5, first->LabelName->height() / 2);
    ASSERT_TRUE(UserDriver::Drag(first->LabelName, grab, grab + (secondAt - firstAt)));
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].TileCell, secondCell);
    EXPECT_EQ(DeviceTables::DeviceTable[2].TileCell, firstCell);
    EXPECT_EQ(first->Frame()->pos(), secondAt);
    EXPECT_EQ(second->Frame()->pos(), firstAt);
}

}  // namespace

namespace {

// A tile dragged to an empty cell is there again, with its name, after the program was left
// and started anew; the amplifier was let go at the exit.
TEST_F(TileTest, ADraggedTileKeepsItsCellAcrossARestart) {
    ConnectThroughToolbar();
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].Connected, -1);
    DeviceTileWidget* tile = Tile(kSlot);
    const auto cellAt = [](int cell) {
        const auto& c = TileGrid::kCells[std::size_t(cell)];
        return QPoint(Platform::TwipsToPx(c.Left + 100), Platform::TwipsToPx(c.Top + 60));
    };
    ASSERT_EQ(tile->Frame()->pos(), cellAt(0));
    const QPoint grab(5, tile->LabelName->height() / 2);
    ASSERT_TRUE(UserDriver::Drag(tile->LabelName, grab, grab + cellAt(7) - cellAt(0)));
    ASSERT_EQ(DeviceTables::DeviceTable[kSlot].TileCell, 7);

    sim.ClearLog();
    MessageBoxes().QueueAnswer(MsgResult::Yes);  // "are you sure"
    ASSERT_NE(Main().windowHandle(), nullptr);
    Main().windowHandle()->close();
    ASSERT_EQ(ended, std::vector<int>{0});
    EXPECT_EQ(FramesOf(DeviceLink::CmdRelease).size(), 1u);
    app.reset();
    splash.reset();
    ResetGlobals();
    ended.clear();
    ASSERT_TRUE(Start());
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Listed, -1);
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].Connected, 0);
    EXPECT_EQ(DeviceTables::DeviceTable[kSlot].TileCell, 7);
    ASSERT_NE(Tile(kSlot), nullptr);
    EXPECT_EQ(UserDriver::ShownText(Tile(kSlot)->LabelName), "SIM AMPLIFIER");
    EXPECT_EQ(Tile(kSlot)->Frame()->pos(), cellAt(7));
    EXPECT_TRUE(UserDriver::Reachable(Tile(kSlot)->ImageEditDev));
}

// With 32 amplifiers listed the grid's last column lies beyond the main window: the tile area
// scrolls to it, its tiles work there, and a drag in the scrolled area still lands on the cell
// under the tile.
TEST_F(TileTest, TheLastColumnsTilesAreReachedByScrollingTheTileArea) {
    for (qint16 d = 2; d < DeviceTables::kSlotCount; ++d) {
        DeviceEntry& e = DeviceTables::DeviceTable[d];
        e.Listed = -1;
        e.Link = 2;
        e.Address = QStringLiteral("10.0.0.%1").arg(d);
        TileGrid::AssignFreeCell(d);
        DeviceSlots::ShowDeviceTile(d);
        ASSERT_TRUE(DeviceSlots::StoreDeviceName(d, QStringLiteral("AMP %1").arg(d)));
        DeviceSlots::RefreshTileName(d);
    }
    constexpr qint16 kLast = DeviceTables::kSlotCount - 1;
    ASSERT_EQ(DeviceTables::DeviceTable[kLast].TileCell, 31);  // column 5
    QTest::qWait(0);  // the area sets its scroll range once its tiles are laid out

    // No two tiles overlap, and every one is brought into view by the area's scroll bars.
    for (qint16 d = 1; d < DeviceTables::kSlotCount; ++d) {
        SCOPED_TRACE(d);
        for (qint16 o = 1; o < d; ++o)
            EXPECT_FALSE(Tile(d)->Frame()->geometry().intersects(Tile(o)->Frame()->geometry()));
        EXPECT_TRUE(UserDriver::Reachable(Tile(d)->ImageEditDev));
        EXPECT_TRUE(UserDriver::Reachable(Tile(d)->BtnStandby));
    }

    ASSERT_TRUE(UserDriver::Click(Tile(kLast)->ImageEditDev));
    EXPECT_TRUE(app->EditWindow().IsOpen());
    EXPECT_EQ(Main().Slots().CurrentDevice, kLast);
    app->EditWindow().Window().windowHandle()->close();

    DeviceTileWidget* last = Tile(kLast);
    DeviceTileWidget* above = Tile(kLast - 1);  // cell 30
    const QPoint lastAt = last->Frame()->pos(), aboveAt = above->Frame()->pos();
    const QPoint grab(5, last->LabelName->height() / 2);
    ASSERT_TRUE(UserDriver::Drag(last->LabelName, grab, grab + (aboveAt - lastAt)));
    EXPECT_EQ(DeviceTables::DeviceTable[kLast].TileCell, 30);
    EXPECT_EQ(DeviceTables::DeviceTable[kLast - 1].TileCell, 31);
    EXPECT_EQ(last->Frame()->pos(), aboveAt);
    EXPECT_EQ(above->Frame()->pos(), lastAt);
}

}  // namespace
