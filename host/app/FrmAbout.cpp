/*
 * Fills the form once, at construction; the dialog owns that form and deletes it.
 */
#include "host/app/FrmAbout.h"

#include "common/utils.h"
#include "ui_FrmAbout.h"

FrmAbout::FrmAbout(const QString& title, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::FrmAbout)
{
    ui->setupUi(this);
    ui->lVersion->setText(tr("Current version") + ": " + title);
    QByteArray notes = fileRead(":/description", false);
    // Only the text before the first zero byte is shown; without one the notes stay whole.
    const int zero = notes.indexOf('\0');
    if (zero >= 0)
        notes.truncate(zero);
    ui->lChangelog->setText(QString::fromLatin1(notes));
}

FrmAbout::~FrmAbout() { delete ui; }

void FrmAbout::on_bClose_clicked() { close(); }
