#pragma once

#include <QGroupBox>

// The preview-and-hint pane of the slicing settings dialog. For now only what the dialog's form needs: the
// group box that holds the preview view, known program-wide as the one pane.
class ZVPreviewManager : public QGroupBox
{
    Q_OBJECT

public:
    explicit ZVPreviewManager(QWidget* parent = nullptr);
    ~ZVPreviewManager() override;

    // The pane of the open slicing dialog; null when none exists.
    static ZVPreviewManager* instance;
};
