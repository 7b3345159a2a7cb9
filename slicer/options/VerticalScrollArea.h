#pragma once
// A scroll area that never scrolls sideways: it keeps itself as wide as its content, and can for a moment
// grow to the content's full height so that a dialog opens tall enough, then be shrunk again.

#include <QScrollArea>

class VerticalScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit VerticalScrollArea(QWidget* parent = nullptr);

    // Tall enough for the content, unless that takes more than three quarters of the screen height.
    void activateExpansion(int screenHeight);
    void deactivateExpansion();

    bool eventFilter(QObject* object, QEvent* event) override;
};
