#pragma once
// Where a model dropped as a web link is stored: folder + "ZyvaneDownloadedTemp_" + the link's file name.
// The name keeps ASCII letters, digits and "." only (query and fragment dropped, at most 200 characters
// from its end), so no link text can lead out of the folder.

#include <QString>

QString downloadTargetPath(const QString& folder, const QString& url);
