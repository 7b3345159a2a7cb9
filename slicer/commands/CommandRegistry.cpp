/*
 * Maps key strings to commands. Registration appends rows to table and puts the handlers into a
 * hash by command id, so a press goes from key string to row, from row to id and from id to
 * handler. Editing touches the rows alone; the handlers stay as registered. Rows are appended and
 * not removed or reordered here, so a row index stays valid once given out. Loading lays the
 * stored bindings over the rows present at that moment, so commands have to be registered before
 * it.
 */
#include "slicer/commands/CommandRegistry.h"

#include "common/zvsettings.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString kStoreKey = QStringLiteral("keyboardPresets");
} // namespace

// Works on a copy, because remove changes the string in place. "4, Ctrl+P,," gives "4" and
// "Ctrl+P"; a repeated key stays repeated.
QStringList keyListFromText(const QString& text) { return QString(text).remove(' ').split(',', Qt::SkipEmptyParts); }
QString keyListDisplayText(const QStringList& keys) { return keys.join(QStringLiteral("; ")); }
QString keyListStoredText(const QStringList& keys) { return keys.join(','); }

CommandRegistry::CommandRegistry(ZVSettings& settings)
    : settings(settings)
{
}

CommandRegistry::~CommandRegistry() = default;

void CommandRegistry::addSection(const QString& id, const QString& caption)
{
    table.append(Row {id, caption, true, {}, {}});
    Q_EMIT rowAdded(table.size() - 1);
}

void CommandRegistry::addCommand(const QString& id, const QString& caption, const QString& defaultKeys,
    std::function<void()> action, std::function<bool()> enabled)
{
    const QStringList keys = keyListFromText(defaultKeys);
    table.append(Row {id, caption, false, keys, keys});
    // Two rows with one id share this entry, so the keys of either row run the action registered
    // last.
    handlers.insert(id, KeyCommand {id, std::move(action), std::move(enabled)});
    Q_EMIT rowAdded(table.size() - 1);
}

int CommandRegistry::rowOf(const QString& id) const
{
    for (int i = 0; i < table.size(); ++i)
        if (!table[i].section && table[i].id == id)
            return i;
    return -1;
}

int CommandRegistry::rowBoundTo(const QString& keyString, int except) const
{
    if (keyString.isEmpty())
        return -1;
    for (int i = 0; i < table.size(); ++i)
        if (i != except && !table[i].section && table[i].keys.contains(keyString))
            return i;
    return -1;
}

const KeyCommand* CommandRegistry::commandFor(const QString& keyString, bool enabledOnly) const
{
    // Only the first bound row counts: when its command is disabled the result is null, and a
    // later row with the same key is not tried.
    const int row = rowBoundTo(keyString);
    if (row < 0)
        return nullptr;
    const auto it = handlers.constFind(table[row].id);
    // A command registered without an enabled test counts as enabled.
    if (it == handlers.constEnd() || (enabledOnly && it->enabled && !it->enabled()))
        return nullptr;
    // Points into handlers, so it must not be kept across a registration.
    return &*it;
}

bool CommandRegistry::run(const QString& keyString)
{
    const KeyCommand* command = commandFor(keyString, true);
    if (!command)
        return false;
    // The action may register or rebind (the options dialog): it runs from a copy.
    const std::function<void()> action = command->action;
    if (action)
        action();
    return true;
}

QString CommandRegistry::shortcuts(const QString& id) const
{
    const int row = rowOf(id);
    return row < 0 ? QString() : keyListStoredText(table[row].keys);
}

// Takes the list as it is: unlike in bind, no other row loses a key, so two rows may hold one key
// after a load or a reset. The row must be a valid index.
void CommandRegistry::setKeys(int row, const QStringList& keys)
{
    table[row].keys = keys;
    Q_EMIT keysChanged(row);
}

bool CommandRegistry::setKeys(const QString& id, const QString& bindingText)
{
    const int row = rowOf(id);
    if (row < 0)
        return false;
    setKeys(row, keyListFromText(bindingText));
    return true;
}

bool CommandRegistry::bind(int row, const QString& keyString, QString* lostLast)
{
    if (keyString.isEmpty() || table[row].keys.contains(keyString))
        return false;
    table[row].keys.append(keyString);
    // This row holds the key by now, so the search leaves it out. If row 5 held "Num7" as its only
    // key, it ends up empty, lostLast gets its id, and keysChanged comes for row 5 before it comes
    // for this row.
    const int other = rowBoundTo(keyString, row);
    if (other >= 0) {
        unbind(other, keyString);
        if (lostLast && table[other].keys.isEmpty())
            *lostLast = table[other].id;
    }
    Q_EMIT keysChanged(row);
    return true;
}

void CommandRegistry::unbind(int row, const QString& keyString)
{
    if (keyString.isEmpty())
        return;
    table[row].keys.removeOne(keyString);
    Q_EMIT keysChanged(row);
}

void CommandRegistry::unbindLast(int row)
{
    if (table[row].keys.isEmpty())
        return;
    table[row].keys.removeLast();
    Q_EMIT keysChanged(row);
}

void CommandRegistry::resetToDefaults()
{
    for (int i = 0; i < table.size(); ++i)
        if (!table[i].section)
            setKeys(i, table[i].defaults);
}

void CommandRegistry::load()
{
    if (isLoaded)
        return;
    // Set before any signal goes out, so a slot that calls load again returns at once.
    isLoaded = true;
    const QByteArray stored = settings.value(kStoreKey, "").toByteArray();
    if (!stored.isEmpty())
        applyStoredText(stored);
    Q_EMIT bindingsLoaded();
}

bool CommandRegistry::applyStoredText(const QByteArray& text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    if (!doc.isObject())
        return false;
    const QJsonObject presets = doc.object();
    // A row whose id is not in the object keeps the keys it has now, which need not be its
    // defaults.
    for (int i = 0; i < table.size(); ++i) {
        if (table[i].section || !presets.contains(table[i].id))
            continue;
        const QJsonValue v = presets.value(table[i].id);
        if (v.isString())
            setKeys(i, keyListFromText(v.toString()));
        else if (v.isDouble())
            setKeys(i, keyListFromText(v.toVariant().toString()));
    }
    return true;
}

QByteArray CommandRegistry::storedText() const
{
    // A command without keys is written as an empty string, so reading it back leaves it unbound
    // and does not bring its defaults back.
    QJsonObject presets;
    for (const Row& row : table)
        if (!row.section)
            presets.insert(row.id, keyListStoredText(row.keys));
    return QJsonDocument(presets).toJson();
}

void CommandRegistry::store() const { settings.setValue(kStoreKey, storedText(), false); }
