#pragma once
// The compiled-in preview recipes: the last source of the preview pane, asked only when neither the
// settings nor the shipped resource hold recipes. Cameras and section settings are kept in their older
// Base64 forms (Camera::save and IntersectSettings::save JSON).

#include "slicer/previews/Preview.h"

#include <QByteArray>
#include <QMap>
#include <array>

class PreviewList
{
public:
    PreviewList();
    // A copy of the key's recipe (exact, case-sensitive); the empty recipe for any other key.
    Preview get(QByteArray key) const;

    // Base64 of the older camera JSON ("center0".."center2", "eye0".."eye15", "fovy" 60).
    static QByteArray cameraText(const std::array<float, 3>& centre, const std::array<float, 16>& eye);
    // Base64 of the older per-axis section JSON.
    static QByteArray sectionText(bool enabled, const std::array<float, 3>& pos, const std::array<int, 3>& side);

private:
    QMap<QByteArray, Preview> m_list;
};

extern const PreviewList previewList;
// The speed visualisation's starting camera (its other fields are not read).
extern const Preview pvSpeed;
