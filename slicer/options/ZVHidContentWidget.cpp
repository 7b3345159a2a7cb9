#include "slicer/options/ZVHidContentWidget.h"

#include "common/guihelpers.h"
#include "common/zvsettings.h"
#include "slicer/options/KeyString.h"

#include <QFormLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>

const QString ZVHidField::mSeparator = QStringLiteral("; ");
const QString ZVHidField::mPlaceholder = QStringLiteral("<Unbound>");

QStringList keyListFromText(const QString& text) { return QString(text).remove(' ').split(',', Qt::SkipEmptyParts); }
QString keyListDisplayText(const QStringList& keys) { return keys.join(ZVHidField::mSeparator); }
QString keyListStoredText(const QStringList& keys) { return keys.join(','); }

namespace {

bool isModifierKey(int key)
{
    switch (key) {
    case 0:
    case Qt::Key_unknown:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- One command's field ----

ZVHidField::ZVHidField(const QString& id, const QString& defaultKeys, const QString& keys, ZVHidContentWidget* owner)
    : QLineEdit(owner)
    , owner(owner)
    , commandId(id)
    , defaults(keyListFromText(defaultKeys))
    , current(keyListFromText(keys))
{
    setPlaceholderText(mPlaceholder);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    setText(keyListDisplayText(current));
}

void ZVHidField::setKeys(const QStringList& keys)
{
    current = keys;
    update();
}

bool ZVHidField::bind(const QString& keyString)
{
    if (keyString.isEmpty() || current.contains(keyString))
        return false;
    current.append(keyString);
    if (ZVHidField* other = owner ? owner->findConflict(keyString, this) : nullptr) {
        other->unbind(keyString);
        if (other->keys().isEmpty()) {
            QMessageBox box(QMessageBox::Information, "Zyvane",
                tr("Shortcut for '%1' is unbound now!").arg(other->id()), QMessageBox::Ok, this);
            runMessageBox(box);
        }
    }
    update();
    return true;
}

void ZVHidField::unbind(const QString& keyString)
{
    if (keyString.isEmpty())
        return;
    current.removeOne(keyString);
    update();
}

void ZVHidField::unbindLast()
{
    if (current.isEmpty())
        return;
    current.removeLast();
    update();
}

bool ZVHidField::isBound(const QString& keyString) const { return !keyString.isEmpty() && current.contains(keyString); }

void ZVHidField::update()
{
    setText(keyListDisplayText(current));
    if (owner)
        owner->defaultsInEffect = false;
}

bool ZVHidField::event(QEvent* e)
{
    if (e->type() == QEvent::FocusIn)
        setPlaceholderText(QString());
    else if (e->type() == QEvent::FocusOut)
        setPlaceholderText(mPlaceholder);
    if (e->type() != QEvent::KeyPress)
        return QLineEdit::event(e);
    auto* key = static_cast<QKeyEvent*>(e);
    if (key->isAutoRepeat())
        return true;
    // Tab and Backspace keep their editing meaning, so neither can ever be bound.
    if (key->key() == Qt::Key_Tab)
        return false;
    if (key->key() == Qt::Key_Backspace) {
        unbindLast();
        return true;
    }
    // A modifier alone is no key. Function, arrow and editing keys carry no text either, yet they are
    // among the default bindings ("Left", "Del", "Esc"), so the key code decides, not the text.
    if (isModifierKey(key->key()))
        return true;
    const QString ks = keyString(key->key(), key->modifiers());
    // Ctrl+Alt is AltGr on many layouts, and the separator would split the key when read back.
    if (!ks.contains("Ctrl+Alt") && !ks.contains(mSeparator))
        bind(ks);
    return true;
}

// ---- The editor ----

ZVHidContentWidget::ZVHidContentWidget(QWidget* parent)
    : QWidget(parent)
    , resetButton(tr("Reset to Factory Defaults"), this)
    , form(new QFormLayout(this))
{
    setObjectName("techarea");
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    resetButton.hide(); // shown once loadSettings places it
    connect(&resetButton, &QPushButton::clicked, this, &ZVHidContentWidget::onResetDefaults);
}

ZVHidContentWidget::~ZVHidContentWidget()
{
    // A run that never applied the stored bindings must not write its defaults over them.
    if (isLoaded)
        store();
    form->removeWidget(&resetButton);
    resetButton.setParent(nullptr);
}

QLabel* ZVHidContentWidget::addItem(const QString& caption, QWidget* widget)
{
    auto* label = new QLabel(caption, this);
    form->addRow(label, widget);
    return label;
}

QList<ZVHidField*> ZVHidContentWidget::fields() const
{
    QList<ZVHidField*> list;
    for (int row = 0; row < form->rowCount(); ++row) {
        QLayoutItem* item = form->itemAt(row, QFormLayout::FieldRole);
        if (auto* field = item ? qobject_cast<ZVHidField*>(item->widget()) : nullptr)
            list.append(field);
    }
    return list;
}

ZVHidField* ZVHidContentWidget::findByShortcut(const QString& keyString) const
{
    return findConflict(keyString, nullptr);
}

ZVHidField* ZVHidContentWidget::findConflict(const QString& keyString, const ZVHidField* except) const
{
    if (keyString.isEmpty())
        return nullptr;
    for (ZVHidField* field : fields())
        if (field != except && field->keys().contains(keyString))
            return field;
    return nullptr;
}

ZVHidField* ZVHidContentWidget::findConflict(
    const QStringList& keyStrings, QString& found, const ZVHidField* except) const
{
    for (ZVHidField* field : fields()) {
        if (field == except)
            continue;
        for (const QString& k : keyStrings) {
            if (field->isBound(k)) {
                found = k;
                return field;
            }
        }
    }
    return nullptr;
}

ZVHidField* ZVHidContentWidget::findById(const QString& id) const
{
    for (ZVHidField* field : fields())
        if (field->id() == id)
            return field;
    return nullptr;
}

void ZVHidContentWidget::ensureVisible(QWidget* field)
{
    QWidget* viewport = parentWidget();
    auto* area = viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
    if (area && field)
        area->ensureWidgetVisible(field, 50, 50);
}

void ZVHidContentWidget::loadSettings()
{
    if (isLoaded)
        return;
    isLoaded = true;
    form->insertRow(0, QString(), &resetButton);
    resetButton.show();
    const QByteArray stored = theSettings.value("keyboardPresets", "").toByteArray();
    if (stored.isEmpty())
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(stored);
    if (!doc.isObject())
        return;
    const QJsonObject presets = doc.object();
    for (ZVHidField* field : fields()) {
        if (!presets.contains(field->id()))
            continue;
        // A hand-edited value that is no text reads as its text where it has one and is skipped
        // otherwise, so that it cannot silently unbind the command.
        const QJsonValue v = presets.value(field->id());
        if (v.isString())
            field->setKeys(keyListFromText(v.toString()));
        else if (v.isDouble())
            field->setKeys(keyListFromText(v.toVariant().toString()));
    }
}

void ZVHidContentWidget::store() const
{
    QJsonObject presets;
    for (ZVHidField* field : fields())
        presets.insert(field->id(), keyListStoredText(field->keys()));
    theSettings.setValue("keyboardPresets", QJsonDocument(presets).toJson(), false);
}

void ZVHidContentWidget::onResetDefaults(bool)
{
    if (defaultsInEffect)
        return;
    for (ZVHidField* field : fields())
        field->setKeys(field->defaultKeys());
    defaultsInEffect = true;
}
