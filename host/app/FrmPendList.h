#pragma once
// The chooser of a file on a network printer's USB stick: fed with the lines of the printer's "#PENDLST"
// answer, it lists the files and hands back the one the user picks for printing. It sends nothing itself.

#include <QDialog>
#include <QString>

class QStandardItemModel;
namespace Ui {
class FrmPendList;
}

class FrmPendList : public QDialog
{
    Q_OBJECT
public:
    explicit FrmPendList(QWidget* parent);
    ~FrmPendList() override;

    // Adds the files of one answer line to the rows already listed.
    void createList(const QString& text);
    // Rejected at once, showing nothing, when the last line was "INVALID" (any case); else the modal run.
    int exec() override;
    // The same without waiting: shown window-modal, answered through finished(); "INVALID" rejects at once.
    void open() override;

    Ui::FrmPendList* ui;
    QStandardItemModel* mItems;
    QString mListText;
    QString mSelectedFile; // set when the user prints

private Q_SLOTS:
    void on_bPrint_clicked();
    void on_bCancel_clicked();
};
