/*
 * Rewrites how a listed but unconnected device is reached: the link kind and address in its table
 * entry, then the places that display them. ShowChangeIpDialog puts the slot in
 * ModDevice::ChangeIpDevice before building the dialog, because Form_Load, run by the constructor,
 * and the OK handler both read it from there. The choice is held in LinkChoice until OK and
 * reaches the entry only after the typed address or the USB rule has been checked.
 */
#include "rackpilot/mainwin/frmchangeip.h"

#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "rackpilot/link/grouprecord.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/modrxtx.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/mainwin/dialogparts.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/mainwin/mainstate.h"

namespace {
constexpr qint16 kUsb = 0;
constexpr qint16 kLan = 2;
}  // namespace

FrmChangeIP::FrmChangeIP(QWidget* parent) : QDialog(parent) {
    setModal(true);
    setWindowTitle(QStringLiteral("Change Connection Mode"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(CreateLinkOptions(this, Option2, [this](qint16 i) { Option2_Click(i); }));
    Frame1 = CreateAddressFrame(this, TextSeveralIP);
    layout->addWidget(Frame1);
    layout->addLayout(CreateButtonRow(this, UCBtn, [this](qint16 i) { UCBtn_Click(i); }));
    Form_Load();
}

void FrmChangeIP::Form_Load() {
    UCBtn[0]->setText(ModLanguage::GetString(QStringLiteral("StrOK")));
    UCBtn[1]->setText(ModLanguage::GetString(QStringLiteral("StrCLOSE")));
    const qint16 slot = ModDevice::ChangeIpDevice;
    // With an invalid slot the captions are set but no link is preselected here, and OK does
    // nothing.
    if (!ModVar::IsValidSlot(slot)) return;
    switch (ModVar::DeviceTable[slot].Link) {
    case kLan:
        Frame1->setVisible(true);
        ShowAddress(slot);
        Option2[kLan]->setChecked(true);
        LinkChoice = kLan;
        break;
    case kUsb:
        Frame1->setVisible(false);
        // A USB entry holds the text USB as its address, so the boxes get a starting value
        // instead.
        ShowAddressInBoxes(TextSeveralIP, QStringLiteral("192.168.0.1"));
        Option2[kUsb]->setChecked(true);
        LinkChoice = kUsb;
        break;
    default: break;
    }
}

void FrmChangeIP::ShowAddress(qint16 slot) {
    if (ModVar::IsValidSlot(slot)) ShowAddressInBoxes(TextSeveralIP, ModVar::DeviceTable[slot].Address);
}

void FrmChangeIP::Option2_Click(qint16 index) {
    if (index != kUsb && index != kLan) return;
    Frame1->setVisible(index == kLan);
    LinkChoice = index;
}

void FrmChangeIP::UCBtn_Click(qint16 index) {
    if (index != 0) {
        reject();
        return;
    }
    const qint16 slot = ModDevice::ChangeIpDevice;
    if (!ModVar::IsValidSlot(slot)) return;
    DeviceEntry& e = ModVar::DeviceTable[slot];
    QString address = QStringLiteral("USB");
    if (LinkChoice == kLan) {
        // The device's own slot counts too, so an unchanged address is refused as well.
        const auto typed = ReadFreeAddress(TextSeveralIP);
        if (!typed) return;
        address = *typed;
    } else if (RefuseSecondUsb(e.ModelCode)) {  // one USB device per model
        return;
    }
    e.SlotIndex = 0;
    e.Address = address;
    e.Link = LinkChoice;

    // The tile is created on demand, and only if Views is set; without a tile the address is just
    // stored.
    if (!ModDevice::Tiles[slot] && ModDevice::Views)
        ModDevice::Tiles[slot] = ModDevice::Views->CreateTile(slot);
    if (ModDevice::Tiles[slot]) ModDevice::Tiles[slot]->SetAddress(address);
    // With the edit window open, the link text is kept in LinkCaption and built into the title: a
    // device named Left on USB gets "Left - USB" followed by its ProgramCaption.
    if (e.EditOpen == -1) {
        QString link;
        if (e.Link == kUsb) link = QStringLiteral("USB");
        else if (e.Link == kLan) link = QStringLiteral("IP:") + address;
        ModCommon::LinkCaption[slot] = link;
        Hooks::Call(ModMainWin::Dialogs.SetEditTitle, "ModMainWin::Dialogs.SetEditTitle", slot,
                    e.Name + QStringLiteral(" - ") + link + ModCommon::ProgramCaption[slot]);
    }
    for (qint16 g = 0; g < ModGroup::kGroupCount; ++g) {
        const GroupRecord& rec = ModGroup::GroupTable[g];
        if (rec.InUse != -1) continue;
        for (int c = 0; c < ModVar::kChannelCount; ++c) {
            // Members is one flat row of channels across the slots: with four channels per slot,
            // slot 3 channel 1 would be entry 13.
            const int m = slot * ModVar::kChannelCount + c;
            if (rec.Members[m] == -1)
                Hooks::Call(ModMainWin::Dialogs.SetGroupMemberAddress,
                            "ModMainWin::Dialogs.SetGroupMemberAddress", g, qint16(m), address);
        }
    }
    accept();
}

void ShowChangeIpDialog(qint16 slot) {
    if (!ModVar::IsValidSlot(slot) || ModVar::DeviceTable[slot].Connected == -1) return;
    ModCommon::ConnectDialogOpen = -1;
    ModRxTx::Busy = -1;
    ModDevice::ChangeIpDevice = slot;
    {
        // The inner scope destroys the dialog before the two flags are cleared.
        FrmChangeIP dialog;
        dialog.exec();
    }
    ModCommon::ConnectDialogOpen = 0;
    ModRxTx::Busy = 0;
}
