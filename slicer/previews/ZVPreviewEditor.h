#pragma once

#include "slicer/previews/Preview.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The small dialog in which one field's preview recipe is edited. It stores nothing itself: every change of
// its form is reported as a whole new recipe, Cancel reports the recipe it was opened with, and "Edit Camera"
// hands over to the preview view, where the camera is turned with the mouse.
class ZVPreviewEditor : public QDialog
{
    Q_OBJECT

public:
    enum EditMode {
        EditNone = 0, // nothing edited yet (the pane's mode only)
        EditForm = 1, // a recipe from the form, or Cancel's restore
        EditCamera = 2, // the user starts turning the camera in the view
    };

    explicit ZVPreviewEditor(QWidget* parent = nullptr);
    ~ZVPreviewEditor() override;

    // Shows the recipe of the field; with save set it also becomes what Cancel reports. Filling the form
    // reports nothing; changes afterwards do.
    void setData(const QString& id, const Preview& data, bool save);
    void updateData();
    void refreshUI();
    // The highlight choices of a colouring; a colouring without any gets the one item "TODO" + its code.
    void fillSegTypeCombo(int pathColoring) const;
    bool editIntersect() const;
    void reset() const;
    bool isShown() const { return shown; }
    void setVisible(bool visible) override;

    // The form's recipe when the last camera edit started.
    static Preview dataBeforeCameraEdit;
    // The sample projects the form offers, with the speed visualisation and "none".
    static const QStringList objectNames;

    QString id;
    Preview preview = emptyPreview;
    Preview savedPreview = emptyPreview;
    bool formActive = false;

    QComboBox* comboBoxObjectName = nullptr;
    QSpinBox* spinBoxTopLayer = nullptr;
    QComboBox* comboSegType = nullptr;
    QCheckBox* checkBoxShowTravels = nullptr;
    QComboBox* comboBoxDualMode = nullptr;
    QComboBox* comboBoxPathColoring = nullptr;
    QLineEdit* lineEditCamera = nullptr;
    QCheckBox* checkBoxIntersect = nullptr;
    QLineEdit* lineEditIntersect = nullptr;
    QPushButton* bClearIntersect = nullptr;
    QPushButton* pushButtonCamera = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

Q_SIGNALS:
    void dataSet(const QString& id, const Preview& data, ZVPreviewEditor::EditMode editMode, bool makePreview);
    void intersectStateChanged(bool on);

public Q_SLOTS:
    void accept() override;
    void reject() override;
    void onPushButtonCameraClicked();
    void onValueChanged(int i);
    void onValueChanged(double f);
    void onValueChanged(const QString& s);
    void onValueChanged(bool b);
    void onClearIntersect();
    void onIntersectStateChanged(int state);

private:
    Preview readForm() const;
    bool shown = false;
};

Q_DECLARE_METATYPE(Preview)
