/*
 * Lets the user switch one device entry between USB and TCP/IP at a typed address. Form_Load
 * copies the entry's link and address into the widgets and LinkChoice; after that, clicks on the
 * options change just LinkChoice and the visibility of the address frame. The entry in
 * DeviceTables::DeviceTable is written when OK has passed its checks, and the tile, edit title and
 * group labels are then brought in line with it. Closing the dialog or a refused OK leaves the
 * entry as it was.
 */
#include "rackpilot/mainwin/connectionmodedialog.h"

#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/slotcaptions.h"
#include "rackpilot/link/tileset.h"
#include "rackpilot/mainwin/dialogparts.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/mainwin/mainstate.h"

namespace {
// Both values serve twice, as the Link value stored in a device entry and as the index into
// LinkOptions.
constexpr qint16 kUsb = 0;
constexpr qint16 kLan = 2;
}  // namespace

ConnectionModeDialog::ConnectionModeDialog(qint16 slot, const Grouping::GroupState& groups,
                                           DeviceSlots::TileSet& tiles,
                                           const MainWindowState::DialogHooks& dialogs,
                                           const LanguageTable::Table& table, QWidget* parent)
    : QDialog(parent),
      m_slot(slot),
      m_groups(groups),
      m_tiles(tiles),
      m_dialogs(dialogs),
      m_table(table) {
    setModal(true);
    setWindowTitle(QStringLiteral("Change Connection Mode"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(
        CreateLinkOptions(this, LinkOptions, [this](qint16 i) { LinkOption_Click(i); }));
    FrameAddress = CreateAddressFrame(this, TextSeveralIP);
    layout->addWidget(FrameAddress);
    layout->addLayout(
        CreateButtonRow(this, ActionButtons, [this](qint16 i) { ActionButtons_Click(i); }));
    // Runs last because it writes to the buttons, the frame and the address boxes created above.
    Form_Load();
}

void ConnectionModeDialog::Form_Load() {
    ActionButtons[0]->setText(m_table.Text("StrOK"));
    ActionButtons[1]->setText(m_table.Text("StrCLOSE"));
    const qint16 slot = m_slot;
    if (!DeviceTables::IsValidSlot(slot)) return;
    switch (DeviceTables::DeviceTable[slot].Link) {
        case kLan:
            FrameAddress->setVisible(true);
            ShowAddress(slot);
            LinkOptions[kLan]->setChecked(true);
            // Set directly, so the choice does not depend on whether checking the button from code
            // runs the click handler.
            LinkChoice = kLan;
            break;
        case kUsb:
            FrameAddress->setVisible(false);
            // Fills the hidden boxes, so a switch to TCP/IP starts from a complete address.
            ShowAddressInBoxes(TextSeveralIP, QStringLiteral("192.168.0.1"));
            LinkOptions[kUsb]->setChecked(true);
            LinkChoice = kUsb;
            break;
        default:
            break;
    }
}

void ConnectionModeDialog::ShowAddress(qint16 slot) {
    if (DeviceTables::IsValidSlot(slot))
        ShowAddressInBoxes(TextSeveralIP, DeviceTables::DeviceTable[slot].Address);
}

void ConnectionModeDialog::LinkOption_Click(qint16 index) {
    // Keeps LinkChoice to the two values that OK may store as the entry's Link.
    if (index != kUsb && index != kLan) return;
    FrameAddress->setVisible(index == kLan);
    LinkChoice = index;
}

void ConnectionModeDialog::ActionButtons_Click(qint16 index) {
    if (index != 0) {
        reject();
        return;
    }
    const qint16 slot = m_slot;
    if (!DeviceTables::IsValidSlot(slot)) return;
    DeviceEntry& e = DeviceTables::DeviceTable[slot];
    QString address = QStringLiteral("USB");
    if (LinkChoice == kLan) {
        // The device's own slot counts too, so an unchanged address is refused as well.
        const auto typed = ReadFreeAddress(TextSeveralIP, m_table);
        if (!typed) return;
        address = *typed;
    } else if (RefuseSecondUsb(e.ModelCode, m_table)) {  // one USB device per model
        return;
    }
    // Nothing in the entry changes before this point, so a refusal above needs no undoing.
    e.SlotIndex = 0;
    e.Address = address;
    e.Link = LinkChoice;

    if (DeviceSlots::DeviceTile* tile = m_tiles.Get(slot)) tile->SetAddress(address);
    if (e.EditOpen == -1) {
        // Built from the entry, so it has to follow the new Address and Link.
        e.LinkCaption = SlotCaptions::LinkText(e);
        Hooks::Call(m_dialogs.SetEditTitle, "MainWindowState::Dialogs.SetEditTitle", slot,
                    SlotCaptions::EditTitle(e));
    }
    for (qint16 g = 0; g < Grouping::kGroupCount; ++g) {
        const GroupRecord& rec = m_groups.GroupTable[g];
        if (rec.InUse != -1) continue;
        for (int c = 0; c < DeviceTables::kChannelCount; ++c) {
            // Members is one flat list over all slots: with four channels per slot, slot 3 owns 12
            // to 15.
            const int m = slot * DeviceTables::kChannelCount + c;
            if (rec.Members[m] == -1)
                Hooks::Call(m_dialogs.SetGroupMemberAddress,
                            "MainWindowState::Dialogs.SetGroupMemberAddress", g, qint16(m),
                            address);
        }
    }
    accept();
}
