/*
 * Rewrites shader text in place in two passes. The first pastes the snippets, so the conditionals
 * they bring are seen by the second, which walks the directives in text order with a stack of open
 * conditions. Both passes find their directives through the same token collector and rely on its
 * byte positions: the first changes the length and so works backwards, the second only overwrites
 * bytes with blanks.
 */
#include "slicer/render/ShaderPrecompile.h"

#include "common/utils.h"

#include <QList>
#include <QRegExp>

QMap<QByteArray, QByteArray> shaderPreprocessorCodes;

QMap<int, QByteArray> shaderPrecompile_collectTokens(const QRegExp& pattern, const QByteArray& text)
{
    QRegExp rx(pattern); // indexIn keeps its captures in the object
    // Latin-1 turns each byte into one character, so a match position is also a byte offset in
    // text. The pattern must match at least one character, or the search would not advance.
    const QString latin = QString::fromLatin1(text);
    QMap<int, QByteArray> tokens;
    for (int pos = rx.indexIn(latin, 0); pos >= 0; pos = rx.indexIn(latin, pos + rx.matchedLength()))
        tokens.insert(pos, rx.cap(1).toLatin1());
    return tokens;
}

void fillWithSpace(QByteArray& text, int start, int length)
{
    // The range is clipped to the text at both ends.
    const int end = qMin(text.size(), start + length);
    for (int i = qMax(0, start); i < end; ++i) {
        const char c = text[i];
        if (c != '\t' && c != '\n' && c != '\r')
            text[i] = ' ';
    }
}

QByteArray shaderExtractFileName(const QByteArray& name)
{
    const int slash = name.indexOf('/');
    return slash < 0 ? name : name.left(slash);
}

namespace {

void expandInserts(QByteArray& source)
{
    static const QRegExp insertPattern("<(insert \\w*)>");
    const QMap<int, QByteArray> inserts = shaderPrecompile_collectTokens(insertPattern, source);
    // Highest position first, so that earlier positions stay valid.
    for (auto it = inserts.constEnd(); it != inserts.constBegin();) {
        --it;
        const QByteArray& token = it.value();
        // The token lacks its angle brackets, hence the 2: for "<insert env>" the token has 10
        // bytes, 12 are removed, and mid(7) leaves "env".
        source.remove(it.key(), token.size() + 2);
        const QByteArray snippetName = token.mid(7).trimmed();
        const auto snippet = shaderPreprocessorCodes.constFind(snippetName);
        if (snippet == shaderPreprocessorCodes.constEnd())
            raiseError(
                "shaderPrecompile() <" + QString::fromLatin1(token) + "> is undefinied in [shaderPreprocessorCodes].");
        source.insert(it.key(), snippet.value());
    }
}

bool conditionHolds(const QByteArray& condition, const QList<QByteArray>& flags)
{
    if (condition.startsWith('!'))
        return !flags.contains(condition.mid(1));
    return flags.contains(condition);
}

} // namespace

void shaderPrecompile(const QByteArray& name, QByteArray& source)
{
    expandInserts(source);

    static const QRegExp conditionalPattern("<(if !?\\w*|else|end)>");
    const QMap<int, QByteArray> directives = shaderPrecompile_collectTokens(conditionalPattern, source);
    if (directives.isEmpty())
        return;
    QList<QByteArray> flags = name.split('/');
    // The base name is no flag: "Outside/circular" leaves only "circular".
    flags.removeFirst();

    QList<QByteArray> stack;
    for (auto it = directives.constBegin(); it != directives.constEnd(); ++it) {
        const int pos = it.key();
        const QByteArray& token = it.value();
        const int end = pos + token.size() + 2;
        fillWithSpace(source, pos, token.size() + 2);
        if (token.startsWith("if ")) {
            stack.append(token.mid(3).trimmed());
        } else if (token == "else") {
            if (stack.isEmpty())
                raiseError("shaderPrecompile() else without if");
            QByteArray& top = stack.last();
            // Flipping only the innermost condition keeps the outer ones in force, so an else
            // inside a switched-off part stays blank.
            top = top.startsWith('!') ? top.mid(1) : "!" + top;
        } else {
            if (stack.isEmpty())
                raiseError("shaderPrecompile() end without if");
            stack.removeLast();
        }
        // One false condition at any depth blanks the text up to the next directive, where the
        // stack is judged again.
        for (const QByteArray& condition : qAsConst(stack)) {
            if (conditionHolds(condition, flags))
                continue;
            const auto next = std::next(it);
            if (next == directives.constEnd())
                raiseError("shaderPrecompile() Unbalanced structure.");
            fillWithSpace(source, end, next.key() - end);
            break;
        }
    }
    // Catches an unclosed if whose condition holds, which the loop lets pass.
    if (!stack.isEmpty())
        raiseError(
            "shaderPrecompile() Unbalanced structure. No of remaining conditionals: " + QString::number(stack.size()));
}
