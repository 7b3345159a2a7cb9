/*
 * Builds the recipe dialog in code, fills it from one recipe and reports edits as whole recipes
 * through dataSet. setData starts a round: it fills the segment list, copies the recipe into the
 * widgets and raises formActive. From then on a change signal leads through onValueChanged to
 * updateData, which reads the form back and emits. accept and reject end the round by lowering
 * formActive, accept after a last report and reject after reporting savedPreview.
 */
#include "slicer/previews/ZVPreviewEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>

Preview ZVPreviewEditor::dataBeforeCameraEdit;
// refreshUI takes the first objectNames.size() items of the combo as fixed and removes those after
// them, so the constructor has to fill the combo from exactly this list.
const QStringList ZVPreviewEditor::objectNames
    = {"testobj", "testobj_support", "circle", "speedVisualise", "bearing_dual", "testobj_pyramid", "none"};

namespace {
// The spin box clamps to this range, so a recipe with topLayer 1500 is read back from the form as
// 1000.
constexpr int kMaxTopLayer = 1000;
} // namespace

ZVPreviewEditor::ZVPreviewEditor(QWidget* parent)
    : QDialog(parent)
{
    // PreviewStore::toJson recognises the dialog by this name when it leaves out the editor's own
    // fields.
    if (objectName().isEmpty())
        setObjectName("ZVPreviewEditor");
    setWindowTitle("Dialog");
    resize(257, 241);
    auto* grid = new QGridLayout(this);
    grid->setObjectName("gridLayout");
    auto label = [this, grid](const char* name, const QString& text, int row, int span = 1) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        grid->addWidget(l, row, 0, 1, span);
        return l;
    };
    auto combo = [this, grid](const char* name, const QStringList& items, int row) {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        c->addItems(items);
        grid->addWidget(c, row, 2);
        return c;
    };
    label("labelObjectName", tr("Object Name"), 0)->setMinimumWidth(65);
    comboBoxObjectName = combo("comboBoxObjectName", objectNames, 0);
    label("labelObjectName_3", tr("Top Layer"), 1);
    spinBoxTopLayer = new QSpinBox(this);
    spinBoxTopLayer->setObjectName("spinBoxTopLayer");
    spinBoxTopLayer->setRange(0, kMaxTopLayer);
    grid->addWidget(spinBoxTopLayer, 1, 2);
    label("labelObjectName_5", tr("Seg Type"), 2);
    // These items stand only until fillSegTypeCombo replaces them with the choices of the chosen
    // colouring.
    comboSegType = combo("comboSegType",
        {"stGrayed", "stUnknown", "stPerimeter", "stLoop", "stHShell", "stInfill", "stSupport", "stSoftSupport",
            "stSupportTouch", "stSkirt", "stRaft", "stOuterHair", "stInnerHair", "stTravel", "stPerimeterAndLoop",
            "stSkirtAndRaft", "stAllSupport"},
        2);
    checkBoxShowTravels = new QCheckBox(tr("ShowTravels"), this);
    checkBoxShowTravels->setObjectName("checkBoxShowTravels");
    checkBoxShowTravels->setLayoutDirection(Qt::LeftToRight);
    grid->addWidget(checkBoxShowTravels, 3, 0, 1, 2);
    comboBoxDualMode = combo("comboBoxDualMode", {tr("Single Head"), tr("Dual Mode"), tr("SupportMode")}, 3);
    label("labelObjectName_4", tr("PathColoring"), 4);
    comboBoxPathColoring
        = combo("comboBoxPathColoring", {"pcNone", "pcType", "pcToolHead", "pcExtrusionRate", "pcFeedRate"}, 4);
    label("label", tr("Camera"), 6);
    lineEditCamera = new QLineEdit(this);
    lineEditCamera->setObjectName("lineEditCamera");
    lineEditCamera->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    grid->addWidget(lineEditCamera, 6, 2);

    auto* intersectRow = new QHBoxLayout;
    intersectRow->setObjectName("horizontalLayout");
    intersectRow->setContentsMargins(0, 5, 0, 5);
    checkBoxIntersect = new QCheckBox(tr("Intersect"), this);
    checkBoxIntersect->setObjectName("checkBoxIntersect");
    lineEditIntersect = new QLineEdit(this);
    lineEditIntersect->setObjectName("lineEditIntersect");
    bClearIntersect = new QPushButton(this);
    bClearIntersect->setObjectName("bClearIntersect");
    bClearIntersect->setIcon(QIcon(":/res/clear16.png"));
    bClearIntersect->setToolTip(tr("Don't intersect"));
    bClearIntersect->setMaximumSize(22, 20);
    intersectRow->addWidget(checkBoxIntersect);
    intersectRow->addWidget(lineEditIntersect);
    intersectRow->addWidget(bClearIntersect);
    grid->addLayout(intersectRow, 7, 0, 1, 3);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 8, 0);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setObjectName("horizontalLayout_2");
    pushButtonCamera = new QPushButton(tr("Edit Camera"), this);
    pushButtonCamera->setObjectName("pushButtonCamera");
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttonBox->setObjectName("buttonBox");
    buttonRow->addWidget(pushButtonCamera);
    buttonRow->addWidget(buttonBox);
    grid->addLayout(buttonRow, 9, 0, 1, 3);

    // The connections come after the combos are filled, so the index changes made during
    // construction reach no slot.
    connect(pushButtonCamera, &QPushButton::clicked, this, &ZVPreviewEditor::onPushButtonCameraClicked);
    for (QComboBox* c : {comboBoxObjectName, comboBoxPathColoring, comboSegType})
        connect(
            c, qOverload<int>(&QComboBox::currentIndexChanged), this, qOverload<int>(&ZVPreviewEditor::onValueChanged));
    connect(spinBoxTopLayer, qOverload<int>(&QSpinBox::valueChanged), this,
        qOverload<int>(&ZVPreviewEditor::onValueChanged));
    connect(bClearIntersect, &QPushButton::clicked, this, &ZVPreviewEditor::onClearIntersect);
    connect(checkBoxIntersect, &QCheckBox::stateChanged, this, &ZVPreviewEditor::onIntersectStateChanged);
    // clicked fires for the user's action only, so the setChecked call in refreshUI reports
    // nothing.
    connect(checkBoxShowTravels, &QCheckBox::clicked, this, qOverload<bool>(&ZVPreviewEditor::onValueChanged));
    connect(buttonBox, &QDialogButtonBox::accepted, this, &ZVPreviewEditor::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &ZVPreviewEditor::reject);
}

ZVPreviewEditor::~ZVPreviewEditor() = default;

void ZVPreviewEditor::fillSegTypeCombo(int pathColoring) const
{
    QStringList items;
    auto numbered = [&items](const char* prefix, int count) {
        for (int i = 0; i < count; ++i)
            items << QString("%1%2").arg(prefix).arg(i);
    };
    switch (pathColoring) {
    case 1:
        // The item index is the number stored in segTypes, so 0 to 22 are added in order without
        // leaving any out.
        for (int i = 0; i <= 22; ++i)
            items << segTypeNames.value(i);
        break;
    case 2:
        numbered("T", 8);
        break;
    case 3:
        numbered("E", 11);
        break;
    case 4:
        numbered("F", 11);
        break;
    default:
        break;
    }
    // Refilling drops the old highlight: clear leaves the index at -1, and the first item added
    // becomes current as index 0.
    comboSegType->clear();
    comboSegType->addItems(items);
    // The placeholder item keeps the index at 0 instead of -1 for a colouring without choices,
    // such as 0. That matches the segTypes 0 which PreviewStore::fromJson sets for it.
    if (items.isEmpty())
        comboSegType->addItem(QString("TODO") + QChar(pathColoring));
}

void ZVPreviewEditor::setData(const QString& fieldKey, const Preview& data, bool save)
{
    // Without save, Cancel still reports the recipe of the last call that had it set.
    if (save)
        savedPreview = data;
    fillSegTypeCombo(data.gcodeStyle);
    preview = data;
    id = fieldKey;
    refreshUI();
    // Raised last, so when the form was inactive the change signals fired by refreshUI stop at the
    // check in updateData.
    formActive = true;
}

void ZVPreviewEditor::refreshUI()
{
    // Only the standard samples are listed, plus the recipe's own sample when it names another one, so
    // OK reports the name the recipe had instead of whatever item was shown before.
    const QString name = textToNul(preview.objName);
    while (comboBoxObjectName->count() > objectNames.size())
        comboBoxObjectName->removeItem(comboBoxObjectName->count() - 1);
    if (!name.isEmpty() && comboBoxObjectName->findText(name) < 0)
        comboBoxObjectName->addItem(name);
    // An empty name matches no item and leaves the combo's selection as it is.
    if (const int i = comboBoxObjectName->findText(name); i >= 0)
        comboBoxObjectName->setCurrentIndex(i);
    lineEditCamera->setText(textToNul(preview.cam));
    lineEditIntersect->setText(textToNul(preview.is));
    // The colouring is set before the segment type: a changed colouring refills comboSegType
    // through onValueChanged, which would throw away an index set earlier.
    comboBoxPathColoring->setCurrentIndex(preview.gcodeStyle);
    comboSegType->setCurrentIndex(preview.segTypes);
    spinBoxTopLayer->setValue(preview.topLayer);
    checkBoxShowTravels->setChecked(preview.showTravels);
    comboBoxDualMode->setCurrentIndex(preview.dualHead);
}

// Takes its values from the widgets alone, so the result is what the form can show, not a copy of
// the recipe that was put in.
Preview ZVPreviewEditor::readForm() const
{
    Preview p;
    p.objName = comboBoxObjectName->currentText().toUtf8();
    p.segTypes = comboSegType->currentIndex();
    p.topLayer = spinBoxTopLayer->value();
    p.gcodeStyle = comboBoxPathColoring->currentIndex();
    p.cam = lineEditCamera->text().toUtf8();
    p.is = lineEditIntersect->text().toUtf8();
    p.showTravels = checkBoxShowTravels->isChecked();
    p.dualHead = comboBoxDualMode->currentIndex();
    return p;
}

void ZVPreviewEditor::updateData()
{
    if (!formActive)
        return;
    // The old recipe is kept for the comparison, so a new preview is asked for only when something
    // differs. OK without a further change still reports the recipe, but with makePreview false.
    const Preview before = preview;
    preview = readForm();
    Q_EMIT dataSet(id, preview, EditForm, preview != before);
}

void ZVPreviewEditor::onValueChanged(int)
{
    // The list is refilled before the form is read, so the segment index reported belongs to the
    // new colouring.
    if (sender() == comboBoxPathColoring)
        fillSegTypeCombo(comboBoxPathColoring->currentIndex());
    updateData();
}

void ZVPreviewEditor::onValueChanged(double) { updateData(); }
void ZVPreviewEditor::onValueChanged(const QString&) { updateData(); }
void ZVPreviewEditor::onValueChanged(bool) { updateData(); }

void ZVPreviewEditor::accept()
{
    // Has to run while formActive is still set, or the last state of the form would not be
    // reported.
    updateData();
    formActive = false;
    QDialog::accept();
}

void ZVPreviewEditor::reject()
{
    // Escape and closing the visible dialog end here as well, because QDialog routes both to
    // reject.
    Q_EMIT dataSet(id, savedPreview, EditForm, false);
    formActive = false;
    QDialog::reject();
}

void ZVPreviewEditor::onPushButtonCameraClicked()
{
    // Read straight from the widgets, so it is current whether or not the form is active.
    dataBeforeCameraEdit = readForm();
    Q_EMIT dataSet(id, dataBeforeCameraEdit, EditCamera, false);
    // Lowered before close, which runs reject on a visible dialog: a receiver of that second
    // dataSet already finds isShown() false.
    shown = false;
    close();
}

void ZVPreviewEditor::onClearIntersect()
{
    lineEditIntersect->clear();
    // Clearing the line edit triggers no slot here, so the change is reported by hand; raising
    // formActive lets the report through even if the form was inactive.
    formActive = true;
    updateData();
}

void ZVPreviewEditor::onIntersectStateChanged(int state) { Q_EMIT intersectStateChanged(state != Qt::Unchecked); }

bool ZVPreviewEditor::editIntersect() const { return checkBoxIntersect->checkState() == Qt::Checked; }

// If the box was checked, this also fires stateChanged, so intersectStateChanged(false) goes out.
void ZVPreviewEditor::reset() const { checkBoxIntersect->setChecked(false); }

void ZVPreviewEditor::setVisible(bool visible)
{
    // Set before the base call, so code that runs during the show or hide events already reads the
    // new value.
    shown = visible;
    QDialog::setVisible(visible);
}
