#pragma once
// The shortcut editor of the options dialog's "Keyboard" tab: one row per registered command, whose field
// captures key presses as bindings. The rows are the bindings in force: the dialog's dispatch reads them
// directly, so every capture, removal or reset takes effect at once.
//
// A key string is the key filter's text of one press (keyString); a command may hold several. They are
// shown joined by "; " and stored under "keyboardPresets" as one JSON object of id to keys joined by ",".

#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QStringList>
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

    // Both key texts are binding texts ("4, Ctrl+P").
    ZVHidField(const QString& id, const QString& defaultKeys, const QString& keys, ZVHidContentWidget* owner);

    QString id() const { return commandId; }
    const QStringList& keys() const { return current; }
    const QStringList& defaultKeys() const { return defaults; }
    void setKeys(const QStringList& keys); // refreshes the text

    // Adds the key; the first other command holding it loses it (with a notice when that was its last key).
    // False for an empty key or one this command already holds.
    bool bind(const QString& keyString);
    void unbind(const QString& keyString); // the first equal entry
    void unbindLast();
    bool isBound(const QString& keyString) const;
    void update(); // the text from the keys; any change ends the editor's defaults-in-effect state

protected:
    bool event(QEvent* e) override;

private:
    ZVHidContentWidget* owner;
    QString commandId;
    QStringList defaults;
    QStringList current;
};

class ZVHidContentWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ZVHidContentWidget(QWidget* parent = nullptr);
    ~ZVHidContentWidget() override; // stores the bindings once they were loaded

    QLabel* addItem(const QString& caption, QWidget* widget);
    ZVHidField* findByShortcut(const QString& keyString) const;
    ZVHidField* findConflict(const QString& keyString, const ZVHidField* except) const;
    ZVHidField* findConflict(const QStringList& keyStrings, QString& found, const ZVHidField* except) const;
    ZVHidField* findById(const QString& id) const;
    QList<ZVHidField*> fields() const; // the command rows in layout order
    void ensureVisible(QWidget* field);

    // Applies "keyboardPresets" once; unreadable or empty stored text keeps the defaults.
    void loadSettings();
    bool loaded() const { return isLoaded; }
    // Writes "keyboardPresets" into the settings store without saving the file.
    void store() const;

    bool defaultsInEffect = false; // cleared by every change of a row
    QPushButton resetButton;

public Q_SLOTS:
    void onResetDefaults(bool checked);

private:
    QFormLayout* form;
    bool isLoaded = false;
};

// Binding texts: reading drops every blank and splits at ","; empty parts vanish.
QStringList keyListFromText(const QString& text);
QString keyListDisplayText(const QStringList& keys); // "4; Ctrl+P"
QString keyListStoredText(const QStringList& keys); // "4,Ctrl+P"
