// rackpilot/editwin/linkeditor.h — LinkEditor: the edit window's channel links, the
// keep-level-offset buttons and the speaker drive (popup owner 6), by model family.
#pragma once
#include <QtGlobal>
#include <vector>

struct EditWindowControls;

// Holds no edit state of its own: each handler reads the shown slot again and works on the program
// images, so a change of slot needs no notice here.
class LinkEditor {
public:
    // Only the reference is kept, so the controls must outlive this object.
    explicit LinkEditor(EditWindowControls& c) : m_c(c) {}

    void ConnectLinkControls();
    void InpLink_Change(qint16 linkByte);
    void OutLink_Change(qint16 linkByte);
    void BtnLinkGain_Click(qint16 Index);
    void BlockOut_SpeakerDriveClick(qint16 Index, float X, float Y, float H);
    // Index is the position in the popup, not a load code; output runs from 0 to 3.
    void SpeakerDriveSelectedItem(qint16 output, qint16 Index);
    void SpeakerDriveSelectedItem_4_40Tr(qint16 output, qint16 Index);
    void SpeakerDriveSelectedItem_2_12Tr(qint16 output, qint16 Index);
    void SpeakerDriveSelectedItem_06Tr(qint16 output, qint16 Index);
    void SpeakerDriveSelectedItem_12Tr(qint16 output, qint16 Index);
    void SpeakerDriveSelectedItem_24Tr(qint16 output, qint16 Index);
    void SpeakerDriveSelectedItem_40Tr(qint16 output, qint16 Index);

private:
    void SelectSpeakerDrive(qint16 output, qint16 Index, const std::vector<qint16>& codes);

    EditWindowControls& m_c;
};
