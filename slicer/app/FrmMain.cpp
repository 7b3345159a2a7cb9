#include "slicer/app/FrmMain.h"

#include "common/ipc.h"
#include "common/zvsettings.h"
#include "slicer/app/FileTypes.h"

#include <QCloseEvent>

FrmMain* frmMain = nullptr;

FrmMain::FrmMain(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName("FrmMain");
    setWindowTitle(sProgramTitle());
    resize(1024, 700);
    frmMain = this;
    initIniValues();
    syncIniBindings(iniBindings, false);
    connect(&m_tick, &QTimer::timeout, this, &FrmMain::tick);
    m_tick.start(15);
}

FrmMain::~FrmMain()
{
    if (frmMain == this)
        frmMain = nullptr;
}

void FrmMain::initIniValues()
{
    iniBindings.clear();
    addIniBinding(iniBindings, "askForCheckUpdates", askForCheckUpdates);
}

void FrmMain::closeWithoutQuestion() { close(); }

void FrmMain::closeEvent(QCloseEvent* event)
{
    if (!m_stored) {
        m_stored = true;
        syncIniBindings(iniBindings, true);
        iniSaveIfChanged();
    }
    event->accept();
}

void FrmMain::tick()
{
    QByteArray message;
    while (ipc_getMessage(message)) {
        if (message == "focus") {
            if (isMinimized())
                showNormal();
            raise();
            activateWindow();
        }
    }
}
