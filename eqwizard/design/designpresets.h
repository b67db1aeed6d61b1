// eqwizard/design/designpresets.h — PresetPanel: the design page's target and post-target preset
// choices (menus, current preset, modified marks), reading a preset into the target and PEQ
// panels and saving them as a preset.
#pragma once
#include <QString>
#include <QStringList>

#include "eqwizard/design/presetfiles.h"

class QMenu;
class QWidget;

namespace eqwizard {

class DesignContext;
class PeqPanel;
class TargetPanel;

class PresetPanel {
public:
    // aeqFolder: the AEQ data folder the preset folders are in.
    PresetPanel(DesignContext& context, TargetPanel& target, PeqPanel& peq,
                const QString& aeqFolder)
        : c(context), m_target(target), m_peq(peq), m_aeqFolder(aeqFolder) {}

    // The two preset menus, created on page.
    void BuildMenus(QWidget* page);

    void LabelFileList_Click();
    void LabelFileListPPeq_Click();
    void SetFileTarget(qint16 Index);
    void SetFileTargetPost(qint16 Index);
    void ListTargetFiles();
    void ListPostTargetFiles();
    // Reads the named preset and applies it; false (message shown, nothing changed) for a
    // wrong or unreadable file.
    bool ReadTargetFile(const QString& name);
    bool ReadPostTargetFile(const QString& name);
    // Writes the current target or post EQ under a typed name, rebuilds the list and makes it
    // the current preset; false (nothing changed) for a refused name or a failed write.
    bool SaveTargetPreset(const QString& typedName);
    bool SavePostTargetPreset(const QString& typedName);
    // A change of the target or post EQ marks its preset modified (a star after its name).
    void MarkTargetModified();
    void MarkPostModified();
    // A kept choice (post: of the post EQ) at start: the preset comes back while its name still
    // stands at its index; otherwise FLAT is current, marked modified where a choice was kept.
    void TakeKeptChoice(bool post, qint16 index, const QString& name, bool modified);
    // The target mode of the current preset: FLAT 0, AUTO 1, a file's own mode.
    qint16 TargetMode() const;

    QStringList TargetPresetNames{QStringLiteral("FLAT"), QStringLiteral("AUTO")};
    QStringList PostTargetPresetNames{QStringLiteral("FLAT")};
    qint16 TargetPresetIndex = 0, PostTargetPresetIndex = 0;
    qint16 TargetFileMode = 2;
    bool TargetModified = false, PostTargetModified = false;
    QMenu* FileListMenu = nullptr;
    QMenu* FileListMenuPost = nullptr;

private:
    void WrongFile() const;
    bool SavePreset(PresetFiles::Kind kind, const QString& typedName);

    DesignContext& c;
    TargetPanel& m_target;
    PeqPanel& m_peq;
    QString m_aeqFolder;
};

}  // namespace eqwizard
