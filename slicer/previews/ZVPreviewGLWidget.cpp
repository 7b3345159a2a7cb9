#include "slicer/previews/ZVPreviewGLWidget.h"

ZVPreviewGLWidget::ZVPreviewGLWidget(QWidget* parent)
    : QOpenGLWidget(parent)
{
}
