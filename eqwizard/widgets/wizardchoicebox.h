// eqwizard/widgets/wizardchoicebox.h — the tool's selector and caption box are the program-wide
// ChoiceBox and CaptionBox in the tool's look: they follow every resize, keep their look when
// disabled and end a caption too long for them in an ellipsis.
#pragma once
#include "common/widgets/choicebox.h"

namespace eqwizard {

using CaptionBox = ::CaptionBox;

class ChoiceBox : public ::ChoiceBox {
    Q_OBJECT
public:
    explicit ChoiceBox(QWidget* parent = nullptr) : ::ChoiceBox(ToolLook(), parent) {}
};

}  // namespace eqwizard
