// The dialog's keyboard-command calls: forwards to the registry that its shortcut editor edits.

#include "slicer/options/FrmOptions.h"

#include <QFormLayout>
#include <QLabel>

// Passes registration, loading, lookup, running and storing of keyboard commands to keyCommands,
// addressed by command id or by key string. hidFieldText, resetHidDefaults and hidRows work on the
// editor panel hidContent instead, and do nothing or return an empty result while there is none.
void FrmOptions::addHidLabel(const QString& id, const QString& caption) { keyCommands.addSection(id, caption); }

void FrmOptions::addHidField(const QString& id, const QString& caption, const QByteArray& defaultKeys,
    std::function<void()> action, std::function<bool()> enabled)
{
    keyCommands.addCommand(id, caption, QString::fromLatin1(defaultKeys), std::move(action), std::move(enabled));
}

void FrmOptions::loadHidSettings() { keyCommands.load(); }

bool FrmOptions::processKeyCommands(const QString& keyString) { return keyCommands.run(keyString); }

// Only reports whether the lookup finds a command; processKeyCommands is the call that runs one.
bool FrmOptions::hasKeyCommand(const QString& keyString, bool enabledOnly) const
{
    return keyCommands.commandFor(keyString, enabledOnly) != nullptr;
}

QString FrmOptions::shortcuts(const QString& id) const { return keyCommands.shortcuts(id); }

// Reads the text in the editor's field, whereas shortcuts asks the registry. An unknown id gives
// an empty string.
QString FrmOptions::hidFieldText(const QString& id) const
{
    const ZVHidField* field = hidContent ? hidContent->findById(id) : nullptr;
    return field ? field->text() : QString();
}

bool FrmOptions::setShortcut(const QString& id, const QString& keys) { return keyCommands.setKeys(id, keys); }

void FrmOptions::resetHidDefaults()
{
    if (hidContent)
        hidContent->onResetDefaults(false);
}

void FrmOptions::storeHidSettings() const { keyCommands.store(); }

QVector<FrmOptions::HidRow> FrmOptions::hidRows() const
{
    QVector<HidRow> rows;
    if (!hidContent)
        return rows;
    // A layout of another type gives null, which the loop condition turns into an empty result.
    auto* form = qobject_cast<QFormLayout*>(hidContent->layout());
    for (int row = 0; form && row < form->rowCount(); ++row) {
        QLayoutItem* labelItem = form->itemAt(row, QFormLayout::LabelRole);
        auto* label = labelItem ? qobject_cast<QLabel*>(labelItem->widget()) : nullptr;
        if (!label)
            continue; // the reset button
        QLayoutItem* fieldItem = form->itemAt(row, QFormLayout::FieldRole);
        // A command row loses the first six characters of its label, so "123456Zoom" becomes
        // "Zoom". A label without a key field is a section: it keeps its full text and has an
        // empty id, by which callers can tell the two apart.
        if (auto* field = fieldItem ? qobject_cast<ZVHidField*>(fieldItem->widget()) : nullptr)
            rows.append({field->id(), label->text().mid(6), field->defaultKeys(), field->keys()});
        else
            rows.append({QString(), label->text(), {}, {}});
    }
    return rows;
}
