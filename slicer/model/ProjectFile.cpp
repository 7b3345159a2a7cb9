#include "slicer/model/ProjectFile.h"

#include "common/utils.h"
#include "common/wholefile.h"
#include "slicer/model/Project.h"

#include <QBuffer>
#include <QHash>
#include <QSet>

void initDataStream(QDataStream& s)
{
    s.setVersion(QDataStream::Qt_5_1);
    s.setByteOrder(QDataStream::LittleEndian);
    s.setFloatingPointPrecision(QDataStream::SinglePrecision);
}

namespace {

QDataStream& operator<<(QDataStream& s, const V3f& p) { return s << p.x << p.y << p.z; }
QDataStream& operator>>(QDataStream& s, V3f& p) { return s >> p.x >> p.y >> p.z; }

[[noreturn]] void corrupt() { raiseError("The file is truncated or damaged."); }

// Smallest stored size of an object record per version: name length, matrix, two flags, colours,
// tool head, mesh reference, reserved word.
qint64 minObjectRecord(int version) { return 4 + 64 + 2 + (version >= 2 ? 8 : 0) + (version >= 3 ? 4 : 0) + 8; }

struct StagedObj
{
    QString name;
    M44f matrix;
    bool selected = false;
    bool hidden = false;
    quint32 color = 0x00CCCCCC;
    quint32 selectedColor = 0x003FBEF2;
    qint32 toolHead = 0;
    int newMesh = -1; // index into the image's meshes, or -1 for a cached mesh
    Faces* cached = nullptr;
};

} // namespace

QDataStream& operator<<(QDataStream& s, const SupportBar& bar)
{
    s << bar.a << bar.b << bar.thickness;
    for (const V3f& p : bar.footQuad)
        s << p;
    for (const V3f& p : bar.headQuad)
        s << p;
    return s << bar.footContact << bar.headContact << bar.tipLength;
}

QDataStream& operator>>(QDataStream& s, SupportBar& bar)
{
    s >> bar.a >> bar.b >> bar.thickness;
    for (V3f& p : bar.footQuad)
        s >> p;
    for (V3f& p : bar.headQuad)
        s >> p;
    return s >> bar.footContact >> bar.headContact >> bar.tipLength;
}

QByteArray Project::saveToStr(bool crcOnly) const
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    initDataStream(s);
    s << projectSignature << qint32(objects.size());
    QSet<quint32> stored;
    for (const Obj& o : objects) {
        s << o.name << o.matrix << o.selected << o.hidden << o.color << o.selectedColor << o.toolHead;
        const quint32 key = o.faces->crc;
        if (crcOnly || (key != 0 && stored.contains(key))) {
            s << key;
        } else {
            // An empty mesh (key 0) cannot be referred to: it is stored at every object using it.
            if (key != 0)
                stored.insert(key);
            s << quint32(0) << *o.faces;
        }
        s << quint32(0);
    }
    s << qint32(supportBars.size());
    for (const SupportBar& bar : supportBars)
        s << bar;
    s << qint32(supportBars.size());
    for (const SupportBar& bar : supportBars) {
        qint32 owner = -1;
        for (int i = 0; i < objects.size(); ++i) {
            if (objects[i].uid == bar.ownerId) {
                owner = i;
                break;
            }
        }
        s << owner;
    }
    s << quint32(extraData.size());
    for (auto it = extraData.constEnd(); it != extraData.constBegin();) {
        --it;
        s << it.key() << it.value();
    }
    return out;
}

void Project::loadFromStr(const QByteArray& image, bool crcOnly) { loadImage(image, crcOnly, false, false); }

void Project::loadFromFile(const QString& path) { loadImage(fileRead(path, true), false, true, true); }

void Project::loadFromFileImage(const QByteArray& image, bool freshCache) { loadImage(image, false, true, freshCache); }

bool Project::saveToFile(const QString& path, QString* error) const
{
    QString why;
    if (writeWholeFile(path, saveToStr(false), &why, false))
        return true;
    if (error)
        *error = QString("Could not save the project \"%1\": %2").arg(path, why);
    return false;
}

// Reads the whole image into staging records first and changes the project only once all of it
// has been read and checked: a bad image leaves the project, its bars and its cache as they were.
//
// A file is checked for everything a sound one always is, and refused in the user's words: a damaged
// byte mostly reads as a plausible field, and this is what catches it before Ctrl+S writes the wreck back
// under the user's name. The program's own images (snapshots, the previews' copies) stay unchecked beyond
// what makes them safe to read, with the diagnosis of their fault in the message: they never left memory,
// and a scene the program made must always return.
void Project::loadImage(const QByteArray& image, bool crcOnly, bool fromFile, bool freshCache)
{
    QBuffer buffer;
    buffer.setData(image);
    buffer.open(QIODevice::ReadOnly);
    QDataStream s(&buffer);
    initDataStream(s);
    auto ok = [&] { return s.status() == QDataStream::Ok; };
    auto fits
        = [&](qint64 count, qint64 recordSize) { return count >= 0 && count * recordSize <= buffer.bytesAvailable(); };
    auto soundIfFile = [&](bool sound) {
        if (fromFile && !sound)
            corrupt();
    };
    // A file says only that it is damaged; the program's own image says what is wrong with it.
    auto refuse = [&](const QString& fault) {
        soundIfFile(false);
        raiseError(fault);
    };
    // QDataStream writes a bool as the byte 0 or 1.
    auto isFlag = [](quint8 byte) { return byte <= 1; };

    quint32 signature = 0;
    s >> signature;
    if (!ok())
        corrupt();
    const quint32 version = signature - projectSignatureBase;
    if (version > 3)
        raiseError("The file is not a Zyvane project, or one of a newer version.");

    qint32 objectCount = 0;
    s >> objectCount;
    if (!ok() || !fits(objectCount, minObjectRecord(int(version))))
        corrupt();

    QVector<StagedObj> staged;
    QVector<Faces> meshes; // mesh records of this image
    QHash<quint32, int> meshByCrc; // the first record of each CRC
    for (int i = 0; i < objectCount; ++i) {
        StagedObj o;
        quint32 ref = 0, reserved = 0;
        quint8 selected = 0, hidden = 0;
        s >> o.name >> o.matrix >> selected >> hidden;
        o.selected = selected != 0;
        o.hidden = hidden != 0;
        if (version >= 2)
            s >> o.color >> o.selectedColor;
        if (version >= 3)
            s >> o.toolHead;
        s >> ref;
        if (!ok())
            corrupt();
        if (o.toolHead != 0 && o.toolHead != 1)
            corrupt();
        soundIfFile(isFlag(selected) && isFlag(hidden));
        if (!allFinite(o.matrix.e, 16))
            refuse(
                QString("The matrix of object %1 (\"%2\") holds a number that is not finite.").arg(i + 1).arg(o.name));
        if (crcOnly) {
            o.cached = facesCache.find(ref);
            // Key 0 is the empty mesh, which an image may name without the cache ever holding it.
            if (!o.cached && ref == 0)
                o.cached = &nullFaces;
        } else if (ref == 0) {
            Faces m;
            s >> m;
            if (!ok())
                corrupt();
            soundIfFile(plausibleCorners(m.faces));
            checkFiniteCorners(m.faces, QString("The mesh of object %1 (\"%2\")").arg(i + 1).arg(o.name));
            const quint32 crc = m.calcCrc();
            if (!meshByCrc.contains(crc))
                meshByCrc.insert(crc, meshes.size());
            o.newMesh = meshes.size();
            meshes.append(m);
        } else if (meshByCrc.contains(ref)) {
            o.newMesh = meshByCrc.value(ref);
        } else if (!fromFile) {
            o.cached = facesCache.find(ref);
        }
        // A file names only meshes it holds itself: another name is a damaged byte. A snapshot names the
        // cache's meshes, and one missing there is the program's own fault.
        if (o.newMesh < 0 && !o.cached)
            refuse("FacesCache: FATAL error, hash not found.");
        // Where the object stands, not only its mesh: a damaged matrix places a sound mesh out of reach.
        if (fromFile)
            soundIfFile(withinReach(meshes[o.newMesh].AABB(), o.matrix));
        s >> reserved;
        if (!ok())
            corrupt();
        soundIfFile(reserved == 0);
        staged.append(o);
    }

    // Packed blocks now, while failing still leaves the project alone (non-finite corners fail).
    for (Faces& m : meshes)
        m.makeCmbListIfNeeded();
    for (StagedObj& o : staged)
        if (o.cached)
            o.cached->makeCmbListIfNeeded();

    qint32 barCount = 0;
    s >> barCount;
    if (!ok() || !fits(barCount, version == 0 ? 28 : 130))
        corrupt();
    QVector<SupportBar> bars(barCount);
    for (SupportBar& bar : bars) {
        if (version == 0) {
            s >> bar.a >> bar.b >> bar.thickness;
            SupportBar::squareQuad(bar.a, bar.thickness, bar.footQuad);
            SupportBar::squareQuad(bar.b, bar.thickness, bar.headQuad);
        } else {
            s >> bar;
        }
        if (!ok())
            corrupt();
        if (version > 0) {
            // The contact flags, as stored before they became bools, lead the record's last six bytes.
            const char* flags = image.constData() + buffer.pos() - 6;
            soundIfFile(isFlag(quint8(flags[0])) && isFlag(quint8(flags[1])));
        }
        // Ends, quads, thickness and tip: a NaN end escapes the bed check.
        float values[3 + 3 + 1 + 12 + 12 + 1] = {bar.a.x, bar.a.y, bar.a.z, bar.b.x, bar.b.y, bar.b.z, bar.thickness};
        for (int q = 0; q < 4; ++q)
            for (int k = 0; k < 3; ++k) {
                values[7 + 3 * q + k] = bar.footQuad[q][k];
                values[19 + 3 * q + k] = bar.headQuad[q][k];
            }
        values[31] = bar.tipLength;
        soundIfFile(allPlausible(values, 32));
        if (!allFinite(values, 32))
            raiseError(QString("Support bar %1 (from %2, %3, %4 to %5, %6, %7) holds a number "
                               "that is not finite.")
                           .arg(int(&bar - bars.data()) + 1)
                           .arg(double(bar.a.x))
                           .arg(double(bar.a.y))
                           .arg(double(bar.a.z))
                           .arg(double(bar.b.x))
                           .arg(double(bar.b.y))
                           .arg(double(bar.b.z)));
    }

    QVector<qint32> owners;
    if (version == 1 || version == 3) {
        qint32 ownerCount = 0;
        s >> ownerCount;
        if (!ok() || !fits(ownerCount, 4))
            corrupt();
        // One owner per bar, each an object of the image or none.
        soundIfFile(ownerCount == barCount);
        owners.resize(ownerCount);
        for (qint32& k : owners) {
            s >> k;
            soundIfFile(k >= -1 && k < objectCount);
        }
        if (!ok())
            corrupt();
    }

    QMap<QByteArray, QByteArray> extra;
    if (version >= 1) {
        quint32 entryCount = 0;
        s >> entryCount;
        if (!ok() || !fits(entryCount, 8))
            corrupt();
        for (quint32 i = 0; i < entryCount; ++i) {
            QByteArray key, value;
            s >> key >> value;
            if (!ok())
                corrupt();
            soundIfFile(extra.isEmpty() || !(extra.firstKey() < key));
            // Entries arrive greatest key first; each goes in front of equal keys, as the map holds them.
            QT_WARNING_PUSH
            QT_WARNING_DISABLE_DEPRECATED
            extra.insertMulti(key, value);
            QT_WARNING_POP
        }
    }

    soundIfFile(buffer.atEnd());

    // Commit: nothing below fails on a well-formed image.
    objects.clear();
    supportBars.clear();
    supportFacesValid = false;
    extraData.clear();
    if (freshCache)
        facesCache.reset();
    QVector<Faces*> inserted;
    inserted.reserve(meshes.size());
    for (Faces& m : meshes)
        inserted.append(facesCache.insert(m));
    for (const StagedObj& so : staged) {
        objects.append(Obj(&facesCache));
        Obj& o = objects.last();
        o.name = so.name;
        o.matrix = so.matrix;
        o.startMatrix = so.matrix;
        o.animMatrix = so.matrix;
        o.selected = so.selected;
        o.hidden = so.hidden;
        o.color = so.color;
        o.selectedColor = so.selectedColor;
        o.toolHead = so.toolHead;
        o.faces = so.newMesh >= 0 ? inserted[so.newMesh] : so.cached;
        o.invalidate();
    }
    updateObjNames();
    for (int k = 0; k < bars.size(); ++k) {
        SupportBar& bar = bars[k];
        const qint32 owner = k < owners.size() ? owners[k] : -1;
        // A bar whose owner is not in the image stays, without an owner.
        if (owner >= 0 && owner < objects.size()) {
            bar.ownerId = objects[owner].uid;
            bar.ownerMatrix = objects[owner].matrix;
        }
        bar.rebuild();
        supportBars.append(bar);
    }
    supportFacesValid = false;
    extraData = extra;
    if (loadedCallback)
        loadedCallback();
}
