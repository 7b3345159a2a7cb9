#pragma once
// The recipe of one setting's live preview: which sample project is sliced, what is highlighted and how
// the view looks at it. A plain value, copied freely.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariantMap>

struct Preview
{
    QByteArray objName; // sample project; "none" or empty: no preview
    int segTypes = 0; // highlighted segment type (gcodeStyle 1) or palette entry of the colouring
    int topLayer = 0; // layers drawn
    int gcodeStyle = 0; // PathColoringEnum value
    QByteArray cam; // compact camera JSON (Camera::toJson)
    QByteArray is; // clip-plane JSON (ClipPlaneSettings::toJson); empty: no section
    bool showTravels = false;
    int dualHead = 0;

    // Speed visualisation instead of a sliced sample: the name holds "speedVisualise" anywhere.
    bool visualizeSpeed() const;
    // 0xAARRGGBB colour of entry segTypes of the colouring's table; 0 for other styles or entries outside.
    int getHighlightedColor() const;
};

extern const Preview emptyPreview;

// showTravels and dualHead do not make two recipes different; a null and an empty byte array are equal.
bool operator==(const Preview& a, const Preview& b);
inline bool operator!=(const Preview& a, const Preview& b) { return !(a == b); }

// The recipe's texts are read as UTF-8 up to their first NUL byte.
QString textToNul(const QByteArray& bytes);

// Keys as in the previews JSON; objName, cam and is as text up to their first NUL, segTypes as its name
// (gcodeStyle 1; empty when it has none) or its decimal text.
QVariantMap toVariantMap(const Preview& p);

// Names of the highlight choices: 0-14 the segment types, 15-22 the pane's own entries (16 a separator).
extern const QHash<int, QString> segTypeNames;
// Value of a segment-type name; a text that names none is read as a number (0 when it is none).
int segTypeFromName(const QString& name);
