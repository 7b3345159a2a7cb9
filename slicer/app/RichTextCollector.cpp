/*
 * Keeps one list of rich-text records and puts it to two uses: as a source of messages for
 * translation, and as a set of texts to rewrite in another language. update walks a window and
 * hands its finds to addHtmlWidget, whose records read their source text on construction. Both
 * uses go through mapTextRuns: toJson wraps a run in a macro call, updateWithTranslated swaps it
 * for its translation. The static methods that touch the list reach it through instance, set by
 * the collector's constructor, and do nothing while that is null.
 */
#include "slicer/app/RichTextCollector.h"

#include "common/texthelpers.h"
#include "common/utils.h"
#include "slicer/app/Translator.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QWidget>

ZVRichTextCollector* ZVRichTextCollector::instance = nullptr;
QString ZVRichTextCollector::currentLangId;
ZVRichTextCollector richTextCollector;

namespace {

QWidget* findDescendant(QWidget* window, const QString& name)
{
    return window ? window->findChild<QWidget*>(name) : nullptr;
}

// Each text run of the source through f, the markup around it unchanged.
template <class F> QString mapTextRuns(const QString& source, F f)
{
    QString out;
    for (const HtmlTextPart& part : collectTextsFromHtmlSource(source, ">", "<"))
        out += part.translate ? f(part.text) : part.text;
    return out;
}

} // namespace

ZVRichTextCollector::HtmlWidget::HtmlWidget(QWidget* widget, QWidget* window, bool isToolTip)
    : parentName(window->objectName())
    , name(widget->objectName())
    , isToolTip(isToolTip)
{
    // getText finds the widget by the two names and picks label or tool tip by isToolTip, so these
    // members must be filled before it runs.
    sourceText = getText();
}

QWidget* ZVRichTextCollector::HtmlWidget::getParent() const
{
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == parentName)
            return w;
    return nullptr;
}

QString ZVRichTextCollector::HtmlWidget::getText() const
{
    QWidget* w = findDescendant(getParent(), name);
    if (!w)
        return "";
    if (isToolTip)
        return w->toolTip();
    auto* label = qobject_cast<QLabel*>(w);
    return label ? label->text() : QString();
}

QString ZVRichTextCollector::HtmlWidget::getName() const
{
    QWidget* window = getParent();
    return window ? QString("%1.%2").arg(window->objectName(), name) : QString("__.%1").arg(name);
}

void ZVRichTextCollector::HtmlWidget::setText(const QString& text) const
{
    QWidget* w = findDescendant(getParent(), name);
    if (!w)
        return;
    if (isToolTip) {
        w->setToolTip(text);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(text);
        // repaint draws the new text at once instead of waiting for the event loop to deliver a
        // paint event.
        label->repaint();
    }
}

ZVRichTextCollector::ZVRichTextCollector()
    : noopPrefix("QT_TRANSLATE_NOOP(\"Rich\",")
{
    instance = this;
}

bool ZVRichTextCollector::contains(const QWidget* widget) const
{
    for (const HtmlWidget& h : htmlWidgets)
        if (h.name == widget->objectName())
            return true;
    return false;
}

void ZVRichTextCollector::update(QWidget* widget)
{
    if (!instance || !widget || instance->contains(widget))
        return;
    // The search starts at the nearest ancestor with a native window, else at the direct parent,
    // else at the widget itself. findChildren then covers all depths below that root but not the
    // root.
    QWidget* window = widget->nativeParentWidget();
    if (!window)
        window = widget->parentWidget();
    if (!window)
        window = widget;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        auto* label = qobject_cast<QLabel*>(w);
        if (label && label->text().contains("html"))
            addHtmlWidget(w, window, false);
        if (w->toolTip().contains("html"))
            addHtmlWidget(w, window, true);
    }
}

void ZVRichTextCollector::addHtmlWidget(QWidget* widget, QWidget* window, bool isToolTip)
{
    if (!instance)
        return;
    HtmlWidget record(widget, window, isToolTip);
    for (const HtmlWidget& h : instance->htmlWidgets)
        if (h.name == record.name && h.parentName == record.parentName)
            return;
    instance->htmlWidgets.append(record);
}

void ZVRichTextCollector::clearHtmlWidgets()
{
    if (instance)
        instance->htmlWidgets.clear();
}

QString ZVRichTextCollector::toJson() const
{
    QJsonObject doc;
    for (const HtmlWidget& h : htmlWidgets) {
        // The three-argument arg fills its places in a single pass, so a %1 inside a run is not
        // replaced. The run Hi becomes QT_TRANSLATE_NOOP("Rich","Hi"), whose quotes the JSON
        // writer then escapes.
        const QString text = mapTextRuns(
            h.getText(), [this](const QString& run) { return QString("%1%2%3%2)").arg(noopPrefix, "\"", run); });
        doc.insert(h.getName(), text);
    }
    return QString::fromUtf8(QJsonDocument(doc).toJson(QJsonDocument::Indented));
}

QString ZVRichTextCollector::translationSourcePath() { return appDataPath() + "Zyvane_dx/htmlTextsToTranslate.json"; }

void ZVRichTextCollector::writeTranslatebleText()
{
    if (!instance)
        return;
    QString text = instance->toJson();
    // Undo the JSON escaping around each message so that every run stands as a macro call of its own.
    replaceInText(text, "QT_TRANSLATE_NOOP(\\\"Rich\\\",\\\"", "\r\nQT_TRANSLATE_NOOP(\"Rich\",\"");
    replaceInText(text, "\\\")", "\")");
    // Relies on the line break that the first replacement put before the call, and closes the
    // quoted markup ahead of it. The next step opens the quotes again behind the call, which needs
    // the closing quote already unescaped.
    replaceInText(text, ">\r\n", ">\"\r\n");
    replaceInText(text, "\")<", "\")\"<");
    const QString path = translationSourcePath();
    fileCreateDirFor(path);
    fileWrite(path, text.toUtf8());
}

void ZVRichTextCollector::updateWithTranslated()
{
    // An empty list returns before the language is noted, so a call made before anything was
    // collected does not use up the pass for that language.
    if (!instance || instance->htmlWidgets.isEmpty() || currentLangId == translator.langId)
        return;
    currentLangId = translator.langId;
    for (const HtmlWidget& h : instance->htmlWidgets)
        h.setText(mapTextRuns(h.sourceText, [](const QString& run) { return translated("Rich", run); }));
}
