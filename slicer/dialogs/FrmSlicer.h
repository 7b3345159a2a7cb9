#pragma once

#include <QDialog>

namespace Ui {
class FrmSlicer;
}

// The expert slicing settings dialog: every slicing setting on six pages beside the preview-and-hint pane.
// The main window runs it modally; Accepted means "slice now", Rejected with basicSettingsRequested set means
// "open the easy dialog instead".
class FrmSlicer : public QDialog
{
    Q_OBJECT

public:
    explicit FrmSlicer(QWidget* parent = nullptr);
    ~FrmSlicer() override;

    // The dialog being run; the main window sets it just before exec(). Cleared when that dialog goes, so
    // the preview pane never reaches a destroyed dialog.
    static FrmSlicer* instance;

    Ui::FrmSlicer* ui = nullptr;
    // Set when the user asked for the easy dialog; read by the main window after the dialog has closed.
    bool basicSettingsRequested = false;

public Q_SLOTS:
    void on_bSlice_clicked();
    void on_bBasicSettings_clicked();
};
