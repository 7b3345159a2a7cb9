#include "slicer/previews/ZVPreviewManager.h"

ZVPreviewManager* ZVPreviewManager::instance = nullptr;

ZVPreviewManager::ZVPreviewManager(QWidget* parent)
    : QGroupBox(parent)
{
    instance = this;
}

ZVPreviewManager::~ZVPreviewManager()
{
    if (instance == this)
        instance = nullptr;
}
