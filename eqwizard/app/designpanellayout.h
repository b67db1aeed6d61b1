// eqwizard/app/designpanellayout.h — DesignPanelLayout: the design page's side panels laid out:
// the correction panel's frames built, the design page's controls moved into their panels (and
// the geometry choice onto the welcome page), and the IR window, target, post-EQ, smoothing and
// correction panels stacked with their content heights registered.
#pragma once
#include <QObject>
#include <array>
#include <memory>

class QLabel;
class QWidget;

namespace eqwizard {

struct DesignFormState;

class DesignPage;
struct DeviceState;
class FixedLabels;
class PanelStack;
struct WizardControls;

class DesignPanelLayout : public QObject {
    Q_OBJECT
public:
    static constexpr double kPanelWidth = 3765;  // a panel's width, twips
    static constexpr double kPanelClosed = 240;  // a closed panel's height, twips

    // What the layout works on; the window's, filled as the window is built.
    struct Parts {
        const FixedLabels& Labels;
        const WizardControls& Controls;
        const std::array<QWidget*, 6>& Panels;     // the design page's panel frames
        const std::unique_ptr<PanelStack>& Stack;  // their stack
        const std::unique_ptr<DesignPage>& Page;
        // The IIR result the grid shows cannot help; the layout follows the grid, not a later
        // result still waiting for it.
        const bool& IirNoHelpShown;
        const DeviceState& Device;  // the channel's IIR count until the design page exists
        const DesignFormState& DesignForm;  // the form set (the mode and correction chosen)
    };
    explicit DesignPanelLayout(Parts parts) : m_parts(parts) {}

    // The correction panel's frames and, until the design page provides its grids, plain
    // frames in their places.
    void BuildCorrPanel();
    // Moves the design page's controls into their panels (and the geometry choice onto
    // welcome), then runs every panel layout once; the grids run them again whenever they
    // change height.
    void PlaceDesignControls(QWidget* welcome);
    // Places the correction panel's frames for the correction type and options, registers the
    // panel with its content height and re-stacks.
    void LayoutCorrPanel();
    // The other panels' own layouts (target 3, post EQ 5, smoothing 2): each places its controls
    // one below the other, registers its content height and re-stacks.
    void LayoutTargetPanel();
    void LayoutPostEqPanel();
    void LayoutSmoothPanel();

    // Correction panel (design panel 4).
    QWidget* FrameMagn = nullptr;
    QWidget* FramePhase = nullptr;
    QWidget* FrameFir = nullptr;
    QWidget* FrameIir = nullptr;
    QWidget* GridAEQMagn = nullptr;
    QWidget* GridAEQPhase = nullptr;
    QWidget* GridIIRAeq = nullptr;
    QLabel* ImgOptionIIR = nullptr;

private:
    Parts m_parts;
};

}  // namespace eqwizard
