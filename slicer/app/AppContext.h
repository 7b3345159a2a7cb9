#pragma once
// What the windows of one slicer run share, made once by the program's start-up and handed to the main
// window: the settings stores, the keyboard-command registry, the slicing gate and the background preview
// slicer. The stores, the gate and the preview slicer are the program-wide objects that keep their names
// (theSettings, ini, currentSlicer and cancelSlice, previewSlicer); the context names them for the windows
// and owns what is new to a run, the command registry. A main window made without a context makes its
// own. GUI thread only; the gate's members are atomics that any thread may read.

#include "slicer/commands/CommandRegistry.h"

#include <atomic>

struct Ini;
class Slicer;
class ZVPreviewSlicer;
class ZVSettings;

class AppContext
{
public:
    AppContext(); // over the program's stores, gate and preview slicer
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    ZVSettings& settings; // the settings file
    Ini& formState; // the windows' state inside it
    // Filled by the main window's command table; its handlers reach that window, so one main window at a
    // time uses a context.
    CommandRegistry commands;
    std::atomic<Slicer*>& currentSlicer; // the slicing gate's running job; cancelled through cancelSlice
    ZVPreviewSlicer& previewSlicer;
};
