/*
 * Pins down small helpers with fixed inputs and exact results: splitting HTML into markup and
 * texts, walking JSON keys, editing text, formatting names and numbers, and a few that touch
 * colours, widgets, files and application attributes. The tests do not depend on each other, and
 * larger sets of inputs sit in local tables walked by a loop. Two tests change process-wide state,
 * the random seed and the Qt application attributes. They save it first and put it back last,
 * checking with EXPECT in between, which carries on after a failure so that the restoring lines
 * are still reached.
 */
#include "common/utils.h"
#include "tests/testutil.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Pieces as "T:" (translatable) or "M:" (markup) lines, for readable comparisons.
QString pieces(const QString& html)
{
    QStringList out;
    // A text is what stands between the end of one tag and the start of the next, hence \">\"
    // before \"<\".
    for (const HtmlTextPart& p : collectTextsFromHtmlSource(html, ">", "<"))
        out << (p.translate ? "T:" : "M:") + p.text;
    return out.join('|');
}

TEST(HtmlText, SplitsMarkupFromTranslatableText)
{
    // Neighbouring tags come out as one markup piece. In the list item only the opening <b>
    // vanishes, which joins \"One \" and \"two\" into one text, while </b> stays in the markup.
    // Line feeds and lone colons disappear altogether, but a lone full stop is kept as markup.
    // Without a tag there are no pieces at all.
    struct
    {
        const char* what;
        QString html;
        QString expected;
    } cases[] = {
        {"text after a colon keeps its blank", "<p>Speed: <b>fast</b></p>", "M:<p>|T:Speed: |M:<b>|T:fast|M:</b></p>"},
        {"style contents are markup", "<style>p{color:red}</style><p>Hi</p>",
            "M:<style>p{color:red}</style><p>|T:Hi|M:</p>"},
        {"inline tag inside a list item is dropped", "<ul><li>One <b>two</b></li></ul>",
            "M:<ul><li>|T:One two|M:</b></li></ul>"},
        {"line feed, full stop and colons are no texts", "<p>\n</p><p>.</p><p>:</p><p>: </p>",
            "M:<p></p><p>.</p><p></p><p></p>"},
        {"no tags at all", "plain", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pieces(c.html).toStdString(), c.expected.toStdString()) << c.what;

    // Concatenated, the pieces give the text back wherever nothing was stripped or dropped.
    const QString html = "<html><body><p>Hello <i>World</i></p></body></html>";
    QString joined;
    for (const HtmlTextPart& p : collectTextsFromHtmlSource(html, ">", "<"))
        joined += p.text;
    EXPECT_EQ(joined, html);
}

TEST(HtmlText, PlainText)
{
    EXPECT_EQ(toPlainText("<p>Hello</p><p>World &gt; all</p>"), "Hello\nWorld > all\n");
    // The blank after the colon is lost here, whereas collectTextsFromHtmlSource keeps it for the
    // same input.
    EXPECT_EQ(toPlainText("<p>Speed: <b>fast</b></p>"), "Speed:fast\n");
    EXPECT_EQ(toPlainText("<h1>T</h1>a<br/>b &lt;</p>"), "T\na\nb &lt;\n"); // only &gt; is decoded
    EXPECT_EQ(toPlainText("<p>a</p>tail"), "a\n"); // text after the last tag is not collected
    EXPECT_EQ(toPlainText(""), "");
}

TEST(JsonKeys, WalksTheKeysOfAText)
{
    const QString json = "{\"Alpha\": 1, \"b\":\"x\", \"Gamma\" :2}";
    QString key = "old";
    // The result is the index of the key's opening quote, 1 here, since the brace is at 0.
    int pos = nextKeyIndexInJson(json, 0, key);
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(key, "Alpha");
    // Skips the key and its two quotes: 1 + 5 + 2 = 8, the colon after \"Alpha\". Searching from
    // the old position would find the same key again.
    pos = nextKeyIndexInJson(json, pos + key.size() + 2, key);
    EXPECT_EQ(pos, json.indexOf("\"b\""));
    EXPECT_EQ(key, "b");
    // "Gamma" is followed by a blank before its colon, so it is not found as a key.
    EXPECT_EQ(nextKeyIndexInJson(json, pos + key.size() + 2, key), -1);
    // A failed search also clears the key, so a caller cannot go on with the previous one.
    EXPECT_EQ(key, "");
    EXPECT_EQ(nextKeyIndexInJson("\":", 0, key), -1); // no opening quote before the first
}

TEST(TextEdits, ReplaceAndTrailingEmptyLines)
{
    struct
    {
        QString text, what, with, result;
        int count;
    } replaces[] = {
        {"aaa", "aa", "b", "ba", 1}, // occurrences never overlap
        {"a.b.c", ".", "::", "a::b::c", 2}, {"abc", "x", "y", "abc", 0}, {"Abc", "a", "x", "Abc", 0}, // case-sensitive
        {"abc", "", "y", "abc", 0}, // an empty search text replaces nothing
    };
    for (const auto& r : replaces) {
        // The helper edits its argument in place and returns the number of replacements, so each
        // case works on a copy.
        QString t = r.text;
        EXPECT_EQ(replaceInText(t, r.what, r.with), r.count) << r.text.toStdString();
        EXPECT_EQ(t, r.result);
    }

    // The count includes the empty piece behind a final line feed: \"a\\nb\\n\\n\" splits into a,
    // b and two empty lines, so 2 are removed and the remaining lines each end in a line feed
    // again.
    struct
    {
        QString in, out;
        int removed;
    } trims[] = {
        {"", "", 1},
        {"a\nb\n\n", "a\nb\n", 2},
        {"a", "a\n", 0}, // a final line feed is added
        {"a\n \n", "a\n \n", 1}, // blanks are not empty
        {"\n\n", "", 3},
    };
    for (const auto& t : trims) {
        QString s = t.in;
        EXPECT_EQ(removeEmptyLinesFromEnd(s), t.removed) << t.in.toStdString();
        EXPECT_EQ(s, t.out);
    }
}

TEST(TextEdits, NamesContainedInOtherNames)
{
    const QStringList names {"Shell", "ShellCnt", "ShellCntBottom"};
    const QHash<QString, QStringList> hash = buildUpStringHashMap(names);
    // Each key is a name found inside others, and its value lists those others. \"ShellCntBottom\"
    // is part of no other name and gets no entry, hence 2 and not 3.
    EXPECT_EQ(hash.size(), 2);
    EXPECT_EQ(hash.value("Shell"), QStringList({"ShellCnt", "ShellCntBottom"}));
    EXPECT_EQ(hash.value("ShellCnt"), QStringList({"ShellCntBottom"}));
    EXPECT_FALSE(hash.contains("ShellCntBottom"));
    const QMap<QString, QStringList> map = buildUpStringMap(names);
    EXPECT_EQ(map.keys(), QStringList({"Shell", "ShellCnt"}));
    EXPECT_EQ(map.value("Shell"), hash.value("Shell"));
}

// Declared only in this test, so toString has to accept it as a template argument.
struct Vec3
{
    float x, y, z;
};

TEST(SmallHelpers, ListsNumbersAndNames)
{
    QString list;
    EXPECT_TRUE(appendOnce(list, "a"));
    EXPECT_TRUE(appendOnce(list, "bc"));
    EXPECT_FALSE(appendOnce(list, "b")); // a substring is enough
    EXPECT_EQ(list, "a, bc");

    // The width is a minimum: short numbers are padded with zeros, longer ones are never cut.
    EXPECT_EQ(toIdStr(7, 3), "007");
    EXPECT_EQ(toIdStr(12345, 3), "12345");
    EXPECT_EQ(indexOfZeroMove("G1 X0"), -1);
    EXPECT_EQ(toString(Vec3 {1, 2.5f, -3}, 2), "(1.00, 2.50, -3.00)");

    EXPECT_EQ(removePrefix("xdc_abc"), "abc");
    EXPECT_EQ(removePrefix("dc_"), "");
    EXPECT_EQ(removePrefix("sky.png"), "sky.png");
    // The postfix goes before the last dot, and a name without a dot comes back unchanged.
    EXPECT_EQ(fileNameWithPostFix("a/b.c.txt", "_x"), "a/b.c_x.txt");
    EXPECT_EQ(fileNameWithPostFix("name", "_x"), "name");

    const char* const strings[] = {"Alpha", nullptr, "Beta"};
    EXPECT_EQ(indexIn("Beta", strings, 3), 2);
    EXPECT_EQ(indexIn("", strings, 3), 1); // a null entry reads as empty
    EXPECT_EQ(indexIn("beta", strings, 3), -1);
    // The count limits the search, so with 0 even the first entry is not looked at.
    EXPECT_EQ(indexIn("Alpha", strings, 0), -1);
    EXPECT_EQ(getLine("first\nsecond"), "first");
    EXPECT_EQ(getLine("only"), "only");
}

TEST(SmallHelpers, RandomColourFromABase)
{
    const quint32 saved = randSeed;
    randSeed = 0;
    // Draws 0, 3 and 114 out of 192 (the first states of the generator), for red, green, blue.
    quint32 state = 0;
    int draws[3];
    for (int& d : draws) {
        state = nextRandom(state);
        // The upper 32 bits of the product scale the state to 0..191: state 1 gives 0, state
        // 134775814 gives 6.
        d = int((quint64(192) * state) >> 32);
    }
    const QColor c = randomColorFrom(QColor(100, 200, 255, 10));
    // Each channel is the mean of its draw and the base, rounded down, so a draw of 0 on a base of
    // 100 gives 50. The base's alpha of 10 is not taken over.
    EXPECT_EQ(c.red(), (draws[0] + 100) / 2);
    EXPECT_EQ(c.green(), (draws[1] + 200) / 2);
    EXPECT_EQ(c.blue(), (draws[2] + 255) / 2);
    EXPECT_EQ(c.alpha(), 255);
    // Exactly three draws may be used up; a fourth would shift every later random number.
    EXPECT_EQ(randSeed, state);
    randSeed = saved;
}

TEST(SmallHelpers, AncestorsByObjectName)
{
    QWidget top;
    top.setObjectName("pane");
    // The parent deletes its children, so top going out of scope frees the whole chain.
    QWidget* mid = new QWidget(&top);
    mid->setObjectName("box");
    QWidget* leaf = new QWidget(mid);
    leaf->setObjectName("leaf");
    EXPECT_TRUE(hasAncestor(leaf, "box"));
    EXPECT_TRUE(hasAncestor(leaf, "pane"));
    EXPECT_FALSE(hasAncestor(leaf, "leaf")); // the widget itself is not tested
    EXPECT_FALSE(hasAncestor(&top, "pane"));
    EXPECT_FALSE(hasAncestor(leaf, "Box"));
}

TEST(SmallHelpers, DumpToFile)
{
    QTemporaryDir dir;
    const QString f = dir.path() + "/dump.bin";
    // The last argument chooses between appending (true) and replacing the file's contents
    // (false).
    dumpToFile("abc", f, false);
    dumpToFile("de", f, true);
    EXPECT_EQ(fileRead(f), QByteArray("abcde"));
    dumpToFile("x", f, false);
    EXPECT_EQ(fileRead(f), QByteArray("x"));
    dumpToFile("y", dir.path() + "/no/such/folder/f", false); // ignored
}

TEST(SmallHelpers, ApplicationAttributes)
{
    // Must be read before the call below, because four attributes are compared with their earlier
    // values.
    bool saved[28];
    for (int a = 0; a < 28; ++a)
        saved[a] = QCoreApplication::testAttribute(Qt::ApplicationAttribute(a));
    applicationInitAttributes();
    for (int a = 0; a < 28; ++a) {
        // Attributes 0, 1, 9 and 10 must stay as they were; of the others 17 ends up on and the
        // rest off, whatever they were before.
        if (a <= 1 || a == 9 || a == 10)
            EXPECT_EQ(QCoreApplication::testAttribute(Qt::ApplicationAttribute(a)), saved[a]) << a;
        else
            EXPECT_EQ(QCoreApplication::testAttribute(Qt::ApplicationAttribute(a)), a == 17) << a;
    }
    for (int a = 0; a < 28; ++a)
        QCoreApplication::setAttribute(Qt::ApplicationAttribute(a), saved[a]);
}

} // namespace
