#pragma once
// The shortcut editor of the options dialog's "Keyboard" tab: one row per row of the command registry,
// whose field captures key presses as bindings. The editor holds no bindings of its own: each field edits
// its registry row, and the rows follow every change of the registry, whoever made it, so every capture,
// removal or reset takes effect at once.
//
// A key string is the key filter's text of one press (keyString); a command may hold several (binding
// texts: slicer/commands/CommandRegistry.h).

#include "slicer/commands/CommandRegistry.h"

#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QFormLayout;
class QLabel;
class ZVHidContentWidget;

class ZVHidField : public QLineEdit
{
    Q_OBJECT
public:
    static const QString mSeparator; // "; "
    static const QString mPlaceholder; // "<Unbound>"

    // The field of the owner's registry row.
    ZVHidField(int row, ZVHidContentWidget* owner);

    QString id() const;
    const QStringList& keys() const;
    const QStringList& defaultKeys() const;
    void setKeys(const QStringList& keys);

    // Adds the key; the first other command holding it loses it (with a notice when that was its last key).
    // False for an empty key or one this command already holds.
    bool bind(const QString& keyString);
    void unbind(const QString& keyString); // the first equal entry
    void unbindLast();
    bool isBound(const QString& keyString) const;
    void update(); // the text from the keys

protected:
    bool event(QEvent* e) override;

private:
    ZVHidContentWidget* owner;
    int row;
};

class ZVHidContentWidget : public QWidget
{
    Q_OBJECT
public:
    // Shows the rows commands has and gets; the registry must outlive the editor.
    explicit ZVHidContentWidget(CommandRegistry& commands, QWidget* parent = nullptr);
    ~ZVHidContentWidget() override; // stores the bindings once they were loaded

    CommandRegistry& commands;

    QLabel* addItem(const QString& caption, QWidget* widget);
    ZVHidField* findByShortcut(const QString& keyString) const;
    ZVHidField* findConflict(const QString& keyString, const ZVHidField* except) const;
    ZVHidField* findConflict(const QStringList& keyStrings, QString& found, const ZVHidField* except) const;
    ZVHidField* findById(const QString& id) const;
    QList<ZVHidField*> fields() const; // the command rows in layout order
    void ensureVisible(QWidget* field);

    // Applies "keyboardPresets" once; unreadable or empty stored text keeps the defaults.
    void loadSettings() { commands.load(); }
    bool loaded() const { return commands.loaded(); }
    // Writes "keyboardPresets" into the settings store without saving the file.
    void store() const;

    bool defaultsInEffect = false; // cleared by every change of a row
    QPushButton resetButton;

public Q_SLOTS:
    void onResetDefaults(bool checked);

private:
    void addRow(int row);
    void rowChanged(int row);
    void showResetButton();

    QFormLayout* form;
    QVector<ZVHidField*> rowFields; // per registry row; null for a section
};
