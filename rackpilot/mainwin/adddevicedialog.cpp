/*
 * Lets the user pick a model and a link and writes them as a new entry into the free slot the
 * dialog was opened for. The model comes from the main window's shared popup menu, whose answer
 * returns through the static PopupItemSelected to the dialog remembered in PopupOpener. Model and
 * link go straight into the caller's choice record as they are picked, so they are kept even when
 * the dialog is closed without adding. The device table is written on ADD alone, after the address
 * or USB check has passed.
 */
#include "rackpilot/mainwin/adddevicedialog.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "rackpilot/link/connectsequence.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/link/starttables.h"
#include "rackpilot/mainwin/dialogparts.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/mainwin/mainstate.h"

namespace {
constexpr qint16 kUsb = 0;
constexpr qint16 kLan = 2;
constexpr qint16 kAddDeviceOwner = 0;

// The dialog whose model selector opened the shared popup last.
QPointer<AddDeviceDialog>& PopupOpener() {
    // QPointer turns null when the dialog is destroyed, so a late menu answer finds no dialog
    // instead of a dangling one.
    static QPointer<AddDeviceDialog> dialog;
    return dialog;
}

QString ModelName(qint16 model) {
    if (model < 0 || model >= DeviceTables::kModelCount) return QString();
    return QString::fromLatin1(DeviceTables::ModelNames[model].data(),
                               qsizetype(DeviceTables::ModelNames[model].size()));
}
}  // namespace

AddDeviceDialog::AddDeviceDialog(qint16 slot, AddDeviceChoice& choice,
                                 const MainWindowState::DialogHooks& dialogs,
                                 const DeviceSlots::CurveStoreHooks& curves,
                                 const LanguageTable::Table& table, QWidget* parent)
    : QDialog(parent),
      m_slot(slot),
      m_choice(choice),
      m_dialogs(dialogs),
      m_curves(curves),
      m_table(table) {
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    for (auto& l : FieldCaptions) l = new QLabel(this);
    layout->addWidget(FieldCaptions[0]);
    LabelDeviceSelected = new QPushButton(this);
    // Without this, Enter in an address box could press the selector, as push buttons in a QDialog
    // are auto-default.
    LabelDeviceSelected->setAutoDefault(false);
    LabelDeviceSelectedFix = new QLabel(LabelDeviceSelected);
    // The model's name sits inside the box's frame, centred in its height; clicks go through
    // to the box.
    auto* inside = new QHBoxLayout(LabelDeviceSelected);
    inside->setContentsMargins(6, 0, 6, 0);
    inside->addWidget(LabelDeviceSelectedFix);
    connect(LabelDeviceSelected, &QPushButton::clicked, this,
            [this] { LabelDeviceSelected_Click(); });
    layout->addWidget(LabelDeviceSelected);
    layout->addWidget(FieldCaptions[2]);
    layout->addLayout(
        CreateLinkOptions(this, LinkOptions, [this](qint16 i) { LinkOption_Click(i); }));
    layout->addWidget(FieldCaptions[1]);
    FrameAddress = CreateAddressFrame(this, TextSeveralIP);
    layout->addWidget(FrameAddress);
    layout->addLayout(
        CreateButtonRow(this, LabelButton, [this](qint16 i) { LabelButton_Click(i); }));
    // Runs last because it writes to the widgets created above.
    Form_Load();
}

void AddDeviceDialog::Form_Load() {
    setWindowTitle(m_table.Text("StrAddevice"));
    FieldCaptions[0]->setText(m_table.Text("StrDeviceType"));
    FieldCaptions[1]->setText(QStringLiteral("IP Address"));
    FieldCaptions[2]->setText(m_table.Text("StrConnectionMode"));
    LabelButton[0]->setText(m_table.Text("StrADD"));
    LabelButton[1]->setText(m_table.Text("StrCLOSE"));
    LabelDeviceSelectedFix->setText(ModelName(m_choice.Model));
    ShowAddressInBoxes(TextSeveralIP, QStringLiteral("192.168.0.100"));
    // Link 1 is stored back as USB, so the choice record holds 0 or 2 from here on and
    // LinkOptions[1] is not touched.
    if (m_choice.Link == 1) m_choice.Link = kUsb;
    const qint16 link = m_choice.Link == kUsb ? kUsb : kLan;
    LinkOptions[link]->setChecked(true);
    // Called directly so that the address row and the stored link match the option from the start.
    LinkOption_Click(link);
}

void AddDeviceDialog::LabelDeviceSelected_Click() {
    MainWindowState::GenericMenuItems menu;
    // Models that are not offered stay in the menu as hidden items. The index that comes back is
    // therefore a position in kListModel and needs no translation.
    for (int i = 0; i < MainWindowState::kGenericMenuItems; ++i) {
        auto& item = menu[i];
        if (i < int(kListModel.size())) {
            item.Caption = ModelName(kListModel[i]);
            item.Checked = kListModel[i] == m_choice.Model;
            item.Visible = kListShown[i];
        } else {
            item.Visible = false;
        }
    }
    // Set before the menu opens, so its answer already finds this dialog.
    PopupOpener() = this;
    const QPoint below = LabelDeviceSelected->mapToGlobal(QPoint(0, LabelDeviceSelected->height()));
    Hooks::Call(m_dialogs.PopupGenericMenu, "MainWindowState::Dialogs.PopupGenericMenu", below.x(),
                below.y(), kAddDeviceOwner, qint16(0), menu);
}

void AddDeviceDialog::PopupItemSelected(qint16 index) {
    if (AddDeviceDialog* dialog = PopupOpener()) dialog->DeviceListItemSelected(index);
}

void AddDeviceDialog::DeviceListItemSelected(qint16 index) {
    if (index < 0 || index >= qint16(kListModel.size())) return;
    m_choice.Model = kListModel[index];
    LabelDeviceSelectedFix->setText(ModelName(m_choice.Model));
}

void AddDeviceDialog::LinkOption_Click(qint16 index) {
    const bool lan = index != kUsb;
    FieldCaptions[1]->setVisible(lan);
    FrameAddress->setVisible(lan);
    m_choice.Link = lan ? kLan : kUsb;
}

void AddDeviceDialog::LabelButton_Click(qint16 index) {
    if (index != 0) {
        reject();
        return;
    }
    const qint16 s = m_slot;
    // A slot outside 1..32 or one that is listed by now is left alone, and the dialog stays open.
    if (s < 1 || s >= DeviceTables::kSlotCount || DeviceTables::DeviceTable[s].Listed != 0) return;
    QString address = QStringLiteral("USB");
    // Both link checks come before the first write to the table, so a refusal leaves the slot as
    // it was.
    if (m_choice.Link == kLan) {
        const auto typed = ReadFreeAddress(TextSeveralIP, m_table);
        if (!typed) return;
        address = *typed;
    } else if (RefuseSecondUsb(std::nullopt,
                               m_table)) {  // one USB device in the list, whatever its model
        return;
    }
    DeviceEntry& e = DeviceTables::DeviceTable[s];
    e.SlotIndex = 0;
    e.Address = address;
    e.ModelCode = m_choice.Model;
    e.Listed = -1;
    e.Connected = 0;
    e.EditOpen = 0;
    // 255 means no cell yet. PlaceTile would turn it into the fallback cell, so a free cell has to
    // be assigned before the tile is placed.
    e.TileCell = e.AuxCell = 255;
    e.TileWindow = e.EditWindow = 255;
    e.Link = m_choice.Link;
    e.UniqueId.clear();
    e.Name = ModelName(m_choice.Model);
    e.AuxByte = 0;
    e.Variant = 6;
    DeviceSlots::ResetDeviceCurves(m_curves, s);
    DeviceSlots::InitNewDevice(m_curves, s);
    // The dialog is accepted after the entry and its curves are set up, so the caller finds a
    // complete slot.
    accept();
}
