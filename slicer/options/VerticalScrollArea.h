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
    // As wide as the content needs beside the scroll bar. Done on each resize of the content, and by a window
    // for the pages of its tab widgets that were not shown yet, so that the widest page widens it from the start.
    void fitWidthToContent();

    // Moves the page's layout, with its widgets, onto a content widget in a new scroll area that fills the
    // page: a long page then scrolls instead of making its window taller than the screen. The page stays
    // where it is (a tab keeps its page) and its widgets keep their names.
    static VerticalScrollArea* wrapPage(QWidget* page);
};
