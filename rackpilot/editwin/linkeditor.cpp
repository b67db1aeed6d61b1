// Edit handlers of the channel links, the keep-level-offset buttons and the speaker drive.
#include "rackpilot/editwin/linkeditor.h"

#include <array>

#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/editwin/edithandlers.h"
#include "rackpilot/editwin/editpopulation.h"
#include "rackpilot/editwin/editscope.h"
#include "rackpilot/editwin/editwindowcontrols.h"
#include "rackpilot/editwin/linkselector.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/starttables.h"

namespace {
namespace PF = DeviceTables::ProgramField;
using EditHandlers::EditScope;

// A model family of the speaker drive: the load code of each popup item, and the item checked
// for a stored code 0..4 (a code the family does not offer checks its "8 Ohm" item; 5..15 item 0).
struct DriveFamily {
    // The position in this list is the popup's item index, so reordering it changes both the menu
    // and the code that SelectSpeakerDrive stores for an item.
    std::vector<qint16> Codes;
    // Indexed by stored code and kept in step with Codes: for each code the family offers,
    // Codes[Checked[code]] gives that code back. In kHighZ, code 2 checks item 1, and Codes[1] is
    // 2.
    std::array<int, 5> Checked;
};
const DriveFamily kTransformer = {{2, 0, 3}, {1, 1, 0, 2, 1}};  // models 8, 3
const DriveFamily kTwoLoads = {{0, 3}, {0, 0, 0, 1, 0}};        // models 1, 4
const DriveFamily kThreeLoads = {{0, 3, 4}, {0, 0, 0, 1, 2}};   // models 0, 2, 5
const DriveFamily kHighZ = {{1, 2, 0, 3}, {2, 0, 1, 3, 2}};     // models 6, 7

// Returns a pointer into the constant tables above, or null for a model outside 0..8, for which no
// popup opens. The grouping has to agree with the switch in SpeakerDriveSelectedItem, because that
// switch turns the picked item back into a code.
const DriveFamily* FamilyOf(qint16 model) {
    switch (model) {
        case 3:
        case 8:
            return &kTransformer;
        case 1:
        case 4:
            return &kTwoLoads;
        case 0:
        case 2:
        case 5:
            return &kThreeLoads;
        case 6:
        case 7:
            return &kHighZ;
        default:
            return nullptr;
    }
}

QString OffOn(const EditWindowControls& w, int i) { return w.Language.OffOnNames[i == 1 ? 1 : 0]; }

// Link byte of a side into the image and the side's per-channel link modes; a side without any
// link cannot keep linked offsets, so its flag is cleared and its button greyed.
void StoreLinkByte(EditWindowControls& w, qint16 d, int side, quint8 byte) {
    auto& image = DeviceTables::ProgramImages[d];
    image[side == 0 ? PF::kInputLink : PF::kOutputLink] = byte;
    // Side 0 fills LinkMode 0..3 and side 1 fills 4..7, so neither side disturbs the modes of the
    // other.
    for (int k = 0; k < 4; ++k)
        DeviceTables::ProgramLists[d].LinkMode[4 * side + k] = EditHandlers::LinkModeOf(byte, k);
    // A reference into the image, so clearing the flag below changes the stored program and not
    // only the button.
    quint8& flag = image[side == 0 ? PF::kLinkFlag1 : PF::kLinkFlag2];
    FlatPushButton* b = w.BtnLinkGain[side];
    if (byte != 0) {
        b->eEnabled(true);
        b->eStatus(flag == 1 ? 1 : 0, OffOn(w, flag));
    } else {
        // The flag does not come back with the links: a side that is unlinked and then linked
        // again shows OFF until the button is clicked.
        flag = 0;
        b->eStatus(0, OffOn(w, 0));
        b->eEnabled(false);
    }
    // Sent once, after byte and flag are both settled; an earlier send would come before the flag
    // of an unlinked side is cleared.
    BlockCommands::SendLinkSettings(d);
}
}  // namespace

// ---- Links ----

void LinkEditor::InpLink_Change(qint16 linkByte) {
    if (!DeviceTables::IsValidSlot(m_c.Slots.CurrentDevice)) return;
    // Built before the image is touched and destroyed on return, so the store, the button update
    // and the send all run inside the scope.
    const EditScope scope(m_c);
    // The selector emits a byte widened to qint16, so narrowing its value 0..255 here loses
    // nothing.
    StoreLinkByte(m_c, m_c.Slots.CurrentDevice, 0, quint8(linkByte));
}

void LinkEditor::OutLink_Change(qint16 linkByte) {
    if (!DeviceTables::IsValidSlot(m_c.Slots.CurrentDevice)) return;
    const EditScope scope(m_c);
    // Side 1 picks the output link byte, kLinkFlag2, the second offset button and LinkMode 4..7.
    StoreLinkByte(m_c, m_c.Slots.CurrentDevice, 1, quint8(linkByte));
}

// A stored flag other than 1 shows OFF, so a click turns it on.
void LinkEditor::BtnLinkGain_Click(qint16 Index) {
    const qint16 d = m_c.Slots.CurrentDevice;
    // Index is the side, 0 for inputs and 1 for outputs; the check also keeps the BtnLinkGain
    // access below in range.
    if (!DeviceTables::IsValidSlot(d) || Index < 0 || Index > 1) return;
    const EditScope scope(m_c);
    quint8& flag = DeviceTables::ProgramImages[d][Index == 0 ? PF::kLinkFlag1 : PF::kLinkFlag2];
    flag = flag == 1 ? 0 : 1;
    // After the toggle the flag is exactly 0 or 1, whatever was stored before, so it serves
    // directly as the button status.
    m_c.BtnLinkGain[Index]->eStatus(flag, OffOn(m_c, flag));
    BlockCommands::SendLinkSettings(d);
}

// ---- Speaker drive ----

void LinkEditor::BlockOut_SpeakerDriveClick(qint16 Index, float X, float Y, float H) {
    const qint16 d = m_c.Slots.CurrentDevice;
    if (!DeviceTables::IsValidSlot(d) || Index < 0 || Index > 3) return;
    const DriveFamily* family = FamilyOf(DeviceTables::DeviceTable[d].ModelCode);
    if (!family) return;
    const qint16 code = BlockCommands::GetOutputMode(d, Index);
    // The range check keeps the index inside the five entries of Checked; a code beyond them
    // simply checks the first item.
    const int checked = code >= 0 && code <= 4 ? family->Checked[code] : 0;
    QStringList captions;
    // Captions follow the order of Codes, so item n of the popup stands for Codes[n] and the
    // selection needs to bring back only its index. The length is passed along, so the name need
    // not end in a zero byte.
    for (qint16 c : family->Codes)
        captions << QString::fromLatin1(DeviceTables::LoadNames[c].data(),
                                        qsizetype(DeviceTables::LoadNames[c].size()));
    // Adding H to Y opens the popup below the clicked block instead of over it. The point is
    // scaled to pixels first and then mapped from the strip to the screen.
    const QPoint at =
        m_c.BlockOut[Index]->mapToGlobal(QPoint(UiLayout::Px(X), UiLayout::Px(Y + H)));
    // The output index goes along with the owner mark because the choice is handled in a separate
    // call, SpeakerDriveSelectedItem, which needs to know the output.
    EditHandlers::ShowPopupAt(m_c.Dialogs, at, captions, checked, m_c.kOwnerSpeakerDrive, Index);
}

void LinkEditor::SpeakerDriveSelectedItem(qint16 output, qint16 Index) {
    const qint16 d = m_c.Slots.CurrentDevice;
    if (!DeviceTables::IsValidSlot(d)) return;
    // The model is read again from the slot shown now; nothing is remembered from the opening of
    // the popup. A model without a family changes nothing.
    switch (DeviceTables::DeviceTable[d].ModelCode) {
        case 8:
            SpeakerDriveSelectedItem_4_40Tr(output, Index);
            break;
        case 3:
            SpeakerDriveSelectedItem_2_12Tr(output, Index);
            break;
        case 1:
        case 4:
            SpeakerDriveSelectedItem_06Tr(output, Index);
            break;
        case 2:
        case 5:
            SpeakerDriveSelectedItem_12Tr(output, Index);
            break;
        case 0:
            SpeakerDriveSelectedItem_24Tr(output, Index);
            break;
        case 6:
        case 7:
            SpeakerDriveSelectedItem_40Tr(output, Index);
            break;
        default:
            break;
    }
}

// Item 0 stores code 2, item 1 code 0 and item 2 code 3.
void LinkEditor::SpeakerDriveSelectedItem_4_40Tr(qint16 output, qint16 Index) {
    SelectSpeakerDrive(output, Index, kTransformer.Codes);
}
void LinkEditor::SpeakerDriveSelectedItem_2_12Tr(qint16 output, qint16 Index) {
    SelectSpeakerDrive(output, Index, kTransformer.Codes);
}
void LinkEditor::SpeakerDriveSelectedItem_06Tr(qint16 output, qint16 Index) {
    SelectSpeakerDrive(output, Index, kTwoLoads.Codes);
}
void LinkEditor::SpeakerDriveSelectedItem_12Tr(qint16 output, qint16 Index) {
    SelectSpeakerDrive(output, Index, kThreeLoads.Codes);
}
void LinkEditor::SpeakerDriveSelectedItem_24Tr(qint16 output, qint16 Index) {
    SelectSpeakerDrive(output, Index, kThreeLoads.Codes);
}
// The only family with four items: 0 to 3 store the codes 1, 2, 0 and 3.
void LinkEditor::SpeakerDriveSelectedItem_40Tr(qint16 output, qint16 Index) {
    SelectSpeakerDrive(output, Index, kHighZ.Codes);
}

void LinkEditor::SelectSpeakerDrive(qint16 output, qint16 Index, const std::vector<qint16>& codes) {
    const qint16 d = m_c.Slots.CurrentDevice;
    if (!DeviceTables::IsValidSlot(d) || output < 0 || output > 3) return;
    // An item outside the list is not dropped but stored and sent as code 0, which each family
    // offers. With the two entries of kTwoLoads, both -1 and 2 give code 0.
    const qint16 code = Index >= 0 && Index < qint16(codes.size()) ? codes[Index] : 0;
    const EditScope scope(m_c);
    // The code must be stored first: the show and send calls below receive only slot and output,
    // not the code.
    BlockCommands::SetOutputMode(d, output, code);
    BlockCommands::ShowSpeakerDrive(m_c.BlockViews, d, output);
    BlockCommands::SendSpeakerDrive(d, output);
    BlockCommands::RefreshMeterScales(m_c, d);
}

// Call it once. A second call would connect each control twice, and one click on an offset button
// would then turn its flag on and off again. The lambdas hold this object's address, so it must
// live as long as the connections, which end with the window.
void LinkEditor::ConnectLinkControls() {
    for (qint16 i = 0; i < 4; ++i)
        QObject::connect(
            m_c.BlockOut[i], &OutputStrip::SpeakerDriveClick, m_c.Window,
            [this, i](float x, float y, float h) { BlockOut_SpeakerDriveClick(i, x, y, h); });
    QObject::connect(m_c.InpLink, &LinkSelector::LinkChanged, m_c.Window,
                     [this](qint16 linkByte) { InpLink_Change(linkByte); });
    QObject::connect(m_c.OutLink, &LinkSelector::LinkChanged, m_c.Window,
                     [this](qint16 linkByte) { OutLink_Change(linkByte); });
    for (qint16 i = 0; i < 2; ++i)
        QObject::connect(m_c.BtnLinkGain[i], &FlatPushButton::Click, m_c.Window,
                         [this, i] { BtnLinkGain_Click(i); });
}
