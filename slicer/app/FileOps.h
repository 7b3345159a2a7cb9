#pragma once
// The document around the scene, narrowed to what the main window's start and close need: its file name,
// its change count, the save question, open and save. The content travels through the signal fileOp: the
// window fills `content` when asked to save (1) and loads it when a file was opened (0). The undo lists,
// "New" and the save-as commands come with the document operations.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

// The answer of the save question: cancelled (or the save failed), nothing to save or discarded, saved.
enum SaveOnClose { socCancel = 0, socDiscard = 1, socSaved = 2 };

class FileOps : public QObject
{
    Q_OBJECT
public:
    using AskLoadName = std::function<QString()>;
    using AskSaveName = std::function<QString(const QString& suggestion)>;
    FileOps(AskLoadName onLoad, AskSaveName onSaveAs, QObject* parent = nullptr);

    // Asks "The edited file has been modified." while changeCount is not 0; Save saves (asking for a name
    // when there is none).
    SaveOnClose trySaveBeforeNewOrOpen();
    SaveOnClose canCloseApp() { return trySaveBeforeNewOrOpen(); }
    // Opens fn (asks for a name when empty; after the save question when trySave). False when cancelled;
    // an unreadable file raises the read error with fileName already naming it.
    bool open(QString fn, bool trySave);
    // Writes the scene to fn (asks for a name when empty). False, after telling the user, when it could not
    // be written; the old file is then untouched.
    bool save(QString fn);
    void chg(const QString& undoCaption = QString());

    QString fileName; // empty for a scene never saved or opened
    int changeCount = 0;
    bool isNew = true;
    bool loading = false;
    QByteArray content;

Q_SIGNALS:
    void fileOp(int op); // 0 load content, 1 fill content for a save

private:
    AskLoadName onLoad;
    AskSaveName onSaveAs;
};
