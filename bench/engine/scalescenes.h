#pragma once
// Generated scenes that grow in one direction only: a plate held up by a square grid of support bars
// (the work grows with the bar count, the layer count stays) and a thin column of many layers (the work
// grows with the layer count, each layer stays tiny). Built from the engine suite's fixtures.

#include "slicer/params/PrinterPreset.h"
#include "tests/slicer/engine/enginetest.h"

#include <cmath>

namespace scalescenes {

// A 400 mm square bed, tall enough for height mm of model.
inline PrinterPreset tallBed(float height)
{
    PrinterPreset preset;
    preset.width = preset.depth = 400;
    preset.height = height;
    preset.widthDirection = 1;
    preset.depthDirection = -1;
    preset.setOrigin(0, 0, 0, 0, 0, 0);
    return preset;
}

// A 1 mm plate at 4 mm over a side x side grid of 1 mm bars, 3 mm apart; plate holds the plate's mesh,
// which must outlive the scene. With lean, every bar leans by its own fixed offset, so that its sections
// are parallelograms whose sides are off the axes.
inline void barPlate(SliceScene& scene, Faces& plate, int side, bool lean = false)
{
    const float pitch = 3, h = 4, half = pitch * float(side) / 2;
    plate = boxMesh({-half, h, -half}, {half, h + 1, half});
    scene.objects.append(sceneObject(&plate, 1));
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            const float x = -half + pitch * (float(i) + 0.5f), z = -half + pitch * (float(j) + 0.5f);
            const float dx = lean ? 0.3f * std::sin(float(i * 7 + j * 3)) : 0.0f;
            const float dz = lean ? 0.3f * std::cos(float(i * 5 + j * 11)) : 0.0f;
            const SupportBar real(V3f(x, 0, z), V3f(x + dx, h, z + dz), {}, 1, 0.4f);
            scene.supportBars.append(SceneSupportBar::of(real, 1));
        }
}

// A 2 mm square column of height mm; mesh must outlive the scene.
inline void column(SliceScene& scene, Faces& mesh, float height)
{
    mesh = boxMesh({-1, 0, -1}, {1, height, 1});
    scene.objects.append(sceneObject(&mesh, 1));
}

} // namespace scalescenes
