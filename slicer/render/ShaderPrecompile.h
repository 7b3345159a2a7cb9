#pragma once
// The shader preprocessor: shader sources are written once for all variants of a shader, and a variant is
// chosen by a name of a base name and "/"-separated flags ("Outside/circular"). Before compiling, the
// source is rewritten for the name's flags:
// - "<insert name>" pastes the snippet of that name from shaderPreprocessorCodes (inserted unchanged:
//   insert directives inside it are not expanded, its conditionals take part in the second pass);
// - "<if flag>", "<if !flag>", "<else>" and "<end>" blank the parts that the flags switch off.
// Blanking keeps every tab, line feed and carriage return and the length of the text, so compiler line
// numbers point into the resource file. Directives are found anywhere (comments and mid-line included);
// other spellings ("<if  env>", "<If env>", "<if env >") are no directives and stay. Positions are bytes.

#include <QByteArray>
#include <QMap>

class QRegExp;

// Snippets that insert directives paste; written by the users of those directives before they request a
// program. GUI thread only.
extern QMap<QByteArray, QByteArray> shaderPreprocessorCodes;

// Rewrites source in place for the flags of name. Internal errors (the source is then left half rewritten):
// "shaderPrecompile() <insert x> is undefinied in [shaderPreprocessorCodes].",
// "shaderPrecompile() else without if", "shaderPrecompile() end without if",
// "shaderPrecompile() Unbalanced structure." (a false condition at the last directive) and
// "shaderPrecompile() Unbalanced structure. No of remaining conditionals: " + count.
void shaderPrecompile(const QByteArray& name, QByteArray& source);

// Every non-overlapping match from the start: its first capture (the directive without "<" and ">"),
// keyed by the match's byte position.
QMap<int, QByteArray> shaderPrecompile_collectTokens(const QRegExp& pattern, const QByteArray& text);

// Each byte of the range becomes a blank, except tab, line feed and carriage return.
void fillWithSpace(QByteArray& text, int start, int length);

QByteArray shaderExtractFileName(const QByteArray& name); // the base name: the text before the first "/"
