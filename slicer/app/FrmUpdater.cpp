/*
 * Asks the update server for a build number and a description, and shows the dialog when that
 * number is higher than the local one. Both downloads run side by side under one deadline, and
 * their slots are called from the event loop after checkNewVersion has returned. The version alone
 * decides the outcome; the description only fills a label, even while the dialog is already open.
 * A new check first drops the downloads of the previous one.
 */
#include "slicer/app/FrmUpdater.h"

#include "common/filedownloader.h"
#include "common/guihelpers.h"
#include "common/utils.h"
#include "slicer/app/ServerAddresses.h"
#include "slicer/options/BuildNo.h"
#include "ui_FrmUpdater.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
constexpr int kCheckTimeoutMs = 30000;
}

FrmUpdater::FrmUpdater(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::FrmUpdater)
{
    ui->setupUi(this);
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(kCheckTimeoutMs);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        // Read before the drop clears the pointer: a late description alone ends silently.
        const bool waitingForVersion = versionDownloader != nullptr;
        dropDownloaders();
        if (waitingForVersion)
            versionUnavailable();
    });
}

FrmUpdater::~FrmUpdater() = default;

QString FrmUpdater::urlBase() const
{
    const QString server = updateServerAddress();
    return server.isEmpty() ? QString() : includeTrailingPathDelimiter(server) + "update/linux/";
}

QString FrmUpdater::downloadLink() const { return downloadPageAddress(); }

void FrmUpdater::dropDownloader(FileDownloader*& downloader)
{
    // Deleted later: the downloader may be the sender of the slot that is running.
    if (downloader) {
        // Cuts every connection to this dialog, so a dropped download cannot answer for the check
        // that follows it.
        downloader->disconnect(this);
        downloader->deleteLater();
        downloader = nullptr;
    }
    // The deadline runs as long as either download is pending.
    if (!versionDownloader && !descriptionDownloader)
        m_deadline.stop();
}

void FrmUpdater::dropDownloaders()
{
    dropDownloader(versionDownloader);
    dropDownloader(descriptionDownloader);
}

void FrmUpdater::versionUnavailable()
{
    // Silent for checks that were started with report false, as at startup.
    if (reportResult)
        showErrorMessage(tr("Unable to get version information from the server."));
}

void FrmUpdater::checkNewVersion(bool report)
{
    ui->lDescription->clear();
    reportResult = report;
    dropDownloaders();
    const QString base = urlBase();
    if (base.isEmpty()) {
        versionUnavailable();
        return;
    }
    versionDownloader = new FileDownloader(base + "version", this);
    connect(versionDownloader, &FileDownloader::downloaded, this, &FrmUpdater::downloaded_version);
    connect(versionDownloader, &FileDownloader::downloadFailed, this, [this] {
        dropDownloader(versionDownloader);
        versionUnavailable();
    });
    descriptionDownloader = new FileDownloader(base + "description", this);
    connect(descriptionDownloader, &FileDownloader::downloaded, this, &FrmUpdater::downloaded_description);
    m_deadline.start();
}

void FrmUpdater::downloaded_version()
{
    if (!versionDownloader)
        return;
    // Taken before the drop, which clears the pointer.
    const QByteArray data = versionDownloader->data();
    // The check has its answer: only the description may still be on its way (and keeps the deadline).
    dropDownloader(versionDownloader);

    bool ok = false;
    const int version = data.toInt(&ok, 10);
    // An empty reply or an error page is no number and counts as no version.
    if (!ok) {
        versionUnavailable();
        return;
    }
    // With local build 120, replies of 119 and 120 end here, and 121 opens the dialog.
    if (version <= buildNo()) {
        if (reportResult)
            showMessage(tr("The local version is up to date."));
        return;
    }
    ui->bStart->show();
    ui->bAbort->hide();
    ui->progressBar->setValue(0);
    updateContent.clear();
    // Blocks in its own event loop, in which the description can still arrive.
    exec();
}

void FrmUpdater::downloaded_description()
{
    if (!descriptionDownloader)
        return;
    QByteArray data = descriptionDownloader->data();
    dropDownloader(descriptionDownloader);
    // Text ends at the first zero byte, so bytes after it never reach the label.
    const int zero = data.indexOf('\0');
    if (zero >= 0)
        data.truncate(zero);
    ui->lDescription->setText(QString::fromLatin1(data));
}

void FrmUpdater::on_bStart_clicked()
{
    const QString page = downloadLink();
    if (!page.isEmpty())
        QDesktopServices::openUrl(QUrl(page));
    // The download is left to the browser, so both buttons close the dialog as rejected.
    reject();
}

void FrmUpdater::on_bAbort_clicked() { reject(); }

void FrmUpdater::applyUpdate()
{
    // No installer is ever downloaded into the program: nothing to apply.
}
