#pragma once
// The dialogs of a USB printer's WiFi module setup: the chooser of the networks the module found (signal
// bars, lock mark, name; Join asks for the password), the password window, and the pop-up that takes a
// network name for the module. Slots are connected by name by the forms.

#include <QDialog>
#include <QImage>
#include <QStyledItemDelegate>

class cUSBPrinter;
class QStandardItemModel;
namespace Ui {
class FrmSelectNetwork;
class FrmPassword;
class FrmSetSSID;
} // namespace Ui

// Column 0 of the chooser: four bars growing in height to the right; quality q (0 to 3) lights the q + 1
// shortest in white, the rest are gray.
class cQualityDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Column 1 of the chooser: ":/locked.png" for a locked network; an open one asks for ":/unlocked.png",
// which the host does not carry, so its cell stays empty.
class cLockDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QImage iconImage(const QModelIndex& index) const;
};

class FrmSelectNetwork : public QDialog
{
    Q_OBJECT
public:
    FrmSelectNetwork(cUSBPrinter* printer, QWidget* parent);
    ~FrmSelectNetwork() override;

    // Appends a row per network of the module's list (the text after "WN:"), strongest first.
    void createList(const QString& list);
    static int dBMtoQuality(int dBm);

    QStandardItemModel* mModel = nullptr;
    Ui::FrmSelectNetwork* ui;
    cUSBPrinter* printer; // not owned, not used by the dialog
    QString mSSID; // taken by Join; read by the caller after acceptance
    QString mPassword;

private Q_SLOTS:
    void on_bJoin_clicked();
    void on_bCancel_clicked();
};

class FrmPassword : public QDialog
{
    Q_OBJECT
public:
    explicit FrmPassword(QWidget* parent);
    ~FrmPassword() override;
    QString password() const;

    Ui::FrmPassword* ui;

private Q_SLOTS:
    void on_bJoin_clicked();
    void on_bCancel_clicked();
};

// A pop-up at its parent (the frame's button); it keeps the last name taken by "Set" between runs.
class FrmSetSSID : public QDialog
{
    Q_OBJECT
public:
    explicit FrmSetSSID(QWidget* parent);
    ~FrmSetSSID() override;
    QString ssid() const { return mEnteredSSID; }

    Ui::FrmSetSSID* ui;
    QString mEnteredSSID;

private Q_SLOTS:
    void on_pushButton_clicked();
};
