#pragma once
// The update check: asks the update server (setting "updateServer", folder "update/linux/") for its newest
// build number and a description, and when that build is newer than this one shows the description with a
// button that opens the download page (setting "downloadPage"). A quiet check says nothing unless there is
// a newer build; a reporting check also says "up to date" or that no version could be had (including no
// server configured, a failed download and one that took longer than the check's time limit).

#include <QByteArray>
#include <QDialog>
#include <QScopedPointer>
#include <QTimer>

namespace Ui {
class FrmUpdater;
}
class FileDownloader;

class FrmUpdater : public QDialog
{
    Q_OBJECT
public:
    explicit FrmUpdater(QWidget* parent = nullptr);
    ~FrmUpdater() override;

    // Starts the two downloads of a check; the previous check's results are dropped.
    void checkNewVersion(bool report);
    // Called when the main window closes; there is never downloaded installer content to apply.
    void applyUpdate();
    QString urlBase() const; // "" while no update server is configured
    QString downloadLink() const;
    // Milliseconds after which a check that has not got its version counts as failed (30000).
    void setCheckTimeout(int ms) { m_deadline.setInterval(ms); }

    QScopedPointer<Ui::FrmUpdater> ui;
    FileDownloader* versionDownloader = nullptr;
    FileDownloader* descriptionDownloader = nullptr;
    bool reportResult = false;
    QByteArray updateContent;

public Q_SLOTS:
    void downloaded_version();
    void downloaded_description();
    void on_bStart_clicked();
    void on_bAbort_clicked();

private:
    void dropDownloader(FileDownloader*& downloader);
    void dropDownloaders();
    void versionUnavailable();

    QTimer m_deadline;
};
