#pragma once
// The previews store of the preview pane: one recipe per field key, read from the settings, the shipped
// resource or the compiled-in list, and written back as previews JSON.

#include "slicer/previews/Preview.h"

#include <QHash>
#include <QString>

class QLabel;
class QObject;
class QWidget;
struct PrinterPreset;

struct PreviewItem
{
    Preview preview;
    QWidget* widget = nullptr; // the settings widget of the key, not owned; null for keys only read from text
    QLabel* label = nullptr; // the label beside the widget
    QString caption; // the field's display name
};

class PreviewStore
{
public:
    QHash<QString, PreviewItem> previews;

    // Merges a previews JSON text: text that is not a JSON object, and members that are not objects,
    // change nothing; keys the text does not name keep their recipes and items keep widget and caption.
    void fromJson(const QString& text);
    // Indented previews JSON of every item with a widget, except the pane's own and the preview editor's.
    QString toJson(const QObject* pane) const;
    // A copy of the key's recipe; an absent key is inserted with the empty recipe.
    Preview getPreview(const QString& key);

    // The load order when the pane is shown: the settings text "Previews" unless it is "EMPTY", else the
    // resource "DefaultPreviews.json" when it holds bytes, else the compiled-in list for every known key
    // (printer gives the axis directions its older section settings are turned by).
    void load(const PrinterPreset& printer);
    void loadFromList(const PrinterPreset& printer);
};
