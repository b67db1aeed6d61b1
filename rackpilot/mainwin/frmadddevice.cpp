/*
 * Lets the user pick a model and a link, USB or TCP/IP, and writes a new entry into the free
 * device slot named by ModDevice::AddDeviceSlot. The choices live in ModVar::ModelListLow (model)
 * and ModVar::ModelListHigh (link) rather than in the dialog, so Form_Load starts from whatever
 * those hold. The model list is a popup menu shared through ModMainWin::GenericMenu; a selection
 * comes back through PopupItemSelected to the dialog that opened it last. An accepted Add ends
 * with AddDeviceOk at -1.
 */
#include "rackpilot/mainwin/frmadddevice.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "rackpilot/link/connectsequence.h"
#include "rackpilot/link/hooks.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/link/projectslot.h"
#include "rackpilot/link/starttables.h"
#include "rackpilot/mainwin/dialogparts.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/mainwin/mainstate.h"

namespace {
// Link codes as stored in ModelListHigh and in the entry's Link; they also index Option2, so the
// values can't change without the radio buttons.
constexpr qint16 kUsb = 0;
constexpr qint16 kLan = 2;
constexpr qint16 kAddDeviceOwner = 0;

// The dialog whose model selector opened the shared popup last.
QPointer<FrmAddDevice>& PopupOpener() {
    // A QPointer turns null when its dialog is destroyed, so a late menu selection finds nothing
    // to call.
    static QPointer<FrmAddDevice> dialog;
    return dialog;
}

QString ModelName(qint16 model) {
    if (model < 0 || model >= ModVar::kModelCount) return QString();
    return QString::fromLatin1(ModVar::ModelNames[model].data(), qsizetype(ModVar::ModelNames[model].size()));
}
}  // namespace

FrmAddDevice::FrmAddDevice(QWidget* parent) : QDialog(parent) {
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    for (auto& l : Label1) l = new QLabel(this);
    layout->addWidget(Label1[0]);
    LabelDeviceSelected = new QPushButton(this);
    // Buttons in a QDialog are auto-default unless told otherwise; Enter in an address box could
    // then open the model menu.
    LabelDeviceSelected->setAutoDefault(false);
    LabelDeviceSelectedFix = new QLabel(LabelDeviceSelected);
    // The model's name sits inside the box's frame, centred in its height; clicks go through
    // to the box.
    auto* inside = new QHBoxLayout(LabelDeviceSelected);
    inside->setContentsMargins(6, 0, 6, 0);
    inside->addWidget(LabelDeviceSelectedFix);
    connect(LabelDeviceSelected, &QPushButton::clicked, this, [this] { LabelDeviceSelected_Click(); });
    layout->addWidget(LabelDeviceSelected);
    layout->addWidget(Label1[2]);
    layout->addLayout(CreateLinkOptions(this, Option2, [this](qint16 i) { Option2_Click(i); }));
    layout->addWidget(Label1[1]);
    Frame1 = CreateAddressFrame(this, TextSeveralIP);
    layout->addWidget(Frame1);
    layout->addLayout(CreateButtonRow(this, LabelButton, [this](qint16 i) { LabelButton_Click(i); }));
    Form_Load();
}

void FrmAddDevice::Form_Load() {
    setWindowTitle(ModLanguage::GetString(QStringLiteral("StrAddevice")));
    Label1[0]->setText(ModLanguage::GetString(QStringLiteral("StrDeviceType")));
    Label1[1]->setText(QStringLiteral("IP Address"));
    Label1[2]->setText(ModLanguage::GetString(QStringLiteral("StrConnectionMode")));
    LabelButton[0]->setText(ModLanguage::GetString(QStringLiteral("StrADD")));
    LabelButton[1]->setText(ModLanguage::GetString(QStringLiteral("StrCLOSE")));
    LabelDeviceSelectedFix->setText(ModelName(ModVar::ModelListLow));
    ShowAddressInBoxes(TextSeveralIP, QStringLiteral("192.168.0.100"));
    // A held 1 becomes USB; any other non-zero value opens as TCP/IP. So 1 gives 0, and 2 stays 2.
    if (ModVar::ModelListHigh == 1) ModVar::ModelListHigh = kUsb;
    const qint16 link = ModVar::ModelListHigh == kUsb ? kUsb : kLan;
    Option2[link]->setChecked(true);
    // Called directly so that the address row's visibility and ModelListHigh agree with the button
    // just checked.
    Option2_Click(link);
}

void FrmAddDevice::LabelDeviceSelected_Click() {
    auto& menu = ModMainWin::GenericMenu;
    // The menu is shared, so every entry is set: those past the model list are hidden, whatever an
    // earlier user left in them.
    for (int i = 0; i < ModMainWin::kGenericMenuItems; ++i) {
        auto& item = menu[i];
        if (i < int(kListModel.size())) {
            item.Caption = ModelName(kListModel[i]);
            item.Checked = kListModel[i] == ModVar::ModelListLow;
            item.Visible = kListShown[i];
        } else {
            item.Visible = false;
        }
    }
    ModCommon::PopupOwner = kAddDeviceOwner;
    PopupOpener() = this;
    const QPoint below = LabelDeviceSelected->mapToGlobal(QPoint(0, LabelDeviceSelected->height()));
    Hooks::Call(ModMainWin::Dialogs.PopupGenericMenu, "ModMainWin::Dialogs.PopupGenericMenu",
                below.x(), below.y());
}

void FrmAddDevice::PopupItemSelected(qint16 index) {
    if (FrmAddDevice* dialog = PopupOpener()) dialog->DeviceListItemSelected(index);
}

void FrmAddDevice::DeviceListItemSelected(qint16 index) {
    if (index < 0 || index >= qint16(kListModel.size())) return;
    ModVar::ModelListLow = kListModel[index];
    LabelDeviceSelectedFix->setText(ModelName(ModVar::ModelListLow));
}

void FrmAddDevice::Option2_Click(qint16 index) {
    const bool lan = index != kUsb;
    Label1[1]->setVisible(lan);
    Frame1->setVisible(lan);
    ModVar::ModelListHigh = lan ? kLan : kUsb;
}

void FrmAddDevice::LabelButton_Click(qint16 index) {
    if (index != 0) {
        reject();
        return;
    }
    const qint16 s = ModDevice::AddDeviceSlot;
    // Slots start at 1, and the slot must be free; otherwise nothing is written and the dialog
    // stays open.
    if (s < 1 || s >= ModVar::kSlotCount || ModVar::DeviceTable[s].Listed != 0) return;
    QString address = QStringLiteral("USB");
    if (ModVar::ModelListHigh == kLan) {
        const auto typed = ReadFreeAddress(TextSeveralIP);
        if (!typed) return;
        address = *typed;
    } else if (RefuseSecondUsb(std::nullopt)) {  // one USB device in the list, whatever its model
        return;
    }
    // All refusals lie above this point, so a refused Add leaves the slot's entry as it was.
    DeviceEntry& e = ModVar::DeviceTable[s];
    e.SlotIndex = 0;
    e.Address = address;
    e.ModelCode = ModVar::ModelListLow;
    e.Listed = -1;
    e.Connected = 0;
    e.EditOpen = 0;
    e.TileCell = e.AuxCell = 255;
    e.TileWindow = e.EditWindow = 255;
    e.Link = ModVar::ModelListHigh;
    // An empty id lets FrmConnect::Identify accept whichever unit of this model answers first and
    // store its id.
    e.UniqueId.clear();
    // A placeholder: a successful identify replaces it with the name the device reports.
    e.Name = ModelName(ModVar::ModelListLow);
    e.AuxByte = 0;
    e.Variant = 6;
    ModDevice::ResetDeviceCurves(s);
    ModDevice::InitNewDevice(s);
    ModDevice::AddDeviceOk = -1;
    accept();
}
