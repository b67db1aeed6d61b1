// eqwizard/app/storedcorrectionedit.h — StoredCorrectionEdit: the stored correction last read
// (project or listen loader) made the design page's live design again: the stored values and
// response checked first (refused with a message naming the file, nothing changed), then the
// different-response question, then the response, mode, IR window, smoothing, target and post EQ,
// FIR and IIR options, boost and the corrections.
#pragma once
#include <QtGlobal>
#include <memory>

#include "eqwizard/shell/toolcontext.h"

struct StoredAeq;

namespace Platform {
class AeqEngine;
}  // namespace Platform

namespace eqwizard {

struct DesignFormState;

class DesignPage;
class FixedLabels;
struct IrChoice;
struct WizardControls;

class StoredCorrectionEdit {
public:
    // Edits through page and engine (none: nothing is edited); the response's name goes into ir
    // and is shown in labels' import/export label, a changed preset's mark in controls' preset
    // boxes; the stored options go into form's form set.
    StoredCorrectionEdit(const ToolContext& context, const std::unique_ptr<DesignPage>& page,
                         Platform::AeqEngine* engine, IrChoice& ir, const FixedLabels& labels,
                         const WizardControls& controls, DesignFormState& form)
        : m_context(context),
          m_page(page),
          m_engine(engine),
          m_ir(ir),
          m_labels(labels),
          m_controls(controls),
          m_form(form) {}

    // The stored correction read (by the project or listen loader) becomes the design page's
    // live design for the device's channel; false when there was no page or engine, it was
    // refused or the user declined.
    bool LoadEdit(const StoredAeq& stored, qint16 channel);

private:
    const ToolContext& m_context;
    const std::unique_ptr<DesignPage>& m_page;
    Platform::AeqEngine* m_engine;
    IrChoice& m_ir;
    const FixedLabels& m_labels;
    const WizardControls& m_controls;
    DesignFormState& m_form;
};

}  // namespace eqwizard
