#pragma once
// Folder listing by wildcard, zip detection and the expansion of dropped or chosen paths: folders into
// their entries, zip archives into their members. Archive members are reached only through zipProcess,
// which lists nothing, so archives expand to nothing.

#include <QByteArray>
#include <QString>
#include <QStringList>

// Entries of folder matching the wildcard (ignoring case), files and sub-folders, hidden names left out,
// sorted by name ignoring case; with withPath each entry is prefixed with the folder and "/".
QStringList fileList(const QString& folder, const QString& wildcard, bool withPath);
bool dataIsZip(const QByteArray& data); // starts with the local-file header signature 50 4B 03 04
// ".zip" (any case) without reading; never ".3mf", which is a model; else by the first four bytes.
bool fileIsZip(const QString& path);
void fileList_lookInsideZipFiles(QStringList& list); // archives replaced in place by their members
// Folders replaced in place by their sorted entries; depth first through sub-folders when recursive.
void fileList_lookInsideDirs(QStringList& list, bool recursive);
