// eqwizard/widgets/colorpicker.h — the system colour picker behind one small interface, so the
// settings dialog can be driven by a scripted picker in tests.
#pragma once
#include <QtGlobal>
#include <optional>

class QWidget;

namespace eqwizard {

class ColorPicker {
public:
    virtual ~ColorPicker() = default;
    // The chosen colour as &HBBGGRR; nullopt when the picker was cancelled.
    virtual std::optional<quint32> PickColor(QWidget* parent) = 0;
};

// The toolkit's colour dialog, custom colours shown, not started from the box's colour.
class QtColorPicker : public ColorPicker {
public:
    std::optional<quint32> PickColor(QWidget* parent) override;
};

}  // namespace eqwizard
