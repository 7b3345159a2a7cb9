<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>QObject</name>
    <message>
        <source>Language changed</source>
        <translation>Sprache geändert</translation>
    </message>
    <message>
        <source>The selected language will be activated at the next program startup.</source>
        <translation>Die gewählte Sprache wird beim nächsten Programmstart aktiviert.</translation>
    </message>
    <message>
        <source>Critical</source>
        <translation>Kritischer Fehler</translation>
    </message>
    <message>
        <source>This hardware does not meet the high performance graphics requirements.
The program will exit and start in compatibility mode next time.
Please start it again...</source>
        <translation>Diese Hardware erfüllt die Anforderungen an leistungsfähige Grafik nicht.
Das Programm wird beendet und startet beim nächsten Mal im Kompatibilitätsmodus.
Bitte starten Sie es erneut...</translation>
    </message>
</context>
<context>
    <name>FrmUpdater</name>
    <message>
        <source>Zyvane updater</source>
        <translation>Zyvane-Aktualisierung</translation>
    </message>
    <message>
        <source>A new version of Zyvane is ready for download</source>
        <translation>Eine neue Version von Zyvane steht zum Herunterladen bereit</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Unable to get version information from the server.</source>
        <translation>Die Versionsinformation konnte nicht vom Server abgerufen werden.</translation>
    </message>
    <message>
        <source>The local version is up to date.</source>
        <translation>Die lokale Version ist aktuell.</translation>
    </message>
</context>
</TS>
