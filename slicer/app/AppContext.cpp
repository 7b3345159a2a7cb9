/*
 * Binds a context's references to the program-wide objects; :: reaches a global that its member's
 * name would hide.
 */
#include "slicer/app/AppContext.h"

#include "common/zvsettings.h"
#include "slicer/engine/Slice.h"
#include "slicer/previews/PreviewSlicer.h"

AppContext::AppContext()
    : settings(theSettings)
    , formState(ini)
    , commands(theSettings)
    , currentSlicer(::currentSlicer)
    , previewSlicer(::previewSlicer)
{
}

AppContext::~AppContext() = default;
