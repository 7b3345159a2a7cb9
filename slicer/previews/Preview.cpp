/*
 * Compares preview recipes, finds their highlight colour and converts them to a variant map. The
 * segment-type names serve both directions: toVariantMap writes a name for colouring style 1, and
 * segTypeFromName searches the same table to get the number back.
 */
#include "slicer/previews/Preview.h"

#include "slicer/params/PrinterPreset.h"

const Preview emptyPreview;

const QHash<int, QString> segTypeNames = {{0, "stUnknown"}, {1, "stGrayed"}, {2, "stPerimeter"}, {3, "stLoop"},
    {4, "stHShell"}, {5, "stInfill"}, {6, "stSupport"}, {7, "stSoftSupport"}, {8, "stSupportTouch"}, {9, "stSkirt"},
    {10, "stRaft"}, {11, "stOuterHair"}, {12, "stInnerHair"}, {13, "stPillar"}, {14, "stTravel"}, {15, "stHide"},
    {16, QString(27, '-')}, {17, "stPerimeterAndLoop"}, {18, "stPerimeterAndLoopAndHShell"}, {19, "stSkirtAndRaft"},
    {20, "stAllSupport"}, {21, "stPerimeterAndLoopAndHshellAndInfill"}, {22, "stRaftAndSupport"}};

bool Preview::visualizeSpeed() const { return objName.contains("speedVisualise"); }

int Preview::getHighlightedColor() const
{
    // The sizes passed in must not exceed the tables' lengths. A segTypes of -1, as some built-in
    // recipes have, or a pane entry from 16 up gives 0.
    auto entry = [this](const quint32* table, int size) {
        return segTypes >= 0 && segTypes < size ? int(table[segTypes]) : 0;
    };
    switch (gcodeStyle) {
    case 1:
        return entry(clSegType, 16);
    case 2:
        return entry(clToolHead, 8);
    case 3:
        return entry(clExtrusionRate, 11);
    case 4:
        return entry(clFeedRate, 11);
    default:
        return 0;
    }
}

bool operator==(const Preview& a, const Preview& b)
{
    return a.objName == b.objName && a.segTypes == b.segTypes && a.topLayer == b.topLayer
        && a.gcodeStyle == b.gcodeStyle && a.cam == b.cam && a.is == b.is;
}

QString textToNul(const QByteArray& bytes)
{
    const int nul = bytes.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
}

QVariantMap toVariantMap(const Preview& p)
{
    QVariantMap m;
    m["objName"] = textToNul(p.objName);
    // The other styles write digits, which segTypeFromName reads back through toInt: "-1" gives -1
    // again.
    m["segTypes"] = p.gcodeStyle == 1 ? segTypeNames.value(p.segTypes) : QString::number(p.segTypes);
    m["topLayer"] = p.topLayer;
    m["gcodeStyle"] = p.gcodeStyle;
    m["cam"] = textToNul(p.cam);
    m["is"] = textToNul(p.is);
    m["showTravels"] = p.showTravels;
    m["dualHead"] = p.dualHead;
    return m;
}

// A linear search over the values, which works as a reverse lookup because the names are all
// different.
int segTypeFromName(const QString& name)
{
    for (auto it = segTypeNames.cbegin(); it != segTypeNames.cend(); ++it)
        if (it.value() == name)
            return it.key();
    return name.toInt();
}
