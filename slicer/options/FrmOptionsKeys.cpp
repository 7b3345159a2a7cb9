// The keyboard-command registry: commands registered with the dialog, bound in its shortcut editor.

#include "slicer/options/FrmOptions.h"

#include <QFormLayout>
#include <QLabel>

void FrmOptions::addHidLabel(const QString&, const QString& caption)
{
    auto* spacer = new QWidget(hidContent);
    spacer->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    hidContent->addItem(caption, spacer);
}

void FrmOptions::addHidField(const QString& id, const QString& caption, const QByteArray& defaultKeys,
    std::function<void()> action, std::function<bool()> enabled)
{
    const QString keys = QString::fromLatin1(defaultKeys);
    auto* field = new ZVHidField(id, keys, keys, hidContent);
    hidContent->addItem(QString(6, ' ') + caption, field);
    keyCommands.insert(id, KeyCommand {id, std::move(action), std::move(enabled)});
}

void FrmOptions::loadHidSettings()
{
    if (hidContent)
        hidContent->loadSettings();
}

const KeyCommand* FrmOptions::keyCommandFor(const QString& keyString, bool enabledOnly) const
{
    const ZVHidField* field = hidContent ? hidContent->findByShortcut(keyString) : nullptr;
    if (!field)
        return nullptr;
    const auto it = keyCommands.constFind(field->id());
    if (it == keyCommands.constEnd() || (enabledOnly && it->enabled && !it->enabled()))
        return nullptr;
    return &*it;
}

bool FrmOptions::processKeyCommands(const QString& keyString)
{
    const KeyCommand* command = keyCommandFor(keyString, true);
    if (!command)
        return false;
    if (command->action)
        command->action();
    return true;
}

bool FrmOptions::hasKeyCommand(const QString& keyString, bool enabledOnly) const
{
    return keyCommandFor(keyString, enabledOnly) != nullptr;
}

QString FrmOptions::shortcuts(const QString& id) const
{
    const ZVHidField* field = hidContent ? hidContent->findById(id) : nullptr;
    return field ? keyListStoredText(field->keys()) : QString();
}

QString FrmOptions::hidFieldText(const QString& id) const
{
    const ZVHidField* field = hidContent ? hidContent->findById(id) : nullptr;
    return field ? field->text() : QString();
}

bool FrmOptions::setShortcut(const QString& id, const QString& keys)
{
    ZVHidField* field = hidContent ? hidContent->findById(id) : nullptr;
    if (!field)
        return false;
    field->setKeys(keyListFromText(keys));
    return true;
}

void FrmOptions::resetHidDefaults()
{
    if (hidContent)
        hidContent->onResetDefaults(false);
}

void FrmOptions::storeHidSettings() const
{
    if (hidContent)
        hidContent->store();
}

QVector<FrmOptions::HidRow> FrmOptions::hidRows() const
{
    QVector<HidRow> rows;
    if (!hidContent)
        return rows;
    auto* form = qobject_cast<QFormLayout*>(hidContent->layout());
    for (int row = 0; form && row < form->rowCount(); ++row) {
        QLayoutItem* labelItem = form->itemAt(row, QFormLayout::LabelRole);
        auto* label = labelItem ? qobject_cast<QLabel*>(labelItem->widget()) : nullptr;
        if (!label)
            continue; // the reset button
        QLayoutItem* fieldItem = form->itemAt(row, QFormLayout::FieldRole);
        if (auto* field = fieldItem ? qobject_cast<ZVHidField*>(fieldItem->widget()) : nullptr)
            rows.append({field->id(), label->text().mid(6), field->defaultKeys(), field->keys()});
        else
            rows.append({QString(), label->text(), {}, {}});
    }
    return rows;
}
