#pragma once
// Generated scenes that grow in one direction only: a plate held up by a square grid of support bars
// (the work grows with the bar count, the layer count stays), a plate held up by many bars at one spot,
// many small cubes side by side or all at one place, copies of one cube or one bar stacked exactly, and a
// thin column of many layers (the work grows with the layer count, each layer stays tiny). Built from the engine suite's fixtures.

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

// A 1 mm plate at 4 mm over count bars of 1 mm standing at one spot under its middle, each leaning by
// its own small offset, so that the bars' sections overlap and cross one another in every layer.
inline void barsAtOneSpot(SliceScene& scene, Faces& plate, int count)
{
    const float h = 4;
    plate = boxMesh({-10, h, -10}, {10, h + 1, 10});
    scene.objects.append(sceneObject(&plate, 1));
    for (int i = 0; i < count; ++i) {
        const float dx = 0.5f * std::sin(float(i) * 0.7f), dz = 0.5f * std::cos(float(i) * 1.3f);
        const SupportBar real(V3f(dx, 0, dz), V3f(-dx, h, -dz), {}, 1, 0.4f);
        scene.supportBars.append(SceneSupportBar::of(real, 1));
    }
}

// count objects of one shared 6 mm cube (cube must outlive the scene). Spread, they stand 8 mm apart on
// a square grid; stacked, they all stand at one place, each turned about the vertical by its own angle,
// so that their outlines overlap and cross in every layer.
inline void manyCubes(SliceScene& scene, Faces& cube, int count, bool stacked)
{
    cube = boxMesh({-3, 0, -3}, {3, 6, 3});
    const int side = int(std::ceil(std::sqrt(double(count))));
    for (int i = 0; i < count; ++i) {
        SceneObject o = sceneObject(&cube, quint32(i + 1));
        if (stacked) {
            const float a = 0.37f * float(i);
            o.matrix.e[0] = o.matrix.e[10] = std::cos(a);
            o.matrix.e[8] = std::sin(a);
            o.matrix.e[2] = -std::sin(a);
        } else {
            o.matrix.e[12] = 8 * (float(i % side) - float(side) / 2);
            o.matrix.e[14] = 8 * (float(i / side) - float(side) / 2);
        }
        scene.objects.append(o);
    }
}

// count objects of one shared 20 mm cube (cube must outlive the scene), all at exactly one place: every
// layer holds the same outline count times over.
inline void coincidentCubes(SliceScene& scene, Faces& cube, int count)
{
    cube = boxMesh({-10, 0, -10}, {10, 20, 10});
    for (int i = 0; i < count; ++i)
        scene.objects.append(sceneObject(&cube, quint32(i + 1)));
}

// A 1 mm plate at 4 mm over count bars of 1 mm that are all one bar: the same ends at one spot under its
// middle. plate must outlive the scene.
inline void identicalBars(SliceScene& scene, Faces& plate, int count)
{
    const float h = 4;
    plate = boxMesh({-10, h, -10}, {10, h + 1, 10});
    scene.objects.append(sceneObject(&plate, 1));
    const SupportBar real(V3f(0, 0, 0), V3f(0.5f, h, 0.25f), {}, 1, 0.4f);
    for (int i = 0; i < count; ++i)
        scene.supportBars.append(SceneSupportBar::of(real, 1));
}

// A 2 mm square column of height mm; mesh must outlive the scene.
inline void column(SliceScene& scene, Faces& mesh, float height)
{
    mesh = boxMesh({-1, 0, -1}, {1, height, 1});
    scene.objects.append(sceneObject(&mesh, 1));
}

} // namespace scalescenes
