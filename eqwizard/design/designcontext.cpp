/*
 * Holds the state that the design page's panels work on together and turns their common steps into
 * short calls. Texts and number formats come from the kit environment, so boxes and messages share
 * one language and one decimal separator. Changed parameters stay local to the parameter set until
 * one of the Hand methods passes that part to the engine, so an edit has to be stored first and
 * handed over afterwards.
 */
#include "eqwizard/design/designcontext.h"

#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/widgets/gridtab.h"
#include "eqwizard/widgets/numtext.h"
#include "eqwizard/widgets/wizardupdownstepper.h"
#include "platform/msgbox.h"

namespace eqwizard {

void SetEditedRow(GridRows& rows, qint16 Item, const QString& c1, const QString& c2,
                  const QString& c3) {
    // Item is taken as an index without a check, so callers pass a row inside the table.
    GridRow& r = rows.Rows[std::size_t(Item)];
    r.Col1 = c1;
    r.Col2 = c2;
    r.Col3 = c3;
    // The row flags use -1 for on and 0 for off; readers test for non-zero.
    r.RowAdded = r.RowEnabled = r.RowSelected = -1;
    if (rows.LastRow == -1) rows.LastRow = 0;
}

// Apart from the host controls, which are copied, the arguments are kept as references and must
// outlive the context.
DesignContext::DesignContext(Platform::AeqParamSet& params, Platform::AeqEngine& engine,
                             const KitEnv& env, const LanguageTexts& texts,
                             const DesignHostControls& host, PlotViewState& views,
                             const DeviceState& device)
    : P(params), gAeq(engine), Env(env), Texts(texts), Host(host), Views(views), Device(device) {}

QString DesignContext::T(const char* key) const { return Env.Text(QString::fromLatin1(key)); }

QString DesignContext::Num(double v) const { return NumberText(v, Sep()); }

std::optional<double> DesignContext::Value(const QString& text) const {
    return ParseNumberText(text, Sep());
}

void DesignContext::WrongValue(const QString& title, bool exclamation) const {
    Platform::MsgBox(T("StrWrongValue"), Platform::MsgButtons::Ok,
                     exclamation ? Platform::MsgIcon::Exclamation : Platform::MsgIcon::None, title);
}

void DesignContext::LimitedValue(const QString& title, const QString& shown) const {
    Platform::MsgBox(T("StrValueLimited") + QLatin1Char(' ') + shown, Platform::MsgButtons::Ok,
                     Platform::MsgIcon::Exclamation, title);
}

bool DesignContext::AskRemove(bool all) const {
    return Platform::MsgBox(T(all ? "StrMsgBox_4" : "StrMsgBox_5"), Platform::MsgButtons::YesNo,
                            Platform::MsgIcon::Question,
                            T("StrRemoveuc")) == Platform::MsgResult::Yes;
}

void DesignContext::SetStepper(UpDownStepper* s, qint16 v) {
    if (!s) return;
    SuppressEvents = true;
    s->SetValues(v);
    // The flag ends at false whatever it was before, so this call does not belong inside another
    // suppressed stretch.
    SuppressEvents = false;
}

void DesignContext::ShowRows(GridTab* grid, const GridRows& rows) {
    grid->RemoveRow(true, 0);
    // MaxRow is inclusive. Rows not added are skipped without renumbering: with rows 0 and 2
    // added, the grid receives the indexes 0 and 2. Their selection is not carried over.
    for (int i = 0; i <= rows.MaxRow; ++i) {
        const GridRow& r = rows.Rows[std::size_t(i)];
        if (r.RowAdded)
            grid->AddRow(qint16(i), r.Col1, r.Col2, r.Col3, true, r.RowEnabled != 0, false);
    }
    grid->refreshGrid();
}

GridTab* DesignContext::NewGrid(QWidget* page, const QString& name) const {
    auto* g = new GridTab(&Env, page);
    g->setObjectName(name);
    return g;
}

void DesignContext::HandTarget() { gAeq.SetTargetParams(*P.Target); }
void DesignContext::HandPostEq() { gAeq.SetPostEqParams(*P.PostEq); }

void DesignContext::HandCorr(bool phase) {
    phase ? gAeq.SetPhaseCorr(*P.PhaseCorr) : gAeq.SetMagnCorr(*P.MagnCorr);
}

}  // namespace eqwizard
