/*
 * Builds the stack of layers with its section-plane parameters and answers questions about single
 * layers: a copy reduced to one print head, whether heads are mixed, a picture of the contours.
 * Layers::initialize has to run first, because it gives each layer the scene pointer and index
 * that toImage and isLast depend on. A Layer has no head of its own; the head is carried by
 * outlines, island paths and polylines, so setHead writes all three.
 */
#include "slicer/engine/Layers.h"

#include "slicer/engine/SliceScene.h"

#include <QPainter>
#include <QPen>
#include <QSet>

#include <cmath>

Layer Layer::getHeadLayer(int head) const
{
    Layer r;
    r.scene = scene;
    r.index = index;
    r.z = z;
    r.height = height;
    r.vlhIgnored = vlhIgnored;
    r.steepness = steepness;
    for (const Island& island : islands) {
        if (island.paths.empty())
            continue;
        // Either match is enough: an island whose first path has head 0 and whose outline has head
        // 1 goes into the copies of both heads.
        if (island.paths.front().head == head || (island.outline && island.outline->head == head))
            r.islands.append(island);
    }
    for (const PolyLine& pl : polyLines)
        if (pl.head == head)
            r.polyLines.push_back(pl);
    return r;
}

void Layer::setHead(int head)
{
    for (Island& island : islands) {
        if (island.outline)
            island.outline->head = head;
        for (PolyLine& pl : island.paths)
            pl.head = head;
    }
    for (PolyLine& pl : polyLines)
        pl.head = head;
}

bool Layer::hasMoreHead() const
{
    QSet<int> heads;
    for (const Island& island : islands)
        for (const PolyLine& pl : island.paths)
            heads.insert(pl.head);
    for (const PolyLine& pl : polyLines)
        heads.insert(pl.head);
    return heads.size() > 1;
}

QImage Layer::toImage() const
{
    if (!scene)
        return {};
    const TarnAABBox2 fp = scene->sliceFootprint;
    // Eight pixels per mm, rounded: a 10 by 5 mm footprint gives 80 by 40 pixels.
    const int w = int(std::lround((fp.max.x - fp.min.x) * 8));
    const int h = int(std::lround((fp.max.y - fp.min.y) * 8));
    QImage img(std::max(w, 0), std::max(h, 0), QImage::Format_ARGB32);
    img.fill(0);
    if (img.isNull())
        return img;
    QPainter painter(&img);
    painter.scale(8, 8);
    painter.translate(-fp.min.x, -fp.min.y);
    auto draw = [&](const Seg2fVect& list, QRgb color) {
        // The cosmetic pen stays one pixel wide despite the scale of 8. fromRgb ignores the alpha
        // bits, so the colours passed below draw opaque.
        QPen pen(QColor::fromRgb(color), 0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        pen.setCosmetic(true);
        painter.setPen(pen);
        for (const Seg2f& s : list)
            painter.drawLine(QPointF(s.a.x, s.a.y), QPointF(s.b.x, s.b.y));
    };
    draw(segs, 0xffffff);
    draw(supportSegs, 0xff00ff);
    draw(supportTouchSegs, 0x0000ff);
    return img;
}

bool Layer::isLast() const { return scene && scene->layerStack.count() == index + 1; }

void Layers::initialize(SliceScene* scene, int count, float bottom_, float firstLayerHeight_, float layerHeight_)
{
    layers.clear();
    layers.reserve(std::max(count, 0));
    bottom = bottom_;
    layerHeight = layerHeight_;
    invLayerHeight = 1.0f / layerHeight_;
    firstLayerHeight = firstLayerHeight_;
    const float d = firstLayerHeight_ - 0.5f * layerHeight_;
    // Plane 0 lies half a pitch below the top of layer 0: heights 0.3 and 0.2 give 0.2. A first
    // layer of half a pitch or less would put it on or under the bottom, so a tiny positive offset
    // replaces it.
    firstPlaneOffset = (d > 0 || std::isnan(d)) ? d : 1.1920929e-7f;
    const float base = firstLayerHeight_ + bottom_;
    for (int i = 0; i < count; ++i) {
        Layer l;
        l.scene = scene;
        l.index = i;
        l.z = float(i) * layerHeight_ + base;
        l.height = i == 0 ? firstLayerHeight_ : layerHeight_;
        layers.append(l);
    }
}

void Layers::removeLastEmptyLayer()
{
    if (layers.isEmpty())
        return;
    const Layer& top = layers.last();
    if (top.segs.isEmpty() && top.supportSegs.isEmpty() && top.supportTouchSegs.isEmpty())
        layers.removeLast();
}
