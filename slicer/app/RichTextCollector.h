#pragma once
// A developer facility for rich-text labels and tool tips (texts containing "html"): it collects them from
// a window, writes each visible text run as a QT_TRANSLATE_NOOP message in context "Rich" for the Qt
// translation tools, and later rebuilds each text with its runs translated. Records hold object names, not
// pointers: every access finds the window, then the widget, again. Nothing in the program feeds it.
// GUI thread only.

#include <QList>
#include <QString>

class QWidget;

class ZVRichTextCollector
{
public:
    struct HtmlWidget
    {
        HtmlWidget(QWidget* widget, QWidget* window, bool isToolTip);
        QWidget* getParent() const; // the first widget of the application named parentName
        QString getText() const; // "" when the window or the widget is gone
        QString getName() const; // "window.widget", or "__.widget" when the window is gone
        void setText(const QString& text) const;

        QString parentName;
        QString name;
        QString sourceText; // as collected: every translation starts from it
        bool isToolTip = false;
    };

    ZVRichTextCollector();

    static void update(QWidget* widget);
    static void addHtmlWidget(QWidget* widget, QWidget* window, bool isToolTip);
    static void clearHtmlWidgets();
    // Replaces appDataPath() + "Zyvane_dx/htmlTextsToTranslate.json".
    static void writeTranslatebleText();
    // Once per language: each text rebuilt from its source with its runs translated in context "Rich".
    static void updateWithTranslated();
    static QString translationSourcePath();

    bool contains(const QWidget* widget) const;
    QString toJson() const;

    QList<HtmlWidget> htmlWidgets;
    const char* noopPrefix;

    static ZVRichTextCollector* instance;
    static QString currentLangId;
};

extern ZVRichTextCollector richTextCollector;
