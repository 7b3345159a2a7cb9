#pragma once
// A printer's terminal: the text the printer hands it (what was sent and what came back), its last 10,000
// lines, and a command line with a history of the lines sent from it, newest first. It knows the printer only
// through sendCmd.

#include <QByteArray>
#include <QDialog>
#include <QStringList>

class cAbstractPrinter;
namespace Ui {
class FrmTerminal;
}

class FrmTerminal : public QDialog
{
    Q_OBJECT
public:
    FrmTerminal(cAbstractPrinter* printer, QWidget* parent);
    ~FrmTerminal() override;

    // Appends the text up to the first zero byte as a paragraph of its own; empty data adds nothing.
    void appendLog(QByteArray data);

    QStringList mHistory; // newest first
    int mHistoryIndex = -1; // the recalled entry; -1 none
    Ui::FrmTerminal* ui;

    // Up, Down, Escape and Return while the command line has the focus; true when consumed.
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void on_bSend_clicked();

private:
    cAbstractPrinter* mPrinter; // not owned
};
