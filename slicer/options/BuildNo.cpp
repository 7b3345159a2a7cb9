/*
 * Packs the compiler's date and time stamps into one integer, worked out on the first call and
 * kept.
 */
#include "slicer/options/BuildNo.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

int extract_BuildNo_From_DateTime(const QByteArray& date, const QByteArray& time)
{
    // The compiler writes English month names whatever the build machine's locale is.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // simplified() reduces the two blanks before a one-digit day to the single one in the format.
    const QDate d = english.toDate(QString::fromLatin1(date).simplified(), "MMM d yyyy");
    const QTime t = english.toTime(QString::fromLatin1(time).simplified(), "hh:mm:ss");
    if (!d.isValid() || !t.isValid())
        return 0;
    // "Jan 22 2019" and "11:32:09" give 190122113; the largest value, 991231235, still fits a
    // 32-bit int.
    return (d.year() % 100) * 10000000 + d.month() * 100000 + d.day() * 1000 + t.hour() * 10 + t.minute() / 10;
}

int buildNo()
{
    static const int number = extract_BuildNo_From_DateTime(__DATE__, __TIME__);
    return number;
}
