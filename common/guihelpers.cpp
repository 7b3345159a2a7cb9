#include "common/guihelpers.h"

#include "common/checksum.h"
#include "common/utils.h"
#include "common/zvsettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopWidget>
#include <QDoubleSpinBox>
#include <QFont>
#include <QLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTextDocument>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

const char* const kToolTipStyleSheet
    = "QToolTip { color: #000000; background-color: #ffffcd; border: 1px solid black; }";

void setDarkTheme(QApplication& app)
{
    app.setStyle(QStyleFactory::create("Fusion"));
    app.setFont(QFont("Arial", 12, 12, false));

    const QColor darkGrey(128, 128, 128);
    QPalette p;
    p.setColor(QPalette::Window, QColor(53, 53, 53));
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(25, 25, 25));
    p.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    p.setColor(QPalette::ToolTipBase, Qt::white);
    p.setColor(QPalette::ToolTipText, Qt::white);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, QColor(53, 53, 53));
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, QColor(42, 130, 218));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Disabled, QPalette::Text, darkGrey);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, darkGrey);
    p.setColor(QPalette::Disabled, QPalette::WindowText, darkGrey);
    app.setPalette(p);

    // The palette's tool-tip roles are white on white; the sheet gives tool tips their own colours.
    app.setStyleSheet(kToolTipStyleSheet);
}

// ---- Message boxes ----

namespace {

MessageBoxRunner& boxRunner()
{
    static MessageBoxRunner runner;
    return runner;
}

bool isWordSeparator(QChar c)
{
    return c == '/' || c == '\\' || c == '_' || c == '-' || c == '.' || c == ',' || c == ';' || c == ':';
}

// Places a box over the window that was active when it was run. The toolkit would centre it on
// the screen under the mouse pointer, which need not be the screen of that window. The box sizes itself while it
// is being shown, so it is placed on each resize: the last one comes before its window is mapped.
class BoxPlacer : public QObject
{
public:
    BoxPlacer(QMessageBox& box, const QWidget* anchor)
        : QObject(&box)
        , anchor(anchor)
    {
        box.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Without the window (closed meanwhile) the toolkit's placement is the best there is.
        if (!anchor || (event->type() != QEvent::Show && event->type() != QEvent::Resize))
            return false;
        auto* box = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show)
            box->setAttribute(Qt::WA_Moved); // keeps the toolkit's own placement away
        fitWindowToScreen(*box, anchor);
        return false;
    }

private:
    QPointer<const QWidget> anchor;
};

void showBox(QMessageBox::Icon icon, const QString& text)
{
    // Parented to the widget of a screen, not to a program window, so the box shows even while no window of the
    // program is up. The screen is the one the user works on: with the program's window on a second screen, a box
    // on the primary one would go unseen.
    const QWidget* active = QApplication::activeWindow();
    // Right after a box of the program's own has gone (a wait box), no window is active until the window system
    // says so again: the program's main window is still the one the user works in.
    if (!active) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && qobject_cast<QMainWindow*>(top)) {
                active = top;
                break;
            }
    }
    const int shown = active ? int(QGuiApplication::screens().indexOf(active->screen())) : -1;
    QDesktopWidget desktop;
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QWidget* screen = desktop.screen(shown);
    QT_WARNING_POP
    QMessageBox box(icon, "Zyvane", text, QMessageBox::Ok, screen);
    // Over the window the user works in, as the boxes without a parent are: centred on the screen a message
    // about that window's work would open far from it (or where a window manager puts it).
    if (active)
        new BoxPlacer(box, active);
    runMessageBox(box);
}

} // namespace

QString breakableText(const QString& text)
{
    constexpr int kLongWord = 24;
    const QChar breakHere(0x200B);
    if (Qt::mightBeRichText(text))
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 8);
    int wordStart = 0;
    for (int i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text[i].isSpace())
            continue;
        const QStringRef word = text.midRef(wordStart, i - wordStart);
        if (word.size() <= kLongWord) {
            out += word;
        } else {
            int sinceBreak = 0;
            for (int k = 0; k < word.size(); ++k) {
                out += word[k];
                ++sinceBreak;
                const bool last = k + 1 == word.size();
                if (!last && (isWordSeparator(word[k]) || sinceBreak == kLongWord)) {
                    out += breakHere;
                    sinceBreak = 0;
                }
            }
        }
        if (i < text.size())
            out += text[i];
        wordStart = i + 1;
    }
    return out;
}

void setMessageBoxRunner(MessageBoxRunner runner) { boxRunner() = std::move(runner); }

QAbstractButton* runMessageBox(QMessageBox& box)
{
    const MessageBoxRunner& runner = boxRunner();
    if (runner)
        return runner(box);
    // QMessageBox wraps at spaces only: a long path would run past its right edge.
    box.setText(breakableText(box.text()));
    box.setInformativeText(breakableText(box.informativeText()));
    if (QWidget* active = QApplication::activeWindow(); active && !box.parentWidget())
        new BoxPlacer(box, active);
    box.exec();
    return box.clickedButton();
}

void openMessageBox(QMessageBox* box, std::function<void(QAbstractButton*)> done)
{
    if (const MessageBoxRunner& runner = boxRunner()) {
        QAbstractButton* clicked = runner(*box);
        if (done)
            done(clicked);
        box->deleteLater();
        return;
    }
    box->setText(breakableText(box->text()));
    box->setInformativeText(breakableText(box->informativeText()));
    if (QWidget* active = QApplication::activeWindow(); active && !box->parentWidget())
        new BoxPlacer(*box, active);
    QObject::connect(box, &QDialog::finished, box, [box, done = std::move(done)] {
        if (done)
            done(box->clickedButton());
        box->deleteLater();
    });
    box->open();
}

void showErrorMessage(const QString& text) { showBox(QMessageBox::Critical, text); }
void showMessage(const QString& text) { showBox(QMessageBox::Information, text); }
void showWarningMessage(const QString& text) { showBox(QMessageBox::Warning, text); }

// ---- Windows ----

bool getAlwaysOnTop(QWidget* window) { return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void setAlwaysOnTop(QWidget* window, bool on)
{
    Qt::WindowFlags flags = window->windowFlags();
    if ((flags & Qt::Popup) == Qt::Popup) // the window and the pop-up bit both set
        return;
    const bool wasVisible = window->isVisible();
    if (on) {
        flags &= ~Qt::WindowStaysOnBottomHint;
        flags |= Qt::WindowStaysOnTopHint;
    } else {
        flags &= ~Qt::WindowStaysOnTopHint;
#ifdef ZV_HOST
        // The printer host's windows, set from its timer, step behind the others; the slicer's only stop
        // staying on top.
        flags |= Qt::WindowStaysOnBottomHint;
#endif
    }
    window->setWindowFlags(flags);
    if (wasVisible)
        window->show();
}

QWidget* findWidget(const QString& objectName)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName)
            return w;
    return nullptr;
}

namespace {

QScreen* screenOf(const QWidget* widget)
{
    QScreen* screen = widget ? widget->window()->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

// The room the window manager's frame takes around a window: the real margins once it framed the window,
// at least a title bar and thin borders before (the frame is unknown until the window has been shown).
QMargins frameMargins(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    const QMargins real(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
        frame.bottom() - client.bottom());
    const int titleBar = std::max(window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window),
        window.fontMetrics().height() + 12);
    const QMargins least(4, titleBar + 4, 4, 4);
    return QMargins(std::max(real.left(), least.left()), std::max(real.top(), least.top()),
        std::max(real.right(), least.right()), std::max(real.bottom(), least.bottom()));
}

// The rectangle moved inside the area; when it is larger, its top left stays in the area.
QRect keptInside(QRect r, const QRect& area)
{
    r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() + 1 - r.width())));
    r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() + 1 - r.height())));
    return r;
}

} // namespace

void alignPopup(QWidget* popup, QWidget* anchor)
{
    QRect r = popup->geometry();
    const QPoint anchorTopLeft = anchor->mapToGlobal(QPoint(0, 0));
    r.moveTopLeft(anchor->mapToGlobal(QPoint(0, anchor->height())));
    // The anchor's screen, not the primary one: a pop-up opens where its button is.
    const QRect avail = screenOf(anchor)->availableGeometry();
    if (r.bottom() > avail.bottom())
        r.moveTopLeft(QPoint(anchorTopLeft.x(), anchorTopLeft.y() - r.height()));
    if (r.right() > avail.right())
        r.translate(anchor->width() - r.width(), 0);
    popup->setGeometry(keptInside(r, avail));
}

namespace {

void placeInside(QWidget& window, const QWidget* anchor)
{
    const QScreen* screen = screenOf(anchor ? anchor : &window);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins margins = frameMargins(window);
    // The minimum the content asks for now: a change just made (a page that stops expanding) reaches the
    // window's minimum size only through posted layout requests, passed on level by level (a splitter asks its
    // parent again only when its own request comes in).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (window.layout())
        window.layout()->activate();
    const QSize size = window.size().boundedTo(area.marginsRemoved(margins).size()).expandedTo(window.minimumSize());
    if (size != window.size())
        window.resize(size);
    // move() places a window's frame, so the frame rectangle is what is centred and kept inside.
    QRect frame(window.pos(), size.grownBy(margins));
    if (anchor)
        frame.moveCenter(anchor->window()->frameGeometry().center());
    else if (!window.testAttribute(Qt::WA_Moved))
        frame.moveCenter(area.center()); // where the toolkit would place it
    frame = keptInside(frame, area);
    if (frame.topLeft() != window.pos())
        window.move(frame.topLeft());
}

bool framed(const QWidget& window) { return window.frameGeometry() != window.geometry(); }

// A window manager frames a window only once it is mapped, and only then does the toolkit learn the frame's
// margins; until that moment a move() places the window's client area where its frame was meant to go, so the
// title bar ends up above the screen. The window is placed once more as soon as it has its frame (and again
// should the manager's answer still leave the frame outside), with the frame's real margins. Without a window
// manager the window is never framed and nothing more happens.
class FrameFit : public QObject
{
public:
    static constexpr const char* kName = "zv_frameFit";

    FrameFit(QWidget& window, const QWidget* anchor)
        : QObject(&window)
        , window(window)
        , anchor(anchor)
    {
        setObjectName(kName);
        window.installEventFilter(this);
        watchHandle();
    }

    void setAnchor(const QWidget* a)
    {
        anchor = a;
        placements = 0;
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::WinIdChange:
            watchHandle();
            break;
        case QEvent::Expose:
        case QEvent::Move:
        case QEvent::Resize:
            if (framed(window) && !pending) {
                pending = true;
                // Not inside the event: the toolkit is still taking in the manager's answer.
                QMetaObject::invokeMethod(this, [this] { place(); }, Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void watchHandle()
    {
        if (QWindow* handle = window.windowHandle(); handle && handle != watched) {
            if (watched)
                watched->removeEventFilter(this);
            watched = handle;
            handle->installEventFilter(this);
        }
    }

    void place()
    {
        pending = false;
        // An anchor closed meanwhile: the window stays where it is, inside its own screen.
        const QWidget* a = anchor.data();
        const QScreen* screen = screenOf(a ? a : &window);
        const bool inside = screen && screen->availableGeometry().contains(window.frameGeometry());
        // A manager that will not let the window lie inside is not argued with for ever.
        if (inside || ++placements > 3) {
            finish();
            return;
        }
        placeInside(window, a);
    }

    void finish()
    {
        setObjectName(QString()); // a later fit arms a watcher of its own
        window.removeEventFilter(this);
        if (watched)
            watched->removeEventFilter(this);
        deleteLater();
    }

    QWidget& window;
    QPointer<const QWidget> anchor;
    QPointer<QWindow> watched;
    bool pending = false;
    int placements = 0;
};

} // namespace

void fitWindowToScreen(QWidget& window, const QWidget* anchor)
{
    placeInside(window, anchor);
    if (framed(window))
        return;
    if (auto* fit = window.findChild<QObject*>(FrameFit::kName, Qt::FindDirectChildrenOnly))
        static_cast<FrameFit*>(fit)->setAnchor(anchor);
    else
        new FrameFit(window, anchor);
}

void postMouseUp(QWidget* widget)
{
    auto* event
        = new QMouseEvent(QEvent::MouseButtonRelease, QPointF(0, 0), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::postEvent(widget, event, Qt::NormalEventPriority);
}

void refreshIcon(QAbstractButton* button, const QIcon& icon)
{
    if (button->icon().cacheKey() != icon.cacheKey())
        button->setIcon(icon);
}

void refreshValue(QDoubleSpinBox* box, double value)
{
    // The value as the box would keep it: rounded to its decimals, then held in its range.
    const double kept
        = std::clamp(QString::number(value, 'f', box->decimals()).toDouble(), box->minimum(), box->maximum());
    if (kept != box->value())
        box->setValue(value);
}

// ---- Animation and conversions ----

float animationT(float t, float base, float limit)
{
    if (t < limit)
        return 1.0f - std::pow(base, 30.0f * t);
    return 1.0f;
}

bool follow(float& value, float target, float factor, float tolerance)
{
    const float before = value;
    float v = factor * target + (1.0f - factor) * value;
    if (std::fabs(v - target) <= tolerance)
        v = target;
    value = v;
    return value != before;
}

bool followRGB(int& colour, int target, float factor, int tolerance)
{
    const int w = int(factor * 255.0f);
    int stepped = 0;
    int d = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int o = (colour >> shift) & 255;
        const int t = (target >> shift) & 255;
        const int n = ((o * (256 - w) + t * w) >> 8) & 255;
        stepped |= n << shift;
        d += std::abs(t - n);
    }
    if (d > tolerance) {
        colour = stepped;
        return true;
    }
    colour = target;
    return false;
}

int toInt(const QColor& colour)
{
    const quint32 v = quint32(colour.red()) + quint32(colour.green()) * 256u + quint32(colour.blue()) * 65536u
        + quint32(colour.alpha()) * 16777216u;
    return int(v);
}

float calcSteepnessNormalY(float angle) { return -std::cos((90.0f - angle) * 0.017453292f); }

bool hasAncestor(const QWidget* widget, const QString& objectName)
{
    for (const QObject* o = widget ? widget->parent() : nullptr; o; o = o->parent()) {
        if (o->objectName() == objectName)
            return true;
    }
    return false;
}

// ---- Form state of widgets and window geometry (the form-state store itself is in the core) ----

namespace {

enum class PropKind { Text, Double, Int };

struct WidgetProp
{
    const char* className;
    const char* property;
    PropKind kind;
};

// Tried in this order; the class name is the meta-object's, compared exactly.
const WidgetProp kWidgetProps[] = {
    {"QLineEdit", "text", PropKind::Text},
    {"QComboBox", "currentText", PropKind::Text},
    {"QDoubleSpinBox", "value", PropKind::Double},
    {"QSlider", "value", PropKind::Double},
    {"QSpinBox", "value", PropKind::Int},
    {"QCheckBox", "checked", PropKind::Int},
    {"QRadioButton", "checked", PropKind::Int},
    {"QGroupBox", "checked", PropKind::Int},
};

const WidgetProp* findWidgetProp(QWidget* widget)
{
    const char* cls = widget->metaObject()->className();
    for (const WidgetProp& p : kWidgetProps)
        if (std::strcmp(cls, p.className) == 0)
            return &p;
    return nullptr;
}

} // namespace

void iniReadWrite(QWidget* widget, bool read)
{
    if (!widget)
        return;
    const WidgetProp* p = findWidgetProp(widget);
    if (!p)
        raiseError(QString("unhandled type in INI operation: ") + widget->metaObject()->className());
    switch (p->kind) {
    case PropKind::Text:
        iniReadWriteStrProp(widget, p->property, read);
        break;
    case PropKind::Double:
        iniReadWriteDblProp(widget, p->property, read);
        break;
    case PropKind::Int:
        iniReadWriteIntProp(widget, p->property, read);
        break;
    }
}

void iniWrite(QWidget* widget) { iniReadWrite(widget, false); }
void iniRead(QWidget* widget) { iniReadWrite(widget, true); }

void iniWrite(const QList<QWidget*>& widgets)
{
    for (QWidget* w : widgets)
        iniReadWrite(w, false);
}

void iniRead(const QList<QWidget*>& widgets)
{
    for (QWidget* w : widgets)
        iniReadWrite(w, true);
}

quint32 iniCrc(QWidget* widget)
{
    if (!widget)
        return 0;
    const WidgetProp* p = findWidgetProp(widget);
    if (!p)
        raiseError(QString("unhandled type in INI crc operation: ") + widget->metaObject()->className());
    switch (p->kind) {
    case PropKind::Text:
        return iniCrcStrProp(widget, p->property);
    case PropKind::Double:
        return iniCrcDblProp(widget, p->property);
    case PropKind::Int:
        return iniCrcIntProp(widget, p->property);
    }
    return 0;
}

quint32 iniCrc(const QList<QWidget*>& widgets)
{
    QByteArray all;
    for (QWidget* w : widgets) {
        const quint32 c = iniCrc(w);
        char bytes[sizeof c];
        std::memcpy(bytes, &c, sizeof c);
        all.append(bytes, sizeof bytes);
    }
    return crc32(all);
}

// ---- Window geometry ----

void iniWriteFormPos(QWidget& window)
{
    const QString key = window.objectName() + ".Geometry";
    theSettings.setValue(key, QString::fromLatin1(window.saveGeometry().toBase64()), false);
}

void iniReadFormPos(QWidget& window)
{
    const QString key = window.objectName() + ".Geometry";
    const QByteArray record = QByteArray::fromBase64(theSettings.value(key, QString()).toByteArray());
    if (!record.isEmpty())
        window.restoreGeometry(record);
    else
        window.move(100, 100);
    // A geometry stored on a larger screen, or the form's own size, may not fit the screen the window is on.
    fitWindowToScreen(window);
}
