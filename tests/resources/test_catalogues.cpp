// The catalogues against the slicer's sources: lupdate runs over the sources as the lang_update target does, and
// every text it finds must have a finished translation in the German, Hungarian and Russian catalogues (their
// sources and the compiled files the program loads), with the same placeholders and rich-text tags.

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Message
{
    QString context;
    QString source;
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
            out.append({context, {}, xml.attributes().value("numerus") == QLatin1String("yes")});
        else if (xml.name() == QLatin1String("source"))
            out.last().source = readText(xml);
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

QString describe(const Message& m) { return m.context + " \"" + m.source + "\""; }

class Catalogue : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(sourceTexts().isEmpty());
        for (const Message& m : readCatalogue(QString(PROJECT_SOURCE_DIR "/resources/lang/zv_") + GetParam() + ".ts"))
            catalogue.insert(m.context + '\n' + m.source, m);
        ASSERT_TRUE(compiled.load(QString(":/res/lang/zv_") + GetParam())) << GetParam();
    }
    Message entry(const Message& text) const { return catalogue.value(text.context + '\n' + text.source); }
    QHash<QString, Message> catalogue;
    QTranslator compiled;
};

TEST_P(Catalogue, EveryTextOfTheSourcesHasAFinishedTranslation)
{
    QStringList missing;
    for (const Message& text : sourceTexts()) {
        const Message m = entry(text);
        const QString shipped = compiled.translate(
            text.context.toUtf8().constData(), text.source.toUtf8().constData(), nullptr, text.numerus ? 1 : -1);
        if (!m.finished || m.translations.isEmpty() || m.translations.contains(QString()) || shipped.isEmpty())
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

INSTANTIATE_TEST_SUITE_P(
    Languages, Catalogue, ::testing::Values("de", "hu", "ru"), [](const ::testing::TestParamInfo<const char*>& i) {
        return std::string(i.param[0] == 'd' ? "German" : i.param[0] == 'h' ? "Hungarian" : "Russian");
    });

} // namespace
