#pragma once
// Scenes of boxes and typing in the transform fields, for the tests of the object panels with the whole
// window and on a bare form.

#include "slicer/model/Project.h"
#include "slicer/model/SimpleGeometry.h"

#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

inline Faces boxMesh(const TarnAABBox3& box)
{
    Faces mesh = SimpleGeometry::box(box);
    mesh.crc = mesh.calcCrc();
    return mesh;
}

inline float minY(Obj& o) { return o.worldBB().min.y; }
inline float centreX(Obj& o) { return (o.worldBB().min.x + o.worldBB().max.x) / 2; }

// A fixture's second base: the scene helpers over the fixture's project.
class ObjectScene
{
protected:
    virtual ~ObjectScene() = default;
    virtual Project& project() = 0;

    Obj& add(const QString& name, const TarnAABBox3& box, bool select)
    {
        Faces mesh = boxMesh(box);
        Obj* o = project().addObj(mesh, name, select);
        if (!select)
            o->selected = false;
        return *o;
    }
    Obj& addCube(const QString& name, const V3f& at, bool select)
    {
        return add(name, TarnAABBox3 {at + V3f(-10, 0, -10), at + V3f(10, 20, 10)}, select);
    }
    // A bar from the bed straight up to top, owned by object owner.
    void addBar(int owner, const V3f& top)
    {
        project().supportBars << SupportBar(V3f(top.x, 0, top.z), top, project().objects.cbegin() + owner, 1, 0.4f);
    }
    // Saved as build/test-screens/<screenPrefix><name>.png.
    void saveScreen(QWidget* widget, const QString& name)
    {
        QDir().mkpath(TEST_SCREENS_DIR);
        const QImage image = widget->grab().toImage();
        image.save(QString(TEST_SCREENS_DIR) + "/" + screenPrefix + name + ".png");
        // A drawn panel: its pixels are not all one colour.
        bool varied = false;
        for (int y = 0; y < image.height() && !varied; y += 2)
            for (int x = 0; x < image.width() && !varied; x += 2)
                varied = image.pixel(x, y) != image.pixel(0, 0);
        EXPECT_TRUE(varied) << name.toStdString();
    }
    static void focusField(QDoubleSpinBox* field)
    {
        field->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), field);
    }
    static void type(QDoubleSpinBox* field, const QString& text)
    {
        field->findChild<QLineEdit*>()->selectAll();
        QTest::keyClicks(field, text);
    }

    QString screenPrefix = "objectpanels_";
};
