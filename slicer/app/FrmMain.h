#pragma once
// The slicer's main window. For now the narrowest form: the title, its persistent flags, the drain of the
// single-instance messages, and a close that stores its state.

#include "slicer/app/IniBinding.h"

#include <QList>
#include <QMainWindow>
#include <QTimer>

class FrmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit FrmMain(QWidget* parent = nullptr);
    ~FrmMain() override;

    void initIniValues();
    // A termination request: closes without asking anything; the state is stored as at every close.
    void closeWithoutQuestion();

    QList<IniBinding> iniBindings;
    bool askForCheckUpdates = true; // still set until the first start has run

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void tick();

    QTimer m_tick;
    bool m_stored = false;
};

extern FrmMain* frmMain; // the one main window while it exists
