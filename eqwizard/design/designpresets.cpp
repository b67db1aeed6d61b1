// eqwizard/design/designpresets.cpp — PresetPanel: the target and post-target preset menus,
// reading a preset into the page and saving the page as a preset.
#include "eqwizard/design/designpresets.h"

#include <QAction>
#include <QMenu>

#include "eqwizard/design/designcontext.h"
#include "eqwizard/design/designpeq.h"
#include "eqwizard/design/designtarget.h"
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/widgets/gridtab.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "platform/msgbox.h"

namespace eqwizard {

using PresetFiles::Kind;

namespace {

// Manages the target and post EQ preset choices: menus, current index, caption with its modified
// star, and loading and saving. The built-in names stand first in each list, FLAT and AUTO for the
// target and FLAT for the post EQ, so a lower index is handled in code and a higher one means a
// file. Picking a file parses it in full, applies it through the target and PEQ panels, and then
// hands it over. Edits set the modified mark; picking or saving a preset clears it. The name lists
// have to be filled before a kept choice is taken over, because it is checked against them.
void FillMenu(QMenu* menu, const QStringList& names, qint16 current) {
    menu->clear();
    for (int i = 0; i < names.size(); ++i) {
        // A preset name is shown as it is: an ampersand is no shortcut mark.
        QAction* a =
            menu->addAction(QString(names[i]).replace(QLatin1Char('&'), QStringLiteral("&&")));
        a->setCheckable(true);
        a->setChecked(i == current);
    }
}

// The popup point below a combo, in global coordinates.
QPoint Below(QWidget* w) { return w ? w->mapToGlobal(QPoint(0, w->height())) : QPoint(); }

}  // namespace

// As children of page, both menus are deleted by Qt together with it.
void PresetPanel::BuildMenus(QWidget* page) {
    FileListMenu = new QMenu(page);
    FileListMenuPost = new QMenu(page);
}

// Only the names are replaced. TargetPresetIndex keeps its number, so after a change to the list
// it has to be set again, as SavePreset does.
void PresetPanel::ListTargetFiles() {
    TargetPresetNames = PresetFiles::ListPresets(m_aeqFolder, Kind::Target);
}
void PresetPanel::ListPostTargetFiles() {
    PostTargetPresetNames = PresetFiles::ListPresets(m_aeqFolder, Kind::PostTarget);
}

// The caption is rebuilt from the list name each time, so repeated edits do not pile up stars. The
// flag is set even without a caption control.
void PresetPanel::MarkTargetModified() {
    if (c.Host.LabelFileList)
        c.Host.LabelFileList->cCaption(TargetPresetNames.value(TargetPresetIndex) +
                                       QStringLiteral(" *"));
    TargetModified = true;
}

void PresetPanel::MarkPostModified() {
    if (c.Host.LabelFileListPPeq)
        c.Host.LabelFileListPPeq->cCaption(PostTargetPresetNames.value(PostTargetPresetIndex) +
                                           QStringLiteral(" *"));
    PostTargetModified = true;
}

void PresetPanel::TakeKeptChoice(bool post, qint16 index, const QString& name, bool modified) {
    const QStringList& names = post ? PostTargetPresetNames : TargetPresetNames;
    qint16& current = post ? PostTargetPresetIndex : TargetPresetIndex;
    bool& marked = post ? PostTargetModified : TargetModified;
    // Both position and name must match. A preset kept at index 3 that now stands at 4 counts as
    // not listed: FLAT becomes current and, as a name was kept, it is marked modified.
    const bool listed = index >= 0 && index < names.size() && names[index] == name;
    current = listed ? index : 0;
    marked = listed ? modified : !name.isEmpty();  // empty: no kept state
    // The file is not read again here; its mode is taken from the parameter set.
    if (!post && listed && current >= 2) TargetFileMode = qint16(c.P.Target->Mode);
    if (!post && !listed) {
        TargetFileMode = 0;
        if (marked) c.P.Target->Mode = 0;  // FLAT's mode, as the next change hands it over
    }
    if (ChoiceBox* box = post ? c.Host.LabelFileListPPeq : c.Host.LabelFileList)
        box->cCaption(names.value(current) + (marked ? QStringLiteral(" *") : QString()));
}

// For the two built-in presets the index is itself the mode, so FLAT gives 0 and AUTO gives 1.
qint16 PresetPanel::TargetMode() const {
    return TargetPresetIndex == 0 || TargetPresetIndex == 1 ? TargetPresetIndex : TargetFileMode;
}

void PresetPanel::LabelFileList_Click() {
    // Refilled on each click, so the entries and the check mark follow the present list and index.
    FillMenu(FileListMenu, TargetPresetNames, TargetPresetIndex);
    FileListMenu->popup(Below(c.Host.LabelFileList));
}

void PresetPanel::LabelFileListPPeq_Click() {
    FillMenu(FileListMenuPost, PostTargetPresetNames, PostTargetPresetIndex);
    FileListMenuPost->popup(Below(c.Host.LabelFileListPPeq));
}

void PresetPanel::WrongFile() const {
    Platform::MsgBox(c.T("StrWrongFile"), Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                     c.T("StrERROR"));
}

void PresetPanel::SetFileTarget(qint16 Index) {
    if (Index < 0 || Index >= TargetPresetNames.size()) return;
    if (Index >= 2) {
        // A file that does not read leaves the current preset as it was.
        m_target.HideTargetSegCursors();
        if (!ReadTargetFile(TargetPresetNames[Index])) return;
    }
    // Has to change before the hand-over below: the target panel gets its mode through
    // TargetMode(), which depends on this index.
    TargetPresetIndex = Index;
    if (c.Host.LabelFileList) c.Host.LabelFileList->cCaption(TargetPresetNames[Index]);
    TargetModified = false;
    m_target.HideTargetSegCursors();
    // FLAT and AUTO both empty the segments and set the PEQ bands to 0 dB; what tells them apart
    // is the mode that follows from the index.
    if (Index <= 1) {
        m_target.ClearTargetSegments();
        m_target.SendTargetPoint();
        m_target.GridTargetSeg->setSelection(-1);
        m_peq.ClearPeq(false, true);
        m_peq.LoadPEQRemove();
        m_peq.GridEQTarget->setSelection(-1);
    } else {
        // ReadTargetFile has already put the segments and bands in place, so they only need
        // handing over and redrawing.
        m_target.HandSegments();
        m_peq.GridEQTarget->refreshGrid();
    }
    c.ForPlots([](DesignPlot* p) { p->CursorsShown(true); });
}

void PresetPanel::SetFileTargetPost(qint16 Index) {
    if (Index < 0 || Index >= PostTargetPresetNames.size()) return;
    // The post list has a single built-in entry, so files start at 1 here, not at 2. A failed read
    // returns before the index, caption or mark changes.
    if (Index >= 1 && !ReadPostTargetFile(PostTargetPresetNames[Index])) return;
    PostTargetPresetIndex = Index;
    if (c.Host.LabelFileListPPeq) c.Host.LabelFileListPPeq->cCaption(PostTargetPresetNames[Index]);
    PostTargetModified = false;
    if (Index == 0) {
        // The bands need no reset in this call, because the loop below writes all their values.
        // Unlike the target's FLAT, this one also puts frequency and Q back to fixed values.
        m_peq.ClearPeq(true, false);
        for (int k = 0; k < 10; ++k) {
            Platform::PeqBandParam& b = *m_peq.PostEqBandParams.Band[std::size_t(k)];
            static constexpr double kFreqs[10] = {31,   63,   125,  250,  500,
                                                  1000, 2000, 4000, 8000, 16000};
            b.Type = 0;
            b.Frequency = kFreqs[k];
            b.Q = 1;
            b.Gain = 0;
            b.Enabled = true;
        }
        // Runs after the loop so that the mirror and the engine get the new frequencies; ClearPeq
        // synced the mirror with the old ones.
        m_peq.LoadPEQPostRemove();
        m_peq.GridEQpostTarget->setSelection(-1);
    } else {
        c.HandPostEq();
        m_peq.GridEQpostTarget->refreshGrid();
    }
    c.ForPlots([](DesignPlot* p) { p->PostCursorsShown(true); });
}

// A missing path, a failed read and a failed parse all end as an empty preset and the same
// message. Nothing is applied before that test, so a bad file leaves the segments and bands
// untouched.
bool PresetPanel::ReadTargetFile(const QString& name) {
    qint16 mode = 2;  // a file preset stands at index 2 or above
    const auto path = PresetFiles::ListedPresetPath(m_aeqFolder, Kind::Target, name);
    const auto text = path ? PresetFiles::ReadPresetText(*path) : std::nullopt;
    const auto preset =
        text ? PresetFiles::ParsePreset(*text, Kind::Target, c.Env.DecimalComma == 1, mode)
             : std::nullopt;
    if (!preset) {
        WrongFile();
        return false;
    }
    // The mode stays in a local until the parse has succeeded, so a wrong file cannot change the
    // current preset's mode.
    TargetFileMode = mode;
    m_target.ApplySegments(preset->Segments);
    m_peq.ApplyBands(false, preset->Bands);
    return true;
}

bool PresetPanel::ReadPostTargetFile(const QString& name) {
    qint16 unused = 0;
    const auto path = PresetFiles::ListedPresetPath(m_aeqFolder, Kind::PostTarget, name);
    const auto text = path ? PresetFiles::ReadPresetText(*path) : std::nullopt;
    const auto preset =
        text ? PresetFiles::ParsePreset(*text, Kind::PostTarget, c.Env.DecimalComma == 1, unused)
             : std::nullopt;
    if (!preset) {
        WrongFile();
        return false;
    }
    // Only the bands are used from a post EQ file; the mode argument is dropped.
    m_peq.ApplyBands(true, preset->Bands);
    return true;
}

bool PresetPanel::SaveTargetPreset(const QString& typedName) {
    return SavePreset(Kind::Target, typedName);
}
bool PresetPanel::SavePostTargetPreset(const QString& typedName) {
    return SavePreset(Kind::PostTarget, typedName);
}

// The list, index and caption change only after the file is written, so a refused name or a failed
// write leaves the current choice alone.
bool PresetPanel::SavePreset(Kind kind, const QString& typedName) {
    const bool post = kind == Kind::PostTarget;
    const auto path = PresetFiles::PresetPath(m_aeqFolder, kind, typedName);
    if (!path) return false;
    const std::vector<PresetFiles::NumberRow> bands = m_peq.PresetBands(post);
    const bool comma = c.Env.DecimalComma == 1;
    // The mode is read while the old preset is still current: a target saved from AUTO is written
    // with mode 1.
    const QString text =
        post ? PresetFiles::PostTargetFileText(bands, comma)
             : PresetFiles::TargetFileText(TargetMode(), m_target.PresetSegments(), bands, comma);
    if (!PresetFiles::WritePresetText(*path, text)) return false;
    // The list is searched with the trimmed name, so " Club " looks for "Club".
    const QString name = typedName.trimmed();
    if (post) {
        ListPostTargetFiles();
        // The search starts at 1 to pass over FLAT. A result of -1 becomes 1, which keeps the
        // index off the built-in entry.
        PostTargetPresetIndex = qint16(std::max(1, int(PostTargetPresetNames.indexOf(name, 1))));
        if (c.Host.LabelFileListPPeq) c.Host.LabelFileListPPeq->cCaption(name);
        PostTargetModified = false;
    } else {
        ListTargetFiles();
        // Same rule with two built-in entries: a name found at 4 gives 4, and -1 becomes 2.
        TargetPresetIndex = qint16(std::max(2, int(TargetPresetNames.indexOf(name, 2))));
        if (c.Host.LabelFileList) c.Host.LabelFileList->cCaption(name);
        TargetModified = false;
    }
    return true;
}

}  // namespace eqwizard
