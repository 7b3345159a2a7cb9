// The catalogues against the slicer's sources: lupdate runs over the sources as the lang_update target does, and
// every text it finds must have a finished translation in the German, Hungarian and Russian catalogues (their
// sources and the compiled files the program loads), with the same placeholders and rich-text tags; a count
// before a noun takes the language's plural forms, and the texts of the G-code legend and the window title are
// translated.

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace {

struct Message
{
    QString context;
    QString source;
    QString comment; // the disambiguation of texts that read alike
    bool numerus = false;
    bool finished = false; // a translation without type="unfinished", "vanished" or "obsolete"
    QStringList translations; // one, or one per plural form
};

// The text of the element just opened, up to its end, with the control characters that lupdate writes as
// <byte value="xd"/>.
QString readText(QXmlStreamReader& xml)
{
    QString text;
    for (;;) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (xml.atEnd() || token == QXmlStreamReader::EndElement)
            return text;
        if (token == QXmlStreamReader::Characters)
            text += xml.text();
        else if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("byte")) {
            text += QChar(xml.attributes().value("value").mid(1).toUShort(nullptr, 16));
            xml.skipCurrentElement();
        }
    }
}

QList<Message> readCatalogue(const QString& path)
{
    QList<Message> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return out;
    }
    QXmlStreamReader xml(&f);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name"))
            context = readText(xml);
        else if (xml.name() == QLatin1String("message"))
            out.append({context, {}, {}, xml.attributes().value("numerus") == QLatin1String("yes")});
        else if (xml.name() == QLatin1String("source"))
            out.last().source = readText(xml);
        else if (xml.name() == QLatin1String("comment"))
            out.last().comment = readText(xml);
        else if (xml.name() == QLatin1String("translation")) {
            Message& m = out.last();
            m.finished = xml.attributes().value("type").isEmpty();
            if (!m.numerus)
                m.translations << readText(xml);
            while (m.numerus && xml.readNextStartElement()) // the plural forms
                m.translations << readText(xml);
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return out;
}

// The texts of the sources, from one lupdate run into a fresh file.
const QList<Message>& sourceTexts()
{
    static const QList<Message> texts = [] {
        QTemporaryDir dir;
        const QString ts = dir.filePath("sources.ts");
        QProcess p;
        p.setWorkingDirectory(PROJECT_SOURCE_DIR);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(LUPDATE_EXE, QString(LUPDATE_ARGS).split('|') << "-ts" << ts);
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            ADD_FAILURE() << "lupdate failed: " << p.readAll().toStdString();
            return QList<Message>();
        }
        return readCatalogue(ts);
    }();
    return texts;
}

// The parts a translation must carry over unchanged: arguments, the command-key marks of tooltips and the tags.
QStringList fixedParts(const QString& text)
{
    static const QRegularExpression parts(QStringLiteral("%L?[1-9][0-9]?|%n|<<[^<>]*>>|</?[A-Za-z][^<>]*>"));
    QStringList found;
    for (auto it = parts.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    std::sort(found.begin(), found.end());
    return found;
}

QString describe(const Message& m)
{
    return m.context + " \"" + m.source + "\"" + (m.comment.isEmpty() ? QString() : " (" + m.comment + ")");
}

QString key(const QString& context, const QString& source, const QString& comment)
{
    return context + '\n' + source + '\n' + comment;
}

class Catalogue : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(sourceTexts().isEmpty());
        for (const Message& m : readCatalogue(QString(PROJECT_SOURCE_DIR "/resources/lang/zv_") + GetParam() + ".ts"))
            catalogue.insert(key(m.context, m.source, m.comment), m);
        ASSERT_TRUE(compiled.load(QString(":/res/lang/zv_") + GetParam())) << GetParam();
    }
    Message entry(const Message& text) const { return catalogue.value(key(text.context, text.source, text.comment)); }
    QString shipped(const Message& text, int n) const
    {
        return compiled.translate(text.context.toUtf8().constData(), text.source.toUtf8().constData(),
            text.comment.isEmpty() ? nullptr : text.comment.toUtf8().constData(), n);
    }
    QHash<QString, Message> catalogue;
    QTranslator compiled;
};

TEST_P(Catalogue, EveryTextOfTheSourcesHasAFinishedTranslation)
{
    QStringList missing;
    for (const Message& text : sourceTexts()) {
        const Message m = entry(text);
        if (!m.finished || m.translations.isEmpty() || m.translations.contains(QString())
            || shipped(text, text.numerus ? 1 : -1).isEmpty())
            missing << describe(text);
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " without a finished translation:\n"
                                   << missing.join('\n').toStdString();
}

TEST_P(Catalogue, TranslationsKeepPlaceholdersAndTags)
{
    QStringList wrong;
    for (const Message& text : sourceTexts()) {
        const QStringList expected = fixedParts(text.source);
        for (const QString& t : entry(text).translations)
            if (fixedParts(t) != expected)
                wrong << describe(text) + " -> \"" + t + "\"";
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}

// How many plural forms Qt's rules give each language: German one and many, Hungarian a single form (a noun
// after a number stays singular), Russian one, few and many ("1 петля", "2 петли", "5 петель").
int pluralForms(const QString& language) { return language == "hu" ? 1 : language == "de" ? 2 : 3; }

TEST_P(Catalogue, PluralTextsHaveEveryFormOfTheLanguage)
{
    QStringList wrong;
    for (const Message& text : sourceTexts()) {
        if (!text.numerus)
            continue;
        const Message m = entry(text);
        if (!m.numerus || m.translations.size() != pluralForms(GetParam()) || m.translations.contains(QString()))
            wrong << describe(text) + " -> [" + m.translations.join(" | ") + "]";
        for (const int n : {0, 1, 2, 3, 4, 5, 11, 12, 21, 22, 25, 101, 111, 1000})
            if (shipped(text, n).isEmpty())
                wrong << describe(text) + QString(" shows nothing for %1").arg(n);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}

// What the G-code legend and the window title show: the legend's segment types (also the keys of the colour
// table, so told apart by their disambiguation), titles and the title's words. A translation may keep the
// English word only where the language's glossary does.
struct ShownText
{
    const char* context;
    const char* source;
    const char* comment;
    const char* keptIn; // languages whose word is the English one
};

const ShownText kLegendAndTitle[] = {
    {"QObject", "Unknown", "segment type", ""},
    {"QObject", "Grayed", "segment type", ""},
    {"QObject", "Perimeter", "segment type", "de"},
    {"QObject", "Loop", "segment type", ""},
    {"QObject", "HShell", "segment type", ""},
    {"QObject", "Infill", "segment type", ""},
    {"QObject", "Support", "segment type", ""},
    {"QObject", "SoftSupport", "segment type", ""},
    {"QObject", "SupportTouch", "segment type", ""},
    {"QObject", "Skirt", "segment type", "de"},
    {"QObject", "Raft", "segment type", "de"},
    {"QObject", "OuterHair", "segment type", ""},
    {"QObject", "InnerHair", "segment type", ""},
    {"QObject", "Pillar", "segment type", ""},
    {"QObject", "Travel", "segment type", ""},
    {"QObject", "Legend", "", ""},
    {"QObject", "Tool Head", "", ""},
    {"QObject", "Extrusion", "", "de"},
    {"QObject", "FeedRate", "", ""},
    {"FrmMain", "Project:", "", ""},
    {"FrmMain", "GCode:", "", ""},
};

TEST_P(Catalogue, LegendAndWindowTitleAreTranslated)
{
    QStringList wrong;
    for (const ShownText& t : kLegendAndTitle) {
        Message text;
        text.context = t.context;
        text.source = t.source;
        text.comment = t.comment;
        const bool inSources = std::any_of(sourceTexts().begin(), sourceTexts().end(), [&](const Message& m) {
            return key(m.context, m.source, m.comment) == key(text.context, text.source, text.comment);
        });
        const QString shown = shipped(text, -1);
        if (!inSources)
            wrong << describe(text) + " is not a text of the sources";
        else if (shown.isEmpty() || (shown == text.source && !QString(t.keptIn).contains(GetParam())))
            wrong << describe(text) + " shows \"" + shown + "\"";
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}

// A number before an English noun ("%1 loops", a count's suffix " layers") reads wrongly wherever the noun
// takes the number's plural form: such a text is a plural text, translated with its count.
TEST(SourceTexts, CountsBeforeANounArePluralTexts)
{
    static const QRegularExpression countedNoun(QStringLiteral("(%L?[1-9]|%n) [a-z]{3,}s\\b|^ [a-z]{3,}s$"));
    QStringList single;
    for (const Message& text : sourceTexts())
        if (!text.numerus && countedNoun.match(text.source).hasMatch())
            single << describe(text);
    EXPECT_TRUE(single.isEmpty()) << single.join('\n').toStdString();
}

// Counts as the catalogues shown them: the form follows the number.
struct CountRow
{
    const char* name;
    const char* language;
    const char* context;
    const char* source;
    const char* comment;
    int n;
    const char* shown;
};

void PrintTo(const CountRow& r, std::ostream* os) { *os << r.name; }

class Count : public ::testing::TestWithParam<CountRow>
{
};

TEST_P(Count, ReadsInTheFormOfItsNumber)
{
    const CountRow& r = GetParam();
    QTranslator compiled;
    ASSERT_TRUE(compiled.load(QString(":/res/lang/zv_") + r.language));
    // Through the application, which puts the number in for %n.
    QCoreApplication::installTranslator(&compiled);
    const QString shown = QCoreApplication::translate(r.context, r.source, *r.comment ? r.comment : nullptr, r.n);
    QCoreApplication::removeTranslator(&compiled);
    EXPECT_EQ(shown.toStdString(), r.shown);
}

const CountRow kCounts[] = {
    {"RussianOneLoop", "ru", "FrmSlicer", " loops", "", 1, " петля"},
    {"RussianTwoLoops", "ru", "FrmSlicer", " loops", "", 2, " петли"}, // not "2 петель"
    {"RussianFiveLoops", "ru", "FrmSlicer", " loops", "", 5, " петель"},
    {"RussianTwelveLoops", "ru", "FrmSlicer", " loops", "", 12, " петель"},
    {"RussianTwentyOneLoops", "ru", "FrmSlicer", " loops", "", 21, " петля"},
    {"RussianTwoPerimeters", "ru", "FrmSlicer", " loops", "perimeters of the wall", 2, " периметра"},
    {"RussianThreeLayers", "ru", "FrmSlicer", " layers", "", 3, " слоя"},
    {"RussianPillarTwoLoops", "ru", "FrmSlicer", "%n loops", "", 2, "2 петли"},
    {"RussianObjectLimit", "ru", "FrmMain", "Can not make more than %n objects.", "", 1000,
        "Нельзя создать больше 1000 объектов."},
    {"GermanOneLoop", "de", "FrmSlicer", " loops", "", 1, " Schleife"},
    {"GermanTwoPerimeters", "de", "FrmSlicer", " loops", "perimeters of the wall", 2, " Perimeter"},
    {"GermanOneLayer", "de", "FrmSlicer", " layers", "", 1, " Schicht"},
    {"GermanPillarTenLoops", "de", "FrmSlicer", "%n loops", "", 10, "10 Schleifen"},
    {"HungarianTwoLoops", "hu", "FrmSlicer", "%n loops", "", 2, "2 hurok"},
    {"HungarianThreePerimeters", "hu", "FrmSlicer", " loops", "perimeters of the wall", 3, " perem"},
};

INSTANTIATE_TEST_SUITE_P(Catalogues, Count, ::testing::ValuesIn(kCounts),
    [](const ::testing::TestParamInfo<CountRow>& i) { return std::string(i.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Languages, Catalogue, ::testing::Values("de", "hu", "ru"), [](const ::testing::TestParamInfo<const char*>& i) {
        return std::string(i.param[0] == 'd' ? "German" : i.param[0] == 'h' ? "Hungarian" : "Russian");
    });

} // namespace
