// Authoring recipes and hints inside the program: the pane's context menu, the preview editor's reports,
// the hint editor and the chooser of existing fields.
#include "slicer/previews/ZVPreviewManager.h"

#include "slicer/previews/ZVPreviewGLWidget.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

// Wraps the callback in an action. The pane is the connection's context object, so the callback
// cannot run once the pane is gone.
void ZVPreviewManager::addMenuItem(QMenu& menu, const QString& text, const std::function<void()>& action)
{
    auto* a = new QAction(text, this);
    connect(a, &QAction::triggered, this, action);
    menu.addAction(a);
}

// Rebuilds the menu for each request, because its texts name the focused field and its entries
// depend on the edit mode.
void ZVPreviewManager::showContextMenu(const QPoint& pos)
{
    if (focusedFieldKey.isEmpty())
        return;
    contextMenu.clear();
    // EditForm shares the menu of EditNone. Modes other than these two and EditCamera return below
    // before the menu is shown.
    if (editMode == ZVPreviewEditor::EditNone || editMode == ZVPreviewEditor::EditForm) {
        QMenu* previewMenu = contextMenu.addMenu(QString("Change Preview for field %1.").arg(focusedFieldKey));
        addMenuItem(*previewMenu, "Edit Preview", [this] { openPreviewEditor(); });
        addMenuItem(*previewMenu, "Choose an existing Preview", [this] { choosePreview(); });
        QMenu* hintMenu = contextMenu.addMenu(QString("Change Hint for field %1.").arg(focusedFieldKey));
        addMenuItem(*hintMenu, "Edit Hint", [this] { openHintEditor(); });
        addMenuItem(*hintMenu, "Choose an existing Hint", [this] { chooseHint(); });
    } else if (editMode == ZVPreviewEditor::EditCamera) {
        addMenuItem(contextMenu, "Extends view", [this] { onExtendsCamera(); });
        addMenuItem(contextMenu, "Top view", [this] { onTopCamera(); });
        addMenuItem(contextMenu, "Bottom view", [this] { onBottomCamera(); });
        addMenuItem(contextMenu, "Left view", [this] { onLeftCamera(); });
        addMenuItem(contextMenu, "Right view", [this] { onRightCamera(); });
        addMenuItem(contextMenu, "Front view", [this] { onFrontCamera(); });
        addMenuItem(contextMenu, "Back view", [this] { onBackCamera(); });
        if (editor.editIntersect())
            addMenuItem(contextMenu, "Reset Intersect Plane", [this] { onResetIntersectPlane(); });
        addMenuItem(contextMenu, "Store current view", [this] { onStoreChanges(); });
        addMenuItem(contextMenu, "Ignore view changes", [this] { onIgnoreChanges(); });
    } else {
        return;
    }
    contextMenu.exec(mapToGlobal(pos));
}

void ZVPreviewManager::openPreviewEditor()
{
    editor.setWindowTitle(focusedFieldKey);
    Preview& recipe = previews[focusedFieldKey].preview;
    // Editing starts from the camera the view has now, which replaces the stored one in the recipe
    // itself; without a view the stored camera stays.
    if (glView)
        recipe.cam = viewCamera();
    previewBeforeEdit = recipe;
    editor.setData(focusedFieldKey, recipe, true);
    // The connection is kept and tested, since a second one would run onEditorDataSet twice for
    // one report.
    if (!editorConnection)
        editorConnection = connect(&editor, &ZVPreviewEditor::dataSet, this, &ZVPreviewManager::onEditorDataSet);
    connectEditorToView();
    editor.setWindowModality(Qt::WindowModal);
    editor.open();
    previewChanged = true;
    repaintView();
    lastEditKind = 2;
}

// Copies the recipe of another field to the focused one and shows its camera. A cancelled chooser
// yields the focused key, so the recipe is then copied onto itself.
void ZVPreviewManager::choosePreview()
{
    lastChosenKey = chooseExistingID("Choose from existing previews!");
    // Taken by value: the lookup on the next line may add an entry, and a reference into the map
    // need not survive that.
    const Preview chosen = previews[lastChosenKey].preview;
    previews[focusedFieldKey].preview = chosen;
    setViewCamera(chosen.cam);
    previewChanged = true;
    repaintView();
    lastEditKind = 2;
    previewsModified = true;
}

// Asks for a key in a modal dialog and returns it, or the focused key on cancel, so callers need
// no separate cancel path.
QString ZVPreviewManager::chooseExistingID(const QString& title)
{
    QDialog chooser(this);
    chooser.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&chooser);
    auto* keys = new QComboBox(&chooser);
    QStringList all = previews.keys();
    std::sort(all.begin(), all.end());
    keys->addItems(all);
    // Offers the last choice again, or the focused field before there is one. findText gives -1
    // for an unknown key, which the clamp turns into the first entry.
    const int preselected = keys->findText(lastChosenKey.isEmpty() ? focusedFieldKey : lastChosenKey);
    keys->setCurrentIndex(std::max(preselected, 0));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &chooser);
    connect(buttons, &QDialogButtonBox::accepted, &chooser, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &chooser, &QDialog::reject);
    layout->addWidget(keys);
    layout->addWidget(buttons);
    // exec() runs a nested event loop, and focusedFieldKey is read after it, both here and in the
    // callers; tracking is off until the dialog closes.
    focusTracking = false;
    const bool accepted = chooser.exec() == QDialog::Accepted;
    focusTracking = true;
    return accepted ? keys->currentText() : focusedFieldKey;
}

void ZVPreviewManager::onEditorDataSet(
    const QString& id, const Preview& data, ZVPreviewEditor::EditMode mode, bool makeNewPreview)
{
    previewsModified = true;
    previews[id].preview = data;
    setViewCamera(data.cam);
    setViewPreview(data);
    if (makeNewPreview && glView) {
        if (data.visualizeSpeed())
            showPreview(ptSpeed);
        else
            makePreview(textToNul(data.objName));
    }
    previewChanged = true;
    repaintView();
    // A form report leaves editMode alone, and the branch below tests editMode, not mode: after
    // EditCamera, a report with EditForm still keeps the camera tooltip and the other fields
    // disabled.
    if (mode != ZVPreviewEditor::EditForm)
        editMode = mode;
    update();
    QString title;
    if (editMode == ZVPreviewEditor::EditCamera) {
        QString tip = "Use left mouse button when editing camera!\nPress right mouse button to open menu!";
        if (editor.editIntersect())
            tip += "\nHold Alt key and left mouse button to edit clip plane";
        setToolTip(tip);
        disableAllFieldsExcept(id);
        title = tr("Preview in Editor Mode");
    } else {
        setToolTip("Press right mouse button!");
        restoreAllDisabledFields();
        title = tr("Preview");
    }
    setTitle(title);
}

// Climbs from the widget's parent until an ancestor is a page of tabWidget. A spin box in a group
// box on the second page gives 1; no page on the way gives -1.
int ZVPreviewManager::getTabIndex(QWidget* widget) const
{
    if (!tabWidget || !widget)
        return -1;
    for (QWidget* w = widget->parentWidget(); w && w->parentWidget(); w = w->parentWidget())
        if (const int i = tabWidget->indexOf(w); i >= 0)
            return i;
    return -1;
}

void ZVPreviewManager::openHintEditor()
{
    hintEditor.setWindowTitle(QString("Edit hint for %1").arg(focusedFieldKey));
    const QRect r = geometry();
    hintEditor.setGeometry(r.translated(mapToGlobal(QPoint(r.left(), r.bottom()))));
    hintEditor.setText(hintStore.hints[focusedFieldKey], false);
    // The baseline is what the editor reads back, not the stored string: an HTML hint reads back
    // without its tags and would count as edited against the stored text.
    const QString shown = hintEditor.getPlainText();
    focusTracking = false;
    if (hintEditor.exec() == QDialog::Accepted) {
        // An untouched hint keeps its form (an HTML hint stays HTML) and needs no storing.
        if (const QString typed = hintEditor.getPlainText(); typed != shown) {
            hintStore.hints[focusedFieldKey] = typed;
            hintStore.hintChanged = true;
            hintsModified = true;
            if (settingsDialog)
                settingsDialog->update();
        }
    }
    focusTracking = true;
    lastEditKind = 1;
}

void ZVPreviewManager::chooseHint()
{
    lastChosenKey = chooseExistingID("Choose from existing hints!");
    const QString chosen = hintStore.hints[lastChosenKey];
    hintStore.hints[focusedFieldKey] = chosen;
    lastEditKind = 1;
    hintsModified = true;
    hintStore.hintChanged = true;
}
