#pragma once

#include <QGroupBox>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QStringList>

#include <functional>

class SlicerParams;

// The preview-and-hint pane of the slicing settings dialog, known program-wide as the one pane. It watches
// the dialog's settings widgets: every change it sees goes to the slicing-preset store as the current
// settings, and the focused widget decides which hint and preview are due. The live previews themselves are
// not drawn yet; startSlice only records the request.
class ZVPreviewManager : public QGroupBox
{
    Q_OBJECT

public:
    explicit ZVPreviewManager(QWidget* parent = nullptr);
    ~ZVPreviewManager() override;

    // The pane of the open slicing dialog; null when none exists.
    static ZVPreviewManager* instance;

    // ---- Set by the owning dialog ----
    // The settings its widgets show, and the refresh of its preset row after the store took them.
    std::function<SlicerParams()> currentParams;
    std::function<void()> presetListChanged;
    std::function<void(bool)> setLoadPresetEnabled;
    std::function<void()> sizeWindow; // first sizing when no geometry was stored
    // The settings widgets, each with the setting key it edits; their change signals are watched.
    void watch(const QList<QPair<QString, QWidget*>>& keyedWidgets);

    // Hides QObject::blockSignals on purpose: silences every watched widget (and a table's model), so
    // values set in between start no rule, no store update and no preview.
    void blockSignals(bool block);

    // Marks each watched widget whose value differs from the selected slicing preset, tints the tab
    // titles holding one, and tells the dialog whether its Load button has anything to load.
    void colorizeChanges();

    // ---- Hints ----
    // The hint of the key, or of the current field when the key is empty; clears hintRefresh.
    QString getHint(const QString& key = QString());
    QString currentField; // the key of the settings widget that last took the focus
    bool hintRefresh = false; // a new hint is due
    bool previewChanged = false; // the preview view changed since the dialog's last look

    // ---- Previews ----
    void startSlice();
    int sliceRequests = 0; // preview slices asked for since the pane was built

    // Stores the dialog's geometry and splitter states (and, with the previews, edited hints and
    // recipes); the dialog calls it once on its way out.
    void set(bool store);
    void storePositions() const;
    void restorePositions();

    static QStringList printOrderModeTitles();

private:
    void onWatchedChanged();
    void onFocusChanged(QWidget* old, QWidget* now);
    QString keyOf(const QWidget* w) const;

    QList<QPair<QString, QPointer<QWidget>>> watched;
    bool positionsRestored = false;

protected:
    void showEvent(QShowEvent* event) override;
};
