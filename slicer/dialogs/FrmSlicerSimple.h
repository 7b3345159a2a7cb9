#pragma once
// The easy slicing dialog: a print quality, a material per head, automatic support and a raft, turned into a
// complete profile that is stored as the preset "Current Easy Preset" and made current. The main window runs
// it modally: Accepted means "slice now", Rejected with switchToExpert set "open the expert dialog".
// The remembered choices are kept in the form-state store under "FrmSlicerSimple.<widget>".

#include "slicer/params/SlicerParams.h"

#include <QDialog>
#include <QList>
#include <QPair>

#include <functional>

class Project;
class QWidget;
class ZVProgressOverlay;

namespace Ui {
class FrmSlicerSimple;
}

class FrmSlicerSimple : public QDialog
{
    Q_OBJECT
public:
    FrmSlicerSimple(bool dualHead, QWidget* parent);
    ~FrmSlicerSimple() override; // remembers the choices

    // Set by the opener before the dialog runs: the project whose objects choose the first-layer head and
    // get the supports, and how a change of it becomes an undo step. None: an empty project.
    Project* project = nullptr;
    std::function<void(const QString& caption)> recordChange;
    bool switchToExpert = false; // set before the dialog rejects for the expert dialog
    // The printer's dual-head mode (PrinterPreset::DualMode) when it has a second head: in Support Mode the models
    // print on the head that does not print the supports, whatever head the objects name.
    int dualMode = 0;
    Ui::FrmSlicerSimple* ui = nullptr;
    const bool dualHead; // the head-2 material counts only then

    // The eleven remembered widgets, quality, head 1, head 2, support, raft.
    QList<QWidget*> iniWidgets() const;
    // The easy profile of the current choices, over the default profile (not the current preset).
    SlicerParams makeSlicerParams() const;
    // Stores the easy profile as the current preset "Current Easy Preset" and saves the store.
    void setEasyPreset();

    // The head of skirt, brim and raft (0 or 1) for objects given as (base height, tool head) in list order.
    static int firstLayerHead(const QList<QPair<float, int>>& objects, float layerHeight);

    bool isGeneratingSupports() const { return generatingSupports; }

public Q_SLOTS:
    void reject() override;
    void on_bSwitchToExpert_clicked();
    void on_bSlice_clicked();
    void on_rbABS_toggled(bool checked);
    void on_rbABS2_toggled(bool checked);

private:
    // Replaces the project's supports, the spinner turning over the disabled dialog meanwhile.
    void generateSupports();
    ZVProgressOverlay* progressOverlay = nullptr; // owned by the dialog
    bool generatingSupports = false;
};
