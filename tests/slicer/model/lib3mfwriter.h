/*
 * Two routes put a 3MF file on disk. One feeds vertices and index triples through lib3mf's model,
 * mesh, build item and writer handles; the other zips a model document supplied by the caller
 * together with fixed content-type and relationship parts, without looking at the XML. A third
 * helper wraps vertex and triangle elements into such a document, ready for the raw route. Both
 * writers report failure by returning false.
 */
#pragma once
// Writes 3MF fixtures with lib3mf itself, and a raw variant for input lib3mf would not write.

#include "slicer/model/Faces.h"

#include <QString>
#include <QVector>

#include <Model/COM/NMR_DLLInterfaces.h>

struct Object3MF
{
    QVector<V3f> vertices;
    // Entries are positions in this object's own vertices. write3MF passes them on unchecked, so
    // judging a bad index is left to lib3mf.
    QVector<QVector<int>> triangles; // three indices each
};

// True when lib3mf accepted and wrote the objects.
inline bool write3MF(const QString& path, const QVector<Object3MF>& objects)
{
    NMR::PLib3MFModel* model = nullptr;
    if (NMR::lib3mf_createmodel(&model) != LIB3MF_OK)
        return false;
    // Once false, this stays false: the later steps sit behind it, so after a failure only the
    // releases still run.
    bool ok = true;
    for (const Object3MF& o : objects) {
        NMR::PLib3MFModelMeshObject* mesh = nullptr;
        ok = ok && NMR::lib3mf_model_addmeshobject(model, &mesh) == LIB3MF_OK;
        if (!ok)
            break;
        QVector<NMR::MODELMESHVERTEX> v(o.vertices.size());
        for (int i = 0; i < v.size(); ++i) {
            v[i].m_fPosition[0] = o.vertices[i].x;
            v[i].m_fPosition[1] = o.vertices[i].y;
            v[i].m_fPosition[2] = o.vertices[i].z;
        }
        QVector<NMR::MODELMESHTRIANGLE> t(o.triangles.size());
        for (int i = 0; i < t.size(); ++i)
            for (int k = 0; k < 3; ++k)
                t[i].m_nIndices[k] = DWORD(o.triangles[i][k]);
        ok = NMR::lib3mf_meshobject_setgeometry(mesh, v.data(), DWORD(v.size()), t.data(), DWORD(t.size()))
            == LIB3MF_OK;
        // Stays null when the geometry was refused, because the add is then skipped; hence the
        // test before the release.
        NMR::PLib3MFModelBuildItem* item = nullptr;
        ok = ok && NMR::lib3mf_model_addbuilditem(model, mesh, nullptr, &item) == LIB3MF_OK;
        if (item)
            NMR::lib3mf_release(item);
        NMR::lib3mf_release(mesh);
    }
    NMR::PLib3MFModelWriter* writer = nullptr;
    ok = ok && NMR::lib3mf_model_querywriter(model, "3mf", &writer) == LIB3MF_OK;
    ok = ok && NMR::lib3mf_writer_writetofileutf8(writer, path.toUtf8().constData()) == LIB3MF_OK;
    if (writer)
        NMR::lib3mf_release(writer);
    NMR::lib3mf_release(model);
    return ok;
}

#include <zip.h>

#include <QByteArray>

// A 3MF package around a model document given as text, for input that lib3mf refuses to write.
inline bool writeRaw3MF(const QString& path, const QByteArray& modelXml)
{
    static const QByteArray types
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"model\" ContentType=\"application/vnd.ms-package.3dmanufacturing-3dmodel+xml\"/>"
          "</Types>";
    static const QByteArray rels
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Target=\"/3D/3dmodel.model\" Id=\"rel0\" "
          "Type=\"http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel\"/>"
          "</Relationships>";
    int err = 0;
    // ZIP_TRUNCATE drops the contents of an archive already at this path, so no older parts
    // survive.
    zip_t* z = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return false;
    const QByteArray* parts[3] = {&types, &rels, &modelXml};
    const char* names[3] = {"[Content_Types].xml", "_rels/.rels", "3D/3dmodel.model"};
    for (int i = 0; i < 3; ++i) {
        // The final 0 tells libzip not to free the bytes. It does not copy them either, so all
        // three arrays must stay alive until zip_close has read them.
        zip_source_t* s = zip_source_buffer(z, parts[i]->constData(), zip_uint64_t(parts[i]->size()), 0);
        if (!s || zip_file_add(z, names[i], s, ZIP_FL_OVERWRITE) < 0) {
            zip_discard(z);
            return false;
        }
    }
    // The archive is written out only here, so a write error such as a full disk shows up in this
    // result.
    return zip_close(z) == 0;
}

// A model document of one mesh object with the given vertex and triangle elements.
inline QByteArray model3MF(const QByteArray& vertices, const QByteArray& triangles)
{
    // The build item refers to the object by its id 1, so the two must change together. The
    // caller's text goes in unescaped, which lets a test pass malformed elements.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<model unit=\"millimeter\" xml:lang=\"en-US\" "
           "xmlns=\"http://schemas.microsoft.com/3dmanufacturing/core/2015/02\">"
           "<resources><object id=\"1\" type=\"model\"><mesh><vertices>"
        + vertices + "</vertices><triangles>" + triangles
        + "</triangles></mesh></object></resources><build><item objectid=\"1\"/></build></model>";
}
