#pragma once
// The about box: the program title with its version and build number above the release notes, which are
// compiled in as the HTML resource ":/description".

#include <QDialog>

namespace Ui {
class FrmAbout;
}

class FrmAbout : public QDialog
{
    Q_OBJECT
public:
    FrmAbout(const QString& title, QWidget* parent);
    ~FrmAbout() override;

    Ui::FrmAbout* ui;

private Q_SLOTS:
    void on_bClose_clicked();
};
