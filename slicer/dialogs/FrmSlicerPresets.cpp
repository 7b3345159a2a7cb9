// The preset row of the expert slicing dialog: choosing, storing, deleting, reverting, importing, exporting
// and dropping named slicing profiles. The dialog holds no presets itself; everything goes through the one
// preset store, which the preview pane keeps up to date with every edit.

#include "slicer/dialogs/FrmSlicer.h"

#include "ui_FrmSlicer.h"

#include "common/dxf.h"
#include "common/filedialogs.h"
#include "common/guihelpers.h"
#include "common/utils.h"
#include "common/wholefile.h"
#include "slicer/dialogs/ForeignScript.h"
#include "slicer/options/InputRunners.h"
#include "slicer/params/SlicerPresets.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

namespace {

// A name the store accepts: the combo's change mark and anything a file name cannot hold are refused.
bool isStorableName(const QString& name)
{
    return !name.isEmpty() && !name.endsWith(QLatin1Char('*')) && isValidFilename(name);
}

QString presetFileTitle(bool save)
{
    return save ? QObject::tr("Export Zyvane Slicer Preset") : QObject::tr("Import Zyvane Slicer Preset");
}

QString presetFileFilter() { return QObject::tr("Zyvane Slicer Preset") + " (*.zvsp)"; }

// A question box of the preset row: titled "Zyvane", the first button the default. The caller gives the
// buttons' roles, so that an escape button exists only where one is wanted.
struct Question
{
    QMessageBox box;
    // Kept in the order of the add calls, which gives ask its indices. The box owns the buttons,
    // so these pointers are good only as long as the Question lives.
    QList<QPushButton*> buttons;
    Question(QWidget* parent, const QString& text)
        : box(QMessageBox::Question, "Zyvane", text, QMessageBox::NoButton, parent)
    {
    }
    QPushButton* add(const QString& label, QMessageBox::ButtonRole role = QMessageBox::ActionRole)
    {
        buttons << box.addButton(label, role);
        if (buttons.size() == 1)
            box.setDefaultButton(buttons.first());
        return buttons.last();
    }
    // The clicked button's index, -1 when the box closed otherwise.
    int ask() { return int(buttons.indexOf(qobject_cast<QPushButton*>(runMessageBox(box)))); }
};

} // namespace

// ---------------------------------------------------------------------------------------------------------
// The row's buttons

void FrmSlicer::on_cbPreset_currentTextChanged(const QString& text)
{
    // Storing and discarding act on the store's current preset, so the question must come while
    // the old preset is still selected. A cancelled question leaves the combo showing a preset
    // that was never loaded, hence the list update.
    if (!enforcePresetSaveOrDiscard()) {
        updatePresetListUI(); // back to the preset still current
        return;
    }
    SlicerPresetsManager& store = SlicerPresetsManager::instance();
    const QString name = SlicerPresetsManager::keyOfDisplayed(text);
    if (!store.mPresets.contains(name))
        showErrorMessage(tr("An internal error happened, the selected preset cannot be loaded!"));
    store.selectPreset(name);
    updatePresetListUI();
    setParams(store.mCurrent.params);
}

// Reloading asks nothing: the edits made since the preset was last stored are dropped at once.
void FrmSlicer::on_bLoadPreset_clicked() { discardCurrentPresetChanges(); }

// Passing true makes the newly stored preset the current one; enforcePresetSaveOrDiscard passes
// false and stays on the old one.
void FrmSlicer::on_bSavePreset_clicked() { storeCurrentPresetAs(true); }

void FrmSlicer::on_bDeletePreset_clicked()
{
    const QString name = SlicerPresetsManager::displayName(SlicerPresetsManager::instance().mCurrent.name);
    Question q(this, tr("Do you want to delete the preset \"%1\"?").arg(name));
    q.add(tr("Delete"), QMessageBox::DestructiveRole);
    QPushButton* cancel = q.add(tr("Cancel"), QMessageBox::RejectRole);
    // Question::add has made Delete the default as the first button. This moves the default to
    // Cancel, so a stray Enter deletes nothing.
    q.box.setDefaultButton(cancel);
    q.box.setEscapeButton(cancel);
    // Delete was added first and is index 0; Cancel gives 1 and a box closed otherwise -1, so both
    // keep the preset.
    if (q.ask() == 0)
        deleteCurrentPreset();
}

void FrmSlicer::on_bLoadDefaults_clicked()
{
    if (!enforcePresetSaveOrDiscard())
        return;
    SlicerPresetsManager& store = SlicerPresetsManager::instance();
    // The default preset goes into the store before it is selected, so that the selection by name
    // finds it.
    store.insertDefaultPreset();
    store.selectPreset(SlicerPresetsManager::defaultPresetName());
    updateUI();
}

void FrmSlicer::on_bImportPreset_clicked()
{
    if (enforcePresetSaveOrDiscard())
        importPreset();
}

void FrmSlicer::on_bExportPreset_clicked() { exportCurrentPreset(); }

// ---------------------------------------------------------------------------------------------------------
// Store operations

void FrmSlicer::storeCurrentPreset()
{
    SlicerPresetsManager::instance().storeCurrent();
    iniSave();
    updateUI();
}

void FrmSlicer::discardCurrentPresetChanges()
{
    SlicerPresetsManager::instance().discardChanges();
    updateUI();
}

void FrmSlicer::deleteCurrentPreset()
{
    SlicerPresetsManager& store = SlicerPresetsManager::instance();
    // A removal the store refuses ends here, with nothing to save or to redraw.
    if (!store.remove(store.mCurrent.name))
        return;
    iniSave();
    updateUI();
}

QString FrmSlicer::presetNameProposal() const
{
    // The proposal follows the name shown in the combo. A reserved name cannot be stored under, so
    // the model's name stands in for it, or "noname" where no service supplies one.
    const QString shown = ui->cbPreset->currentText();
    if (!SlicerPresetsManager::isReservedName(shown))
        return SlicerPresetsManager::canonicalName(shown);
    return services.defaultModelName ? services.defaultModelName() : QStringLiteral("noname");
}

// Asks until the name is acceptable or the user gives up. True means the preset was stored; false
// means that the name box or the overwrite question was cancelled and the store is unchanged.
bool FrmSlicer::storeCurrentPresetAs(bool select)
{
    SlicerPresetsManager& store = SlicerPresetsManager::instance();
    TextInputRequest request;
    request.parent = this;
    request.title = tr("Store Preset");
    request.label = tr("Name") + ":";
    request.text = presetNameProposal();
    for (;;) {
        bool accepted = false;
        QString name = runTextInput(request, &accepted);
        // Kept for the next round: after the warning the box opens again with the rejected text,
        // ready to be corrected.
        request.text = name;
        if (!accepted)
            return false;
        if (isStorableName(name) && !SlicerPresetsManager::isReservedName(name)) {
            // This may change the name to an existing preset's spelling or to a unique one, so
            // storing and selecting must come after it.
            if (!sanitizePresetName(name))
                return false;
            store.storeAs(name);
            if (select)
                store.selectPreset(SlicerPreset::sanitizeName(name));
            iniSave();
            updateUI();
            return true;
        }
        showWarningMessage(tr("This preset name is reserved or contains invalid characters!"));
    }
}

// Settles a clash with an existing preset, ignoring case. The name is both input and result: on
// true it holds the name to store under, on false the user cancelled and it is untouched.
bool FrmSlicer::sanitizePresetName(QString& name)
{
    const SlicerPresetsManager& store = SlicerPresetsManager::instance();
    if (!presetMapContains(store.mPresets, name, false))
        return true;
    Question q(this, tr("There is already a preset using this name.\nDo you want to overwrite it?"));
    q.add(tr("Overwrite"));
    q.add(tr("Auto Rename"));
    q.add(tr("Cancel"));
    switch (q.ask()) {
    case 0:
        // Takes over the stored spelling, because the map's keys may differ from the typed name in
        // case. Typing "pla fine" over "PLA Fine" yields "PLA Fine", so the old entry is replaced
        // and no near twin appears beside it.
        for (auto it = store.mPresets.keyBegin(); it != store.mPresets.keyEnd(); ++it)
            if (it->compare(name, Qt::CaseInsensitive) == 0)
                name = *it;
        return true;
    case 1:
        name = store.makeUniqueName(name);
        return true;
    default:
        return false;
    }
}

// Must run before any action that replaces the current preset. True means the edits are stored or
// discarded, or there were none, and the caller may go on; false means it must stop and leave
// everything as it is.
bool FrmSlicer::enforcePresetSaveOrDiscard()
{
    const SlicerPresetsManager& store = SlicerPresetsManager::instance();
    if (!store.mChanged) {
        updatePresetListUI();
        return true;
    }
    const bool isDefault = store.mCurrent.name == SlicerPresetsManager::defaultPresetName();
    Question q(this, tr("Your preset has been modified. Would you like to store your changes?"));
    // The default preset cannot be stored over, so it gets no Store button. That shifts the
    // indices: Store As is 1 with Store present and 0 without, which is why the answer is compared
    // by button and not by number.
    QPushButton* storeButton = isDefault ? nullptr : q.add(tr("Store"));
    QPushButton* storeAsButton = q.add(tr("Store As"));
    QPushButton* discardButton = q.add(tr("Discard"));
    const int answer = q.ask();
    QPushButton* clicked = answer < 0 ? nullptr : q.buttons[answer];
    // Both pointers can be null: clicked when the box was closed without a choice, storeButton for
    // the default preset. Without the first test, closing the box on the default preset would
    // count as Store.
    if (clicked && clicked == storeButton) {
        storeCurrentPreset();
    } else if (clicked == storeAsButton) {
        // The changes go under the new name; the calling action goes on from the old preset.
        if (!storeCurrentPresetAs(false))
            return false;
    } else if (clicked == discardButton) {
        discardCurrentPresetChanges();
    } else {
        return false;
    }
    updatePresetListUI();
    return true;
}

// The name is taken by value because settling a clash may rewrite it. If the user cancels there,
// nothing is stored and the current preset stays.
void FrmSlicer::storePresetAndSelect(QString name, const SlicerParams& params)
{
    if (!sanitizePresetName(name))
        return;
    SlicerPresetsManager& store = SlicerPresetsManager::instance();
    // From here on preset.name is used instead of name, so that the check, the map key and the
    // selection agree on one spelling.
    const SlicerPreset preset(name, params);
    if (isStorableName(preset.name)) {
        store.mPresets.insert(preset.name, preset);
        store.selectPreset(preset.name);
    }
    iniSave();
    updateUI();
}

// ---------------------------------------------------------------------------------------------------------
// Files

void FrmSlicer::importPreset()
{
    // A service, where set, replaces the file dialog. An empty path from either means that no file
    // was chosen.
    const QString path = services.openPresetFile
        ? services.openPresetFile()
        : getOpenFileName(nullptr, presetFileTitle(false), QString(), presetFileFilter(), QObject::tr("Slicer preset"));
    if (!path.isEmpty())
        importPresetFile(path);
}

void FrmSlicer::importPresetFile(const QString& path)
{
    const QString name = presetNameOfFile(path);
    // A broken file only warns: the program and the project stay, and nothing is stored.
    SlicerParams profile;
    QString error;
    if (!readSlicerPresetFile(path, &profile, &error)) {
        showWarningMessage(error);
        return;
    }
    // This comes before the profile enters the store, so an imported profile is not made current
    // ahead of it.
    confirmForeignScript(profile, name, this);
    storePresetAndSelect(name, profile);
}

void FrmSlicer::exportCurrentPreset()
{
    // An asterisk is not allowed in file names on Windows, so "Fine*" would be proposed as "Fine
    // Modified".
    const QString proposal = presetNameProposal().replace(QLatin1Char('*'), QStringLiteral(" Modified"));
    const QString path = services.savePresetFile
        ? services.savePresetFile(proposal)
        : getSaveFileName(nullptr, presetFileTitle(true), proposal, presetFileFilter(), QObject::tr("Slicer preset"));
    if (path.isEmpty())
        return;
    // Written beside the old file and renamed over it, so a failed write never leaves a cut preset.
    QString why;
    // The current parameters are written, including edits not yet stored, and not the entry kept
    // in the preset map.
    if (!writeWholeFile(path, SlicerPresetsManager::instance().mCurrent.params.toJsonBytes(), &why))
        showWarningMessage(tr("The preset could not be written to \"%1\": %2").arg(path, why));
}

// ---------------------------------------------------------------------------------------------------------
// Drag and drop

void FrmSlicer::dragEnterEvent(QDragEnterEvent* event)
{
    // Forgets the file of an earlier drag, so that a drag refused below leaves no old path behind.
    draggedPresetFile.clear();
    QStringList paths;
    if (event->mimeData()->hasUrls())
        for (const QUrl& url : event->mimeData()->urls()) {
            // Empty for a URL that is not a local file, such as a web address; such entries are
            // skipped.
            const QString path = url.toLocalFile();
            if (!path.isEmpty() && fileExists(path))
                paths << path;
        }
    // Exactly one usable file is taken, since an import sets one current preset. Two presets
    // dragged together are refused, and without acceptance Qt delivers no drop.
    if (paths.size() == 1 && isSlicerPresetFile(paths.first())) {
        draggedPresetFile = paths.first();
        event->acceptProposedAction();
    }
}

void FrmSlicer::dragMoveEvent(QDragMoveEvent*) { }

// The remembered path can stay, because the next drag clears it on entering.
void FrmSlicer::dragLeaveEvent(QDragLeaveEvent*) { }

void FrmSlicer::dropEvent(QDropEvent*)
{
    // The drag may have started in another window, so this one is activated before a question box
    // can open.
    activateWindow();
    if (!enforcePresetSaveOrDiscard())
        return;
    // Tested again because time has passed since the drag entered, perhaps with the question box
    // open, and the file may have changed meanwhile.
    if (isSlicerPresetFile(draggedPresetFile))
        importPresetFile(draggedPresetFile);
}
