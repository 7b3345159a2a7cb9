#include "slicer/previews/PreviewSlicer.h"

PreviewSlicer previewSlicer;
