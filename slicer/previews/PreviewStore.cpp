/*
 * Fills the store's recipes from one of three sources and writes them back as text. load picks the
 * source: the stored settings text, else the shipped resource, else the compiled-in list. The two
 * text sources go through fromJson, which may add keys; the list path only rewrites items already
 * in the map, so the fields must have been entered before load runs. toJson leaves out items
 * without a widget, so a key known only from text is not written back.
 */
#include "slicer/previews/PreviewStore.h"

#include "common/utils.h"
#include "common/zvsettings.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/previews/PreviewList.h"
#include "slicer/render/Camera.h"
#include "slicer/render/ClipPlane.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// JSON numbers beyond int (or not finite) are clamped instead of converted with undefined results.
int intOf(const QVariant& v)
{
    // Strings, booleans and invalid variants take Qt's own conversion: "9" gives 9 and a missing
    // member gives 0. The rest is read as a double and clamped below.
    if (v.type() == QVariant::String || v.type() == QVariant::Bool || !v.isValid())
        return v.toInt();
    const double d = v.toDouble();
    if (!std::isfinite(d))
        return 0;
    // A double holds both int limits exactly, so the cast stays in range: 3e9 becomes 2147483647.
    return int(std::clamp(d, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}
} // namespace

void PreviewStore::fromJson(const QString& text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        // A member that is not an object would wipe a recipe that the text never meant to touch.
        if (!it.value().isObject())
            continue;
        const QVariantMap m = it.value().toObject().toVariantMap();
        // Each field below is overwritten, so a member the object leaves out becomes empty, 0 or
        // false instead of keeping its old value.
        Preview& p = previews[it.key()].preview;
        p.objName = m.value("objName").toString().toUtf8();
        p.gcodeStyle = intOf(m.value("gcodeStyle"));
        // gcodeStyle must be read before this, because it decides how segTypes is stored: as a
        // name for colouring 1, as a number for the others.
        if (p.gcodeStyle == 0)
            p.segTypes = 0;
        else if (p.gcodeStyle == 1)
            p.segTypes = segTypeFromName(m.value("segTypes").toString());
        else
            p.segTypes = intOf(m.value("segTypes"));
        p.topLayer = intOf(m.value("topLayer"));
        p.cam = m.value("cam").toString().toUtf8();
        p.is = m.value("is").toString().toUtf8();
        p.showTravels = m.value("showTravels").toBool();
        p.dualHead = intOf(m.value("dualHead"));
    }
}

QString PreviewStore::toJson(const QObject* pane) const
{
    QVariantMap all;
    for (auto it = previews.cbegin(); it != previews.cend(); ++it) {
        const QWidget* w = it.value().widget;
        if (!w || w == pane)
            continue;
        const QObject* grandParent = w->parent() ? w->parent()->parent() : nullptr;
        if (grandParent && grandParent->objectName() == "ZVPreviewEditor")
            continue;
        all[it.key()] = toVariantMap(it.value().preview);
    }
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(all)).toJson(QJsonDocument::Indented));
}

Preview PreviewStore::getPreview(const QString& key) { return previews[key].preview; }

void PreviewStore::load(const PrinterPreset& printer)
{
    // A missing setting and a stored "EMPTY" are treated alike. Any other text ends the load here,
    // even one that fromJson cannot parse.
    const QString stored = theSettings.value("Previews", "EMPTY").toString();
    if (stored != "EMPTY") {
        fromJson(stored);
        return;
    }
    const QByteArray res = resRead("DefaultPreviews.json", false);
    if (!res.isEmpty()) {
        // The text ends at the first NUL byte, since the JSON parser rejects bytes that follow the
        // closing brace.
        const int nul = res.indexOf('\0');
        fromJson(QString::fromUtf8(nul < 0 ? res : res.left(nul)));
        return;
    }
    loadFromList(printer);
}

namespace {
// The recipe a key without a compiled-in one shows: the skirt around the circle.
Preview fallbackPreview()
{
    Preview p;
    p.objName = "circle";
    p.segTypes = 9;
    p.topLayer = 10;
    p.gcodeStyle = 1;
    p.cam = PreviewList::cameraText({-3.0360f, 0.2263f, -4.2618f},
        {0.0036f, 0.0000f, -1.0000f, 0, 0.9987f, 0.0512f, 0.0036f, 0, 0.0512f, -0.9987f, 0.0002f, 0, -6.3003f, 36.5400f,
            -1.1671f, 1});
    return p;
}
} // namespace

void PreviewStore::loadFromList(const PrinterPreset& printer)
{
    for (auto it = previews.begin(); it != previews.end(); ++it) {
        Preview p = previewList.get(it.key().toUtf8());
        if (p.objName.isEmpty())
            p = fallbackPreview();
        // The recipe's camera arrives as base64 and is kept as camera JSON. The fallback recipe
        // passes through here too, so its camera has to be in the same encoded form.
        Camera camera;
        camera.reset(true);
        camera.load(QByteArray::fromBase64(p.cam));
        p.cam = camera.toJson().toUtf8();
        if (!p.is.isEmpty()) {
            IntersectSettings sections;
            sections.load(QByteArray::fromBase64(p.is));
            // The quotients are whole-number truncations; a printer without directions gives 0, not a fault.
            auto quotient = [](int side, float dir) { return dir != 0 ? float(int(float(side) / dir)) : 0.f; };
            ClipPlaneSettings plane;
            plane.point = V3f(0, 0, 0);
            plane.side = V3f(0, 0, -1);
            // The second and third axes swap places. For example side[1] = 1 with depthDirection
            // -1 gives the quotient -1 and so 1 as the last component.
            plane.normal = V3f(quotient(sections.side[0], printer.widthDirection), float(sections.side[2]),
                -quotient(sections.side[1], printer.depthDirection));
            p.is = plane.toJson().toUtf8();
        }
        it.value().preview = p;
    }
}
