#pragma once
// Short byte messages between the programs, and between two instances of one program.
//
// Each running program listens on a local socket named after it, placed in the user's runtime folder
// and open to the same user only. One message travels on one connection of its own as lower-case
// hexadecimal text ("focus" goes as "666f637573"), then the sender closes; nothing is sent back.
// The payloads are "focus", "open " + absolute path and "showline " + line + TAB + path; anything else
// that arrives is dropped. GUI thread only.

#include <QByteArray>
#include <QString>

class QLocalServer;

extern QLocalServer ipc_srv;

// The socket path of a server name: "<runtime folder>/<name>".
QString ipc_serverPath(const QString& name);

// True when listening afterwards. A leftover socket is removed only when nothing answers on it; a name
// held by a live instance raises the internal error "ipc_startServer().listen failed".
bool ipc_startServer(const QString& name);
void ipc_stopServer();
// Takes the next pending message with a known payload; false (message unchanged) when there is none.
bool ipc_getMessage(QByteArray& message);
// True when the whole message was written; false at once when no server of that name accepts.
bool ipc_sendMessage(const QString& name, const QByteArray& payload);

// The single-instance step of both entry points: sends "focus" to the server of the name and, when an
// earlier instance takes it, forwards "open " + the absolute path of the first argument (when given) and
// answers true, so the caller ends. Otherwise starts this program's own server and answers false.
bool ipc_handOverToRunningInstance(const QString& name, const QString& firstArgument);

void setAppName(const QString& name);
// The stored name; while empty it is filled from the application's name on each call.
QString appName();
