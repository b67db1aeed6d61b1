// eqwizard/app/fixedlabels.h — FixedLabels: the window's fixed labels and toolbar images by
// control name, built with their design captions and given their captions and tooltips in the
// chosen language at load.
#pragma once
#include <QMap>
#include <QString>

class QLabel;
class QWidget;

namespace eqwizard {
struct ToolContext;
}

namespace eqwizard {

class FixedLabels {
public:
    // Builds the labels on labelParent (the pages move them where they belong) and the toolbar
    // images on toolbar.
    void Build(QWidget* labelParent, QWidget* toolbar);
    // The captions and tooltips from the tool's vocabulary (LanguageTexts).
    void ApplyCaptions(const ToolContext& context);

    // A label or toolbar image by its control name, as "CaptionMaxBoost" or "ToolbarUpload";
    // nullptr for an unknown name.
    QLabel* Label(const QString& name) const { return m_labels.value(name, nullptr); }
    QLabel* Image(const QString& name) const { return m_images.value(name, nullptr); }

private:
    QMap<QString, QLabel*> m_labels;
    QMap<QString, QLabel*> m_images;
};

}  // namespace eqwizard
