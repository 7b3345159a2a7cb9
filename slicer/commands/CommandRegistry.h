#pragma once
// The keyboard commands of the slicer: the table of sections and commands in registration order, each
// command's default and current key strings, and the handler the main window registered for it. The main
// window fills it once at start-up; the key filter's handler dispatches through it, the on-screen buttons
// read their tooltips' keys from it and the options dialog's shortcut editor edits it. The registry is the
// one store of the bindings: every change takes effect at once and is announced by keysChanged, so the
// editor's rows follow whoever made it.
//
// A key string is the key filter's text of one press (keyString). Binding texts: a list of key strings is
// shown joined by "; ", stored joined by ",", and read back by dropping every blank and splitting at ",".
// The bindings are stored under "keyboardPresets" of the settings store as one JSON object of command id
// to stored binding text.
//
// Registration order is the editor's order and the tie-break of the dispatch: when two commands hold one
// key string, the earlier registered one runs. Handlers capture the window that registered them, so a
// registry serves one main window at a time. GUI thread only.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class ZVSettings;

// One registered keyboard command.
struct KeyCommand
{
    QString id;
    std::function<void()> action;
    std::function<bool()> enabled; // the command runs only while this holds
};

// Binding texts: reading drops every blank and splits at ","; empty parts vanish.
QStringList keyListFromText(const QString& text);
QString keyListDisplayText(const QStringList& keys); // "4; Ctrl+P"
QString keyListStoredText(const QStringList& keys); // "4,Ctrl+P"

class CommandRegistry : public QObject
{
    Q_OBJECT
public:
    // One line of the table: a section (no id of its own that is looked up) or a command.
    struct Row
    {
        QString id; // the untranslated name; what the stored bindings and the tooltips key on
        QString caption; // translated
        bool section = false;
        QStringList defaults;
        QStringList keys; // the bindings in force
    };

    // The bindings are read from and written to settings.
    explicit CommandRegistry(ZVSettings& settings);
    ~CommandRegistry() override;

    // ---- Registration ----
    void addSection(const QString& id, const QString& caption);
    // Registers a command bound to its default keys (a binding text). A second registration of an id
    // replaces its handler and adds a second row.
    void addCommand(const QString& id, const QString& caption, const QString& defaultKeys,
        std::function<void()> action, std::function<bool()> enabled);
    const QVector<Row>& rows() const { return table; }
    int rowOf(const QString& id) const; // the first command row of that id; -1 when none

    // ---- Dispatch ----
    // The command of the first row bound to the key string; with enabledOnly, null when its enabled test
    // fails now. Null for an empty key string.
    const KeyCommand* commandFor(const QString& keyString, bool enabledOnly) const;
    // Runs the command bound to the key string when its enabled test passes; true when it ran.
    bool run(const QString& keyString);
    QString shortcuts(const QString& id) const; // stored form, "4,Ctrl+P"; empty when unbound or unknown

    // ---- Editing (rows are indices into rows()) ----
    // The first command row other than except holding the key string; -1 when none.
    int rowBoundTo(const QString& keyString, int except = -1) const;
    void setKeys(int row, const QStringList& keys);
    bool setKeys(const QString& id, const QString& bindingText); // false when no row has that id
    // Adds the key to the row; the first other row holding it loses it. False for an empty key or one the
    // row already holds. lostLast receives the other command's id when that was its last key.
    bool bind(int row, const QString& keyString, QString* lostLast = nullptr);
    void unbind(int row, const QString& keyString); // the first equal entry
    void unbindLast(int row);
    void resetToDefaults(); // every command row to its defaults

    // ---- Stored bindings ----
    // Applies "keyboardPresets" to the rows registered so far, once; later calls change nothing.
    // Unreadable, empty or non-object stored text keeps the defaults; ids that name no row are ignored.
    void load();
    bool loaded() const { return isLoaded; }
    // Writes "keyboardPresets" (every command row; for equal ids the later row's keys stand) into the
    // settings store without saving the file.
    void store() const;
    // The stored form: the indented JSON text of the object of id to stored binding text.
    QByteArray storedText() const;
    // Applies a stored form; false (and nothing changed) when it is no JSON object. A value that is no text
    // reads as its text where it has one (a hand-edited number) and is skipped otherwise, so that it cannot
    // silently unbind the command.
    bool applyStoredText(const QByteArray& text);

Q_SIGNALS:
    void rowAdded(int row);
    void keysChanged(int row);
    void bindingsLoaded();

private:
    ZVSettings& settings;
    QVector<Row> table;
    QHash<QString, KeyCommand> handlers;
    bool isLoaded = false;
};
