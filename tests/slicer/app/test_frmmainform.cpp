// The main window's form, built on a plain QMainWindow: the names, kinds, ranges and defaults that the
// window's logic, its form-state keys and the pause-marker slider rely on, and its texts in English and in
// the shipped catalogues.

#include "ui_FrmMain.h"

#include "common/zvsettings.h"
#include "slicer/app/FrmMain.h"
#include "slicer/app/Translator.h"
#include "tests/testutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// One form built on its own host window, in whatever language is installed at the time.
struct BuiltForm
{
    // The host gets its name before setupUi runs, because the form looks at it: an unnamed host
    // ends up as "FrmMain", a named one keeps its own name. Setting the name afterwards would not
    // test that. Texts are fixed here too, in the language installed at this moment, so a form
    // built earlier does not serve for checking another language.
    explicit BuiltForm(const QString& hostName = QString())
    {
        host.setObjectName(hostName);
        ui.setupUi(&host);
    }
    // Searches the whole tree below the host, not just its direct children, and gives nullptr for
    // an unknown name. Callers check for that before they use the widget, so a renamed control
    // shows up as a failed test and not as a crash.
    QWidget* child(const char* name) const { return host.findChild<QWidget*>(name); }
    // The host is the root of the widget tree and takes the widgets with it when it goes. Pointers
    // taken from child() or ui are therefore valid only as long as their BuiltForm lives.
    QMainWindow host;
    Ui_FrmMain ui;
};

// Writes a picture for a person to look at. The result of save() is not checked, so a picture that
// could not be written does not fail the test that asked for it. An existing picture of the same
// name is replaced.
void saveScreen(QWidget& w, const QString& name)
{
    QDir().mkpath(TEST_SCREENS_DIR);
    w.grab().save(QString(TEST_SCREENS_DIR) + "/" + name + ".png");
}

// ---- Controls: kind, settings and the slot the window binds by name ----

struct ControlCase
{
    // The object name, used three ways: to find the widget, to build the "on_<name>_" prefix
    // expected of the slot, and to name the test case. A name may therefore appear only once in
    // the table.
    const char* name;
    const char* kind; // the class the form creates
    // "property=value" pairs separated by '|': numbers compare as numbers, the rest as text. Special
    // keys: "policy=H,V" (size policy), "align=right" (right and vertically centred), "focus=tab".
    const char* settings;
    // Full signature with parameter types, such as "on_seMinSteepness_valueChanged(double)". The
    // types matter, because the signal is looked up by its whole signature and not by its bare
    // name.
    const char* slot; // the main-window slot bound by name; empty for none
};
// Found by googletest through the argument's namespace. Without it a failing case would be printed
// as the raw bytes of the struct, which are just pointers.
void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }

class FormControl : public ::testing::TestWithParam<ControlCase>
{
};

// Turns a policy into the word used in the table, so that a mismatch reads as "Fixed" against
// "Minimum" and not as two numbers. A value outside the map gives "?", which matches no row.
QString policyName(QSizePolicy::Policy p)
{
    static const QMap<int, QString> names {{QSizePolicy::Fixed, "Fixed"}, {QSizePolicy::Minimum, "Minimum"},
        {QSizePolicy::Maximum, "Maximum"}, {QSizePolicy::Preferred, "Preferred"}, {QSizePolicy::Expanding, "Expanding"},
        {QSizePolicy::MinimumExpanding, "MinimumExpanding"}, {QSizePolicy::Ignored, "Ignored"}};
    return names.value(p, "?");
}

// The widget's side of one "key=value" setting, in the form the table writes it.
QString actualSetting(QWidget* w, const QString& key, const QString& expected)
{
    // A size policy holds two values in one property, so it has its own key. A widget that is
    // Minimum across and Fixed down gives "Minimum,Fixed", with no space after the comma.
    if (key == "policy")
        return policyName(w->sizePolicy().horizontalPolicy()) + "," + policyName(w->sizePolicy().verticalPolicy());
    if (key == "align") {
        // Right and vertically centred are two flags in one number: 0x2 | 0x80 = 0x82. Only that
        // exact combination reads as "right"; a box with right alone gives "0x2", so the failure
        // message shows which flags are there.
        const int a = w->property("alignment").toInt();
        return a == int(Qt::AlignRight | Qt::AlignVCenter) ? "right" : QString("0x%1").arg(a, 0, 16);
    }
    // Checked apart from the general path below, where the policy would come out as its enum
    // number. Policies other than tab still appear as a number, which is enough for a failure
    // message.
    if (key == "focus")
        return w->focusPolicy() == Qt::TabFocus ? "tab" : QString::number(w->focusPolicy());
    const QByteArray name = key.toLatin1();
    const QVariant v = w->property(name.constData());
    // A misspelt key, or a property that this kind of widget lacks, ends here. The marker differs
    // from what any row expects, so the row fails instead of passing on an empty text.
    if (!v.isValid())
        return "<no property>";
    // enums and flags as their number, sizes as "WxH", rectangles as "x,y WxH"
    const QMetaProperty mp = w->metaObject()->property(w->metaObject()->indexOfProperty(name.constData()));
    // Must come before the number and text branches: a variant holding an enum or flag type is
    // neither Int nor Double and would otherwise fall through to toString(). The value is read
    // straight from the variant's storage as an int, so a horizontal slider's orientation gives
    // "1".
    if (mp.isEnumType())
        return QString::number(*static_cast<const int*>(v.constData()));
    if (v.type() == QVariant::Size)
        return QString("%1x%2").arg(v.toSize().width()).arg(v.toSize().height());
    // Gives the position and then the size, so QRect(10, 60, 31, 23) becomes "10,60 31x23", the
    // form the key-frame rows use. Width and height are given, not the right and bottom edges.
    if (v.type() == QVariant::Rect) {
        const QRect r = v.toRect();
        return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    // The type of the property decides together with the expected text: both must be numeric for a
    // comparison as numbers. A style sheet is a string property and goes on to the text comparison
    // below.
    bool numeric = false;
    const double want = expected.toDouble(&numeric);
    // On a match the expected text itself is returned, so the caller can compare strings without
    // caring about format: "100" matches 100.0, and "1.8" matches a double that is off in its last
    // bits. On a mismatch the real value is returned and appears in the failure message.
    if (numeric && (v.type() == QVariant::Double || v.type() == QVariant::Int))
        return std::fabs(v.toDouble() - want) < 1e-9 ? expected : v.toString();
    if (v.type() == QVariant::Bool)
        return v.toBool() ? "true" : "false";
    // Strings end up here, style sheets above all, and must match character for character, spaces
    // and line breaks included. An empty expected value, as in "styleSheet=", demands an empty
    // string.
    return v.toString();
}

// Checks one table row on a fresh form. A missing widget or a malformed row stops the case, while
// wrong settings are only recorded, so one run lists all the differences of a control.
TEST_P(FormControl, HasItsKindSettingsAndNamedSignal)
{
    const ControlCase& c = GetParam();
    BuiltForm form;
    QWidget* w = form.child(c.name);
    ASSERT_NE(w, nullptr) << c.name;
    // Compares the exact class name from the meta-object. A qobject_cast would also accept a
    // subclass, and so would let a plain QSlider row pass with a derived slider in its place.
    EXPECT_STREQ(w->metaObject()->className(), c.kind);

    // An empty settings text has to be skipped, since splitting it would still give one empty
    // piece; that piece has no '=' and would fail the format check below.
    if (*c.settings) {
        for (const QString& pair : QString::fromUtf8(c.settings).split('|')) {
            // Cuts at the first '=', so a value may hold further ones. The position must be above
            // 0: a pair without '=' gives -1 and one without a key, such as "=5", gives 0, and
            // both are errors in the table.
            const int eq = pair.indexOf('=');
            ASSERT_GT(eq, 0) << pair.toStdString();
            const QString key = pair.left(eq), want = pair.mid(eq + 1);
            EXPECT_EQ(actualSetting(w, key, want), want) << key.toStdString();
        }
    }

    // The name binding: "on_" + object name + "_" + signal; the widget must have that signal with the
    // slot's parameters, or the window's handler is silently never called.
    if (*c.slot) {
        // Normalizing removes optional spaces and the like, which brings the table's text into the
        // form that the meta-object uses. Otherwise a harmless space between parameters would make
        // the lookup fail.
        const QByteArray slot = QMetaObject::normalizedSignature(c.slot);
        const QByteArray prefix = QByteArray("on_") + c.name + "_";
        // Guards the cut that follows. For seAngleSnap_1 the prefix is "on_seAngleSnap_1_", 17
        // characters, and what remains of the slot is "valueChanged(double)". If the prefix were
        // not there, mid() would cut at an arbitrary place.
        ASSERT_TRUE(slot.startsWith(prefix)) << c.slot;
        const QByteArray signal = slot.mid(prefix.size());
        // Finds inherited signals too, such as clicked() that a push button has from its base
        // class. It gives -1 when the name or a parameter type differs, so "valueChanged(int)" is
        // not found on a double spin box.
        EXPECT_GE(w->metaObject()->indexOfSignal(signal), 0) << signal.constData();
    }
}

// clang-format off
const ControlCase controlCases[] = {
    // pSelect
    {"label", "QLabel", "wordWrap=false|policy=Preferred,Preferred|textFormat=1", ""},
    {"objListView", "ZVPresetTable", "policy=MinimumExpanding,Preferred|minimumWidth=320|minimumHeight=100|maximumWidth=640|maximumHeight=640|editTriggers=31", ""},
    {"bSelectAll", "QPushButton", "", "on_bSelectAll_clicked()"},
    {"bSelectNone", "QPushButton", "", "on_bSelectNone_clicked()"},
    // pMove: the user's Y row is the scene's z, which alone reaches down to -10001
    {"label_2", "QLabel", "policy=Expanding,Preferred", ""},
    {"label_3", "QLabel", "styleSheet=color: rgb(255, 100, 100);", ""},
    {"label_5", "QLabel", "styleSheet=color: rgb(130, 130, 255);", ""},
    {"label_4", "QLabel", "styleSheet=color: rgb(46, 255, 0);", ""},
    {"seMoveX", "QDoubleSpinBox", "minimum=-1000|maximum=1000|decimals=1|value=0|singleStep=1|align=right", ""},
    {"seMoveZ", "QDoubleSpinBox", "minimum=-10001|maximum=1000|decimals=1|value=0|align=right", ""},
    {"seMoveY", "QDoubleSpinBox", "minimum=-1000|maximum=1000|decimals=1|value=0|align=right", ""},
    {"bDrop", "QPushButton", "", "on_bDrop_clicked()"},
    {"bRealign", "QPushButton", "", "on_bRealign_clicked()"},
    {"bMultiply", "QPushButton", "", "on_bMultiply_clicked()"},
    // pRotate
    {"seRotX", "QDoubleSpinBox", "minimum=-1000|maximum=1000|decimals=1|value=0|align=right", ""},
    {"seRotZ", "QDoubleSpinBox", "minimum=-10001|maximum=1000|decimals=1|value=0|align=right", ""},
    {"seRotY", "QDoubleSpinBox", "minimum=-1000|maximum=1000|decimals=1|value=0|align=right", ""},
    {"chAngleSnap_1", "QCheckBox", "checked=true", "on_chAngleSnap_1_toggled(bool)"},
    {"seAngleSnap_1", "QDoubleSpinBox", "minimum=0.01|maximum=90|decimals=2|value=15|styleSheet=|align=right", "on_seAngleSnap_1_valueChanged(double)"},
    {"bRotReset", "QPushButton", "", "on_bRotReset_clicked()"},
    // pScale
    {"bMirrorX", "QPushButton", "", "on_bMirrorX_clicked()"},
    {"bMirrorY", "QPushButton", "", "on_bMirrorY_clicked()"},
    {"bMirrorZ", "QPushButton", "", "on_bMirrorZ_clicked()"},
    {"seScaleXmm", "QDoubleSpinBox", "minimum=0.01|maximum=2000|decimals=2|value=0.1|align=right", ""},
    {"seScaleX", "QDoubleSpinBox", "minimum=0.1|maximum=10000|decimals=1|value=100|align=right", ""},
    {"seScaleZmm", "QDoubleSpinBox", "minimum=0.01|maximum=2000|decimals=2|value=0.1|align=right", ""},
    {"seScaleZ", "QDoubleSpinBox", "minimum=0.1|maximum=10000|decimals=1|value=100|align=right", ""},
    {"seScaleYmm", "QDoubleSpinBox", "minimum=0.01|maximum=2000|decimals=2|value=0.1|align=right", ""},
    {"seScaleY", "QDoubleSpinBox", "minimum=0.1|maximum=10000|decimals=1|value=100|align=right", ""},
    {"bUniformScale", "QPushButton", "policy=Minimum,Fixed|minimumWidth=0|minimumHeight=80|maximumWidth=22|iconSize=16x60", "on_bUniformScale_clicked()"},
    {"bScaleReset", "QPushButton", "", "on_bScaleReset_clicked()"},
    {"chUniformScale", "QCheckBox", "checked=true", ""},
    {"bMirrorXAll", "QPushButton", "", "on_bMirrorXAll_clicked()"},
    // pSupport: thickness is the bar unit, the scale the bar count
    {"seSupportBarThickness", "QDoubleSpinBox", "minimum=0.1|maximum=50|singleStep=0.1|decimals=1|value=1.8|align=right", ""},
    {"seMinSteepness", "QDoubleSpinBox", "minimum=0|maximum=90|decimals=0|value=60|align=right", "on_seMinSteepness_valueChanged(double)"},
    {"chSupportFromBed", "QCheckBox", "checked=false", ""},
    {"seSupportBarScale", "QSpinBox", "minimum=1|maximum=10|value=1", ""},
    {"bGenSupport", "QPushButton", "focus=tab", "on_bGenSupport_clicked()"},
    {"bClearSupport", "QPushButton", "focus=tab|styleSheet=color: rgb(255, 59, 0);\nbackground-color: none", "on_bClearSupport_clicked()"},
    // pGCode: before any G-code the layer and line boxes admit only 0, the layer slider spans 0..8
    {"lGCodeFileName", "QLabel", "policy=MinimumExpanding,Preferred", ""},
    {"cbShowToolHead", "QComboBox", "count=5|currentIndex=0", "on_cbShowToolHead_currentIndexChanged(int)"},
    {"slGCodeAdditionalLayers", "QSlider", "policy=MinimumExpanding,Fixed|minimumWidth=120|minimum=0|maximum=100|singleStep=1|pageStep=10|value=100|orientation=1", "on_slGCodeAdditionalLayers_valueChanged(int)"},
    {"label_17", "QLabel", "minimumWidth=40", ""},
    {"seGCodeLayer", "QSpinBox", "minimumWidth=80|minimum=0|maximum=0|value=0|align=right", "on_seGCodeLayer_valueChanged(int)"},
    {"slGCodeLayer", "ZVPausedLayerSlider", "minimumWidth=240|minimum=0|maximum=8|value=0|orientation=1", "on_slGCodeLayer_valueChanged(int)"},
    {"label_23", "QLabel", "minimumWidth=40", ""},
    {"seGCodeLine", "QSpinBox", "minimumWidth=80|minimum=0|maximum=0|value=0|align=right", "on_seGCodeLine_valueChanged(int)"},
    {"slGCodeLine", "QSlider", "minimumWidth=240|minimum=0|maximum=0|value=0|orientation=1", "on_slGCodeLine_valueChanged(int)"},
    {"line", "QFrame", "frameShape=5|frameShadow=48|styleSheet=QFrame{background:#464646;}", ""},
    {"editPauseText", "QLineEdit", "readOnly=false|alignment=132", ""},
    {"btnPrevPause", "QPushButton", "policy=Fixed,Fixed|minimumWidth=40", ""},
    {"btnNextPause", "QPushButton", "policy=Fixed,Fixed|minimumWidth=40", ""},
    {"btnEditPause", "QPushButton", "", ""},
    // pKeyFrames: fixed positions; the duration's maximum is the toolkit's 99.99 shown with one decimal
    {"lKeyFrame", "QLabel", "geometry=10,10 221x16", ""},
    {"bkfDeleteAll", "QPushButton", "geometry=190,90 41x23", "on_bkfDeleteAll_clicked()"},
    {"bkfPrev", "QPushButton", "geometry=10,60 31x23", "on_bkfPrev_clicked()"},
    {"bkfNext", "QPushButton", "geometry=40,60 31x23", "on_bkfNext_clicked()"},
    {"bkfPlay", "QPushButton", "geometry=150,60 31x23", "on_bkfPlay_clicked()"},
    {"bkfRender", "QPushButton", "geometry=180,60 51x23", "on_bkfRender_clicked()"},
    {"bkfInsert", "QPushButton", "geometry=50,90 41x23", "on_bkfInsert_clicked()"},
    {"bkfSet", "QPushButton", "geometry=10,90 41x23", "on_bkfSet_clicked()"},
    {"bkfInsertAfter", "QPushButton", "geometry=90,90 51x23", "on_bkfInsertAfter_clicked()"},
    {"bkfDelete", "QPushButton", "geometry=150,90 41x23", "on_bkfDelete_clicked()"},
    {"bkfHome", "QPushButton", "geometry=80,60 30x23", "on_bkfHome_clicked()"},
    {"bkfEnd", "QPushButton", "geometry=110,60 31x23", "on_bkfEnd_clicked()"},
    {"seKeyDuration", "QDoubleSpinBox", "geometry=80,30 62x22|minimum=0.1|maximum=100|singleStep=0.1|decimals=1|value=1|align=right", "on_seKeyDuration_valueChanged(double)"},
    {"lKeyFrame_3", "QLabel", "geometry=10,30 71x16", ""},
    // pDropPlane
    {"label_22", "QLabel", "policy=Expanding,Preferred", ""},
    {"chAngleSnap_2", "QCheckBox", "checked=true", "on_chAngleSnap_2_toggled(bool)"},
    {"seAngleSnap_2", "QDoubleSpinBox", "minimum=0.01|maximum=90|decimals=2|value=15|styleSheet=|align=right", "on_seAngleSnap_2_valueChanged(double)"},
    // pCameraControls
    {"bccHome", "QPushButton", "styleSheet=color: rgb(0, 209, 255);", "on_bccHome_clicked()"},
    {"bccTop", "QPushButton", "styleSheet=", "on_bccTop_clicked()"},
    {"bccExtends", "QPushButton", "styleSheet=color: rgb(0, 209, 255);", "on_bccExtends_clicked()"},
    {"bccLeft", "QPushButton", "", "on_bccLeft_clicked()"},
    {"bccFront", "QPushButton", "", "on_bccFront_clicked()"},
    {"bccRight", "QPushButton", "", "on_bccRight_clicked()"},
    {"bccBottom", "QPushButton", "", "on_bccBottom_clicked()"},
    {"bccBack", "QPushButton", "", "on_bccBack_clicked()"},
    // pCutByPlane, pDecompose
    {"bCutByPlane", "QPushButton", "", "on_bCutByPlane_clicked()"},
    {"cbRealignAfterCut", "QCheckBox", "checked=false", ""},
    {"bDecompose", "QPushButton", "", "on_bDecompose_clicked()"},
    {"cbRealignAfterDecompose", "QCheckBox", "checked=false", ""},
    // pDualMode
    {"lbDualModeDescription", "QLabel", "policy=Expanding,Preferred|textFormat=1", ""},
    {"cbDualMode", "QComboBox", "count=5|currentIndex=0", "on_cbDualMode_currentIndexChanged(int)"},
    {"chParallel", "QGroupBox", "checkable=true|checked=false", "on_chParallel_toggled(bool)"},
    {"lbParallelDistance", "QLabel", "policy=Preferred,Fixed", ""},
    {"seParallelDistance", "QDoubleSpinBox", "minimum=50|maximum=500|decimals=2|value=100", "on_seParallelDistance_valueChanged(double)"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Form, FormControl, ::testing::ValuesIn(controlCases),
    [](const ::testing::TestParamInfo<ControlCase>& i) { return caseName(i.param.name); });

// ---- The slots the real window declares for the name binding ----

// Every "on_<object>_<signal>" slot the main window declares names an object of the form with that signal:
// a renamed control or a misspelt handler would otherwise just never fire. (Handlers of later panels'
// work are added with that work; the table above names them all.)
TEST(FormSlots, WindowHandlersMatchTheFormByName)
{
    // No main window is created here. The slots are read from the class's static meta-object and
    // matched against a bare form, so the test does not need anything the real window sets up when
    // it starts.
    BuiltForm form;
    const QMetaObject& mo = FrmMain::staticMetaObject;
    // Starting at methodOffset() leaves out the methods inherited from the base classes; only
    // those declared in FrmMain itself are looked at.
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
        const QMetaMethod m = mo.method(i);
        // "on_" + a name without a further '_' (a handler connected by hand) cannot be a name binding
        if (m.methodType() != QMetaMethod::Slot || !m.name().startsWith("on_") || !m.name().mid(3).contains('_'))
            continue;
        // object names may hold '_' themselves: try each split
        const QByteArray sig = m.methodSignature().mid(3);
        // Set once a split names an existing object that has the signal; the loop then stops. It
        // stays false when no split fits, which is the failure reported below.
        bool bound = false;
        // Traced for "seAngleSnap_1_valueChanged(double)": the first cut, at 11, leaves
        // "1_valueChanged(double)", which is no signal. The next, at 13, gives the object
        // "seAngleSnap_1" and "valueChanged(double)", which fits. When there is no further '_',
        // indexOf gives -1 and the loop ends.
        for (int cut = sig.indexOf('_'); cut > 0 && !bound; cut = sig.indexOf('_', cut + 1)) {
            QObject* o = form.host.findChild<QObject*>(QString::fromLatin1(sig.left(cut)));
            // Both halves must hold for the same cut: the object exists and it has the signal with
            // these parameters. An object found by its name alone is not enough to count as bound.
            bound = o && o->metaObject()->indexOfSignal(sig.mid(cut + 1)) >= 0;
        }
        EXPECT_TRUE(bound) << m.methodSignature().constData();
    }
}

// ---- Panels ----

struct PanelCase
{
    // Object name of the panel. The order of the rows matters as well, since the first panel test
    // compares it with the order of the central widget's children.
    const char* name;
    QRect geometry; // the design position
    const char* layout; // class of the outer layout, empty for none
};

// clang-format off
const PanelCase panelCases[] = {
    {"pSelect", {260, 577, 800, 120}, "QHBoxLayout"},
    {"pMove", {260, 470, 641, 101}, "QHBoxLayout"},
    {"pRotate", {260, 360, 641, 101}, "QHBoxLayout"},
    {"pScale", {260, 250, 641, 101}, "QHBoxLayout"},
    {"pSupport", {260, 140, 641, 101}, "QHBoxLayout"},
    {"pGCode", {260, 20, 725, 104}, "QHBoxLayout"},
    {"pKeyFrames", {20, 90, 241, 121}, ""}, // children at fixed positions
    {"pDropPlane", {260, 700, 641, 95}, "QHBoxLayout"},
    {"pCameraControls", {20, 230, 181, 101}, "QGridLayout"},
    {"pCutByPlane", {260, 810, 641, 71}, "QHBoxLayout"},
    {"pDecompose", {260, 900, 641, 71}, "QHBoxLayout"},
    {"pDualMode", {260, 990, 641, 109}, "QHBoxLayout"},
};
// clang-format on

TEST(FormPanels, TwelveOpaquePanelsOnTheCentralWidgetInCreationOrder)
{
    // The list comparison is strict on purpose. An extra child, a missing one or a changed order
    // all fail, and so would a layout set on the central widget, because a layout is a child
    // object of its widget and would add an entry.
    BuiltForm form;
    QStringList names;
    for (QObject* o : form.ui.centralWidget->children())
        names << o->objectName();
    QStringList expected;
    for (const PanelCase& p : panelCases)
        expected << p.name;
    EXPECT_EQ(names, expected);

    for (const PanelCase& p : panelCases) {
        SCOPED_TRACE(p.name);
        QWidget* w = form.child(p.name);
        ASSERT_NE(w, nullptr);
        // The design position is still there because the central widget has no layout that could
        // move its panels, and the host is not shown in this test.
        EXPECT_EQ(w->geometry(), p.geometry);
        EXPECT_TRUE(w->autoFillBackground());
        QLayout* l = w->layout();
        // An empty layout text means that there must be none, not that it is unchecked. The loop
        // then goes on to the next panel, since the checks below need a layout.
        if (!*p.layout) {
            EXPECT_EQ(l, nullptr);
            continue;
        }
        ASSERT_NE(l, nullptr);
        EXPECT_STREQ(l->metaObject()->className(), p.layout);
        EXPECT_EQ(l->spacing(), 6);
        EXPECT_EQ(l->contentsMargins(), QMargins(11, 11, 11, 11));
        // nested layouts have no margins of their own
        for (QLayout* nested : w->findChildren<QLayout*>()) {
            // findChildren also reaches layouts inside child widgets, such as group boxes, which
            // may have margins of their own. Comparing parentWidget() keeps those that arrange
            // this panel directly, and the outer layout is left out because it was just checked
            // for margins of 11.
            if (nested != l && nested->parentWidget() == w) {
                EXPECT_EQ(nested->contentsMargins(), QMargins()) << nested->objectName().toStdString();
            }
        }
    }
    for (const char* name : {"pCutByPlane", "pDecompose", "pDualMode"}) {
        QWidget* w = form.child(name);
        EXPECT_EQ(w->sizePolicy(), QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred)) << name;
    }
    // the G-code panel: file and layer rows, separator, pause markers as 5 : 1 : 1
    auto* gcode = qobject_cast<QBoxLayout*>(form.ui.pGCode->layout());
    // The cast to QBoxLayout also accepts its subclass QHBoxLayout, and stretch() is a method of
    // the box layout. The check comes first because the next line reads three stretch factors
    // through the pointer.
    ASSERT_NE(gcode, nullptr);
    EXPECT_EQ(QVector<int>({gcode->stretch(0), gcode->stretch(1), gcode->stretch(2)}), QVector<int>({5, 1, 1}));
}

// Covers what the tables do not reach: the size of the window, its menu bar, which button sits in
// which cell, and a form row that spans two columns.
TEST(FormPanels, WindowFrameCameraGridAndSpanningRow)
{
    BuiltForm form;
    EXPECT_EQ(form.host.size(), QSize(1280, 1205));
    EXPECT_EQ(form.host.minimumSize(), QSize(1024, 700));
    EXPECT_EQ(form.host.centralWidget(), form.ui.centralWidget);
    EXPECT_EQ(form.host.menuBar(), form.ui.menuBar);
    EXPECT_EQ(form.ui.menuBar->geometry(), QRect(0, 0, 1280, 21));
    // The form supplies an empty bar. An action added to the form itself would fail here.
    EXPECT_TRUE(form.ui.menuBar->actions().isEmpty());

    // row, column of each camera button; (2, 0) stays empty
    const QStringList grid
        = {"bccHome", "bccTop", "bccExtends", "bccLeft", "bccFront", "bccRight", "", "bccBottom", "bccBack"};
    auto* layout = qobject_cast<QGridLayout*>(form.ui.pCameraControls->layout());
    ASSERT_NE(layout, nullptr);
    for (int cell = 0; cell < 9; ++cell) {
        // The list is read row by row: cell 5 is row 1, column 2, "bccRight", and cell 6 is row 2,
        // column 0, the empty place. There itemAtPosition gives null and the name becomes an empty
        // string, which equals the "" in the list.
        QLayoutItem* item = layout->itemAtPosition(cell / 3, cell % 3);
        EXPECT_EQ(item && item->widget() ? item->widget()->objectName() : QString(), grid[cell]) << cell;
    }

    // the bed-only check box spans both columns of the support form, below the two boxes
    auto* form1
        = qobject_cast<QFormLayout*>(form.ui.seSupportBarThickness->parentWidget()->layout()->itemAt(1)->layout());
    // The form layout is reached from the thickness box: up to the widget it sits on, then to the
    // second item of that widget's layout. The cast gives null if another kind of layout is there.
    ASSERT_NE(form1, nullptr);
    // Starts as values that cannot pass: rows count from 0 and the expected role is another one.
    // If the check box were not in this layout, the comparisons below would fail and not match by
    // chance.
    int row = -1;
    QFormLayout::ItemRole role = QFormLayout::LabelRole;
    form1->getWidgetPosition(form.ui.chSupportFromBed, &row, &role);
    // Row 2 is the third row, below the two boxes in rows 0 and 1. SpanningRole means that the
    // widget takes the label column and the field column together.
    EXPECT_EQ(row, 2);
    EXPECT_EQ(role, QFormLayout::SpanningRole);
    EXPECT_EQ(form1->fieldGrowthPolicy(), QFormLayout::AllNonFixedFieldsGrow);
}

// ---- Values the boxes admit ----

struct ClampCase
{
    const char* name;
    // The value handed to the control, chosen at or beyond a limit. Kept as double for the integer
    // controls too, so that one table serves both kinds.
    double set;
    double expected;
};
// Shows just the control's name when a case fails; the values set and read back appear in the
// comparison's own message.
void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }

class FormClamp : public ::testing::TestWithParam<ClampCase>
{
};

TEST_P(FormClamp, BoxKeepsItsRange)
{
    const ClampCase& c = GetParam();
    BuiltForm form;
    QWidget* w = form.child(c.name);
    ASSERT_NE(w, nullptr);
    // Going through the "value" property lets one test drive double boxes, integer boxes and
    // sliders without casts; the double is converted to the property's own type. The control then
    // limits it: slGCodeLayer set to 12 with a range of 0..8 holds 8.
    w->setProperty("value", c.set);
    EXPECT_DOUBLE_EQ(w->property("value").toDouble(), c.expected);
}

// clang-format off
const ClampCase clampCases[] = {
    {"seMoveZ", -10001, -10001},   // the user's Y row reaches further down
    {"seRotZ", -10001, -10001},
    {"seMoveX", -10001, -1000},    // the others stop at -1000
    {"seMoveY", -10001, -1000},
    {"seRotX", -10001, -1000},
    {"seRotY", -10001, -1000},
    {"seMoveZ", 5000, 1000},       // all six stop at 1000
    {"seRotY", 5000, 1000},
    {"seGCodeLayer", 3, 0},        // nothing loaded: only 0
    {"seGCodeLine", 3, 0},
    {"slGCodeLine", 3, 0},
    {"slGCodeLayer", 12, 8},       // the layer slider spans 0..8
    {"seScaleXmm", 0, 0.01},
    {"seAngleSnap_1", 0.004, 0.01},
    {"seParallelDistance", 10, 50},
    {"seSupportBarScale", 11, 10},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(
    Form, FormClamp, ::testing::ValuesIn(clampCases), [](const ::testing::TestParamInfo<ClampCase>& i) {
        // The index keeps the names unique, as googletest requires, although a control may have
        // several rows. seMoveZ stands at index 0 with -10001 and at index 6 with 5000, so its
        // cases end in "_below0" and "_above6".
        return caseName(i.param.name) + (i.param.set < 0 ? "_below" : "_above") + std::to_string(i.index);
    });

// ---- The window's name ----

TEST(FormName, NamedWindowKeepsItsNameAndItsFormStateKeys)
{
    // Built without a name, so the form falls back to "FrmMain". The second check shows the shape
    // of a key: the window's name, a dot and the control's own name.
    BuiltForm unnamed;
    EXPECT_EQ(unnamed.host.objectName(), "FrmMain");
    EXPECT_EQ(fullObjName(unnamed.ui.seMinSteepness), "FrmMain.seMinSteepness");

    BuiltForm named("SecondMain");
    EXPECT_EQ(named.host.objectName(), "SecondMain");
    // the five bound controls are stored under keys made from the window's and their own names
    const QList<QWidget*> bound = {named.ui.seMinSteepness, named.ui.seSupportBarScale, named.ui.seSupportBarThickness,
        named.ui.chAngleSnap_1, named.ui.seAngleSnap_1};
    for (QWidget* w : bound)
        EXPECT_EQ(fullObjName(w), "SecondMain." + w->objectName());

    // The five values all differ from the form's defaults of 60, 1, 1.8, checked and 15. Reading a
    // default back can therefore not be mistaken for reading the stored value.
    named.ui.seMinSteepness->setValue(45);
    named.ui.seSupportBarScale->setValue(3);
    named.ui.seSupportBarThickness->setValue(2.4);
    named.ui.chAngleSnap_1->setChecked(false);
    named.ui.seAngleSnap_1->setValue(7.5);
    iniWrite(bound);
    // A second form with the same host name has the same keys. It starts with the defaults, so the
    // values checked below can only come from the store and not from the widgets that wrote them.
    BuiltForm again("SecondMain");
    iniRead(QList<QWidget*> {again.ui.seMinSteepness, again.ui.seSupportBarScale, again.ui.seSupportBarThickness,
        again.ui.chAngleSnap_1, again.ui.seAngleSnap_1});
    EXPECT_EQ(again.ui.seMinSteepness->value(), 45);
    EXPECT_EQ(again.ui.seSupportBarScale->value(), 3);
    EXPECT_DOUBLE_EQ(again.ui.seSupportBarThickness->value(), 2.4);
    EXPECT_FALSE(again.ui.chAngleSnap_1->isChecked());
    EXPECT_DOUBLE_EQ(again.ui.seAngleSnap_1->value(), 7.5);
    // the default window's keys are untouched
    BuiltForm fresh;
    // This form is unnamed and so reads "FrmMain.seMinSteepness". Finding 45 here would mean that
    // the two windows share a key. The check also relies on the store holding no other value than
    // 60 under that key when the test starts.
    iniRead(QList<QWidget*> {fresh.ui.seMinSteepness});
    EXPECT_EQ(fresh.ui.seMinSteepness->value(), 60);
    // Takes the five "SecondMain" entries out again, so that they do not stay behind in the
    // settings for other tests. The widgets serve only to rebuild their keys, so "named" must
    // still be alive here.
    for (QWidget* w : bound)
        ini.access()->remove(fullObjName(w));
}

// ---- Texts ----

// The texts of one widget in a form as "what: text" lines, in a fixed order: text, title, suffix,
// placeholder, tool tip, items.
QStringList textsOf(QWidget* w)
{
    // Properties that a widget lacks and texts that are empty leave no line. Two forms in
    // different languages therefore give lists of the same length, unless a text is missing in one
    // of them, and the catalogue test relies on that.
    QStringList out;
    for (const char* p : {"text", "title", "suffix", "placeholderText", "toolTip"}) {
        // A spin box also has a "text" property, holding its number together with the suffix. It
        // would repeat the suffix and change with the value, so only the suffix itself is listed.
        if (w->inherits("QAbstractSpinBox") && QByteArray(p) == "text")
            continue; // the shown value, not a text of the form
        const QVariant v = w->property(p);
        if (v.isValid() && !v.toString().isEmpty())
            out << QString(p) + ": " + v.toString();
    }
    // Items are not a property and have to be read one by one. Their index is part of the line, so
    // a changed order of the modes is noticed as well as a changed word.
    if (auto* combo = qobject_cast<QComboBox*>(w))
        for (int i = 0; i < combo->count(); ++i)
            out << QString("item %1: ").arg(i) + combo->itemText(i);
    return out;
}

// A rich text as one line: " / " for a line break, " // " for a new paragraph, **bold**, *italic underlined*.
QString richLine(const QString& html)
{
    // The label's HTML is parsed, not compared as source, so other tags or spacing with the same
    // visible result still match the table.
    QTextDocument doc;
    doc.setHtml(html);
    QStringList blocks;
    // A block is a paragraph, and its fragments are runs of text with one character format. Thus
    // "with <b>LMB</b> now" gives three fragments and becomes "with **LMB** now".
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QString line;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QString t = f.text();
            // Bold is tested first and wins over the other mark. Italic counts only together with
            // underline; text with just one of the two comes out plain.
            if (f.charFormat().fontWeight() > QFont::Normal)
                line += "**" + t + "**";
            else if (f.charFormat().fontItalic() && f.charFormat().fontUnderline())
                line += "*" + t + "*";
            else
                line += t;
        }
        // The parser turns a <br> into a line separator character inside the block, which is made
        // visible here. Two in a row give " /  / ", as in the row for the dual-mode description.
        blocks << line.replace(QChar::LineSeparator, " / ");
    }
    return blocks.join(" // ");
}

struct TextCase
{
    const char* name;
    // For ordinary controls this must match the order and wording of textsOf(), prefix included.
    // Help labels have no "text: " prefix, because they go through richLine().
    const char* english; // "what: text" lines joined by '\n' (help labels: the rich text as one line)
    const char* german; // the same from the shipped German catalogue
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class FormText : public ::testing::TestWithParam<TextCase>
{
protected:
    // Runs even when the test body stopped at a failed assertion. The translator is shared by the
    // whole program, so a catalogue left installed would give German texts to the later tests that
    // expect English ones.
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&translator);
        // Loading an empty name drops the catalogue that the translator held, so that nothing of
        // it is left once it is no longer installed.
        translator.load(QString());
        translator.langId.clear();
    }
    // Builds a new form on each call, since the texts are those of the language installed while
    // building. Calling it before and after the catalogue is loaded therefore gives the English
    // and the German text of the same control.
    static QString shown(const TextCase& c)
    {
        BuiltForm form;
        QWidget* w = form.child(c.name);
        if (!w)
            return "<missing>";
        auto* label = qobject_cast<QLabel*>(w);
        // Only labels set explicitly to rich text are shown as one marked line. Plain labels, such
        // as the axis letters, go through textsOf() like the other controls.
        if (label && label->textFormat() == Qt::RichText)
            return richLine(label->text());
        return textsOf(w).join('\n');
    }
};

TEST_P(FormText, EnglishAsListedGermanFromTheCatalogue)
{
    const TextCase& c = GetParam();
    // Has to come before the catalogue is loaded, and needs a state in which no translator is
    // installed. Both table texts are decoded as UTF-8 because of characters such as ° and ä.
    EXPECT_EQ(shown(c), QString::fromUtf8(c.english));
    // Stops the case if the catalogue is not available. Going on would compare English texts with
    // the German ones and hide the real reason.
    ASSERT_TRUE(translator.loadForLangid("de"));
    EXPECT_EQ(shown(c), QString::fromUtf8(c.german));
}

// clang-format off
const TextCase textCases[] = {
    {"label",
     "Click on or drag a rectangle around objects with **LMB** to select them. / Use **SHIFT** to add object to the current selection. / Use **CTRL** to toggle selection. / **Mouse wheel** zooms in and out. It also sets viewing target. / View can be rotated around target with **right mouse button**. / Use **SHIFT** to pan, and **CTRL** to look around. / View can also be panned with **middle mouse button**.",
     "Klicken Sie mit der **linken Maustaste** auf Objekte oder ziehen Sie ein Rechteck um sie, um sie auszuwählen. / Mit **UMSCHALT** fügen Sie Objekte der Auswahl hinzu. / Mit **STRG** schalten Sie die Auswahl um. / Das **Mausrad** zoomt hinein und heraus. Es setzt auch das Blickziel. / Mit der **rechten Maustaste** dreht sich die Ansicht um das Ziel. / Mit **UMSCHALT** verschieben Sie die Ansicht, mit **STRG** sehen Sie sich um. / Auch mit der **mittleren Maustaste** lässt sich die Ansicht verschieben."},
    {"label_2",
     "Click and drag the selected objects with **LMB** to move them. / **SHIFT** snaps the operation to an axis. / Hold **ALT** to clone selected objects. / Hold **CTRL** to move more precisely. // Camera and selection tools work like in Select mode.",
     "Ziehen Sie die ausgewählten Objekte mit der **linken Maustaste**, um sie zu verschieben. / **UMSCHALT** beschränkt die Bewegung auf eine Achse. / Halten Sie **ALT**, um die ausgewählten Objekte zu klonen. / Halten Sie **STRG**, um genauer zu verschieben. // Kamera und Auswahl funktionieren wie im Auswahlmodus."},
    {"label_6",
     "Click and drag the selected objects with **LMB** to rotate them. / Use **ALT** to roll the objects. / Hold **SHIFT** to toggle angle snap. / Hold **CTRL** to rotate more precisely. // Camera and selection tools work like in Select mode.",
     "Ziehen Sie die ausgewählten Objekte mit der **linken Maustaste**, um sie zu drehen. / Mit **ALT** rollen Sie die Objekte. / Halten Sie **UMSCHALT**, um das Winkelraster umzuschalten. / Halten Sie **STRG**, um genauer zu drehen. // Kamera und Auswahl funktionieren wie im Auswahlmodus."},
    {"label_10",
     "Click and drag selected objects with **LMB** to resize them. / Use **SHIFT** to resize along one axis. / Hold **CTRL** to resize more precisely. // Camera and selection tools work like in Select mode.",
     "Ziehen Sie die ausgewählten Objekte mit der **linken Maustaste**, um ihre Größe zu ändern. / Mit **UMSCHALT** ändern Sie die Größe entlang einer Achse. / Halten Sie **STRG**, um die Größe genauer zu ändern. // Kamera und Auswahl funktionieren wie im Auswahlmodus."},
    {"label_14",
     "Click on a surface to place support bars. / Drag to another surface to make a free-hand bar. / Use **SHIFT** to straighten the bar vertically. / Hold **CTRL** to delete bars. / **NUMPAD +/-** adjusts bar size. / Camera and selection tools work like in Select mode.",
     "Klicken Sie auf eine Fläche, um Stützstäbe zu setzen. / Ziehen Sie zu einer anderen Fläche, um einen freien Stab zu ziehen. / Mit **UMSCHALT** richten Sie den Stab senkrecht aus. / Halten Sie **STRG**, um Stäbe zu löschen. / **ZEHNERTASTATUR +/-** ändert die Stabstärke. / Kamera und Auswahl funktionieren wie im Auswahlmodus."},
    {"label_22",
     "Click on an object's surface with **LMB** to align it on the ground. / Drag with **LMB** to pick the target surface. / Use **ALT** to roll the object around the surface normal. / Hold **SHIFT** to toggle angle snap. // Camera and selection tools work like in Select mode.",
     "Klicken Sie mit der **linken Maustaste** auf eine Fläche eines Objekts, um es darauf abzulegen. / Ziehen Sie mit der **linken Maustaste**, um die Zielfläche zu wählen. / Mit **ALT** rollen Sie das Objekt um die Flächennormale. / Halten Sie **UMSCHALT**, um das Winkelraster umzuschalten. // Kamera und Auswahl funktionieren wie im Auswahlmodus."},
    {"label_20",
     "Specify a plane to cut the object into two individual one. / You can drag the yellow frame to move the cutting plane. Drag the purple arrows to rotate! / Click on purple arrows to rotate and snap by 90 degrees! / You can drop the cutting plane onto the surface of any object by clicking mouse button and the **Alt** key. / ",
     "Legen Sie eine Ebene fest, die das Objekt in zwei einzelne Teile schneidet. / Ziehen Sie den gelben Rahmen, um die Schnittebene zu verschieben. Ziehen Sie die violetten Pfeile, um sie zu drehen! / Ein Klick auf die violetten Pfeile dreht sie in Schritten von 90 Grad! / Mit einem Mausklick und der **Alt**-Taste legen Sie die Schnittebene auf die Fläche eines beliebigen Objekts. / "},
    {"label_21",
     "Models that contain multiple disjoint surfaces can be decomposed, i.e. split into individual objects. / ",
     "Modelle aus mehreren getrennten Flächen lassen sich zerlegen, d. h. in einzelne Objekte aufteilen. / "},
    {"lbDualModeDescription",
     "You can select the desired dual extruder mode from the list. /  / - With *Dual Extruder Mode* you can assign an extruder for each object in the project. / - *Support Mode* lets you select one of the extruders to create the support bars. / - *Parallel Mode* duplicates the objects and prints them simultaneously with the specified shift. / - *Mirror Mode* duplicates and mirrors the objects, and prints them simultaneously. / - *Backup Mode* helps in case of irresolvable clogging by using the second head as backup.",
     "Wählen Sie den gewünschten Zwei-Extruder-Modus aus der Liste. /  / - Im *Zwei-Extruder-Modus* weisen Sie jedem Objekt des Projekts einen Extruder zu. / - Im *Stützmodus* wählen Sie einen der Extruder für die Stützstäbe. / - Der *Parallelmodus* verdoppelt die Objekte und druckt sie gleichzeitig mit dem angegebenen Versatz. / - Der *Spiegelmodus* verdoppelt und spiegelt die Objekte und druckt sie gleichzeitig. / - Der *Reservemodus* hilft bei nicht behebbarer Verstopfung, indem er den zweiten Kopf als Reserve nutzt."},
    {"bSelectAll", "text: Select all", "text: Alle auswählen"},
    {"bSelectNone", "text: Select none", "text: Auswahl aufheben"},
    {"label_5", "text: Y", "text: Y"},
    {"seMoveZ", "suffix: mm", "suffix: mm"},
    {"seRotX", "suffix: °", "suffix: °"},
    {"bDrop", "text: Drop", "text: Absetzen"},
    {"bRealign", "text: Realign", "text: Neu anordnen"},
    {"bMultiply", "text: Multiply", "text: Vervielfachen"},
    {"chAngleSnap_1", "text: Angle snap", "text: Winkelraster"},
    {"seAngleSnap_2", "suffix: °", "suffix: °"},
    {"bRotReset", "text: Reset", "text: Zurücksetzen"},
    {"bMirrorX", "text: Mirror X", "text: X spiegeln"},
    {"bMirrorY", "text: MirrorY", "text: Y spiegeln"},
    {"bMirrorZ", "text: MirrorZ", "text: Z spiegeln"},
    {"seScaleYmm", "suffix: mm", "suffix: mm"},
    {"seScaleY", "suffix: %", "suffix: %"},
    {"bUniformScale", "toolTip: Locks or unlocks XYZ values.", "toolTip: Sperrt oder entsperrt die XYZ-Werte."},
    {"chUniformScale", "text: Uniform", "text: Gleichmäßig"},
    {"bMirrorXAll", "text: Mirror X All\ntoolTip: Mirrors the whole workarea including support structures.",
     "text: Alles an X spiegeln\ntoolTip: Spiegelt den ganzen Arbeitsbereich samt Stützstrukturen."},
    {"label_16", "text: SupportBar base thickness", "text: Grunddicke der Stützstäbe"},
    {"label_15", "text: Minimum surface steepness:", "text: Mindeststeilheit der Fläche:"},
    {"chSupportFromBed", "text: Automatic supports only from bed", "text: Automatische Stützen nur vom Druckbett"},
    {"label_19", "text: Scale by", "text: Skalieren um"},
    {"bGenSupport", "text: Auto-Generate Support", "text: Stützen automatisch erzeugen"},
    {"bClearSupport", "text: Clear all the supports", "text: Alle Stützen entfernen"},
    {"lGCodeFileName", "text: GCode filename ... it's a placeholder for a very long filename.",
     "text: G-Code-Dateiname ... ein Platzhalter für einen sehr langen Dateinamen."},
    {"cbShowToolHead", "item 0: All\nitem 1: Head 1\nitem 2: Head 2\nitem 3: Head 3\nitem 4: Head 4",
     "item 0: Alle\nitem 1: Kopf 1\nitem 2: Kopf 2\nitem 3: Kopf 3\nitem 4: Kopf 4"},
    {"label_18", "text: Visible layers", "text: Sichtbare Schichten"},
    {"label_17", "text: Layer", "text: Schicht"},
    {"label_23", "text: Line", "text: Zeile"},
    {"editPauseText",
     "text: Pause Marker\nplaceholderText: Pause Marker\ntoolTip: It appears on the printer's display when layer paused.",
     "text: Pausenmarke\nplaceholderText: Pausenmarke\ntoolTip: Erscheint auf dem Display des Druckers, wenn er an der Schicht pausiert."},
    {"btnPrevPause", "text: <", "text: <"},
    {"btnNextPause", "text: >", "text: >"},
    {"btnEditPause", "text: Insert / Remove", "text: Einfügen / Entfernen"},
    // the key-frame recorder is a developer tool: its narrow fixed buttons keep the English texts
    {"lKeyFrame", "text: TextLabel", "text: TextLabel"},
    {"bkfDeleteAll", "text: Del all", "text: Del all"},
    {"bkfInsertAfter", "text: Ins after", "text: Ins after"},
    {"seKeyDuration", "suffix:  s", "suffix:  s"},
    {"lKeyFrame_3", "text: Key duration", "text: Key duration"},
    {"bccHome", "text: Home", "text: Start"},
    {"bccTop", "text: Top", "text: Oben"},
    {"bccExtends", "text: Extends", "text: Alles"},
    {"bccLeft", "text: Left", "text: Links"},
    {"bccFront", "text: Front", "text: Vorne"},
    {"bccRight", "text: Right", "text: Rechts"},
    {"bccBottom", "text: Bottom", "text: Unten"},
    {"bccBack", "text: Back", "text: Hinten"},
    {"bCutByPlane", "text: Bisect", "text: Schneiden"},
    {"cbRealignAfterCut", "text: Realign", "text: Neu anordnen"},
    {"bDecompose", "text: Split", "text: Aufteilen"},
    {"cbDualMode",
     "toolTip: <html><head/><body><p>Active Dual Extruder Mode</p></body></html>\nitem 0: Dual Extruder Mode\nitem 1: Support Mode\nitem 2: Parallel Mode\nitem 3: Mirror mode\nitem 4: Backup Mode",
     "toolTip: <html><head/><body><p>Aktiver Zwei-Extruder-Modus</p></body></html>\nitem 0: Zwei-Extruder-Modus\nitem 1: Stützmodus\nitem 2: Parallelmodus\nitem 3: Spiegelmodus\nitem 4: Reservemodus"},
    {"chParallel",
     "title: Custom Parallel Distance\ntoolTip: <html><head/><body><p>If checked in parallel mode you can specify a custom distance between the heads</p></body></html>",
     "title: Eigener Parallelabstand\ntoolTip: <html><head/><body><p>Wenn aktiviert, können Sie im Parallelmodus einen eigenen Abstand zwischen den Köpfen angeben</p></body></html>"},
    {"lbParallelDistance", "text: Distance", "text: Abstand"},
    {"seParallelDistance",
     "suffix:  mm\ntoolTip: <html><head/><body><p>Specify the custom disance between the heads in parallel mode</p></body></html>",
     "suffix:  mm\ntoolTip: <html><head/><body><p>Geben Sie den eigenen Abstand zwischen den Köpfen im Parallelmodus an</p></body></html>"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Form, FormText, ::testing::ValuesIn(textCases),
    [](const ::testing::TestParamInfo<TextCase>& i) { return caseName(i.param.name); });

// Expects the English state. bUniformScale must have no text at all, which the text table cannot
// show: there the button has just a tool tip line, as empty texts are left out.
TEST(FormTexts, WindowTitleAndDualModeAfterBuilding)
{
    BuiltForm form;
    EXPECT_EQ(form.host.windowTitle(), "FrmMain");
    EXPECT_EQ(form.ui.cbDualMode->currentIndex(), 0);
    EXPECT_EQ(form.ui.cbDualMode->currentText(), "Dual Extruder Mode");
    EXPECT_EQ(form.ui.bUniformScale->text(), "");
}

// Every catalogue covers the whole form: a text that stays as in English must be one that is not
// translated in any language (axis letters, units, arrows, the developers' key-frame recorder).
class FormCatalogue : public ::testing::TestWithParam<const char*>
{
protected:
    // Same clean-up as in FormText, repeated because the two fixtures take different parameter
    // types and so have no common base here. It is what lets the next language, or another test,
    // start from English.
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&translator);
        translator.load(QString());
        translator.langId.clear();
    }
};

TEST_P(FormCatalogue, TranslatesEveryWordOfTheForm)
{
    // Collects the texts of a fresh form by object name. Unnamed widgets and those starting with
    // "qt_", the toolkit's own inner parts such as the edit field of a spin box, are left out. The
    // host is not among its own children, so the window title is not covered.
    auto allTexts = [] {
        BuiltForm form;
        QMap<QString, QStringList> texts;
        for (QWidget* w : form.host.findChildren<QWidget*>())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_"))
                texts[w->objectName()] = textsOf(w);
        return texts;
    };
    // Must be taken before the catalogue is loaded; it is the reference for the comparison below.
    // Taken later, it would equal the translated texts and report nearly all of them as
    // untranslated.
    const QMap<QString, QStringList> english = allTexts();
    ASSERT_TRUE(translator.loadForLangid(GetParam()));
    // A separate form that stays alive to the end of the test: it is used for the picture and, in
    // the loop, for finding the parent of each control. The texts themselves come from another
    // form that allTexts() builds and drops.
    BuiltForm translatedForm;
    saveScreen(translatedForm.host, QString("frmmainform-") + GetParam());
    const QMap<QString, QStringList> local = allTexts();

    // Whole lines as textsOf() writes them, not just the words. "suffix: mm" and "suffix:  mm" are
    // two entries because some boxes have a space in the suffix itself, in addition to the one
    // after the colon.
    const QStringList kept = {"text: X", "text: Y", "text: Z", "suffix: mm", "suffix:  mm", "suffix: °", "suffix: %",
        "text: <", "text: >", "text: TextLabel", "suffix:  s"};
    const QString devTools = "pKeyFrames";
    int translatedCount = 0;
    for (auto it = english.begin(); it != english.end(); ++it) {
        const QStringList& en = it.value();
        const QStringList& tr = local.value(it.key());
        // Makes the index into tr safe: both lists are walked with one counter. A control missing
        // from the translated form gives an empty list and stops here too, unless it had no texts
        // in English either.
        ASSERT_EQ(tr.size(), en.size()) << it.key().toStdString();
        QWidget* w = translatedForm.child(it.key().toLatin1().constData());
        // Decided by the direct parent, which works because the controls of that panel sit on it
        // without any container between them. Their texts may stay English but need not.
        const bool devTool = w && w->parentWidget() && w->parentWidget()->objectName() == devTools;
        for (int i = 0; i < en.size(); ++i) {
            // Counts lines, not controls, so a combo box with five translated items adds five. An
            // unchanged line is an error only if it is neither in the list of kept texts nor on
            // the developers' panel.
            if (tr[i] != en[i])
                ++translatedCount;
            else if (!kept.contains(en[i]) && !devTool)
                ADD_FAILURE() << it.key().toStdString() << " untranslated: " << en[i].toStdString();
        }
    }
    // Guards against passing with nothing compared: had the form come up with few or no texts, the
    // loop would have found no fault. The limit lies below the real number, so removing a few
    // controls does not break the test.
    EXPECT_GT(translatedCount, 60);
}

// The language code becomes the end of the test's name, so a failure shows at once which catalogue
// is incomplete. A further language needs just its code added here.
INSTANTIATE_TEST_SUITE_P(Form, FormCatalogue, ::testing::Values("de", "hu", "ru"),
    [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

// ---- What the style sheets paint ----

// Share of the widget's pixels near the colour (each channel within 60).
double shareNear(QWidget* w, QColor colour)
{
    // Renders the widget as it would appear, style sheet included, and brings the picture to a
    // known pixel format before the pixels are read.
    const QImage img = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int near = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // The three comparisons together give 0 or 1, which is added to the count. For the
            // colour 255, 59, 0 a pixel of 200, 100, 50 counts, being off by 55, 41 and 50; one of
            // 195, 59, 0 is off by exactly 60 and does not. The margin takes in the blended edges
            // of letters.
            near += std::abs(c.red() - colour.red()) < 60 && std::abs(c.green() - colour.green()) < 60
                && std::abs(c.blue() - colour.blue()) < 60;
        }
    // A share from 0 to 1. The count is turned into a double first, since dividing the integers
    // would give 0 for anything but a fully coloured widget.
    return double(near) / (img.width() * img.height());
}

TEST(FormLook, StyleSheetsColourTheirTexts)
{
    BuiltForm form;
    // Shown before the pictures are taken, so that the widgets are measured at the sizes their
    // layouts give them in the window.
    form.host.show();
    saveScreen(form.host, "frmmainform-en");
    saveScreen(*form.ui.pSupport, "frmmainform-support");
    saveScreen(*form.ui.pCameraControls, "frmmainform-camera");
    // the warning red of "clear supports", the cyan of the camera's home and extents, the axis colours
    EXPECT_GT(shareNear(form.ui.bClearSupport, QColor(255, 59, 0)), 0.01);
    // The neighbour without a colour of its own is the counter-check: it must not have a single
    // such pixel, or the red would come from something the buttons share. No rounding is involved,
    // as a count of 0 gives exactly 0.0.
    EXPECT_EQ(shareNear(form.ui.bGenSupport, QColor(255, 59, 0)), 0.0);
    // Letters cover little of a button, so one pixel in a hundred is enough as proof of the
    // colour. A higher limit would depend on the font and the button's size.
    EXPECT_GT(shareNear(form.ui.bccHome, QColor(0, 209, 255)), 0.01);
    EXPECT_GT(shareNear(form.ui.bccExtends, QColor(0, 209, 255)), 0.01);
    EXPECT_EQ(shareNear(form.ui.bccTop, QColor(0, 209, 255)), 0.0);
    // The three axis colours cannot be mistaken for one another: any two differ by at least 125 in
    // some channel, more than twice the tolerance of 60. Two swapped labels would therefore fail.
    EXPECT_GT(shareNear(form.ui.label_3, QColor(255, 100, 100)), 0.01);
    EXPECT_GT(shareNear(form.ui.label_5, QColor(130, 130, 255)), 0.01);
    EXPECT_GT(shareNear(form.ui.label_4, QColor(46, 255, 0)), 0.01);
}

} // namespace
