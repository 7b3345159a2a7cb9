/*
 * Edits keyboard bindings that live in the command registry. A key press arrives in
 * ZVHidField::event, becomes a key string and goes through bind into the registry; the registry's
 * keysChanged signal then reaches rowChanged, which makes the field rewrite its text. Fields find
 * their data by registry row number, and rowFields holds one entry per registry row, sections
 * included, to map a signal back to its field. Form rows are numbered differently, because the
 * reset button is inserted above them after loading.
 */
#include "slicer/options/ZVHidContentWidget.h"

#include "common/guihelpers.h"
#include "common/zvsettings.h"
#include "slicer/commands/KeyString.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>

const QString ZVHidField::mSeparator = QStringLiteral("; ");
const QString ZVHidField::mPlaceholder = QStringLiteral("<Unbound>");

namespace {

// Code 0 and Key_unknown count as modifiers too, so a press without a usable key code is swallowed
// instead of bound.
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

ZVHidField::ZVHidField(int row, ZVHidContentWidget* owner)
    : QLineEdit(owner)
    , owner(owner)
    , row(row)
{
    setPlaceholderText(mPlaceholder);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    setText(keyListDisplayText(keys()));
}

QString ZVHidField::id() const { return owner->commands.rows()[row].id; }
const QStringList& ZVHidField::keys() const { return owner->commands.rows()[row].keys; }
const QStringList& ZVHidField::defaultKeys() const { return owner->commands.rows()[row].defaults; }
void ZVHidField::setKeys(const QStringList& keys) { owner->commands.setKeys(row, keys); }

bool ZVHidField::bind(const QString& keyString)
{
    QString lostLast;
    if (!owner->commands.bind(row, keyString, &lostLast))
        return false;
    if (!lostLast.isNull()) {
        QMessageBox box(QMessageBox::Information, "Zyvane", tr("Shortcut for '%1' is unbound now!").arg(lostLast),
            QMessageBox::Ok, this);
        runMessageBox(box);
    }
    return true;
}

void ZVHidField::unbind(const QString& keyString) { owner->commands.unbind(row, keyString); }
void ZVHidField::unbindLast() { owner->commands.unbindLast(row); }
bool ZVHidField::isBound(const QString& keyString) const { return !keyString.isEmpty() && keys().contains(keyString); }
// Hides QWidget::update(): on a ZVHidField it rewrites the text, while a call through a QWidget
// pointer schedules a repaint.
void ZVHidField::update() { setText(keyListDisplayText(keys())); }

// Works in event() because QWidget handles Tab there, before keyPressEvent. Key presses are not
// passed to QLineEdit, so nothing can be typed; the text comes from the registry. For Tab, false
// lets the press travel on to the parent widget, which moves the focus.
bool ZVHidField::event(QEvent* e)
{
    if (e->type() == QEvent::FocusIn)
        setPlaceholderText(QString());
    else if (e->type() == QEvent::FocusOut)
        setPlaceholderText(mPlaceholder);
    if (e->type() != QEvent::KeyPress)
        return QLineEdit::event(e);
    auto* key = static_cast<QKeyEvent*>(e);
    // Dropped before Backspace is looked at, so holding that key removes one binding, not the
    // whole list.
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

ZVHidContentWidget::ZVHidContentWidget(CommandRegistry& commands, QWidget* parent)
    : QWidget(parent)
    , commands(commands)
    , resetButton(tr("Reset to Factory Defaults"), this)
    , form(new QFormLayout(this))
{
    setObjectName("techarea");
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    resetButton.hide(); // shown once the stored bindings are applied
    connect(&resetButton, &QPushButton::clicked, this, &ZVHidContentWidget::onResetDefaults);
    for (int row = 0; row < commands.rows().size(); ++row)
        addRow(row);
    if (commands.loaded())
        showResetButton();
    connect(&commands, &CommandRegistry::rowAdded, this, &ZVHidContentWidget::addRow);
    connect(&commands, &CommandRegistry::keysChanged, this, &ZVHidContentWidget::rowChanged);
    connect(&commands, &CommandRegistry::bindingsLoaded, this, &ZVHidContentWidget::showResetButton);
}

ZVHidContentWidget::~ZVHidContentWidget()
{
    // A run that never applied the stored bindings must not write its defaults over them.
    if (commands.loaded())
        commands.store();
    // The button is a member, not a heap child, so it leaves the form and its parent before the
    // members are destroyed.
    form->removeWidget(&resetButton);
    resetButton.setParent(nullptr);
}

// Each branch appends one entry, so rowFields matches the registry's numbering only while rows
// arrive in ascending order without gaps.
void ZVHidContentWidget::addRow(int row)
{
    const CommandRegistry::Row& r = commands.rows()[row];
    if (r.section) {
        auto* spacer = new QWidget(this);
        spacer->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
        addItem(r.caption, spacer);
        rowFields.append(nullptr);
    } else {
        auto* field = new ZVHidField(row, this);
        addItem(QString(6, ' ') + r.caption, field);
        rowFields.append(field);
    }
}

void ZVHidContentWidget::rowChanged(int row)
{
    // value() gives null for a row outside the list as well as for a section.
    if (ZVHidField* field = rowFields.value(row))
        field->update();
    defaultsInEffect = false;
}

void ZVHidContentWidget::showResetButton()
{
    form->insertRow(0, QString(), &resetButton);
    resetButton.show();
}

QLabel* ZVHidContentWidget::addItem(const QString& caption, QWidget* widget)
{
    auto* label = new QLabel(caption, this);
    form->addRow(label, widget);
    return label;
}

// The cast drops the reset button and the section spacers, which sit in the same column.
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

// Fields are the outer loop, so layout order wins over the order of keyStrings: for "A", "B", with
// B on the first row and A on the second, the first row is returned and found is "B". Without a
// match found stays untouched.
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

// Expects the editor to be a scroll area's widget: its parent is then the viewport and its
// grandparent the area. In any other place, or for a null field, nothing happens.
void ZVHidContentWidget::ensureVisible(QWidget* field)
{
    QWidget* viewport = parentWidget();
    auto* area = viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
    if (area && field)
        area->ensureWidgetVisible(field, 50, 50);
}

void ZVHidContentWidget::store() const { commands.store(); }

void ZVHidContentWidget::onResetDefaults(bool)
{
    if (defaultsInEffect)
        return;
    commands.resetToDefaults();
    // Must follow the reset: a keysChanged signal raised by it runs rowChanged, which clears the
    // flag.
    defaultsInEffect = true;
}
