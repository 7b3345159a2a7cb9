#pragma once

#include <QOpenGLWidget>

// The small OpenGL view of a setting's live preview. For now it only takes its place in the slicing dialog;
// it draws nothing, so the dialog also opens where no GL context can be made.
class ZVPreviewGLWidget : public QOpenGLWidget
{
    Q_OBJECT

public:
    explicit ZVPreviewGLWidget(QWidget* parent = nullptr);
};
