// The USB printer's WiFi module setup: scanning, choosing a network and joining it, and the module's name.
#include "host/app/cusbprinter.h"

#include "common/guihelpers.h"
#include "host/app/FrmSelectNetwork.h"
#include "ui_FramePrinter.h"

#include <QMessageBox>

QString wifiJoinLine(const QString& name, const QString& password, bool masked)
{
    const QString shown = masked && !password.isEmpty() ? QString("********") : password;
    return "M7001 \"" + name + "," + shown + "\"";
}

bool cUSBPrinter::queueModuleLine(const QStringList& texts, const QString& line, const QString& shown)
{
    for (const QString& text : texts) {
        if (text.contains('\n') || text.contains('\r')) {
            QMessageBox box(QMessageBox::Warning, "WiFi",
                "The network name and the password cannot contain a line break. Nothing was sent.", QMessageBox::Ok,
                mFrame);
            runMessageBox(box);
            return false;
        }
    }
    if (mPrinterType == 1)
        mComThread.appendMaskedLine(line.toUtf8(), shown.toUtf8());
    return true;
}

void cUSBPrinter::bSelectWifi()
{
    sendCmd("M7002");
    if (!mNetworkDialog)
        mNetworkDialog = new FrmSelectNetwork(this, mFrame);
}

void cUSBPrinter::wifiStatus(int status)
{
    if (status < 8)
        sendCmd("M7002");
    else if (status == 8)
        sendCmd("M7003");
}

void cUSBPrinter::wifiList(const QString& list)
{
    // A list that comes while the chooser runs would run it a second time inside itself: it is ignored.
    if (!mNetworkDialog || mNetworkDialog->isVisible())
        return;
    QPointer<FrmSelectNetwork> chooser = mNetworkDialog;
    chooser->createList(list);
    const int result = chooser->exec();
    if (!chooser)
        return;
    if (result == QDialog::Accepted) {
        const QString& name = chooser->mSSID;
        const QString& password = chooser->mPassword;
        queueModuleLine({name, password}, wifiJoinLine(name, password), wifiJoinLine(name, password, true));
    }
    chooser->deleteLater();
    mNetworkDialog = nullptr;
}

void cUSBPrinter::bSetSSID()
{
    if (!mUi)
        return;
    if (!mSSIDDialog)
        mSSIDDialog = new FrmSetSSID(mUi->bSetSSID);
    else
        alignPopup(mSSIDDialog, mUi->bSetSSID); // the window may have moved since
    const int result = mSSIDDialog->exec();
    // Closing the frame meanwhile takes the dialog with its button.
    if (!mSSIDDialog || result != QDialog::Accepted || mSSIDDialog->ssid().isEmpty())
        return;
    const QString name = mSSIDDialog->ssid();
    const QString line = "M7008 \"" + name + "\"";
    queueModuleLine({name}, line, line);
}
