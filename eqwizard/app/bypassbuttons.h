// eqwizard/app/bypassbuttons.h — BypassButtons: the listen page's PEQ and FIR bypass buttons of
// the tool's channel and their link, shown from the program image and switched through
// rackpilot.
#pragma once
#include <QtGlobal>

namespace eqwizard {

class FixedLabels;
class ToolLink;
struct DeviceState;
struct LanguageTable;
struct WizardControls;

class BypassButtons {
public:
    // Works on controls' BtnByp and ImageBypBtnLink beside labels' link caption for the channel
    // and program image of device, and switches through client (none: every switch is refused
    // with a message).
    BypassButtons(const WizardControls& controls, const FixedLabels& labels, DeviceState& device,
                  ToolLink* client, const LanguageTable& language)
        : m_controls(controls),
          m_labels(labels),
          m_device(device),
          m_client(client),
          m_language(language) {}

    // The bypass buttons and the link image for the tool's channel, from the program image.
    void ShowBypassButtons();
    // Switches the PEQ (0) or FIR (1) bypass of the tool's channel through rackpilot; a block
    // changes here only when rackpilot confirmed the command.
    void BtnByp_Click(int Index);
    void ImageBypBtnLink_Click();

    bool BypassLink = false;  // the two bypass buttons act together

private:
    // Sends the new state of one block and, once rackpilot confirmed it, writes the bit and
    // shows the button; a refusal or a missing answer is reported and changes nothing.
    bool SendBypass(int command, int bitOffset, int bit, qint16 state, int button);
    qint16 Bit(int offset, int bit) const;

    const WizardControls& m_controls;
    const FixedLabels& m_labels;
    DeviceState& m_device;
    ToolLink* m_client;
    const LanguageTable& m_language;  // the refusal's texts
};

}  // namespace eqwizard
