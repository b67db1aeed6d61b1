// eqwizard/widgets/captionlabel.h — CaptionLabel: the combo's caption box without the arrow, a
// drop-down opener or plain value box; its caption always sits 15 twips above the centre.
#pragma once
#include "eqwizard/widgets/wizardchoicebox.h"

namespace eqwizard {

class CaptionLabel : public CaptionBox {
    Q_OBJECT
public:
    explicit CaptionLabel(QWidget* parent = nullptr) : CaptionBox(ToolLook(), false, parent) {}

protected:
    double CaptionRaise() const override { return 1; }
};

}  // namespace eqwizard
