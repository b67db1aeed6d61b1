// eqwizard/design/designpresets.cpp — the target and post-target preset menus, reading a preset
// into the page and saving the page as a preset.
#include <QAction>
#include <QMenu>

#include "eqwizard/design/designsides.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/widgets/gridtab.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "platform/msgbox.h"

namespace eqwizard {

using PresetFiles::Kind;

namespace {

void FillMenu(QMenu* menu, const QStringList& names, qint16 current) {
    menu->clear();
    for (int i = 0; i < names.size(); ++i) {
        // A preset name is shown as it is: an ampersand is no shortcut mark.
        QAction* a = menu->addAction(QString(names[i]).replace(QLatin1Char('&'), QStringLiteral("&&")));
        a->setCheckable(true);
        a->setChecked(i == current);
    }
}

// The popup point below a combo, in global coordinates.
QPoint Below(QWidget* w) { return w ? w->mapToGlobal(QPoint(0, w->height())) : QPoint(); }

}  // namespace

void DesignPage::ListTargetFiles() { TargetPresetNames = PresetFiles::ListPresets(m_aeqFolder, Kind::Target); }
void DesignPage::ListPostTargetFiles() { PostTargetPresetNames = PresetFiles::ListPresets(m_aeqFolder, Kind::PostTarget); }

void DesignPage::LabelFileList_Click() {
    FillMenu(FileListMenu, TargetPresetNames, TargetPresetIndex);
    FileListMenu->popup(Below(Host.LabelFileList));
}

void DesignPage::LabelFileListPPeq_Click() {
    FillMenu(FileListMenuPost, PostTargetPresetNames, PostTargetPresetIndex);
    FileListMenuPost->popup(Below(Host.LabelFileListPPeq));
}

void DesignPage::WrongFile() const {
    Platform::MsgBox(T("StrWrongFile"), Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation, T("StrERROR"));
}

void DesignPage::SetFileTarget(qint16 Index) {
    if (Index < 0 || Index >= TargetPresetNames.size()) return;
    if (Index >= 2) {
        // A file that does not read leaves the current preset as it was.
        HideTargetSegCursors();
        if (!ReadTargetFile(TargetPresetNames[Index])) return;
    }
    TargetPresetIndex = Index;
    if (Host.LabelFileList) Host.LabelFileList->cCaption(TargetPresetNames[Index]);
    TargetModified = false;
    HideTargetSegCursors();
    if (Index <= 1) {
        ClearTargetSegments();
        SendTargetPoint();
        GridTargetSeg->setSelection(-1);
        ClearPeq(false, true);
        LoadPEQRemove();
        GridEQTarget->setSelection(-1);
    } else {
        P.Target->Enabled = true;
        P.Target->Mode = TargetFileMode;
        P.Target->SetSegStarts(TargetSegStart);
        P.Target->SetSegStops(TargetSegStop);
        P.Target->SetSegSlopes(TargetSegSlope);
        HandTarget();
        GridEQTarget->refreshGrid();
    }
    ForPlots([](DesignPlot* p) { p->CursorsShown(true); });
}

void DesignPage::SetFileTargetPost(qint16 Index) {
    if (Index < 0 || Index >= PostTargetPresetNames.size()) return;
    if (Index >= 1 && !ReadPostTargetFile(PostTargetPresetNames[Index])) return;
    PostTargetPresetIndex = Index;
    if (Host.LabelFileListPPeq) Host.LabelFileListPPeq->cCaption(PostTargetPresetNames[Index]);
    PostTargetModified = false;
    if (Index == 0) {
        ClearPeq(true, false);
        for (int k = 0; k < 10; ++k) {
            Platform::PeqBandParam& b = *PostEqBandParams.Band[std::size_t(k)];
            static constexpr double kFreqs[10] = {31, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
            b.Type = 0;
            b.Frequency = kFreqs[k];
            b.Q = 1;
            b.Gain = 0;
            b.Enabled = true;
        }
        LoadPEQPostRemove();
        GridEQpostTarget->setSelection(-1);
    } else {
        HandPostEq();
        GridEQpostTarget->refreshGrid();
    }
    ForPlots([](DesignPlot* p) { p->PostCursorsShown(true); });
}

bool DesignPage::ReadTargetFile(const QString& name) {
    qint16 mode = 2;  // a file preset stands at index 2 or above
    const auto path = PresetFiles::ListedPresetPath(m_aeqFolder, Kind::Target, name);
    const auto text = path ? PresetFiles::ReadPresetText(*path) : std::nullopt;
    const auto preset = text ? PresetFiles::ParsePreset(*text, Kind::Target, Env.DecimalComma == 1, mode)
                             : std::nullopt;
    if (!preset) {
        WrongFile();
        return false;
    }
    TargetFileMode = mode;
    ApplyTargetPreset(*preset);
    return true;
}

bool DesignPage::ReadPostTargetFile(const QString& name) {
    qint16 unused = 0;
    const auto path = PresetFiles::ListedPresetPath(m_aeqFolder, Kind::PostTarget, name);
    const auto text = path ? PresetFiles::ReadPresetText(*path) : std::nullopt;
    const auto preset = text ? PresetFiles::ParsePreset(*text, Kind::PostTarget, Env.DecimalComma == 1, unused)
                             : std::nullopt;
    if (!preset) {
        WrongFile();
        return false;
    }
    ApplyPostPreset(*preset);
    return true;
}

void DesignPage::ApplyTargetPreset(const PresetFiles::Preset& p) {
    GridRows& R = Rows.TargetSegRows;
    R.LastRow = -1;
    GridTargetSeg->RemoveRow(true, 0);
    GridTargetSeg->setSelection(-1);
    for (GridRow& r : R.Rows) r = GridRow{};
    TargetSegStart.clear();
    TargetSegStop.clear();
    TargetSegSlope.clear();
    if (!p.Segments.empty()) {
        for (std::size_t k = 0; k < p.Segments.size(); ++k) {
            const PresetFiles::Line& l = p.Segments[k];
            TargetSegStart.push_back(l.FirstValue);
            TargetSegStop.push_back(l.SecondValue);
            TargetSegSlope.push_back(l.ThirdValue);
            R.Rows[k] = GridRow{l.FirstText, l.SecondText, l.ThirdText, -1, -1, 0};
            R.LastRow = qint16(k);
            GridTargetSeg->AddRow(qint16(k), l.FirstText, l.SecondText, l.ThirdText, true, true,
                                  false);
        }
    } else {
        TargetSegStart = {-1};
        TargetSegStop = {0};
        TargetSegSlope = {0};
        R.Rows[0] = GridRow{QString(), QString(), QString(), -1, 0, 0};
        R.LastRow = 0;
        GridTargetSeg->AddRow(0, QString(), QString(), QString(), true, false, false);
    }
    GridTargetSeg->refreshGrid();
    ApplyBands(false, p);
}

void DesignPage::ApplyPostPreset(const PresetFiles::Preset& p) { ApplyBands(true, p); }

void DesignPage::ApplyBands(bool post, const PresetFiles::Preset& p) {
    PeqSide s = Peq(post);
    for (GridRow& r : s.rows.Rows) r = GridRow{};
    s.rows.LastRow = -1;
    s.grid->RemoveRow(true, 0);
    if (p.Bands.empty()) {
        for (auto& b : s.bands.Band) {
            b->Gain = 0;
            b->Enabled = true;
        }
        post ? LoadPEQPostRemove() : LoadPEQRemove();
        return;
    }
    for (std::size_t k = 0; k < 10; ++k) {
        Platform::PeqBandParam& b = *s.bands.Band[k];
        if (k < p.Bands.size()) {
            const PresetFiles::Line& l = p.Bands[k];  // frequency, Q, gain
            b.Type = 0;
            b.Frequency = l.FirstValue;
            b.Q = l.SecondValue;
            b.Gain = l.ThirdValue;
            b.Enabled = true;
            s.rows.Rows[k] = GridRow{l.FirstText, l.ThirdText, l.SecondText, -1, -1, 0};
            s.rows.LastRow = qint16(k);
            s.grid->AddRow(qint16(k), l.FirstText, l.ThirdText, l.SecondText, true, true, false);
        } else {
            b.Gain = 0;
            b.Enabled = true;
        }
    }
    SyncBandMirror(post);
}

bool DesignPage::SaveTargetPreset(const QString& typedName) { return SavePreset(Kind::Target, typedName); }
bool DesignPage::SavePostTargetPreset(const QString& typedName) { return SavePreset(Kind::PostTarget, typedName); }

bool DesignPage::SavePreset(Kind kind, const QString& typedName) {
    const bool post = kind == Kind::PostTarget;
    const auto path = PresetFiles::PresetPath(m_aeqFolder, kind, typedName);
    if (!path) return false;
    const PeqSide s = Peq(post);
    std::vector<PresetFiles::NumberRow> bands;
    for (std::size_t k = 0; k < 10; ++k) {
        const GridRow& r = s.rows.Rows[k];
        const Platform::PeqBandParam& b = *s.bands.Band[k];
        if (r.RowAdded && r.RowEnabled) bands.push_back({b.Frequency, b.Q, b.Gain});
    }
    const bool comma = Env.DecimalComma == 1;
    QString text;
    if (post) {
        text = PresetFiles::PostTargetFileText(bands, comma);
    } else {
        std::vector<PresetFiles::NumberRow> segs;
        for (std::size_t k = 0; k < TargetSegStart.size() && k < TargetSegStop.size() && k < TargetSegSlope.size(); ++k)
            segs.push_back({TargetSegStart[k], TargetSegStop[k], TargetSegSlope[k]});
        const qint16 mode = TargetPresetIndex == 0 || TargetPresetIndex == 1 ? TargetPresetIndex : TargetFileMode;
        text = PresetFiles::TargetFileText(mode, segs, bands, comma);
    }
    if (!PresetFiles::WritePresetText(*path, text)) return false;
    const QString name = typedName.trimmed();
    if (post) {
        ListPostTargetFiles();
        PostTargetPresetIndex = qint16(std::max(1, int(PostTargetPresetNames.indexOf(name, 1))));
        if (Host.LabelFileListPPeq) Host.LabelFileListPPeq->cCaption(name);
        PostTargetModified = false;
    } else {
        ListTargetFiles();
        TargetPresetIndex = qint16(std::max(2, int(TargetPresetNames.indexOf(name, 2))));
        if (Host.LabelFileList) Host.LabelFileList->cCaption(name);
        TargetModified = false;
    }
    return true;
}

}  // namespace eqwizard
